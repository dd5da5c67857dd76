// Saves the browser does not store: a full storage, or a store that never
// answers. Either is told within a second, on the page and on the game's
// own save line with the code, and the game keeps answering keys; the page
// asks for lasting storage at the first save.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { logIn, servedGame, tap, waitForText } from './harness.mjs';
import { FRESH_CODE, MENU, SAVE_FAILED } from './texts.mjs';

const LEVEL_LIST = '第一关';

const game = servedGame();

// Storage that takes nothing: a quota of one byte.
async function fillStorage(page, context) {
  const session = await context.newCDPSession(page);
  await session.send('Storage.overrideQuotaForOrigin', { origin: new URL(game.site.address).origin, quotaSize: 1 });
}

// Stores that the browser takes but never answers, once `kfSilent` is set.
function silenceable() {
  window.kfSilent = false;
  const open = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (...args) {
    const opened = open.apply(this, args);
    if (window.kfSilent) {
      for (const name of ['oncomplete', 'onerror', 'onabort']) Object.defineProperty(opened, name, { set() {} });
      opened.addEventListener = () => {};
    }
    return opened;
  };
}
const silenceStorage = (page) => page.evaluate(() => { window.kfSilent = true; });

test('a save the browser does not store is told at once, and the game plays on', async (t) => {
  for (const [name, refuse] of [['a full storage', fillStorage], ['a store that never answers', silenceStorage]]) {
    await t.test(name, async () => {
      const context = await game.browser.newContext();
      const page = await context.newPage();
      await page.addInitScript(silenceable);
      await page.addInitScript(() => {
        window.kfPersistAsked = 0;
        navigator.storage.persist = async () => {
          window.kfPersistAsked += 1;
          return false;
        };
      });
      await page.goto(game.site.address + '?trace');
      await logIn(page, FRESH_CODE, '0');
      await waitForText(page, MENU);
      await refuse(page, context);
      const from = Date.now();
      await tap(page, '0');
      await waitForText(page, SAVE_FAILED + FRESH_CODE, 1500);
      await page.waitForFunction(() => document.getElementById('status').classList.contains('warning'), null, { timeout: 1500 });
      const took = Date.now() - from;
      assert.ok(took <= 1000 + 200, `told after ${took} ms`);  // the key's own round trip on top
      assert.ok((await page.textContent('#status')).length > 0, 'the page says nothing of the failure');
      assert.equal(await page.evaluate(() => window.kfPersistAsked), 1, 'lasting storage not asked for at the save');
      await tap(page, '1');
      await waitForText(page, LEVEL_LIST);
      await context.close();
    });
  }
});
