// Frames reach the page's widget as the cells that changed since the frame
// before; the widget then shows exactly what whole frames make it show.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  chord, logIn, openGame, player, screen, servedGame, tap, trace, waitForPlayer, waitForText,
} from './harness.mjs';
import { DOOR_HINT, INTRO_START, LEVEL1_LINE, MENU } from './texts.mjs';

const game = servedGame();

// The page as a player opens it: frames go out as differences.
async function openWithDifferences() {
  const context = await game.browser.newContext({ viewport: { width: 1300, height: 900 } });
  const page = await context.newPage();
  await page.goto(game.site.address + '?trace');
  return { context, page };
}

async function toLevel1(page) {
  await logIn(page, 'A0000', '0');
  await waitForText(page, MENU);
  await tap(page, '1');
  await waitForText(page, LEVEL1_LINE);
  await tap(page, '4');
  await waitForText(page, INTRO_START, 10000);
  await chord(page, 'z');
  await page.waitForFunction((hint) => {
    const shown = window.kfScreen().join('\n');
    return shown.includes(hint) || shown.includes('按任意键继续游戏');
  }, DOOR_HINT);
  if (!(await screen(page)).includes(DOOR_HINT)) await tap(page, 'x');
  await waitForText(page, DOOR_HINT);
}

test('a turn sent as the cells that changed leaves the screen a whole frame leaves', async (t) => {
  const whole = await openGame(game.browser, game.site.address);
  const changed = await openWithDifferences();
  for (const { page } of [whole, changed]) await toLevel1(page);
  assert.equal(await screen(changed.page), await screen(whole.page));

  const start = await player(whole.page);
  for (let step = 1; step <= 4; ++step) {
    const where = { row: start.row, column: start.column + 2 * step };
    for (const { page } of [whole, changed]) {
      await tap(page, 'd');
      await waitForPlayer(page, where);
    }
    assert.equal(await screen(changed.page), await screen(whole.page), `after step ${step}`);
    const wholeTurn = (await trace(whole.page)).at(-1).text;
    const changedTurn = (await trace(changed.page)).at(-1).text;
    assert.ok(wholeTurn.includes('\x1b[2J'), 'the whole frame starts from a clear');
    assert.ok(!changedTurn.includes('\x1b[2J'), `step ${step} was sent whole`);
    assert.ok(changedTurn.length * 4 < wholeTurn.length,
      `step ${step}: ${changedTurn.length} bytes of changes, ${wholeTurn.length} of the whole frame`);
    if (step === 1) t.diagnostic(`one step: ${changedTurn.length} bytes of changes, ${wholeTurn.length} whole`);
  }
  await whole.context.close();
  await changed.context.close();
});
