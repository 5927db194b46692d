// Puts objtweak.html together from the page's parts and the compiled
// command, with a Content-Security-Policy that admits only these scripts and
// this style, and the version stamp taken from the command itself.
//   node assemble.mjs WEB_DIR GLUE_JS VERSION OUT
// The wasm beside GLUE_JS goes into the page as base64, which the page hands
// to the glue itself, so that the glue never tries to fetch it.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [webDir, gluePath, version, outPath] = process.argv.slice(2);
const part = (name) => readFileSync(join(webDir, name), 'utf8');

function fail(why) {
  console.error(`assemble: ${why}`);
  process.exit(1);
}

const glue = readFileSync(gluePath, 'utf8');
const script = part('page.js');
const style = part('page.css');

// The stamp is the command's own, found in its wasm, so the page carries
// the very text the command prints.
const marker = 'VeRsIoN=';
const wasm = readFileSync(gluePath.replace(/\.js$/, '.wasm'));
const at = wasm.indexOf(marker);
if (at < 0 || wasm.indexOf(marker, at + 1) >= 0)
  fail('the wasm does not hold the version marker exactly once');
const stamp = wasm.subarray(at, wasm.indexOf(0, at)).toString('utf8');
if (/[<&]/.test(stamp))
  fail('the stamp would need escaping, so it could not stand in the page as it is');

for (const [name, text] of [['the compiled command', glue], ['page.js', script]]) {
  if (/<\/script|<!--/i.test(text))
    fail(`${name} cannot stand inside a script element`);
}
if (/<\/style/i.test(style))
  fail('page.css cannot stand inside a style element');

const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const csp = [
  "default-src 'none'",
  `script-src ${hash(glue)} ${hash(script)} 'wasm-unsafe-eval'`,
  `style-src ${hash(style)}`,
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

const fill = { CSP: csp, STYLE: style, STAMP: stamp, VERSION: version, WASM: wasm.toString('base64'), GLUE: glue, SCRIPT: script };
const page = part('page.html').replace(/@([A-Z]+)@/g, (all, key) => {
  if (!(key in fill))
    fail(`page.html names no part called ${key}`);
  return fill[key];
});
writeFileSync(outPath, page);
