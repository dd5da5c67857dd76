// The page as a web app: copy and paste, one game per browser profile, the
// page opened from a file and offline, a screen that fits, the shipped font
// and play on a touch screen.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { gameGlyphs } from '../build/glyphs.mjs';
import {
  chord, frames, logIn, middle, openGame, outOfReach, pageLayout, phone, player, screen, servedGame, siteFolder, tap, touch,
  trace, typeLine, waitForPlayer, waitForText,
} from './harness.mjs';
import { CHAPTER1_PASSED, COMMANDS, DOOR_HINT, FRESH_CODE, LEVEL1_LINE, MENU, PROMPT, SAVED } from './texts.mjs';

const LOGIN = '初始存档码';
const SIZE_NOTICE = '窗口太小';
const NETWORK_PROMPT = '(0否/1是)';
const repository = join(siteFolder, '..', '..');

const game = servedGame();

const frameCount = async (page) => frames(await trace(page)).length;
const storedLine = (page) => page.evaluate(() => {
  const line = document.getElementById('save-line');
  return line.dataset.stored === 'yes' ? line.textContent : null;
});
const clipboard = { permissions: ['clipboard-read', 'clipboard-write'] };

async function saveInMenu(page, code) {
  await tap(page, '0');
  await waitForText(page, SAVED + code);
  await page.waitForFunction((wanted) => {
    const line = document.getElementById('save-line');
    return line.dataset.stored === 'yes' && line.textContent.endsWith(wanted);
  }, code);
}

test('a selection is copied with Ctrl+C and the game sees no key', async () => {
  const { context, page } = await openGame(game.browser, game.site.address, clipboard);
  await logIn(page, FRESH_CODE, '0');
  await waitForText(page, MENU);
  // Drag over the first two rows of the screen.
  const cells = await page.locator('.xterm-screen').boundingBox();
  const row = cells.height / 30;
  await page.mouse.move(cells.x + 2, cells.y + row / 2);
  await page.mouse.down();
  await page.mouse.move(cells.x + cells.width / 2, cells.y + row * 1.5, { steps: 5 });
  await page.mouse.up();
  const selected = await page.evaluate(() => window.kfSelection());
  assert.ok(selected.trim().length > 0, 'nothing selected');
  const before = await frameCount(page);
  // Ctrl+C as the browser's own shortcut: the key events, and the copy
  // command the browser runs for them unless the page keeps the key.
  // C alone would open the command terminal.
  const session = await context.newCDPSession(page);
  const key = { key: 'c', code: 'KeyC', windowsVirtualKeyCode: 67, modifiers: 2 };
  await page.keyboard.down('Control');
  await session.send('Input.dispatchKeyEvent', { type: 'keyDown', text: '', ...key, commands: ['Copy'] });
  await session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
  await page.keyboard.up('Control');
  await page.waitForTimeout(300);
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(copied, selected);
  assert.equal(await frameCount(page), before, 'the game drew a new screen');
  assert.ok(!(await screen(page)).includes(COMMANDS));
  assert.equal(await page.locator('#confirm-end[open]').count(), 0, 'the page asked to end the game');

  // Shift+Tab leaves the game for the page's buttons, and is no game key.
  await page.keyboard.press('Shift+Tab');
  assert.ok(await page.evaluate(() => document.getElementById('toolbar').contains(document.activeElement)),
    'Shift+Tab did not reach the page\'s buttons');
  await page.waitForTimeout(200);
  assert.equal(await frameCount(page), before, 'the game drew a new screen');
  await context.close();
});

test('leaving the page asks first while progress is not saved', async () => {
  const { context, page } = await openGame(game.browser, game.site.address);
  await logIn(page, FRESH_CODE, '0');
  await waitForText(page, MENU);
  // The page's answer to the browser's question before it leaves.
  const asked = () => page.evaluate(() => {
    const leaving = new Event('beforeunload', { cancelable: true });
    window.dispatchEvent(leaving);
    return leaving.defaultPrevented;
  });
  await saveInMenu(page, FRESH_CODE);
  assert.equal(await asked(), false, 'asked after a save');
  await tap(page, '1');
  await waitForText(page, LEVEL1_LINE);
  assert.equal(await asked(), true);
  await tap(page, 'b');  // back to the menu
  await waitForText(page, MENU);
  await tap(page, '0');  // the same code saved again
  await waitForText(page, SAVED + FRESH_CODE);
  await page.waitForTimeout(200);
  assert.equal(await asked(), false, 'asked after the same code was saved again');
  await context.close();
});

