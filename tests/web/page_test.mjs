// Drives objtweak.html in a real headless browser and compares every outcome,
// byte for byte, with what the native command prints, returns and leaves in
// a copy of the same file under the same name.
//   node page_test.mjs GROUP PAGE NATIVE [PNG]
// GROUP: outcomes, firefox, in_place, large, access; or screenshot, which
// shows a rename and a refusal in PNG.
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import {
  existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync,
  truncateSync, writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const [group, pagePath, native, screenshotPath] = process.argv.slice(2)
  .map((arg, i) => (i === 0 ? arg : resolve(arg)));
const pageUrl = pathToFileURL(pagePath).href;
const work = mkdtempSync(join(tmpdir(), 'objtweak-web-'));
const said = []; // what the browser said, shown with any failure
let failures = 0;

function check(ok, what, expected, actual) {
  if (ok) {
    console.log(`ok   ${what}`);
    return;
  }
  failures += 1;
  console.log(`FAIL ${what}\n  expected: ${expected}\n    actual: ${actual}`);
  if (said.length > 0)
    console.log(`  the browser said:\n    ${said.join('\n    ')}`);
}

function checkEqual(what, expected, actual) {
  check(expected === actual, what, JSON.stringify(expected), JSON.stringify(actual));
}

function checkBytes(what, expected, actual) {
  if (actual === null) {
    check(false, what, `${expected.length} bytes`, 'no file');
    return;
  }
  let at = 0;
  while (at < expected.length && at < actual.length && expected[at] === actual[at])
    at += 1;
  const same = at === expected.length && at === actual.length;
  const from = Math.max(0, at - 8);
  check(same, what,
    `${expected.length} bytes, from ${from}: ${expected.subarray(from, at + 8).toString('hex')}`,
    `${actual.length} bytes, from ${from}: ${actual.subarray(from, at + 8).toString('hex')}`);
}

// A module file of `size` bytes with `field` at the flag offset where it
// fits, and a filler that differs from byte to byte elsewhere.
const fieldOffset = 2975;
function module(size, field) {
  const bytes = Buffer.alloc(size);
  for (let i = 0; i < size; i += 1)
    bytes[i] = (i * 131 + 17) % 251;
  const text = Buffer.from(field, 'latin1');
  if (fieldOffset + text.length <= size)
    text.copy(bytes, fieldOffset);
  return bytes;
}
const pending = () => module(4096, 'PS2FLAG');
const done = () => module(4096, 'PS2FLBF');

let folders = 0;
function newFolder() {
  folders += 1;
  const made = join(work, String(folders));
  mkdirSync(made);
  return made;
}

// What the native command does with a copy of the file under the same name.
function runNative(name, bytes) {
  const folder = newFolder();
  if (bytes !== null)
    writeFileSync(join(folder, name), bytes);
  const run = spawnSync(native, name === null ? [] : [name], { cwd: folder });
  const after = bytes === null ? null : readFileSync(join(folder, name));
  return { status: run.status, out: run.stdout.toString('utf8'), after };
}

const banner = (() => {
  const usage = 'OBJTWEAK <inputFileName ie. KLMOD.OBJ>\n';
  const run = runNative(null, null);
  if (!run.out.endsWith(usage))
    throw new Error(`the native command printed ${JSON.stringify(run.out)} with no argument`);
  return run.out.slice(0, -usage.length);
})();

const sandboxArgs = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
const downloads = join(work, 'downloads');
mkdirSync(downloads);

// A browser named by a setting, or found on PATH.
function browserPath(setting, name) {
  if (process.env[setting])
    return process.env[setting];
  const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).stdout.trim();
  if (found === '')
    throw new Error(`${name} is not on PATH; name it with ${setting}`);
  return found;
}

// File names are UTF-8 bytes; a browser started in the C locale cannot
// open a chosen file whose name is not ASCII.
const browserEnv = { ...process.env, LANG: 'C.UTF-8', LC_ALL: 'C.UTF-8' };

