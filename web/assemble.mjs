// Puts objtweak.html together from the page's parts and the compiled
// command, with a Content-Security-Policy that admits only these scripts and
// this style, and the version stamp taken from the command itself.
//   node assemble.mjs WEB_DIR GLUE_JS VERSION OUT [SITE_DIR]
// The wasm beside GLUE_JS goes into the page as base64, which the page hands
// to the glue itself, so that the glue never tries to fetch it. With
// SITE_DIR, it also makes the site for a web server there: the same page as
// index.html, which may also load its manifest and service worker, a
// manifest for each language, the icons, and the worker, named by the
// release and its files, which knows each file's SHA-256.
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { runInNewContext } from 'node:vm';
import { iconFiles, writeIcons } from './icons.mjs';

const [webDir, gluePath, version, outPath, siteDir] = process.argv.slice(2);
const part = (name) => readFileSync(join(webDir, name), 'utf8');

function fail(why) {
  console.error(`assemble: ${why}`);
  process.exit(1);
}

const glue = readFileSync(gluePath, 'utf8');
// The zip writer first, then the page's parts, each using those before it,
// as one script: the English texts, each other language's, and last the
// choice of language, which fills in the page's texts.
const languageParts = ['de', 'fr', 'es', 'pt-BR', 'ru', 'ja', 'zh-CN', 'ar'].map((tag) => `texts-${tag}`);
const scriptParts = ['zip.js', ...['texts', ...languageParts, 'command', 'inplace', 'results', 'save', 'save-zip',
  'save-folder', 'folders', 'workers', 'choose', 'language'].map((name) => `page/${name}.js`)];
const script = scriptParts.map(part).join('\n');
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

for (const [name, text] of [['the compiled command', glue], ['the page\'s script', script]]) {
  if (/<\/script|<!--/i.test(text))
    fail(`${name} cannot stand inside a script element`);
}
if (/<\/style/i.test(style))
  fail('page.css cannot stand inside a style element');

const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
function policy(site) {
  return [
    "default-src 'none'",
    `script-src ${hash(glue)} ${hash(script)} 'wasm-unsafe-eval'`,
    `style-src ${hash(style)}`,
    // The workers that run the command, made from the page's own scripts;
    // on a web server also the service worker, the site's own manifest and
    // the icons it names (without which Chromium will not install it); no
    // more.
    `worker-src ${site ? "'self' " : ''}blob:`,
    ...(site ? ["manifest-src 'self'", "img-src 'self'"] : []),
    "base-uri 'none'",
    "form-action 'none'",
  ].join('; ');
}

// The site's page names its manifest and its colours in the browser's bars.
const siteHead = '\n<link rel="manifest" href="manifest.webmanifest">'
  + '\n<link rel="icon" href="icon-192.png">'
  + '\n<meta name="theme-color" content="#ffffff" media="(prefers-color-scheme: light)">'
  + '\n<meta name="theme-color" content="#161616" media="(prefers-color-scheme: dark)">';

function page(site) {
  const fill = {
    CSP: policy(site), HEAD: site ? siteHead : '', STYLE: style, STAMP: stamp, VERSION: version,
    WASM: wasm.toString('base64'), GLUE: glue, SCRIPT: script,
  };
  return part('page.html').replace(/@([A-Z]+)@/g, (all, key) => {
    if (!(key in fill))
      fail(`page.html names no part called ${key}`);
    return fill[key];
  });
}
writeFileSync(outPath, page(false));

// The installed app's names in each language, from the page's tables: the
// page names the manifest of its language, manifest.webmanifest for
// English and manifest-TAG.webmanifest for each other.
function manifests() {
  const tables = runInNewContext(`${part('page/texts.js')};${languageParts.map((name) => part(`page/${name}.js`))
    .join(';')};({ texts, text, useLanguage, rightToLeft })`, { Intl });
  const template = JSON.parse(part('manifest.webmanifest'));
  return Object.keys(tables.texts).map((tag) => {
    tables.useLanguage(tag);
    const names = {
      name: tables.text('appName'), short_name: tables.text('appShortName'), description: tables.text('appDescription'),
      lang: tag, dir: tables.rightToLeft.includes(tag) ? 'rtl' : 'ltr',
    };
    const file = tag === 'en' ? 'manifest.webmanifest' : `manifest-${tag}.webmanifest`;
    return [file, `${JSON.stringify({ ...names, ...template }, null, 2)}\n`];
  });
}

if (siteDir !== undefined) {
  rmSync(siteDir, { recursive: true, force: true });
  mkdirSync(siteDir, { recursive: true });
  writeFileSync(join(siteDir, 'index.html'), page(true));
  const manifestFiles = manifests();
  for (const [file, manifest] of manifestFiles)
    writeFileSync(join(siteDir, file), manifest);
  writeIcons(siteDir);
  const files = ['index.html', ...manifestFiles.map(([file]) => file), ...iconFiles];
  const digest = createHash('sha256');
  const digests = {};
  for (const file of files) {
    const bytes = readFileSync(join(siteDir, file));
    digest.update(bytes);
    digests[file] = createHash('sha256').update(bytes).digest('hex');
  }
  const cache = `objtweak-${version}-${digest.digest('hex').slice(0, 16)}`;
  const worker = part('sw.js').replace('@CACHE@', cache).replace('@FILES@', JSON.stringify(digests, null, 2));
  writeFileSync(join(siteDir, 'sw.js'), worker);
}