test('the announcements speak of the page, not of the command line', async () => {
  const { context, page } = await openGame(game.browser, game.site.address);
  await logIn(page, FRESH_CODE, '0');
  await waitForText(page, MENU);
  await chord(page, 'z');
  await waitForText(page, '网页版');
  assert.ok(!(await screen(page)).includes('--help'), 'the page tells of the command line');
  await context.close();
});

test('pasting at the login, and the buttons that copy and type the save code', async () => {
  const { context, page } = await openGame(game.browser, game.site.address, clipboard);
  await waitForText(page, LOGIN);
  // Backspace takes back the columns a character took: two for one outside
  // the basic plane as for other wide ones, one for a narrow one.
  const cursor = () => page.evaluate(() => window.kfCursor());
  // A Backspace takes a whole character as the player sees it: a letter
  // with its accent, a flag.
  const atPrompt = await cursor();
  for (const [typed, presses] of [['\u{20000}x', 2], ['e\u0301', 1], ['\u{1f1e8}\u{1f1f3}', 1], ['\u7fe0e\u0301', 2]]) {
    await page.keyboard.insertText(typed);
    await page.waitForFunction((before) => window.kfCursor().column > before.column, atPrompt);
    for (let press = 0; press < presses; ++press) await page.keyboard.press('Backspace');
    await page.waitForFunction((before) => window.kfCursor().column === before.column, atPrompt, { timeout: 2000 })
      .catch(async () => assert.fail(`${JSON.stringify(typed)}: ${presses} Backspaces left the cursor at ${JSON.stringify(await cursor())}, not ${JSON.stringify(atPrompt)}`));
  }
  await page.evaluate((code) => navigator.clipboard.writeText(code), CHAPTER1_PASSED);
  await page.keyboard.press('Control+V');
  await page.keyboard.press('Enter');
  await waitForText(page, NETWORK_PROMPT);
  await typeLine(page, '0');
  await waitForText(page, MENU);
  await saveInMenu(page, CHAPTER1_PASSED);

  await page.evaluate(() => navigator.clipboard.writeText(''));
  await page.click('#copy-code');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), CHAPTER1_PASSED);

  // At a typed prompt Shift+Tab leaves the widget too: the button that types
  // the code is reached by keyboard, and shows that it has the focus.
  await page.reload();
  await waitForText(page, LOGIN);
  let reached = false;
  for (let press = 0; press < 8 && !reached; ++press) {
    await page.keyboard.press('Shift+Tab');
    reached = await page.evaluate(() => document.activeElement?.id === 'type-code');
  }
  assert.ok(reached, 'Shift+Tab never reached the button that types the code');
  assert.notEqual(await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle), 'none',
    'the focused button shows no focus');
  await page.keyboard.press('Enter');
  await waitForText(page, NETWORK_PROMPT);
  assert.ok((await screen(page)).includes(CHAPTER1_PASSED), 'the typed code is not on the screen');
  await context.close();
});

test('two pages of one profile: the second offers to play, takes the game, and the first saves no more', async () => {
  const context = await game.browser.newContext();
  const first = await context.newPage();
  await first.goto(game.site.address + '?trace');
  await logIn(first, CHAPTER1_PASSED, '0');
  await waitForText(first, MENU);
  await saveInMenu(first, CHAPTER1_PASSED);

  const second = await context.newPage();
  await second.goto(game.site.address + '?trace');
  await second.waitForSelector('#elsewhere:not([hidden])');
  assert.ok(!(await screen(second)).includes(LOGIN), 'the second page started a game beside the first');
  await second.waitForFunction(() => document.activeElement?.id === 'play-here', null, { timeout: 2000 });

  await second.click('#play-here');
  await first.waitForSelector('#elsewhere:not([hidden])');
  await logIn(second, FRESH_CODE, '0');
  await waitForText(second, MENU);
  await saveInMenu(second, FRESH_CODE);

  // The first page's game has stopped: its 0 stores nothing.
  await tap(first, '0');
  await first.waitForTimeout(500);
  await second.reload();
  await second.waitForSelector('#elsewhere[hidden]', { state: 'attached' });
  await waitForText(second, LOGIN);
  assert.equal(await storedLine(second), '存档码:' + FRESH_CODE);
  await context.close();
});

