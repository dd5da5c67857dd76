// The page reports key releases: a Ctrl+Z tapped so quickly that its press
// and release both come between two looks of the story printer still cuts
// the story, and the story's prompt then waits for a key of its own.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { logIn, openGame, servedGame, tap, trace, waitForText } from './harness.mjs';
import { DOOR_HINT, INTRO_START, LEVEL1_LINE, MENU, PROMPT } from './texts.mjs';

const INTRO_END = '殊不知';

const game = servedGame();

test('a Ctrl+Z tapped between two looks of the story printer cuts the story', async () => {
  const { context, page } = await openGame(game.browser, game.site.address);
  await logIn(page, 'A0000', '0');
  await waitForText(page, MENU);
  await tap(page, '1');
  await waitForText(page, LEVEL1_LINE);
  await tap(page, '4');
  await waitForText(page, INTRO_START, 10000);
  // All four key events in one go: the printer looks every 30 ms.
  await page.evaluate(() => {
    const send = (type, key, code, ctrlKey) =>
      document.activeElement.dispatchEvent(new KeyboardEvent(type, { key, code, ctrlKey, bubbles: true }));
    send('keydown', 'Control', 'ControlLeft', true);
    send('keydown', 'z', 'KeyZ', true);
    send('keyup', 'z', 'KeyZ', true);
    send('keyup', 'Control', 'ControlLeft', false);
  });
  // One press, one effect: the cut story's prompt waits for another key.
  await waitForText(page, PROMPT, 5000);
  await new Promise((resolve) => setTimeout(resolve, 300));
  const waiting = (await trace(page)).map((entry) => entry.text).join('');
  assert.ok(!waiting.includes(DOOR_HINT), 'the prompt took the Ctrl+Z that cut the story');
  await tap(page, 'x');
  await waitForText(page, DOOR_HINT, 5000);
  const written = (await trace(page)).map((entry) => entry.text).join('');
  assert.ok(!written.replace(/\x1b\[[0-9;?]*[A-Za-z]/g, '').includes(INTRO_END), 'the story ran to its end');
  await context.close();
});
