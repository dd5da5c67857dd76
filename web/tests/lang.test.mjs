// The page's language: the browser's languages choose it, the switch on the
// page overrides them and is remembered; the game and the page's own labels
// speak it alike, and the game is the same (the same save code).
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { openGame, servedGame, typeLine, waitForText } from './harness.mjs';

const game = servedGame();

const labels = (page) => page.evaluate(() => ({
  lang: document.documentElement.lang,
  title: document.title,
  copy: document.getElementById('copy-code').textContent,
  help: document.querySelector('#help summary').textContent,
  choice: document.getElementById('language').value,
}));

test('an English browser gets the English game and page, with the same save code', async () => {
  const { context, page } = await openGame(game.browser, game.site.address, { locale: 'en-GB' });
  await waitForText(page, 'New game code: A0000');
  assert.deepEqual(await labels(page), {
    lang: 'en', title: 'Kingfisher Astray', copy: 'Copy save code', help: 'How to play', choice: 'en',
  });
  await typeLine(page, 'A0000');
  await waitForText(page, 'May the game use your network? (0 no / 1 yes)');
  await typeLine(page, '0');
  await waitForText(page, 'Pick a chapter to play:');
  const screen = await page.evaluate(() => window.kfScreen().join('\n'));
  assert.doesNotMatch(screen, /[\u3000-\u9fff\uff00-\uffef]/);
  await context.close();
});

test('a browser of a language without a catalogue gets Chinese', async () => {
  const { context, page } = await openGame(game.browser, game.site.address, { locale: 'fr-FR' });
  await waitForText(page, '初始存档码:A0000');
  assert.equal((await labels(page)).copy, '复制存档码');
  await context.close();
});

test('the switch is remembered over the browser languages', async () => {
  const { context, page } = await openGame(game.browser, game.site.address, { locale: 'en-US' });
  await waitForText(page, 'New game code: A0000');
  await page.click('#help summary');
  await Promise.all([page.waitForNavigation(), page.selectOption('#language', 'zh')]);
  await waitForText(page, '初始存档码:A0000');
  assert.deepEqual(await labels(page), {
    lang: 'zh-CN', title: '翠鸟迷途记', copy: '复制存档码', help: '怎么玩', choice: 'zh',
  });
  await page.reload();
  await waitForText(page, '初始存档码:A0000');
  await context.close();
});
