// The page served from the web build's folder on a port of this machine,
// headless Debian chromium driven by playwright-core (no browser download),
// and helpers that read the terminal widget's screen.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync } from 'node:zlib';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

const here = fileURLToPath(new URL('.', import.meta.url));
export const siteFolder = process.env.KF_WEB_SITE || join(here, '..', '..', 'build-web', 'site');
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml',
  '.woff2': 'font/woff2', '.png': 'image/png', '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json', '.txt': 'text/plain',
};

// The page as the host serves it: naming the game's site as the host was
// set up to (the build names none).
async function pageFor(siteBase, accepted) {
  const page = (await readFile(join(siteFolder, 'index.html'), 'utf8'))
    .replace('<meta name="kf-site" content="">', `<meta name="kf-site" content="${siteBase}">`);
  return accepted.includes('br') ? { body: brotliCompressSync(page), encoding: 'br' } : { body: Buffer.from(page), encoding: null };
}

// The copy a static host serves: brotli or gzip, where the browser takes it.
async function bodyFor(path, accepted) {
  for (const [encoding, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!accepted.includes(encoding)) continue;
    try {
      return { body: await readFile(join(siteFolder, path + ext)), encoding };
    } catch {
      // not precompressed
    }
  }
  return { body: await readFile(join(siteFolder, path)), encoding: null };
}

// Serves the site as a static host does, in the folder `folder` of the
// host; the page names `siteBase` (changeable) as the game's site, the
// page's own folder unless told. The update feed at jvq/data.txt of that
// folder holds `feed.text`, or is missing while that is null. The site has
// no download page (a 404). `served` counts the bytes of the bodies served.
export async function serveSite({ folder = '/', siteBase = '.' } = {}) {
  const feed = { text: null };
  const asked = [];  // the paths asked for, in order
  const served = { bytes: 0 };
  const site = { siteBase };
  const server = createServer(async (request, answer) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    asked.push(path);
    if (path === folder + 'jvq/data.txt' && feed.text !== null) {
      answer.writeHead(200, { 'content-type': 'text/plain' }).end(feed.text);
      return;
    }
    try {
      if (!path.startsWith(folder)) throw new Error('outside the site');
      const file = path === folder || path === folder + 'index.html' ? 'index.html' : path.slice(folder.length);
      const accepted = request.headers['accept-encoding'] || '';
      const { body, encoding } = file === 'index.html' ? await pageFor(site.siteBase, accepted) : await bodyFor(file, accepted);
      const headers = { 'content-type': types[extname(file)] || 'application/octet-stream' };
      if (encoding) headers['content-encoding'] = encoding;
      // As a static host is set up for such a site: a hashed name never
      // changes, the page and its service worker are asked for each time.
      headers['cache-control'] = /\.[0-9a-f]{10}\./.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache';
      served.bytes += body.length;
      answer.writeHead(200, headers).end(body);
    } catch {
      answer.writeHead(404).end();
    }
  });
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  return Object.assign(site, {
    address: `http://127.0.0.1:${server.address().port}${folder}`, feed, asked, served, close: () => server.close(),
  });
}

// Its profiles are a reader's of Chinese: a test of another language gives
// its context a locale.
export async function launchBrowser() {
  const browser = await chromium.launch({ executablePath: process.env.KF_CHROMIUM || '/usr/bin/chromium' });
  const newContext = browser.newContext.bind(browser);
  browser.newContext = (options = {}) => newContext({ locale: 'zh-CN', ...options });
  return browser;
}

// A fresh browser profile (its own storage) with the page loaded, tracing
// what the game writes and when.
export async function openGame(browser, address, options = {}) {
  const context = await browser.newContext({ viewport: { width: 1300, height: 900 }, ...options });
  const page = await context.newPage();
  // Each frame whole (from a clear), so that a test can read the frames.
  await page.goto(address + '?trace&full-frames');
  return { context, page };
}

export const screen = (page) => page.evaluate(() => window.kfScreen().join('\n'));

export async function waitForText(page, text, timeout = 10000) {
  try {
    await page.waitForFunction((wanted) => window.kfScreen().join('\n').includes(wanted), text,
      { timeout, polling: 20 });
  } catch (error) {
    const shown = (await screen(page).catch(() => '')).replace(/\n+/g, '\n');
    throw new Error(`${JSON.stringify(text)} not shown within ${timeout} ms; the screen:\n${shown}`);
  }
}

