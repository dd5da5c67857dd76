// The page served from the web build's folder on a port of this machine,
// headless Debian chromium driven by playwright-core (no browser download),
// and helpers that read the terminal widget's screen.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = fileURLToPath(new URL('.', import.meta.url));
const site = process.env.KF_WEB_SITE || join(here, '..', '..', 'build-web');
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.txt': 'text/plain',
};

// Serves the site; the update feed at /jvq/data.txt holds `feed.text`, or is
// missing while that is null. The site has no download page (a 404).
export async function serveSite() {
  const feed = { text: null };
  const asked = [];  // the paths asked for, in order
  const server = createServer(async (request, answer) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    asked.push(path);
    if (path === '/jvq/data.txt' && feed.text !== null) {
      answer.writeHead(200, { 'content-type': 'text/plain' }).end(feed.text);
      return;
    }
    try {
      const body = await readFile(join(site, path === '/' ? 'index.html' : path));
      answer.writeHead(200, { 'content-type': types[extname(path)] || 'text/html' }).end(body);
    } catch {
      answer.writeHead(404).end();
    }
  });
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  return { address: `http://127.0.0.1:${server.address().port}/`, feed, asked, close: () => server.close() };
}

export function launchBrowser() {
  return chromium.launch({ executablePath: process.env.KF_CHROMIUM || '/usr/bin/chromium' });
}

// A fresh browser profile (its own storage) with the page loaded, tracing
// what the game writes and when.
export async function openGame(browser, address) {
  const context = await browser.newContext({ viewport: { width: 1300, height: 900 } });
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
