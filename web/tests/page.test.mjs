// The game in a real browser: headless chromium plays it with real key-down
// and key-up events, stores the save file in the game.browser, fetches the feed
// and shows the end of the game in the page.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  chord, frames, logIn, openGame, player, screen, servedGame, serveSite, tap, trace, typeLine, waitForPlayer, waitForText,
} from './harness.mjs';
import {
  FRESH_CODE, MENU, UPDATE, LEVEL1_LINE, TITLE_WAIT, INTRO_START, PROMPT, DOOR_HINT, SAVED, SETTINGS,
  NOTICE_TEXT, NOTICE_CAPTION, CODE_ERROR,
  CRASH_TEXT, EXIT_TEXT, BACK_PROMPT, NO_SITE,
} from './texts.mjs';
import { fly, fromStart, median, nextFlight, openLevel8, ticksOf } from './flight.mjs';

const game = servedGame();

const visible = (text) => text.replace(/\x1b\[[0-9;?]*[A-Za-z]/g, '');
// Typewriter steps: one for an ASCII character (the line break of a blank
// included), two for every other character, which is two bytes in GBK.
const steps = (text) => [...visible(text)].reduce((sum, ch) => sum + (ch.charCodeAt(0) < 0x80 ? 1 : 2), 0);
const within = (measured, expected, share) => Math.abs(measured - expected) <= expected * share;

async function saveLine(page) {
  return page.evaluate(() => {
    const line = document.getElementById('save-line');
    return { text: line.textContent, stored: line.dataset.stored === 'yes' };
  });
}

test('the title line in the game colours, Chinese glyphs two columns wide', async () => {
  const { context, page } = await openGame(game.browser, game.site.address);
  await waitForText(page, '初始存档码');
  const cells = (await page.evaluate(() => window.kfCells(0))).filter((cell) => cell.chars);
  // Windows attributes 0xE, 0x7, 0x4, 0x6, 0x2, 0x1, 0x5 as ANSI colours:
  // blue and red trade places (0x1 is ANSI 4, 0x4 is ANSI 1).
  assert.deepEqual(cells.map((cell) => cell.colour), [11, 7, 1, 3, 2, 4, 5]);
  assert.equal(cells[0].width, 2);
  assert.deepEqual(cells.slice(2).map((cell) => cell.width), [2, 2, 2, 2, 2]);
  await context.close();
});

test('the brighter colours: off at first, then every colour 4.5:1 on the background, kept on a reload', async () => {
  const { context, page } = await openGame(game.browser, game.site.address);
  await waitForText(page, '初始存档码');
  const colours = () => page.evaluate(() => {
    const theme = window.kfTheme();
    const background = getComputedStyle(document.body).backgroundColor.match(/\d+/g)
      .map((value) => Number(value).toString(16).padStart(2, '0')).join('');
    return Object.entries(theme).filter(([name]) => !['background', 'black', 'cursorAccent', 'selectionBackground'].includes(name))
      .map(([name, colour]) => [name, colour, Math.min(window.kfContrast(colour, '#' + background), window.kfContrast(colour, theme.background))]);
  });
  const dim = (await colours()).filter(([, , ratio]) => ratio < 4.5).map(([name]) => name);
  assert.ok(dim.includes('blue') && dim.includes('brightBlack'), `the game's own palette changed: ${dim}`);
  await page.check('#bright-colours');
  assert.deepEqual((await colours()).filter(([, , ratio]) => ratio < 4.5), []);
  await page.reload();
  await waitForText(page, '初始存档码');
  assert.deepEqual((await colours()).filter(([, , ratio]) => ratio < 4.5), [], 'the switch was not kept');
  await context.close();
});

test('level 1: held keys, the pace of the story and the title wait, a save that survives a reload', async (t) => {
  const { context, page } = await openGame(game.browser, game.site.address);
  await waitForText(page, '初始存档码');
  assert.ok(!(await saveLine(page)).text.includes(FRESH_CODE), 'a fresh profile already has a save');
  await logIn(page, FRESH_CODE, '0');
  await waitForText(page, MENU);
  await tap(page, '1');
  await waitForText(page, LEVEL1_LINE);

  // The chords the game uses are kept from the browser on key screens.
  await page.evaluate(() => {
    window.kfPrevented = [];
    document.addEventListener('keydown', (event) => {
      if (event.ctrlKey && event.code.startsWith('Key')) window.kfPrevented.push([event.code, event.defaultPrevented]);
    });
  });
  for (const letter of 'sdaez') await chord(page, letter);
  await waitForText(page, LEVEL1_LINE);
  assert.deepEqual(await page.evaluate(() => window.kfPrevented),
    ['KeyS', 'KeyD', 'KeyA', 'KeyE', 'KeyZ'].map((code) => [code, true]));

  // The keypad's 4 is not the digit row's: the list stays.
  const framesListed = frames(await trace(page)).length;
  await tap(page, 'Numpad4');
  await page.waitForFunction((count) => window.kfTrace.filter((e) => e.text.includes('\x1b[2J')).length > count,
    framesListed);
  assert.ok(!(await screen(page)).includes(TITLE_WAIT), 'the keypad started a level');

  await tap(page, '4');
  await waitForText(page, TITLE_WAIT);
  await waitForText(page, INTRO_START, 10000);
  // Let the story type 61 characters.
  await page.waitForFunction((wanted) => {
    const title = window.kfTrace.findIndex((entry) => entry.text.includes(wanted));
    return window.kfTrace.length > title + 62;
  }, TITLE_WAIT, { timeout: 10000 });
  const entries = await trace(page);
  const title = entries.findIndex((entry) => entry.text.includes(TITLE_WAIT));
  const sleep = entries[title + 1].t - entries[title].t;
  assert.ok(within(sleep, 3000, 0.02), `the three-second wait took ${sleep.toFixed(1)} ms`);
  // Each entry is one character, handed over at the sleep after it.
  const story = entries.slice(title + 1, title + 62);
  assert.equal(story.length, 61, 'the story typed too few characters');
  const expected = 30 * story.slice(0, 60).reduce((sum, entry) => sum + steps(entry.text), 0);
  const typed = story[60].t - story[0].t;
  assert.ok(within(typed, expected, 0.02), `60 characters took ${typed.toFixed(1)} ms, not ${expected} ms`);
  t.diagnostic(`title wait ${sleep.toFixed(1)} ms of 3000; 60 story characters ${typed.toFixed(1)} ms of ${expected}`);

  // Ctrl+Z cuts the story; its prompt takes the Z (or any key).
  await chord(page, 'z');
  await page.waitForFunction((texts) => texts.some((text) => window.kfScreen().join('\n').includes(text)),
    [PROMPT, DOOR_HINT]);
  if (!(await screen(page)).includes(DOOR_HINT)) await tap(page, 'x');
  await waitForText(page, DOOR_HINT);
  const start = await player(page);
  for (let step = 0; step < 6; ++step) await tap(page, 'd');
  const before = { row: start.row, column: start.column + 2 * 6 };
  await waitForPlayer(page, before);

  // D and S held together: one turn, one diagonal step.
  const framesBefore = frames(await trace(page)).length;
  await page.keyboard.down('d');
  await page.keyboard.down('s');
  await page.waitForTimeout(200);
  await page.keyboard.up('d');
  await page.keyboard.up('s');
  await page.waitForTimeout(200);
  assert.deepEqual(await player(page), { row: before.row + 1, column: before.column + 2 });
  assert.equal(frames(await trace(page)).length - framesBefore, 1, 'D and S took more than one turn');

  // Leaving the page lets go of every key: S held, the page loses the
  // keyboard, then A (into a wall) moves nobody.
  await page.keyboard.down('s');
  await waitForPlayer(page, { row: before.row + 2, column: before.column + 2 });
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  const held = await player(page);
  const framesHeld = frames(await trace(page)).length;
  await tap(page, 'a');
  await page.waitForFunction((count) => window.kfTrace.filter((e) => e.text.includes('\x1b[2J')).length > count,
    framesHeld);
  await page.waitForTimeout(100);
  assert.deepEqual(await player(page), held, 'S still counted as held after the page lost the keyboard');
  await page.keyboard.up('s');

  // Ctrl+Z leaves the level; the menu's 0 saves.
  await chord(page, 'z');
  await waitForText(page, MENU);
  await tap(page, '0');
  await waitForText(page, SAVED + FRESH_CODE);
  await page.waitForFunction(() => document.getElementById('save-line').dataset.stored === 'yes');
  await page.reload();
  await waitForText(page, '初始存档码');
  const shown = await saveLine(page);
  assert.ok(shown.text.endsWith(FRESH_CODE) && shown.stored, `after a reload: ${shown.text}`);
  await context.close();
});

test('the feed, fetched by the browser', async (t) => {
  const cases = [
    { name: 'network off: no update, the menu comes up', offline: true, feed: '3\n', shows: MENU },
    { name: 'a feed of 3 announces an update', offline: false, feed: '3\n', shows: UPDATE },
    { name: 'no feed on the site: no update', offline: false, feed: null, shows: MENU },
  ];
  for (const { name, offline, feed, shows } of cases) {
    await t.test(name, async () => {
      game.site.feed.text = feed;
      const { context, page } = await openGame(game.browser, game.site.address);
      await waitForText(page, '初始存档码');
      await context.setOffline(offline);
      await logIn(page, FRESH_CODE, '1');
      await waitForText(page, shows);
      await context.close();
    });
  }
  game.site.feed.text = null;
});

test('the settings console\'s notice is a dialog that any key closes, and that key is no press for the game', async () => {
  const { context, page } = await openGame(game.browser, game.site.address);
  await logIn(page, FRESH_CODE, '0');
  await waitForText(page, MENU);
  await chord(page, 'e');
  await waitForText(page, SETTINGS);
  await tap(page, '4');
  await page.waitForSelector('#notice[open]');
  assert.equal(await page.textContent('#notice h2'), NOTICE_CAPTION);
  assert.equal(await page.textContent('#notice p'), NOTICE_TEXT);
  const framesShown = frames(await trace(page)).length;
  await tap(page, 'b');  // closes the notice; B would leave the settings console
  await page.waitForSelector('#notice:not([open])', { state: 'attached' });
  await page.waitForFunction((count) => window.kfTrace.filter((e) => e.text.includes('\x1b[2J')).length > count,
    framesShown);
  await page.waitForTimeout(200);
  assert.ok((await screen(page)).includes(SETTINGS), 'the key that closed the notice acted in the game');
  await context.close();
});

test('the site the page names: the feed and G\'s download page beside the page, or none at all', async (t) => {
  const inFolder = await serveSite({ folder: '/games/kf/' });
  const cases = [
    { name: 'the page\'s own folder', site: game.site, siteBase: '.', folder: '/' },
    { name: 'a site in a sub-folder', site: inFolder, siteBase: '.', folder: '/games/kf/' },
    { name: 'no site', site: game.site, siteBase: '', folder: '/' },
  ];
  for (const { name, site, siteBase, folder } of cases) {
    await t.test(name, async () => {
      site.siteBase = siteBase;
      site.feed.text = '3\n';
      const { context, page } = await openGame(game.browser, site.address);
      site.asked.length = 0;
      await waitForText(page, '初始存档码');
      await typeLine(page, FRESH_CODE);
      await waitForText(page, '(0否/1是)');
      assert.equal((await screen(page)).includes(NO_SITE), !siteBase, 'the login tells of the site wrongly');
      await typeLine(page, '1');
      await waitForText(page, siteBase ? UPDATE : MENU);
      const opened = context.waitForEvent('page', { timeout: 1500 }).catch(() => null);
      await tap(page, 'g');
      const tab = await opened;
      if (siteBase) {
        assert.ok(tab, 'G opened no page');
        await tab.waitForLoadState('domcontentloaded');
      } else {
        assert.equal(tab, null, 'G opened a page without a site');
      }
      assert.deepEqual(site.asked.filter((path) => path.includes('/jvq/')),
        siteBase ? [folder + 'jvq/data.txt', folder + 'jvq/down.html'] : [], 'the site was asked elsewhere');
      await waitForText(page, siteBase ? UPDATE : MENU);  // the game goes on in its own tab
      await context.close();
      site.feed.text = null;
      site.siteBase = '.';
    });
  }
  inFolder.close();
});

test('the end of the game shows a closing line in the page', async (t) => {
  const cases = [
    {
      name: 'Ctrl+C in the menu, the page asks first', code: FRESH_CODE, status: 130, shows: MENU,
      end: async (page) => {
        await chord(page, 'c');
        await page.waitForSelector('#confirm-end[open]');
        await page.click('#end-game');
      },
    },
    { name: 'a malformed save code', code: 'A!000', status: 1, shows: CODE_ERROR, end: async () => {} },
  ];
  for (const { name, code, status, shows, end } of cases) {
    await t.test(name, async () => {
      const { context, page } = await openGame(game.browser, game.site.address);
      await logIn(page, code, '0').catch(() => {});  // a bad code ends before the second prompt
      await waitForText(page, shows);
      await end(page);
      await page.waitForFunction(() => document.getElementById('status').classList.contains('over'));
      const line = await page.textContent('#status');
      assert.ok(line.includes(String(status)), line);
      assert.ok((await screen(page)).includes(line), 'the closing line is not in the widget');
      await page.click('#restart');
      await waitForText(page, '初始存档码');
      await context.close();
    });
  }
});

test('level 8: the jet flies one column every 50 ms in the page', async (t) => {
  const { context, page } = await openGame(game.browser, game.site.address);
  let flight = await openLevel8(page, '/test2-8-1');
  assert.deepEqual(flight.frames.map((frame) => [frame.mileage, frame.row]), [[148, 6]]);
  await tap(page, 'x');  // the first frame's key wait; W is up for the first move
  flight = await fly(page, flight, fromStart, (on) => (on ? page.keyboard.down('w') : page.keyboard.up('w')));
  const flown = flight.frames.map((frame) => frame.mileage);
  assert.deepEqual(flown, Array.from({ length: 145 }, (_, i) => 148 + i),
    `the flight ended early; rows ${flight.frames.map((frame) => frame.row).join(' ')}`);
  await waitForText(page, EXIT_TEXT.slice(0, 2));

  const ticks = ticksOf(flight);
  const middle = median(ticks);
  const worst = ticks.reduce((far, tick) => (Math.abs(tick - 50) > Math.abs(far - 50) ? tick : far));
  t.diagnostic(`${ticks.length} ticks: median ${middle.toFixed(2)} ms, worst ${worst.toFixed(2)} ms`);
  assert.ok(within(middle, 50, 0.02), `the median tick took ${middle.toFixed(2)} ms`);
  await context.close();
});

test('level 8: a W held through the flight does not pass the end screen', async () => {
  const { context, page } = await openGame(game.browser, game.site.address);
  await openLevel8(page, null);
  await page.keyboard.down('w');  // ends the first frame's wait and lifts from then on
  const flight = await page.waitForFunction(() => window.kfFlight().ended && window.kfFlight(), null,
    { polling: 20, timeout: 5000 }).then((found) => found.jsonValue());
  assert.deepEqual(flight.frames.map((frame) => frame.row), [6, 4, 2, 0], 'W held climbs into the ceiling');
  await waitForText(page, CRASH_TEXT.slice(0, 2));
  await waitForText(page, BACK_PROMPT);
  // The browser repeats a held key, then the key is let go: neither is a
  // press made after the end screen showed.
  for (let repeat = 0; repeat < 5; ++repeat) {
    await page.keyboard.down('w');
    await page.waitForTimeout(40);
  }
  await page.keyboard.up('w');
  await page.waitForTimeout(200);
  assert.ok((await screen(page)).includes(BACK_PROMPT), 'the held W passed the end screen');
  await tap(page, 'x');
  await waitForText(page, MENU);  // through the chapter's screen
  await context.close();
});

// The page hidden and shown as when the player switches tabs: the page's
// visibility as the browser would report it.
async function emulateVisibility(page) {
  await page.evaluate(() => {
    let hidden = false;
    Object.defineProperty(document, 'hidden', { get: () => hidden, configurable: true });
    Object.defineProperty(document, 'visibilityState', { get: () => (hidden ? 'hidden' : 'visible'), configurable: true });
    window.kfSetHidden = (on) => {
      hidden = on;
      document.dispatchEvent(new Event('visibilitychange'));
    };
  });
}

test('level 8: hidden for 3 s, the jet waits where it was, and flies on after a key', async () => {
  const { context, page } = await openGame(game.browser, game.site.address);
  let flight = await openLevel8(page, null);
  await emulateVisibility(page);
  await tap(page, 'x');  // the first frame's key wait
  flight = await nextFlight(page, 1);
  await page.evaluate(() => window.kfSetHidden(true));
  const hidden = (await page.evaluate(() => window.kfFlight())).frames;
  await page.waitForTimeout(3000);
  const after = (await page.evaluate(() => window.kfFlight())).frames;
  // A tick already asleep when the page went away may still draw.
  assert.ok(after.length <= hidden.length + 1, `${after.length - hidden.length} frames drawn while hidden`);
  assert.ok(after.at(-1).mileage <= hidden.at(-1).mileage + 1, 'the jet flew on while the page was hidden');
  await page.evaluate(() => window.kfSetHidden(false));
  // Shown again: the flight as it was, waiting for the player, who is told so.
  await page.waitForTimeout(500);
  assert.ok((await page.textContent('#status')).length > 0, 'nothing asks the player for a key');
  const shown = await page.evaluate(() => window.kfFlight());
  assert.ok(!shown.ended, 'the flight ended while the player was away');
  assert.ok(shown.frames.length <= after.length + 1, `${shown.frames.length - after.length} frames without a key`);
  const waiting = shown.frames.at(-1);
  // The tick asleep when the page went away ends; its frame waits.
  assert.ok(waiting.mileage <= after.at(-1).mileage + 1, 'the jet flew on before a key');
  await tap(page, 'x');
  flight = await nextFlight(page, shown.frames.length);
  assert.equal(flight.frames.at(-1).mileage, waiting.mileage + 1, 'the flight did not go on from where it waited');
  assert.equal(await page.textContent('#status'), '', 'the line asking for a key stayed');
  await context.close();
});
