// The page on phones held either way, from 320 px wide, and on a desktop
// with the on-screen keys: everything in reach without scrolling, keys a
// thumb hits, the part of the frame in use shown large, and a jet flown by
// touch that keeps its tick.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { fly, fromStart, openLevel8, ticksOf } from './flight.mjs';
import {
  middle, openGame, outOfReach, pageLayout, phone, screen, servedGame, touch, waitForText,
} from './harness.mjs';
import { DOOR_HINT, EXIT_TEXT, FRESH_CODE, LEVEL1_LINE, MENU, PROMPT } from './texts.mjs';

const LOGIN = '初始存档码';
const SIZE_NOTICE = '窗口太小';

const game = servedGame();

const profiles = [
  ['320x568', phone(320, 568)], ['360x740', phone(360, 740)], ['Pixel 5', phone(393, 851)],
  ['iPhone SE', phone(375, 667)], ['iPhone 12', phone(390, 844)],
  ['Pixel 5 sideways', phone(851, 393)], ['iPhone 12 sideways', phone(844, 390)], ['iPhone SE sideways', phone(667, 375)],
];

test('phones from 320 px, either way up: nothing scrolls sideways, every control in reach, thumb-sized pads, the game starts', async (t) => {
  const seen = [];
  for (const [name, profile] of profiles) {
    const { context, page } = await openGame(game.browser, game.site.address, profile);
    await waitForText(page, LOGIN);
    await page.waitForTimeout(100);  // the fit after the first screen
    const shown = await pageLayout(page);
    assert.ok(!(await screen(page)).includes(SIZE_NOTICE), `${name}: the game found the screen too small`);
    assert.deepEqual([shown.scrollsSideways, shown.scrollsDown], [false, false], `${name} scrolls`);
    assert.deepEqual([shown.cols, shown.rows], [120, 30], `${name}: the game lost its frame`);
    assert.deepEqual(await outOfReach(page), [], `${name}: controls out of reach`);
    assert.equal(shown.hiddenCells, 0, `${name}: text of the login cut off`);
    assert.ok(shown.smallestMoveKey >= 48, `${name}: a movement key of ${shown.smallestMoveKey} px`);
    if (profile.viewport.width > profile.viewport.height) {
      const centre = (box) => (box.left + box.right) / 2;
      assert.ok(centre(shown.move) < shown.screen.left, `${name}: movement is not left of the screen`);
      assert.ok(centre(shown.gun) > shown.screen.right && centre(shown.undo) > shown.screen.right,
        `${name}: the gun and Ctrl+Z are not right of the screen`);
    }
    seen.push(`${name} ${shown.fontSize} px`);
    await context.close();
  }
  t.diagnostic(`login font: ${seen.join(', ')}`);
});

test('level 1 on a 360 px phone: the maze and its lines large, the screen followed as it changes', async (t) => {
  const { context, page } = await openGame(game.browser, game.site.address, phone(360, 740));
  await waitForText(page, LOGIN);
  for (const text of [FRESH_CODE, '0']) {
    await page.locator('#typed-text').fill(text);
    await page.locator('#typed button').tap();
  }
  await waitForText(page, MENU);
  await page.waitForTimeout(100);
  const menu = await pageLayout(page);
  await page.locator('[data-keys="Digit1"]').tap();
  await waitForText(page, LEVEL1_LINE);
  await page.locator('[data-keys="Digit4"]').tap();
  await page.locator('[data-keys="ControlLeft KeyZ"]').tap();  // cuts the story short
  await page.waitForFunction((texts) => texts.some((text) => window.kfScreen().join('\n').includes(text)),
    [PROMPT, DOOR_HINT]);
  if (!(await screen(page)).includes(DOOR_HINT)) await page.locator('[data-keys="Enter"]').tap();
  await waitForText(page, DOOR_HINT);
  await page.waitForTimeout(100);
  const level = await pageLayout(page);
  assert.equal(level.hiddenCells, 0, 'part of level 1 is cut off');
  assert.equal(menu.hiddenCells, 0, 'part of the menu is cut off');
  assert.ok(level.fontSize >= 9, `level 1 at ${level.fontSize} px`);
  assert.equal(level.cols, 120, 'the game lost its frame');
  t.diagnostic(`360x740: menu ${menu.fontSize} px, level 1 ${level.fontSize} px`);
  await context.close();
});

test('a desktop window with the on-screen keys keeps its title and help', async () => {
  const { context, page } = await openGame(game.browser, game.site.address, { viewport: { width: 1280, height: 800 } });
  await waitForText(page, LOGIN);
  await page.check('#show-touch-keys');
  await page.waitForTimeout(100);
  const shown = await pageLayout(page);
  assert.ok(await page.evaluate(() => document.querySelector('main').classList.contains('keys-beside')));
  assert.ok(shown.title && shown.help, `title ${JSON.stringify(shown.title)}, help ${JSON.stringify(shown.help)}`);
  assert.equal(shown.scrollsSideways, false);
  await context.close();
});

test('level 8 flown by touch keeps its 50 ms tick', async (t) => {
  const { context, page } = await openGame(game.browser, game.site.address, phone(390, 844));
  let flight = await openLevel8(page, null);
  const session = await context.newCDPSession(page);
  const lift = await middle(page, '[data-keys="KeyW"]');
  await page.locator('[data-keys="Enter"]').tap();  // the first frame's key wait
  flight = await fly(page, flight, fromStart, (on) => touch(session, on ? 'touchStart' : 'touchEnd', on ? [lift] : []));
  await waitForText(page, EXIT_TEXT.slice(0, 2));
  const ticks = ticksOf(flight);
  const slow = ticks.filter((tick) => tick > 70);
  t.diagnostic(`${ticks.length} ticks by touch, ${slow.length} over 70 ms, longest ${Math.max(...ticks).toFixed(1)} ms`);
  assert.ok(ticks.length >= 200, `only ${ticks.length} ticks flown`);
  assert.deepEqual(slow, [], 'ticks stretched by touches');
  await context.close();
});
