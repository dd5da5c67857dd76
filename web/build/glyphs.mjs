// Every character the game can show in the page: the game's texts in its
// sources (UTF-8), the announcement pages the page ships (GBK) and the
// lines the page itself writes into the widget, plus printable ASCII.
// Usage: node glyphs.mjs OUTPUT FILE_OR_FOLDER...
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';

const textFiles = new Set(['.cpp', '.h', '.js']);

function* filesUnder(path) {
  if (statSync(path).isDirectory()) {
    for (const name of readdirSync(path).sort()) yield* filesUnder(join(path, name));
  } else {
    yield path;
  }
}

function textOf(file) {
  const bytes = readFileSync(file);
  if (extname(file) === '.jvq') return new TextDecoder('gbk').decode(bytes);
  return textFiles.has(extname(file)) ? new TextDecoder('utf-8').decode(bytes) : '';
}

export function gameGlyphs(paths) {
  const glyphs = new Set();
  for (let code = 0x20; code < 0x7f; ++code) glyphs.add(String.fromCharCode(code));
  for (const path of paths) {
    for (const file of filesUnder(path)) {
      for (const character of textOf(file)) {
        if (character.codePointAt(0) > 0x7f && !/[\p{Cc}\p{Cs}\uFFFD]/u.test(character)) glyphs.add(character);
      }
    }
  }
  return [...glyphs].sort().join('');
}

if (process.argv[1] === new URL(import.meta.url).pathname) {
  const [output, ...paths] = process.argv.slice(2);
  writeFileSync(output, gameGlyphs(paths));
}