// Types a line at one of the game's prompts.
export async function typeLine(page, text) {
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

export async function tap(page, key) {
  await page.keyboard.down(key);
  await page.keyboard.up(key);
}

// Ctrl and a letter, held as long as a person holds them: screens that poll
// between their sleeps (the story printer) see only keys held at the poll.
export async function chord(page, letter) {
  await page.keyboard.down('Control');
  await page.keyboard.down(letter);
  await page.waitForTimeout(100);
  await page.keyboard.up(letter);
  await page.keyboard.up('Control');
}

export async function logIn(page, code, network) {
  await waitForText(page, '初始存档码');
  await typeLine(page, code);
  await waitForText(page, '(0否/1是)');
  await typeLine(page, network);
}

// Where the player's glyph stands: the widget's row and column, two columns a
// grid cell.
export const player = (page) => page.evaluate(() => window.kfFind('我'));

export async function waitForPlayer(page, where) {
  await page.waitForFunction((wanted) => {
    const at = window.kfFind('我');
    return at && at.row === wanted.row && at.column === wanted.column;
  }, where, { timeout: 5000 });
}

export const trace = (page) => page.evaluate(() => window.kfTrace.slice());
export const frames = (entries) => entries.filter((entry) => entry.text.includes('\x1b[2J'));

// The site served and one browser started for the tests of a file, closed
// after them: `game.site` and `game.browser` once the tests run.
export function servedGame() {
  const game = {};
  before(async () => {
    game.site = await serveSite();
    game.browser = await launchBrowser();
  });
  after(async () => {
    await game.browser?.close();
    game.site?.close();
  });
  return game;
}

// Touches through the browser's touch input: each call gives the fingers on
// the screen now.
export const touch = (session, type, points) => session.send('Input.dispatchTouchEvent', {
  type, touchPoints: points.map(({ x, y }, id) => ({ x, y, id })),
});
export const middle = async (page, selector) => {
  const box = await page.locator(selector).boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
};

// The page's controls that a finger cannot reach without scrolling, or that
// something covers.
export const outOfReach = (page) => page.evaluate(() => [...document.querySelectorAll('#toolbar button, #toolbar input, #touch-keys button, #typed input, #typed button')]
  .filter((control) => {
    const box = control.getBoundingClientRect();
    const hit = document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2);
    return box.bottom > innerHeight || box.right > innerWidth || !(hit === control || control.contains(hit) || hit?.control === control);
  }).map((control) => control.outerHTML));

export const phone = (width, height) => ({ viewport: { width, height }, hasTouch: true, isMobile: true });

// How the page lies in the window: sideways scrolling, the boxes of the
// screen and of the keys, and whether every cell that holds text is inside
// the screen's box.
export const pageLayout = (page) => page.evaluate(() => {
  const root = document.documentElement;
  const box = (selector) => {
    const found = document.querySelector(selector);
    if (!found || found.getClientRects().length === 0) return null;
    const { left, top, right, bottom, width, height } = found.getBoundingClientRect();
    return { left, top, right, bottom, width, height };
  };
  const screenBox = box('#screen');
  const cells = document.querySelector('.xterm-screen').getBoundingClientRect();
  const size = window.kfWidgetSize();
  const cell = { width: cells.width / size.cols, height: cells.height / size.rows };
  let hidden = 0;
  for (let row = 0; row < size.rows; ++row) {
    window.kfCells(row).forEach((each, column) => {
      if (!each.chars.trim()) return;
      const right = cells.left + (column + each.width) * cell.width;
      const bottom = cells.top + (row + 1) * cell.height;
      if (right > screenBox.right + 0.5 || bottom > screenBox.bottom + 0.5) hidden += 1;
    });
  }
  const pads = [...document.querySelectorAll('.pad.move button')].map((key) => key.getBoundingClientRect());
  return {
    scrollsSideways: root.scrollWidth > root.clientWidth, scrollsDown: root.scrollHeight > root.clientHeight,
    ...size, cellWidth: cell.width, hiddenCells: hidden, screen: screenBox,
    smallestMoveKey: Math.min(...pads.map((key) => Math.min(key.width, key.height))),
    move: box('.pad.move'), gun: box('.pad.gun'), undo: box('[data-keys="ControlLeft KeyZ"]'),
    title: box('h1'), help: box('#help'),
  };
});