async function launch(browserName) {
  if (browserName === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: browserPath('OBJTWEAK_FIREFOX', 'firefox-esr'),
      headless: true,
      env: browserEnv,
      extraPrefsFirefox: {
        'browser.download.folderList': 2,
        'browser.download.dir': downloads,
        'browser.download.useDownloadDir': true,
        'browser.download.always_ask_before_handling_new_types': false,
        'browser.helperApps.neverAsk.saveToDisk': 'application/octet-stream',
      },
    });
  }
  return puppeteer.launch({
    executablePath: browserPath('OBJTWEAK_CHROMIUM', 'chromium'),
    headless: true,
    env: browserEnv,
    args: [...sandboxArgs, '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-quic'],
  });
}

// Every request the page makes; only the page itself may be among them.
async function openPage(browser, url, { offline = false, firefox = false } = {}) {
  const page = await browser.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  page.on('console', (message) => said.push(`console ${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => said.push(`page error: ${error.message}`));
  if (!firefox && !url.startsWith('http')) {
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  }
  if (offline)
    await page.setOfflineMode(true);
  await page.goto(url);
  return { page, requests };
}

function checkNoRequests(what, requests, url) {
  const others = requests.filter((r) => r !== url && !r.startsWith('blob:'));
  check(others.length === 0, `${what}: no request beyond the page`, 'none', others.join(' '));
}

async function resultCount(page) {
  return page.$$eval('.result', (all) => all.length);
}

async function waitForResults(page, count) {
  await page.waitForFunction((n) => document.querySelectorAll('.result').length >= n,
    { timeout: 120000 }, count);
}

async function readResult(page, index) {
  return page.$$eval('.result', (all, i) => {
    const item = all[i];
    return {
      name: item.dataset.name,
      status: item.dataset.status,
      memory: Number(item.dataset.wasmMemory),
      target: item.dataset.target,
      verdict: item.querySelector('.verdict').textContent,
      transcript: item.querySelector('pre').textContent,
      saves: item.querySelectorAll('[data-save]').length,
    };
  }, index);
}

function clearDownloads() {
  for (const old of readdirSync(downloads))
    rmSync(join(downloads, old), { recursive: true, force: true });
}

async function clickSave(page, index) {
  const controls = await page.$$('.result');
  await (await controls[index].$('[data-save]')).click();
}

// Saves the download of result `index` and returns its bytes.
async function save(page, index, name, { timeout = 30000 } = {}) {
  clearDownloads();
  await clickSave(page, index);
  return waitForDownload(name, timeout);
}

// The path of the download NAME once it is complete, or null after TIMEOUT
// ms. A download is complete once it has its own name and no part file is
// left.
async function downloaded(name, timeout) {
  const target = join(downloads, name);
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    const partial = readdirSync(downloads).some((f) => /\.(crdownload|part)$/.test(f));
    if (existsSync(target) && !partial)
      return target;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  said.push(`downloads folder after ${timeout} ms: ${JSON.stringify(readdirSync(downloads))}`);
  return null;
}

async function waitForDownload(name, timeout) {
  const path = await downloaded(name, timeout);
  return path === null ? null : readFileSync(path);
}

// Compares result `index` with the native run; saves it if it renamed.
async function compareResult(page, index, label, name, bytes, target = 'download') {
  const expected = runNative(name, bytes);
  const got = await readResult(page, index);
  checkEqual(`${label}: saved to`, target, got.target);
  checkEqual(`${label}: name`, name, got.name);
  checkEqual(`${label}: status`, String(expected.status), got.status);
  checkEqual(`${label}: transcript`, expected.out, got.transcript);
  const renamed = expected.status === 0;
  checkEqual(`${label}: offers to save`, renamed ? 1 : 0, got.saves);
  check(renamed === got.verdict.startsWith('Renamed:'), `${label}: verdict`,
    renamed ? 'Renamed: ...' : 'not a rename', got.verdict);
  if (renamed && got.saves === 1)
    checkBytes(`${label}: saved bytes`, expected.after, await save(page, index, name));
  return got;
}

// Files written to disk under their names, for a chooser or a drop.
function filesOnDisk(entries) {
  const folder = newFolder();
  return entries.map(([name, bytes]) => {
    writeFileSync(join(folder, name), bytes);
    return join(folder, name);
  });
}

async function choose(page, entries) {
  const before = await resultCount(page);
  const started = performance.now();
  const input = await page.$('#files');
  await input.uploadFile(...filesOnDisk(entries));
  await waitForResults(page, before + entries.length);
  return { first: before, ms: performance.now() - started };
}

const nameOfLength = (length) => 'm'.repeat(length - 4) + '.OBJ';

// Every outcome that can arise in a browser.
const outcomeCases = [
  ['pending', 'KLMOD.OBJ', pending()],
  ['pending_exact_length', 'KLMOD.OBJ', module(2982, 'PS2FLAG')],
  ['done', 'KLMOD.OBJ', done()],
  ['done_exact_length', 'KLMOD.OBJ', module(2982, 'PS2FLBF')],
  ['lower_case', 'KLMOD.OBJ', module(4096, 'ps2flag')],
  ['zero_rename_bytes', 'KLMOD.OBJ', module(4096, 'PS2FL\0\0')],
  ['empty', 'KLMOD.OBJ', Buffer.alloc(0)],
  ['ends_before_field', 'KLMOD.OBJ', module(2975, '')],
  ['ends_inside_field', 'KLMOD.OBJ', module(2978, 'PS2FLAG')],
  ['ends_one_short', 'KLMOD.OBJ', module(2981, 'PS2FLAG')],
  ['status_wraps', nameOfLength(70), done()],
  ['status_255_not_0', nameOfLength(66), done()],
  ['spaces_and_brackets', 'a [b] c .obj', pending()],
  // Saved, a leading blank becomes '_' in Chromium; the run keeps it.
  ['leading_blank', ' [a] b .obj', done()],
  ['format_directives', '%s%n%x%%%999999d.obj', done()],
  ['non_ascii_done', 'módulo ñ 模块.obj', done()],
  ['non_ascii_pending', 'módulo ñ 模块.obj', pending()],
];

// What cannot arise in a browser, and why.
const notApplicable = [
  ['no argument', 'the page always runs the command on the file chosen'],
  ['a missing file', 'only a file that exists can be chosen or dropped'],
  ['read-only file, flock and sharing locks', 'the browser grants or refuses access itself, before the run'],
  ['closed standard streams, a full stdout', 'the page is the standard output'],
  ['named pipes, /dev/null, several GiB', 'a browser offers only files to choose; 1 GiB is tried instead'],
  ['injected system call faults', 'the browser makes the calls; failing browser calls are tried in place instead'],
  ['seek and write failures', 'the page keeps the write until the sync, and positions never fail'],
  ['competing processes', 'the page runs one file at a time'],
  ['non-UTF-8 and control characters in names', 'browsers hand over names as Unicode text'],
];

async function outcomes(browserName) {
  const browser = await launch(browserName);
  const offline = browserName !== 'firefox';
  const { page, requests } = await openPage(browser, pageUrl,
    { offline, firefox: browserName === 'firefox' });
  let slowest = 0;
  for (const [label, name, bytes] of outcomeCases) {
    const { first, ms } = await choose(page, [[name, bytes]]);
    slowest = Math.max(slowest, ms);
    await compareResult(page, first, label, name, bytes);
  }
  console.log(`slowest run, from choosing the file to its result: ${slowest.toFixed(0)} ms`);

  const several = [['A.OBJ', pending()], ['B.OBJ', done()], ['C.OBJ', module(4096, 'PS2FLAX')]];
  const { first } = await choose(page, several);
  for (const [i, [name, bytes]] of several.entries())
    await compareResult(page, first + i, `one choice of three, file ${i + 1}`, name, bytes);

  if (browserName !== 'firefox') {
    await drop(page, several);
    // Dropped in place, the run reads through the real handle; a rename
    // would wait for a prompt that headless Chromium never shows.
    await page.click('#drop-in-place');
    await drop(page, several.slice(1), 'one drop in place of two refusals', 'in place');
    await page.click('#drop-in-place');
    await keyboardSave(page);
  }
  checkNoRequests(`${browserName}${offline ? ', offline' : ''}`, requests, pageUrl);
  await browser.close();
}

// A real drop of files from disk, as a file manager makes it.
async function drop(page, entries, label = 'one drop', target = 'download') {
  const before = await resultCount(page);
  const files = filesOnDisk(entries);
  const cdp = await page.createCDPSession();
  const data = { items: [], files, dragOperationsMask: 1 };
  for (const type of ['dragEnter', 'dragOver', 'drop'])
    await cdp.send('Input.dispatchDragEvent', { type, x: 100, y: 100, data });
  await waitForResults(page, before + entries.length);
  for (const [i, [name, bytes]] of entries.entries())
    await compareResult(page, before + i, `${label}, file ${i + 1}`, name, bytes, target);
}

// The save control is reached and used with the keyboard alone.
async function keyboardSave(page) {
  const { first } = await choose(page, [['KEYS.OBJ', pending()]]);
  clearDownloads();
  await page.focus('#files');
  let onSave = false;
  for (let i = 0; i < 200 && !onSave; i += 1) {
    await page.keyboard.press('Tab');
    onSave = await page.evaluate((n) => document.activeElement ===
      document.querySelectorAll('.result')[n].querySelector('[data-save]'), first);
  }
  check(onSave, 'keyboard: Tab reaches the save control', 'focus on it', 'never reached');
  await page.keyboard.press('Enter');
  checkBytes('keyboard: Enter saves the renamed file', runNative('KEYS.OBJ', pending()).after,
    await waitForDownload('KEYS.OBJ', 30000));
}

// Loopback only: the origin-private file system needs a served page.
async function serve() {
  const html = readFileSync(pagePath);
  const hits = [];
  const server = createServer((request, response) => {
    hits.push(request.url);
    response.writeHead(request.url === '/objtweak.html' ? 200 : 404, { 'content-type': 'text/html' });
    response.end(request.url === '/objtweak.html' ? html : '');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, hits, url: `http://127.0.0.1:${server.address().port}/objtweak.html` };
}

// Handles to real files of the origin-private file system, with ways to make
// the browser's calls on them fail, chosen through a stand-in for the
// browser's own picker (whose prompt a headless browser never shows).
async function pickInPlace(page, entries) {
  const before = await resultCount(page);
  await page.evaluate(async (list) => {
    const root = await navigator.storage.getDirectory();
    const handles = [];
    for (const { name, bytes, fault } of list) {
      if (fault === 'directory') {
        handles.push(await root.getDirectoryHandle(name, { create: true }));
        continue;
      }
      const handle = await root.getFileHandle(name, { create: true });
      const writable = await handle.createWritable();
      await writable.write(new Uint8Array(bytes));
      await writable.close();
      const refuse = () => Promise.reject(new DOMException('refused', 'NoModificationAllowedError'));
      const faults = {
        open: { kind: 'file', name, getFile: refuse },
        read: {
          kind: 'file', name,
          getFile: async () => {
            const file = await handle.getFile();
            file.slice = () => ({ arrayBuffer: () => Promise.reject(new DOMException('gone', 'NotReadableError')) });
            return file;
          },
        },
        create_writable: { kind: 'file', name, getFile: () => handle.getFile(), createWritable: refuse },
        write: {
          kind: 'file', name, getFile: () => handle.getFile(),
          createWritable: async (options) => {
            const real = await handle.createWritable(options);
            return { write: refuse, close: () => real.close(), abort: () => real.abort() };
          },
        },
      };
      handles.push(fault ? faults[fault] : handle);
    }
    window.showOpenFilePicker = async () => handles;
  }, entries.map(({ name, bytes, fault }) => ({ name, bytes: [...(bytes ?? [])], fault })));
  await page.click('#pick-in-place');
  await waitForResults(page, before + entries.length);
  return before;
}

async function opfsBytes(page, name) {
  return Buffer.from(await page.evaluate(async (n) => {
    const root = await navigator.storage.getDirectory();
    const file = await (await root.getFileHandle(n)).getFile();
    return [...new Uint8Array(await file.arrayBuffer())];
  }, name));
}

async function inPlace() {
  const { server, hits, url } = await serve();
  const browser = await launch('chromium');
  const { page, requests } = await openPage(browser, url);

  const files = [
    ['pending', 'A.OBJ', pending()], ['done', 'B.OBJ', done()],
    ['data error', 'C.OBJ', module(4096, 'PS2FLAX')], ['ends early', 'D.OBJ', module(2981, 'PS2FLAG')],
  ];
  const first = await pickInPlace(page, files.map(([, name, bytes]) => ({ name, bytes })));
  for (const [i, [label, name, bytes]] of files.entries()) {
    const expected = runNative(name, bytes);
    const got = await readResult(page, first + i);
    checkEqual(`in place, ${label}: status`, String(expected.status), got.status);
    checkEqual(`in place, ${label}: transcript`, expected.out, got.transcript);
    checkEqual(`in place, ${label}: nothing to download`, 0, got.saves);
    checkEqual(`in place, ${label}: saved to`, 'in place', got.target);
    checkBytes(`in place, ${label}: the file afterwards`, expected.after, await opfsBytes(page, name));
  }

  // A cancelled choice adds nothing, and the next choice still runs.
  const beforeCancel = await resultCount(page);
  await page.evaluate(() => {
    window.showOpenFilePicker = () => Promise.reject(new DOMException('cancelled', 'AbortError'));
  });
  await page.click('#pick-in-place');
  const afterCancel = await pickInPlace(page, [{ name: 'G.OBJ', bytes: done() }]);
  checkEqual('in place, a cancelled choice adds no result', beforeCancel, afterCancel);

  // A directory, as native's: it cannot be opened.
  mkdirSync(join(work, 'dir.OBJ'));
  const expectedDir = spawnSync(native, ['dir.OBJ'], { cwd: work });
  const dirAt = await pickInPlace(page, [{ name: 'dir.OBJ', fault: 'directory' }]);
  const gotDir = await readResult(page, dirAt);
  checkEqual('in place, a directory: status', String(expectedDir.status), gotDir.status);
  checkEqual('in place, a directory: transcript', expectedDir.stdout.toString(), gotDir.transcript);

  // The browser's calls failing: the command's own outcome, never success.
  const faults = [
    ['open', 'Unable to open file [F.OBJ]\n', false],
    ['read', 'Error reading file [F.OBJ]\n', false],
    ['create_writable', 'Error closing file [F.OBJ]\n', true],
    ['write', 'Error closing file [F.OBJ]\n', true],
  ];
  for (const [fault, message, mayHaveChanged] of faults) {
    const at = await pickInPlace(page, [{ name: 'F.OBJ', bytes: pending(), fault }]);
    const got = await readResult(page, at);
    checkEqual(`in place, failing ${fault}: status`, String(Buffer.byteLength(message)), got.status);
    checkEqual(`in place, failing ${fault}: transcript`, banner + message, got.transcript);
    checkEqual(`in place, failing ${fault}: nothing to download`, 0, got.saves);
    check(got.verdict.includes('may or may not') === mayHaveChanged, `in place, failing ${fault}: verdict`,
      mayHaveChanged ? 'may or may not have been changed' : 'nothing was changed', got.verdict);
    checkBytes(`in place, failing ${fault}: the file afterwards`, pending(), await opfsBytes(page, 'F.OBJ'));
  }

  // The policy refuses even the page's own origin.
  const fetched = await page.evaluate(() => fetch('/probe').then(() => 'fetched', () => 'refused'));
  checkEqual('a fetch from the page is refused', 'refused', fetched);
  checkEqual('the server saw only the page', JSON.stringify(['/objtweak.html']), JSON.stringify(hits));
  checkNoRequests('served on loopback', requests.filter((r) => !r.endsWith('/probe')), url);
  await browser.close();
  server.close();
}

async function large() {
  const browser = await launch('chromium');
  const { page, requests } = await openPage(browser, pageUrl, { offline: true });
  const { first: small } = await choose(page, [['SMALL.OBJ', pending()]]);
  const memory = (await readResult(page, small)).memory;

  const size = 1 << 30;
  const folder = newFolder();
  const big = join(folder, 'BIG.OBJ');
  writeFileSync(big, module(8192, 'PS2FLAG'));
  truncateSync(big, size);
  const reference = newFolder();
  spawnSync('cp', ['--sparse=always', big, reference]);
  const expected = spawnSync(native, ['BIG.OBJ'], { cwd: reference });

  const before = await resultCount(page);
  const started = performance.now();
  await (await page.$('#files')).uploadFile(big);
  await waitForResults(page, before + 1);
  const ran = performance.now() - started;
  const got = await readResult(page, before);
  checkEqual('1 GiB: status', String(expected.status), got.status);
  checkEqual('1 GiB: transcript', expected.stdout.toString(), got.transcript);
  checkEqual('1 GiB: wasm memory as for a small file', memory, got.memory);
  const heap = (await page.metrics()).JSHeapUsedSize;
  check(heap < 64 << 20, '1 GiB: the page does not hold the file', '< 64 MiB of JavaScript heap',
    `${(heap / 1048576).toFixed(1)} MiB`);

  clearDownloads();
  const saving = performance.now();
  await clickSave(page, before);
  // Compared on disk: read whole, it would be 1 GiB in this process.
  const target = await downloaded('BIG.OBJ', 600000);
  const saved = performance.now() - saving;
  checkEqual('1 GiB: saved whole', size, target === null ? -1 : statSync(target).size);
  const compared = spawnSync('cmp', [target ?? join(downloads, 'BIG.OBJ'), join(reference, 'BIG.OBJ')],
    { encoding: 'utf8' });
  check(compared.status === 0, '1 GiB: saved bytes are the native result', 'no difference',
    compared.stdout + compared.stderr);
  console.log(`1 GiB: run ${ran.toFixed(0)} ms, save ${(saved / 1000).toFixed(1)} s`);
  checkNoRequests('1 GiB, offline', requests, pageUrl);
  await browser.close();
}

async function access() {
  const browser = await launch('chromium');
  const { page } = await openPage(browser, pageUrl);
  await choose(page, [['KLMOD.OBJ', pending()], ['DONE.OBJ', done()]]);
  const axe = readFileSync(new URL('../node_modules/axe-core/axe.min.js', import.meta.url), 'utf8');
  await page.evaluate(axe);
  for (const scheme of ['light', 'dark']) {
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    const found = await page.evaluate(async () => {
      const run = await window.axe.run(document, {
        runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
      });
      return run.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    });
    checkEqual(`axe-core, ${scheme} scheme: no WCAG 2.1 AA violation`, '', found.join('; '));
  }
  // 200% zoom of a 1280-pixel window: the page fits 640 CSS pixels.
  await page.setViewport({ width: 640, height: 480, deviceScaleFactor: 2 });
  const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
  check(overflow <= 0, 'at 200% zoom nothing scrolls sideways', '<= 0 pixels', `${overflow} pixels`);
  const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
  const light = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  check(background !== light, 'follows the system scheme', 'dark and light backgrounds differ', light);
  await browser.close();
}

async function screenshot() {
  const browser = await launch('chromium');
  const { page } = await openPage(browser, pageUrl, { offline: true });
  await page.setViewport({ width: 900, height: 1000 });
  await choose(page, [['KLMOD.OBJ', pending()]]);
  await choose(page, [['KLMOD.OBJ', done()]]);
  await page.screenshot({ path: screenshotPath, fullPage: true });
  console.log(`wrote ${screenshotPath}`);
  await browser.close();
}

const groups = { screenshot, outcomes: () => outcomes('chromium'), firefox: () => outcomes('firefox'), in_place: inPlace, large, access };
try {
  if (!(group in groups))
    throw new Error(`no test group ${group}`);
  await groups[group]();
  if (group === 'outcomes') {
    for (const [what, why] of notApplicable)
      console.log(`not applicable in a browser: ${what}: ${why}`);
  }
} catch (error) {
  failures += 1;
  console.log(`FAIL ${group}: ${error.stack}`);
  if (said.length > 0)
    console.log(`  the browser said:\n    ${said.join('\n    ')}`);
} finally {
  if (!process.env.KEEP) rmSync(work, { recursive: true, force: true });
}
console.log(failures === 0 ? `${group}: all passed` : `${group}: ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