test('a page that does not answer loses the game to the newer one, and stops when it wakes', async () => {
  const context = await game.browser.newContext();
  const first = await context.newPage();
  await first.goto(game.site.address + '?trace');
  await logIn(first, CHAPTER1_PASSED, '0');
  await waitForText(first, MENU);
  await saveInMenu(first, CHAPTER1_PASSED);
  // Frozen, the first page does not answer the second's question.
  const firstSession = await context.newCDPSession(first);
  await firstSession.send('Page.setWebLifecycleState', { state: 'frozen' });

  const second = await context.newPage();
  await second.goto(game.site.address + '?trace');
  await second.click('#play-here');
  await logIn(second, FRESH_CODE, '0');
  await waitForText(second, MENU);
  await saveInMenu(second, FRESH_CODE);

  await firstSession.send('Page.setWebLifecycleState', { state: 'active' });
  await first.waitForSelector('#elsewhere:not([hidden])');
  await first.waitForTimeout(500);
  await second.reload();
  await waitForText(second, LOGIN);
  assert.equal(await storedLine(second), '存档码:' + FRESH_CODE);
  await context.close();
});

test('opened from a file, the page reaches the login', async () => {
  const context = await game.browser.newContext();
  const page = await context.newPage();
  await page.goto(pathToFileURL(join(siteFolder, 'index.html')).href + '?trace');
  await waitForText(page, LOGIN, 20000);
  await context.close();
});

test('a program file that does not load is named, with what to do', async () => {
  const context = await game.browser.newContext();
  const page = await context.newPage();
  await page.route(/kingfisher\.[0-9a-f]+\.js$/, (route) => route.abort());
  await page.goto(game.site.address);
  await page.waitForFunction(() => /kingfisher\.[0-9a-f]+\.js 没能载入/.test(document.getElementById('loading').textContent));
  await context.close();
});

const untilLogin = async (page, from) => {
  await waitForText(page, LOGIN, 20000);
  return performance.now() - from;
};

test('after one visit the page installs and plays offline; bytes and time to the login', async (t) => {
  const context = await game.browser.newContext();
  const page = await context.newPage();
  const bytesBefore = game.site.served.bytes;
  let from = performance.now();
  await page.goto(game.site.address + '?trace');
  const cold = await untilLogin(page, from);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const firstVisit = game.site.served.bytes - bytesBefore;
  const session = await context.newCDPSession(page);
  // The test's browser profile is a private one, which never installs.
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors.filter((error) => error.errorId !== 'in-incognito'), [],
    'the browser would not install the page');
  const manifest = await session.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, []);
  from = performance.now();
  await page.reload();
  const warm = await untilLogin(page, from);
  t.diagnostic(`first visit ${(firstVisit / 1024).toFixed(0)} KiB compressed; login after ${cold.toFixed(0)} ms cold, ${warm.toFixed(0)} ms warm`);

  await context.setOffline(true);
  await page.reload();
  await logIn(page, FRESH_CODE, '0');
  await waitForText(page, MENU);
  await context.close();
});

test('the part of the frame in use fills the window, no scrolling; too small a window gets the game\'s notice', async (t) => {
  const sizes = [];
  for (const [width, height] of [[800, 500], [1920, 1080]]) {
    const { context, page } = await openGame(game.browser, game.site.address, { viewport: { width, height } });
    await waitForText(page, LOGIN);
    await page.waitForTimeout(100);
    const shown = await pageLayout(page);
    const part = await page.evaluate(() => window.kfShownPart());
    const scrolls = await page.evaluate(() => document.documentElement.scrollHeight > document.documentElement.clientHeight);
    assert.deepEqual([shown.cols, shown.rows, shown.scrollsSideways, scrolls, shown.hiddenCells], [120, 30, false, false, 0],
      `${width}x${height}`);
    // The part in use takes the box's width or its height, near enough.
    const used = { width: part.cols * part.width, height: part.rows * part.height };
    assert.ok(used.width > shown.screen.width * 0.85 || used.height > shown.screen.height * 0.85 || shown.fontSize === 32,
      `${width}x${height}: ${JSON.stringify({ used, shown })}`);
    sizes.push(`${width}x${height}: ${shown.fontSize} px`);
    await context.close();
  }
  t.diagnostic(`login font sizes ${sizes.join(', ')}`);

  // Too small for the login at the smallest font: fewer cells, no scrolling.
  const { context, page } = await openGame(game.browser, game.site.address, { viewport: { width: 800, height: 120 } });
  await waitForText(page, SIZE_NOTICE);  // the game learns the widget's size
  const small = await page.evaluate(() => {
    const page = document.documentElement;
    return { ...window.kfWidgetSize(), scrolls: page.scrollWidth > page.clientWidth || page.scrollHeight > page.clientHeight };
  });
  assert.ok(!small.scrolls && small.fontSize === 5 && (small.cols < 120 || small.rows < 30), JSON.stringify(small));
  await context.close();
});

