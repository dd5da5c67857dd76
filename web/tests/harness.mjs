// The page served from the web build's folder on a port of this machine,
// headless Debian chromium driven by playwright-core (no browser download),
// and helpers that read the terminal widget's screen.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

const here = fileURLToPath(new URL('.', import.meta.url));
export const siteFolder = process.env.KF_WEB_SITE || join(here, '..', '..', 'build-web', 'site');
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml',
  '.woff2': 'font/woff2', '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.txt': 'text/plain',
};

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

// Serves the site as a static host does; the update feed at /jvq/data.txt
// holds `feed.text`, or is missing while that is null. The site has no
// download page (a 404). `sent` counts the bytes of the bodies served.
export async function serveSite() {
  const feed = { text: null };
  const asked = [];  // the paths asked for, in order
  const served = { bytes: 0 };
  const server = createServer(async (request, answer) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    asked.push(path);
    if (path === '/jvq/data.txt' && feed.text !== null) {
      answer.writeHead(200, { 'content-type': 'text/plain' }).end(feed.text);
      return;
    }
    try {
      const file = path === '/' ? 'index.html' : path;
      const { body, encoding } = await bodyFor(file, request.headers['accept-encoding'] || '');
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
  return {
    address: `http://127.0.0.1:${server.address().port}/`, feed, asked, served, close: () => server.close(),
  };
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
