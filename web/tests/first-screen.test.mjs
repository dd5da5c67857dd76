// A first visit over a slow link (1.6 Mbit/s, 150 ms round trips), on a
// phone and on a desktop: the bytes it takes (compressed, the font
// included), how far the page moves up to the login prompt, and when the
// prompt is on the screen.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { phone, servedGame } from './harness.mjs';

const LOGIN = '初始存档码';
const slowLink = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8 };
const targets = { kibibytes: 600, layoutShift: 0.1, loginMs: 3000 };

const game = servedGame();

async function firstVisit(profile) {
  const context = await game.browser.newContext(profile);
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await session.send('Network.enable');
  await session.send('Network.emulateNetworkConditions', slowLink);
  // Every shift of the page's layout not caused by the player, from the start.
  await page.addInitScript(() => {
    window.kfShifts = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (!entry.hadRecentInput) {
          window.kfShifts.push({ value: entry.value, at: entry.startTime, nodes: entry.sources.map((source) => source.node?.id || source.node?.className || source.node?.nodeName) });
        }
      }
    }).observe({ type: 'layout-shift', buffered: true });
  });
  const bytesBefore = game.site.served.bytes;
  await page.goto(game.site.address, { waitUntil: 'commit' });
  // The prompt on the screen: written, and the widget no longer unseen.
  const loginAt = await page.waitForFunction((wanted) => window.kfScreen?.().join('\n').includes(wanted)
    && !document.querySelector('.xterm.fitting') && performance.now(), LOGIN, { polling: 'raf', timeout: 20000 })
    .then((found) => found.jsonValue());
  const shifts = await page.evaluate(() => window.kfShifts.filter((shift) => shift.at <= performance.now()));
  await page.evaluate(() => navigator.serviceWorker.ready);
  // The files kept for offline play are fetched once the game is up.
  await page.waitForFunction(async () => (await caches.keys()).length > 0, null, { timeout: 20000 });
  await page.waitForTimeout(500);
  const kibibytes = (game.site.served.bytes - bytesBefore) / 1024;
  await context.close();
  return { loginAt, kibibytes, layoutShift: shifts.reduce((sum, shift) => sum + shift.value, 0), shifts };
}

test('first visit over a slow link: bytes, layout shift and the login prompt', async (t) => {
  for (const [name, profile] of [['phone', phone(390, 844)], ['desktop', { viewport: { width: 1300, height: 900 } }]]) {
    const seen = await firstVisit(profile);
    t.diagnostic(`${name}: first visit ${seen.kibibytes.toFixed(0)} KiB (br, font included), layout shift ${seen.layoutShift.toFixed(3)}, login prompt at ${seen.loginAt.toFixed(0)} ms`);
    assert.ok(seen.kibibytes <= targets.kibibytes, `${name}: ${seen.kibibytes.toFixed(0)} KiB`);
    assert.ok(seen.layoutShift <= targets.layoutShift, `${name}: layout shift ${JSON.stringify(seen.shifts)}`);
    assert.ok(seen.loginAt <= targets.loginMs, `${name}: login prompt at ${seen.loginAt.toFixed(0)} ms`);
  }
});