test('the page\'s font is loaded and holds every glyph of the game\'s texts', async () => {
  const { context, page } = await openGame(game.browser, game.site.address);
  await waitForText(page, LOGIN);
  const font = await page.evaluate(async () => {
    await document.fonts.ready;
    const face = [...document.fonts].find((each) => each.family.replace(/"/g, '') === 'KF Mono');
    return face && { status: face.status, used: document.fonts.check('16px "KF Mono"', '翠鸟') };
  });
  assert.deepEqual(font, { status: 'loaded', used: true });
  const fontFiles = (await import('node:fs')).readdirSync(siteFolder).filter((name) => /^game-font.*\.woff2$/.test(name));
  assert.equal(fontFiles.length, 2, fontFiles.join(' '));
  const glyphs = gameGlyphs([join(repository, 'src'), join(repository, 'web', 'strings'), join(repository, 'web', 'page', 'page.js')]);
  const missing = spawnSync('/usr/bin/python3', ['-c', [
    'import sys', 'from fontTools.ttLib import TTFont',
    'cmap = set().union(*(TTFont(file).getBestCmap() for file in sys.argv[1:]))',
    'print("".join(c for c in sys.stdin.read() if ord(c) not in cmap), end="")'].join('\n'),
  ...fontFiles.map((file) => join(siteFolder, file))], { input: glyphs, encoding: 'utf8' });
  assert.equal(missing.status, 0, missing.stderr);
  assert.ok(glyphs.length > 500, `only ${glyphs.length} glyphs found in the game's texts`);
  assert.equal(missing.stdout, '', 'glyphs missing from the font');
  await context.close();
});

test('on a phone: every control in reach, a code from the text field, two fingers make one diagonal step', async () => {
  const { context, page } = await openGame(game.browser, game.site.address, phone(390, 844));
  await waitForText(page, LOGIN);
  assert.deepEqual(await outOfReach(page), []);

  for (const text of [FRESH_CODE, '0']) {
    await page.locator('#typed-text').fill(text);
    await page.locator('#typed button').tap();
  }
  await waitForText(page, MENU);
  await page.locator('[data-keys="Digit1"]').tap();
  await waitForText(page, LEVEL1_LINE);
  // A soft keyboard's key: its meaning only, no physical key.
  await page.evaluate(() => {
    for (const type of ['keydown', 'keyup']) {
      document.querySelector('.xterm-helper-textarea').dispatchEvent(new KeyboardEvent(type, { key: '4', code: '', bubbles: true }));
    }
  });
  await page.locator('[data-keys="ControlLeft KeyZ"]').tap();  // cuts the story short
  await page.waitForFunction((texts) => texts.some((text) => window.kfScreen().join('\n').includes(text)),
    [PROMPT, DOOR_HINT]);
  if (!(await screen(page)).includes(DOOR_HINT)) await page.locator('[data-keys="Enter"]').tap();
  await waitForText(page, DOOR_HINT);
  const start = await player(page);
  for (let step = 0; step < 6; ++step) {
    await page.locator('[data-keys="KeyD"]').tap();
    await waitForPlayer(page, { row: start.row, column: start.column + 2 * (step + 1) });
  }

  const session = await context.newCDPSession(page);
  const right = await middle(page, '[data-keys="KeyD"]');
  const down = await middle(page, '[data-keys="KeyS"]');
  const before = await frameCount(page);
  await touch(session, 'touchStart', [right]);
  await page.waitForTimeout(20);
  await touch(session, 'touchStart', [right, down]);
  await page.waitForTimeout(150);
  await touch(session, 'touchEnd', []);
  await page.waitForTimeout(200);
  assert.deepEqual(await player(page), { row: start.row + 1, column: start.column + 2 * 7 });
  assert.equal(await frameCount(page) - before, 1, 'D and S took more than one turn');
  await context.close();
});
