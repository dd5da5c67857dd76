// Lays the page out for static hosting: every file but the page itself and
// the service worker gets its content's hash in its name (a browser never
// mixes an old script with a new one), the names are rewritten where they
// are referred to, the service worker learns the files to keep offline, and
// each text file gets a .gz and a .br beside it for hosts that serve those.
// The page names the game's site (empty for none). A page opened from a
// file cannot fetch the module: a script beside it holds the module too.
// Usage: node site.mjs STAGE_FOLDER SITE_FOLDER [SITE_BASE]
import { createHash } from 'node:crypto';
import { mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

// In order: a file comes after every file it names. The page (index.html)
// and the service worker (sw.js) keep their names.
const hashed = [
  'game-font-first.woff2', 'game-font.woff2', 'game-font.css', 'icon.svg', 'icon-192.png', 'icon-512.png', 'xterm.js', 'xterm.css', 'keys.js', 'lang.js',
  'kingfisher.wasm', 'kingfisher.js', 'kingfisher-module.js', 'page.js', 'page.css',
  'manifest.webmanifest',
];
// Made here from the module; only a page opened from a file asks for it, so
// no copy is kept offline.
const moduleScript = 'kingfisher-module.js';
const scriptHolding = (wasm) => `self.kfModuleBytes = '${wasm.toString('base64')}';\n`;

const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

function rename(text, names) {
  for (const [from, to] of names) {
    text = text.replace(new RegExp(`(?<![\\w.-])${escape(from)}(?![\\w-])`, 'g'), to);
  }
  return text;
}

const isText = (name) => !/\.(woff2|png|wasm)$/.test(name);
const isCompressed = (name) => /\.(woff2|png)$/.test(name);
const attribute = (text) => text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');

export function layOut(stage, site, siteBase = '') {
  const names = new Map();
  const files = new Map();  // site name -> bytes
  const read = (name) => {
    const bytes = name === moduleScript ? Buffer.from(scriptHolding(readFileSync(join(stage, 'kingfisher.wasm'))))
      : readFileSync(join(stage, name));
    return isText(name) ? Buffer.from(rename(bytes.toString('utf8'), names)) : bytes;
  };
  for (const name of hashed) {
    const bytes = read(name);
    const hash = createHash('sha256').update(bytes).digest('hex').slice(0, 10);
    const ext = extname(name);
    const siteName = `${name.slice(0, -ext.length)}.${hash}${ext}`;
    names.set(name, siteName);
    files.set(siteName, bytes);
  }
  files.set('index.html', Buffer.from(read('index.html').toString('utf8')
    .replace('<meta name="kf-site" content="">', `<meta name="kf-site" content="${attribute(siteBase)}">`)));
  const version = createHash('sha256');
  for (const [name, bytes] of files) version.update(name).update(bytes);
  const offline = ['./', ...[...files.keys()].filter((name) => name !== names.get(moduleScript))];
  files.set('sw.js', Buffer.from(read('sw.js').toString('utf8')
    .replace('[/* offline files */]', JSON.stringify(offline))
    .replace('/* version */', version.digest('hex').slice(0, 16))));

  rmSync(site, { recursive: true, force: true });
  mkdirSync(site, { recursive: true });
  for (const [name, bytes] of files) {
    writeFileSync(join(site, name), bytes);
    if (isCompressed(name)) continue;  // fonts and images are compressed already
    writeFileSync(join(site, name + '.gz'), gzipSync(bytes, { level: 9 }));
    writeFileSync(join(site, name + '.br'), brotliCompressSync(bytes, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }));
  }
  return readdirSync(site);
}

if (process.argv[1] === new URL(import.meta.url).pathname) {
  const [stage, site, siteBase] = process.argv.slice(2);
  layOut(stage, site, siteBase);
}
