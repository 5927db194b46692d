// Drives objtweak.html in a real headless browser and compares every outcome,
// byte for byte, with what the native command prints, returns and leaves in
// a copy of the same file under the same name.
//   node page_test.mjs GROUP PAGE NATIVE [PNG]
// GROUP: outcomes, firefox, in_place, large, firefox_large, access, phones,
// changes, firefox_changes, many, folders, firefox_folders, firefox_drops (under
// Xvfb), folder_saves, languages; or screenshot, which shows a rename and a
// refusal in PNG.
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import {
  appendFileSync, closeSync, existsSync, mkdirSync, openSync, readdirSync, readFileSync, rmSync,
  truncateSync, unlinkSync, writeFileSync, writeSync,
} from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  cases, done, harness, module, pageLanguages, pageTables, pageText, pending, toolModules, verdicts,
} from './common.mjs';
import { skipPhrase } from '../lib.mjs';
import {
  lastRun, launchBrowser, readResult, resultCount, waitForResults, waitForRun,
} from './puppeteer.mjs';
import {
  chooseFolderInFirefox, dropInFirefox, firefoxFolderArgs, firefoxFolderPrefs,
} from './firefox_folder.mjs';

const [group, pagePath, native, screenshotPath] = process.argv.slice(2)
  .map((arg, i) => (i === 0 ? arg : resolve(arg)));
const pageUrl = pathToFileURL(pagePath).href;
const {
  work, said, check, checkEqual, checkBytes, newFolder, runNative, banner, verdictOfNative, verdictWord,
  finishedSummary, filesOnDisk, runGroup,
} = harness(native);

const downloads = join(work, 'downloads');
mkdirSync(downloads);
const launch = (browserName) => launchBrowser(browserName, downloads);

// Every request the page makes; only the page itself may be among them.
async function openPage(browser, url, { offline = false, firefox = false } = {}) {
  const page = await browser.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  page.on('console', (message) => said.push(`console ${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => said.push(`page error: ${error.message}`));
  if (!firefox) {
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  }
  await page.goto(url);
  if (offline)
    await page.setOfflineMode(true);
  if (url.startsWith('http'))
    await standInSavePicker(page);
  return { page, requests };
}

// Chromium's save picker, whose dialog a headless browser never shows: an
// origin-private folder stands in for the folder chosen, and each file the
// page asks for is made there, empty, as the picker makes it.
async function standInSavePicker(page) {
  await page.evaluate(async () => {
    const root = await navigator.storage.getDirectory();
    window.savedAs = [];
    window.showSaveFilePicker = async ({ suggestedName }) => {
      window.savedAs.push(suggestedName);
      const folder = await root.getDirectoryHandle('saved', { create: true });
      return folder.getFileHandle(suggestedName, { create: true });
    };
  });
}

// What is in the stand-in folder of the save picker, each file's name and
// size, and empties it.
async function takeSaved(page) {
  return page.evaluate(async () => {
    const root = await navigator.storage.getDirectory();
    const folder = await root.getDirectoryHandle('saved', { create: true });
    const found = [];
    for await (const [name, handle] of folder.entries())
      found.push(`${name} ${(await handle.getFile()).size}`);
    await root.removeEntry('saved', { recursive: true });
    return found.sort().join(', ');
  });
}

// The bytes of the file NAME that the page saved through the picker.
async function savedBytes(page, name) {
  return Buffer.from(await page.evaluate(async (n) => {
    const folder = await (await navigator.storage.getDirectory()).getDirectoryHandle('saved', { create: true });
    const file = await (await folder.getFileHandle(n).catch(() => null))?.getFile();
    if (file === undefined)
      return '';
    const bytes = new Uint8Array(await file.arrayBuffer());
    let text = '';
    for (let at = 0; at < bytes.length; at += 0x8000)
      text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
    return btoa(text);
  }, name), 'base64');
}

// Whether the page saves through a picker of its own.
const hasSavePicker = (page) => page.evaluate(() => typeof window.showSaveFilePicker === 'function');

// A data: address never leaves the machine; Firefox's own styles load a
// font from one.
function checkNoRequests(what, requests, url) {
  const others = requests.filter((r) => r !== url && !r.startsWith('blob:') && !r.startsWith('data:'));
  check(others.length === 0, `${what}: no request beyond the page`, 'none', others.join(' '));
}

function clearDownloads() {
  for (const old of readdirSync(downloads))
    rmSync(join(downloads, old), { recursive: true, force: true });
}

// A click on the link itself: a row off the screen is laid out only as it
// comes into view, which moves what a click at a point would hit.
async function clickSave(page, index) {
  const controls = await page.$$('.result');
  await (await controls[index].$('[data-save]')).evaluate((link) => link.click());
}

// What the row INDEX says of its save, once it says something.
async function saidOfSave(page, index) {
  await page.waitForFunction((i) => document.querySelectorAll('.result')[i].querySelector('.save-said, .save-failed'),
    { timeout: 30000 }, index).catch(() => {});
  return page.$$eval('.result', (all, i) => all[i].querySelector('.save-said, .save-failed')?.textContent ?? '', index);
}

// Saves result INDEX, through the picker where the page has one, else as a
// download, and returns its bytes; the row must say only what happened.
async function save(page, index, name, { timeout = 30000 } = {}) {
  clearDownloads();
  const picker = await hasSavePicker(page);
  await clickSave(page, index);
  const said = await saidOfSave(page, index);
  if (picker) {
    checkEqual(`${name}: what the page says of its save`, `Saved as ${name}.`, said);
    return savedBytes(page, name);
  }
  checkEqual(`${name}: what the page says of its download`, pageText('beingSaved', { name }), said);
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
  checkEqual(`${label}: verdict`, verdicts[verdictOfNative(expected.out)], got.verdict);
  if (renamed && got.saves === 1) {
    got.saved = await save(page, index, name);
    checkBytes(`${label}: saved bytes`, expected.after, got.saved);
  }
  return got;
}

// Chooses ENTRIES, a run of their own: the index of its first row, and how
// long its rows took to come.
async function choose(page, entries) {
  const started = performance.now();
  await uploaded(page, filesOnDisk(entries));
  return { first: 0, ms: performance.now() - started };
}

// Chooses the files at PATHS by the input SELECTOR, and waits for the run
// they make to show COUNT rows.
async function uploaded(page, paths, count = paths.length, selector = '#files') {
  const run = await lastRun(page) + 1;
  await (await page.$(selector)).uploadFile(...paths);
  await waitForRun(page, run, count);
}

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

// Whether each control that writes in place is shown.
async function inPlaceOffer(page) {
  return page.evaluate(() => ['in-place', 'drop-in-place-label']
    .map((id) => document.getElementById(id).getClientRects().length > 0).join(' '));
}

// The page as each browser is tried with it: Chromium's served on
// loopback, for the origin-private folders that stand in for its pickers.
async function pageFor(browserName) {
  if (browserName === 'firefox')
    return { url: pageUrl, close: () => {} };
  const { server, url } = await serve();
  return { url, close: () => server.close() };
}

async function outcomes(browserName) {
  const browser = await launch(browserName);
  const offline = browserName !== 'firefox';
  const served = await pageFor(browserName);
  const { page, requests } = await openPage(browser, served.url,
    { offline, firefox: browserName === 'firefox' });
  // Only Chromium can write back to a chosen file.
  const canWriteBack = browserName !== 'firefox';
  checkEqual(`${browserName}: the in-place choice and drop are offered only where they work`,
    `${canWriteBack} ${canWriteBack}`, await inPlaceOffer(page));
  let slowest = 0;
  for (const { label, name, bytes } of cases) {
    const { first, ms } = await choose(page, [[name, bytes]]);
    slowest = Math.max(slowest, ms);
    await compareResult(page, first, label, name, bytes);
  }
  console.log(`slowest run, from choosing the file to its result: ${slowest.toFixed(0)} ms`);
  for (const { label, name, bytes } of toolModules())
    await toolModuleRenamedOnce(page, `${browserName}: ${label} module`, name, bytes);

  const several = [['A.OBJ', pending()], ['B.OBJ', done()], ['C.OBJ', module(4096, 'PS2FLAX')]];
  const { first } = await choose(page, several);
  for (const [i, [name, bytes]] of several.entries())
    await compareResult(page, first + i, `one choice of three, file ${i + 1}`, name, bytes);

  // Every run is a fresh one, though its worker ran others before it: one
  // choice of every case in turn for each worker (the page gives them the
  // files in turn), each file's status, transcript and memory as the
  // command's on that file alone.
  {
    const each = await page.evaluate('workersAtOnce');
    const paths = cases.flatMap(({ name, bytes }) => Array.from({ length: each },
      () => filesOnDisk([[name, bytes]])[0]));
    await uploaded(page, paths);
    // Every row at once, as readResult reads one: many are slow in Firefox.
    const rows = await page.$$eval('.result', (all) => all.map((item) => {
      item.querySelector('.opener').click();
      return {
        status: item.dataset.status, transcript: item.querySelector('pre').textContent,
        memory: Number(item.dataset.wasmMemory),
      };
    }));
    checkEqual('each worker, every case in turn: rows', paths.length, rows.length);
    const { memory } = rows[0];
    for (const [c, { label, name, bytes }] of cases.entries()) {
      const expected = runNative(name, bytes);
      for (let w = 0; w < each; w += 1) {
        const got = rows[c * each + w] ?? {};
        const after = `${label}, after ${c} other cases, run ${w + 1} of ${each}`;
        checkEqual(`${after}: status`, String(expected.status), got.status);
        checkEqual(`${after}: transcript`, expected.out, got.transcript);
        checkEqual(`${after}: wasm memory as the first run's`, memory, got.memory);
      }
    }
  }

  if (browserName !== 'firefox') {
    await drop(page, several);
    // Dropped in place, the run reads through the real handle. Headless
    // Chromium never shows the prompt that asks to allow writing, so it is
    // answered here as a user allowing it would; a rename would wait for
    // the browser's own prompt before the write, so only refusals are
    // dropped. Every file is asked for before any run.
    await page.evaluate(() => {
      window.asked = [];
      FileSystemHandle.prototype.requestPermission = async function allow() {
        window.asked.push(`${this.name} ${document.querySelectorAll('.result').length}`);
        return 'granted';
      };
      // The empty copy for writing, made as the command opens the file,
      // which the real grant, never given here, would allow.
      window.copies = [];
      window.realCreateWritable = FileSystemFileHandle.prototype.createWritable;
      FileSystemFileHandle.prototype.createWritable = async function copy(options) {
        window.copies.push(`${this.name} ${JSON.stringify(options)}`);
        return { abort: async () => {} };
      };
    });
    const shown = await resultCount(page);
    await page.click('#drop-in-place');
    await drop(page, several.slice(1), 'one drop in place of two refusals', 'in place');
    await page.click('#drop-in-place');
    checkEqual('one drop in place: write access asked for each file, before any run',
      several.slice(1).map(([name]) => `${name} ${shown}`).join(', '),
      (await page.evaluate(() => window.asked)).join(', '));
    checkEqual('one drop in place: each file opened to write, with an empty copy',
      several.slice(1).map(([name]) => `${name} {"keepExistingData":false}`).join(', '),
      (await page.evaluate(() => window.copies)).join(', '));
    await page.evaluate(() => { FileSystemFileHandle.prototype.createWritable = window.realCreateWritable; });
    await keyboardSave(page);
  }
  checkNoRequests(`${browserName}${offline ? ', offline' : ''}`, requests, served.url);
  await saveAllAsZip(browser, browserName, served.url);
  await browser.close();
  served.close();
}

// The C++ suite's record check on a file, by its own executable.
function checkRecords(what, path) {
  const records = process.env.OBJTWEAK_OMF_RECORDS;
  if (records === undefined)
    throw new Error('OBJTWEAK_OMF_RECORDS names no record check: run the suite by ctest');
  const run = spawnSync(records, [path], { encoding: 'utf8' });
  check(run.status === 0, `${what}: every record whole`, 'status 0',
    `status ${run.status}: ${run.stdout}${run.stderr}`);
}

// A module that a tool wrote, renamed as native renames it, then its saved
// copy chosen again and refused as native refuses it.
async function toolModuleRenamedOnce(page, label, name, bytes) {
  const { first } = await choose(page, [[name, bytes]]);
  // Saved through the picker or as a download, as the browser can.
  const renamed = (await compareResult(page, first, label, name, bytes)).saved;
  check(renamed instanceof Uint8Array, `${label}: saved`, 'the saved bytes', String(renamed));
  if (!(renamed instanceof Uint8Array))
    return;
  const saved = join(newFolder(), name);
  writeFileSync(saved, renamed);
  checkRecords(`${label}, saved`, saved);
  const again = await choose(page, [[name, renamed]]);
  await compareResult(page, again.first, `${label}, its saved copy chosen again`, name, renamed);
}

// The renamed files of one choice as one zip, a name in UTF-8, one with
// backslashes; each byte for byte as native.
async function saveAllAsZip(browser, browserName, url) {
  const { page } = await openPage(browser, url, { firefox: browserName === 'firefox' });
  const unicode = 'm\u00f3dulo \u00f1 \u6a21\u5757.obj';
  await choose(page, [['A.OBJ', pending()], ['B.OBJ', done()], [unicode, pending()], ['..\\..\\X.OBJ', pending()]]);
  checkEqual(`${browserName}: saving into a folder is offered only where the browser can`,
    browserName !== 'firefox', await page.$eval('#save-folder', (button) => button.getClientRects().length > 0));
  const label = `${browserName}: save all as a zip`;
  const zip = await zipSaved(page, label, 3);
  if (zip === null)
    return;
  const folder = unpacked(zip);
  // A name with a backslash makes no path in the zip.
  const want = [['A.OBJ', pending()], [unicode, pending()], ['.._.._X.OBJ', pending()]];
  checkEqual(`${label}: the files in it`, want.map(([name]) => name).sort().join(' | '),
    readdirSync(folder).sort().join(' | '));
  for (const [name, bytes] of want) {
    checkBytes(`${label}: ${name}`, runNative('A.OBJ', bytes).after,
      existsSync(join(folder, name)) ? readFileSync(join(folder, name)) : null);
  }
  await page.close();
  await toldOnce(browser, browserName, url);
}

// Every text the status line is given, from when this is called: a screen
// reader says each.
async function hearStatus(page) {
  await page.evaluate(() => {
    window.told = [];
    const line = document.getElementById('announcement');
    new MutationObserver(() => {
      if (line.textContent !== '')
        window.told.push(line.textContent);
    }).observe(line, { childList: true, characterData: true, subtree: true });
  });
}
const toldSoFar = async (page) => {
  // What is told waits a second after what was told last.
  await new Promise((resolve) => { setTimeout(resolve, 1500); });
  return page.evaluate(() => window.told.join(' | '));
};

// A run's end is told once: not again as a save of all starts and ends,
// nor after a save of one that fails or a language chosen; a second run
// that ends as the first did is told its own end; clearing tells nothing.
async function toldOnce(browser, browserName, url) {
  const { page } = await openPage(browser, url, { firefox: browserName === 'firefox' });
  await hearStatus(page);
  const list = [['A.OBJ', pending()], ['B.OBJ', done()]];
  const paths = filesOnDisk(list);
  await uploaded(page, paths);
  const end = await page.$eval('#counts', (p) => p.textContent);
  const label = `${browserName}: the end told once`;
  checkEqual(`${label}, at the end`, end, await toldSoFar(page));
  await zipSaved(page, label, 1);
  await takeSaved(page).catch(() => {});
  checkEqual(`${label}, after a save of all`, end, await toldSoFar(page));
  // The renamed file changes after its run, so that its save fails.
  writeFileSync(paths[0], module(4096, 'PS2FLAX'));
  const renamed = await page.$$eval('.result', (all) => all.findIndex((row) => row.dataset.name === 'A.OBJ'));
  await clickSave(page, renamed);
  await waitForVerdict(page, renamed, 'notSaved');
  checkEqual(`${label}, after a save of one that fails`, end, await toldSoFar(page));
  await page.select('#language', 'de');
  checkEqual(`${label}, after another language is chosen`, end, await toldSoFar(page));
  await page.select('#language', '');
  await uploaded(page, filesOnDisk(list));
  checkEqual(`${label}, after a second run like it`, `${end} | ${end}`, await toldSoFar(page));
  await page.click('#clear');
  checkEqual(`${label}, after clearing`, `${end} | ${end}`, await toldSoFar(page));

  // A choice made during a run starts the moment it ends and takes its
  // rows: the new run is told its own end, and nothing of the last one's.
  const release = await holdQueue(page);
  const run = await lastRun(page) + 1;
  const picker = await page.$('#files');
  await picker.uploadFile(...filesOnDisk(Array.from({ length: 20 }, (_, i) => [`Q${i}.OBJ`, pending()])));
  await picker.uploadFile(...filesOnDisk([['LAST.OBJ', done()]]));
  await release();
  await waitForRun(page, run + 1, 1);
  const lastEnd = finishedSummary([{ native: runNative('LAST.OBJ', done()) }]);
  checkEqual(`${label}, after a choice made during a run`, `${end} | ${end} | ${lastEnd}`, await toldSoFar(page));

  // A folder of no module is a run of files left out, which has a summary
  // in every language; told once all the same.
  if (browserName === 'chromium') {
    const none = await lastRun(page) + 1;
    await page.evaluate(async () => {
      const top = await (await navigator.storage.getDirectory()).getDirectoryHandle('none', { create: true });
      const writable = await (await top.getFileHandle('NOTES.TXT', { create: true })).createWritable();
      await writable.write('notes');
      await writable.close();
      window.showDirectoryPicker = async () => top;
    });
    await page.click('#pick-folder');
    await waitForRun(page, none, 0);
    const leftOut = (language) => pageText('othersLeftOut', {
      summary: pageText('finished', { files: { key: 'files', values: { count: 0 } } }, language), count: 1,
    }, language);
    checkEqual(`${label}, a run of files left out`, `${end} | ${end} | ${lastEnd} | ${leftOut('en')}`,
      await toldSoFar(page));
    await page.select('#language', 'de');
    checkEqual(`${label}, a run of files left out, in another language: its summary`, leftOut('de'),
      await page.$eval('#counts', (counts) => counts.textContent));
    checkEqual(`${label}, a run of files left out, in another language: nothing told`,
      `${end} | ${end} | ${lastEnd} | ${leftOut('en')}`, await toldSoFar(page));
    await page.select('#language', '');
  }
  await page.close();
}

// Saves all as one zip, through the picker where the page has one, else as
// a download: the path of the zip, or null. The page must say that COUNT
// files were saved only where it wrote them itself.
async function zipSaved(page, label, count) {
  clearDownloads();
  const picker = await hasSavePicker(page);
  await page.evaluate(() => { document.getElementById('save-all-said').textContent = ''; });
  await page.click('#save-zip');
  await page.waitForFunction(() => document.getElementById('save-all-said').textContent !== '', { timeout: 120000 });
  const said = await page.$eval('#save-all-said', (p) => p.textContent);
  if (!picker) {
    checkEqual(`${label}: what the page says`, pageText('zipBeingSaved', { file: 'renamed.zip', count, notes: [] }),
      said);
    return downloaded('renamed.zip', 120000);
  }
  checkEqual(`${label}: what the page says`, pageText('savedInZip', { count, file: 'renamed.zip', notes: [] }), said);
  const path = join(newFolder(), 'renamed.zip');
  writeFileSync(path, await savedBytes(page, 'renamed.zip'));
  await takeSaved(page);
  return path;
}

// A real drop of files from disk, as a file manager makes it.
async function drop(page, entries, label = 'one drop', target = 'download') {
  await dropPaths(page, filesOnDisk(entries), entries.length);
  for (const [i, [name, bytes]] of entries.entries())
    await compareResult(page, i, `${label}, file ${i + 1}`, name, bytes, target);
}

// DATA dragged onto the page and dropped, as the browser drops a drag from
// outside it.
async function dragOnto(page, data) {
  const cdp = await page.createCDPSession();
  for (const type of ['dragEnter', 'dragOver', 'drop'])
    await cdp.send('Input.dispatchDragEvent', { type, x: 100, y: 100, data: { dragOperationsMask: 1, ...data } });
  await cdp.detach();
}

// A real drop of the files and folders at PATHS, as a file manager makes
// it, and the run it makes, once it shows COUNT rows.
async function dropPaths(page, paths, count) {
  const run = await lastRun(page) + 1;
  await dragOnto(page, { items: [], files: paths });
  await waitForRun(page, run, count);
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
  checkEqual('keyboard: what the page says of the save', pageText('savedAs', { name: 'KEYS.OBJ' }),
    await saidOfSave(page, first));
  checkBytes('keyboard: Enter saves the renamed file', runNative('KEYS.OBJ', pending()).after,
    await savedBytes(page, 'KEYS.OBJ'));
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

// What a file changed as the browser makes its copy for writing holds from
// then on: another size, another field, another file under the name.
const changedBytes = {
  resized: [...module(2000, 'PS2FLAG')],
  field_changed: [...module(4096, 'OTHERXY')],
  replaced: [...module(4096, 'PS2FLAX')],
  // Only its length tells it from the file the run read.
  longer: [...module(8192, 'PS2FLAG')],
  // One byte far from the field.
  elsewhere: [...module(4096, 'PS2FLAG')].map((byte, i) => (i === 100 ? byte ^ 0xFF : byte)),
  emptied: [],
};

// Handles to real files of the origin-private file system, with ways to make
// the browser's calls on them fail, chosen through a stand-in for the
// browser's own picker (whose prompt a headless browser never shows).
async function pickInPlace(page, entries) {
  const run = await lastRun(page) + 1;
  await page.evaluate(async (list, changes) => {
    const root = await navigator.storage.getDirectory();
    const handles = [];
    for (const {
      name, bytes, fault, keep, size,
    } of list) {
      if (fault === 'directory') {
        handles.push(await root.getDirectoryHandle(name, { create: true }));
        continue;
      }
      const handle = await root.getFileHandle(name, { create: true });
      if (!keep) {
        const writable = await handle.createWritable();
        await writable.write(new Uint8Array(bytes));
        if (size)
          await writable.truncate(size);
        await writable.close();
      }
      const refuse = () => Promise.reject(new DOMException('refused', 'NoModificationAllowedError'));
      const granted = { queryPermission: async () => 'granted' };
      const real = { kind: 'file', name, getFile: () => handle.getFile() };
      const rewrite = async (bytes) => {
        const writable = await (await root.getFileHandle(name)).createWritable();
        await writable.write(new Uint8Array(bytes));
        await writable.close();
      };
      // The file changed as the browser makes its copy for writing, as it
      // may while the user is asked to allow the write. The page's first
      // copy, made as the command opens the file, is an empty one.
      const changedAtWrite = (change) => ({
        ...granted,
        kind: 'file',
        name,
        getFile: () => root.getFileHandle(name).then((now) => now.getFile()),
        createWritable: async (options) => {
          if (options?.keepExistingData)
            await change();
          return (await root.getFileHandle(name)).createWritable(options);
        },
      });
      // The copy for writing, with CHANGE(copy) in place of its calls.
      const copyWith = (change) => ({
        ...granted,
        ...real,
        createWritable: async (options) => {
          const copy = await handle.createWritable(options);
          return options?.keepExistingData ? { ...copy, abort: () => copy.abort(), ...change(copy) } : copy;
        },
      });
      // The file's time as the run saw it, whatever is written; AS_COPIED
      // runs just before the browser makes its copy, COPIED just after,
      // AS_PATCHED as the patch goes in.
      const keepingTime = ({ asCopied = () => {}, copied = () => {}, asPatched = () => {} }) => {
        let time = null;
        return {
          ...granted,
          kind: 'file',
          name,
          getFile: async () => {
            const file = await root.getFileHandle(name).then((now) => now.getFile());
            time ??= file.lastModified;
            return new File([file], name, { lastModified: time });
          },
          createWritable: async (options) => {
            if (!options?.keepExistingData)
              return handle.createWritable(options);
            await asCopied();
            const copy = await handle.createWritable(options);
            await copied();
            return {
              ...copy,
              abort: () => copy.abort(),
              write: async (data) => { await asPatched(); return copy.write(data); },
              close: () => copy.close(),
            };
          },
        };
      };
      // Reads as another file from the run on, of the same time or LATER ms.
      const lookalike = (bytes, later = 0) => {
        let first = null;
        return {
          ...granted,
          kind: 'file',
          name,
          getFile: async () => {
            if (first === null) {
              first = await handle.getFile();
              return first;
            }
            return new File([new Uint8Array(bytes)], name, { lastModified: first.lastModified + later });
          },
          createWritable: (options) => handle.createWritable(options),
        };
      };
      // Refuses every copy for writing, or only the one that keeps the
      // file's bytes, with the browser's error NAMED.
      const refused = (named, always = true) => ({
        ...granted,
        ...real,
        createWritable: (options) => (always || options?.keepExistingData
          ? Promise.reject(new DOMException('refused', named)) : handle.createWritable(options)),
      });
      const faults = {
        open: { ...granted, kind: 'file', name, getFile: refuse },
        same_time_other_size: lookalike(changes.longer),
        same_time_other_field: lookalike(changes.field_changed),
        same_bytes_later_time: lookalike(bytes, 2000),
        declined: {
          ...real, queryPermission: async () => 'prompt', requestPermission: async () => 'denied',
        },
        // Another size, another field, another file under the name.
        resized: changedAtWrite(() => rewrite(changes.resized)),
        field_changed: changedAtWrite(() => rewrite(changes.field_changed)),
        replaced: changedAtWrite(async () => {
          await root.removeEntry(name);
          await (await root.getFileHandle(name, { create: true })).createWritable()
            .then(async (writable) => { await writable.write(new Uint8Array(changes.replaced)); await writable.close(); });
        }),
        read: {
          ...granted,
          ...real,
          getFile: async () => {
            const file = await handle.getFile();
            file.slice = () => ({ arrayBuffer: () => Promise.reject(new DOMException('gone', 'NotReadableError')) });
            return file;
          },
          createWritable: (options) => handle.createWritable(options),
        },
        // Chromium's error for a file of mode 444; a folder of mode 555
        // refuses the copy beside the file, whatever the browser calls it.
        read_only_file: refused('NoModificationAllowedError'),
        read_only_folder: refused('InvalidStateError'),
        not_allowed: refused('NotAllowedError'),
        copy_refused: refused('NoModificationAllowedError', false),
        not_allowed_at_write: refused('NotAllowedError', false),
        write: copyWith(() => ({ write: refuse, close: () => Promise.reject(new Error('closed unwritten')) })),
        // A close() that fails as on a full disk, and one that the browser
        // refuses, as for an immutable or append-only file, after it made
        // the copy: the copy is gone and the file as it was.
        close: copyWith((copy) => ({
          write: (data) => copy.write(data),
          close: () => copy.abort().then(() => Promise.reject(new DOMException('full', 'QuotaExceededError'))),
        })),
        swap_refused: copyWith((copy) => ({
          write: (data) => copy.write(data),
          close: () => copy.abort().then(() => Promise.reject(new DOMException('refused', 'InvalidStateError'))),
        })),
        swap_read_only: copyWith((copy) => ({ write: (data) => copy.write(data), close: () => copy.abort().then(refuse) })),
        // Its swap held until the test lets it go, as a slow swap.
        held_swap: copyWith((copy) => ({
          write: (data) => copy.write(data),
          close: async () => {
            window.swapHeld = true;
            await new Promise((release) => { window.releaseSwap = release; });
            return copy.close();
          },
        })),
        // Another program's change as the patch goes into the copy, before
        // the last check; and one just after the swap.
        changed_as_patched: copyWith((copy) => ({
          write: async (data) => { await rewrite(changes.field_changed); return copy.write(data); },
          close: () => copy.close(),
        })),
        changed_after_swap: copyWith((copy) => ({
          write: (data) => copy.write(data),
          close: async () => { await copy.close(); await rewrite(changes.field_changed); },
        })),
        // Another program's changes far from the field, the file's time
        // put back after each (touch -r): as the patch goes into the copy;
        // as the copy is made, to be undone as the patch goes in, or so with
        // the file cut to nothing; and only while the copy is made.
        changed_keeping_time: keepingTime({ asPatched: () => rewrite(changes.elsewhere) }),
        changed_until_patched: keepingTime({
          asCopied: () => rewrite(changes.elsewhere), asPatched: () => rewrite(bytes),
        }),
        emptied_until_patched: keepingTime({
          asCopied: () => rewrite(changes.emptied), asPatched: () => rewrite(bytes),
        }),
        changed_as_copied: keepingTime({
          asCopied: () => rewrite(changes.elsewhere), copied: () => rewrite(bytes),
        }),
        // Read in parts, as the run reads it, but not whole, as a file
        // that another program has just changed.
        whole_read: {
          ...granted,
          ...real,
          getFile: async () => {
            const file = await handle.getFile();
            file.arrayBuffer = () => Promise.reject(new DOMException('gone', 'NotReadableError'));
            return file;
          },
          createWritable: (options) => handle.createWritable(options),
        },
      };
      handles.push(fault ? faults[fault] : handle);
    }
    window.showOpenFilePicker = async () => handles;
  }, entries.map(({
    name, bytes, fault, keep = false, size = 0,
  }) => ({
    name, bytes: [...(bytes ?? [])], fault, keep, size,
  })), changedBytes);
  await page.click('#pick-in-place');
  await waitForRun(page, run, entries.length);
  return 0;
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
    checkEqual(`in place, ${label}: verdict`, verdicts[verdictOfNative(expected.out, true)], got.verdict);
    checkEqual(`in place, ${label}: nothing to download`, 0, got.saves);
    checkEqual(`in place, ${label}: saved to`, 'in place', got.target);
    checkBytes(`in place, ${label}: the file afterwards`, expected.after, await opfsBytes(page, name));
  }

  // A cancelled choice starts no run and keeps the last one's results, and
  // the next choice still runs.
  const runBefore = await lastRun(page);
  await page.evaluate(() => {
    window.showOpenFilePicker = () => Promise.reject(new DOMException('cancelled', 'AbortError'));
  });
  await page.click('#pick-in-place');
  await new Promise((wait) => { setTimeout(wait, 500); });
  checkEqual('in place, a cancelled choice keeps the results', `${runBefore} ${files.length}`,
    await page.$eval('#results', (list) => `${list.dataset.run} ${list.querySelectorAll('.result').length}`));
  await pickInPlace(page, [{ name: 'G.OBJ', bytes: done() }]);
  checkEqual('in place, the choice after a cancelled one is the next run', runBefore + 1, await lastRun(page));

  // In place up to 4 MiB, the largest file whose swap the benchmark timed
  // under 100 ms; a larger one is renamed as a copy to save, and its row
  // says why, with the file untouched.
  const limit = 4 << 20;
  const sized = await pickInPlace(page, [{ name: 'AT.OBJ', bytes: pending(), size: limit },
    { name: 'OVER.OBJ', bytes: pending(), size: limit + 1 }]);
  for (const [i, [label, target, key, saves, note]] of [
    ['4 MiB', 'in place', 'verdictRenamedInPlace', 0, ''],
    ['4 MiB and a byte', 'download', 'verdictRenamed', 1, pageText('tooLargeInPlace', { most: pageText('inPlaceMost') })],
  ].entries()) {
    const got = await readResult(page, sized + i);
    checkEqual(`in place, ${label}: written to`, target, got.target);
    checkEqual(`in place, ${label}: verdict`, pageText(key), got.verdict);
    checkEqual(`in place, ${label}: a control to save it`, saves, got.saves);
    checkEqual(`in place, ${label}: why it is not renamed in place`, note,
      await page.$$eval('.result', (all, n) => all[n].querySelector('.note')?.textContent ?? '', sized + i));
  }
  const fieldAfter = await page.evaluate(async () => {
    const root = await navigator.storage.getDirectory();
    const read = async (name) => new TextDecoder().decode(await (await (await root.getFileHandle(name)).getFile())
      .slice(2975, 2982).arrayBuffer());
    return `${await read('AT.OBJ')} ${await read('OVER.OBJ')}`;
  });
  checkEqual('in place, 4 MiB and over: the fields afterwards', 'PS2FLBF PS2FLAG', fieldAfter);

  // A directory, as native's: it cannot be opened.
  mkdirSync(join(work, 'dir.OBJ'));
  const expectedDir = spawnSync(native, ['dir.OBJ'], { cwd: work });
  const dirAt = await pickInPlace(page, [{ name: 'dir.OBJ', fault: 'directory' }]);
  const gotDir = await readResult(page, dirAt);
  checkEqual('in place, a directory: status', String(expectedDir.status), gotDir.status);
  checkEqual('in place, a directory: transcript', expectedDir.stdout.toString(), gotDir.transcript);
  checkEqual('in place, a directory: verdict', verdicts.cannotOpen, gotDir.verdict);

  // The browser's calls failing: the command's own outcome, never success.
  // And the file changed, or the write not allowed, after the run: never
  // renamed, and the file afterwards as the change left it.
  const closing = 'Error closing file [F.OBJ]\n';
  const unable = 'Unable to open file [F.OBJ]\n';
  const faults = [
    ['open', unable, 'cannotOpen'],
    ['read', 'Error reading file [F.OBJ]\n', 'changed'],
    ['read_only_file', unable, 'notWritable'],
    ['read_only_folder', unable, 'notWritable'],
    ['copy_refused', closing, 'notWritten'],
    ['write', closing, 'notWritten'],
    ['close', closing, 'notConfirmed'],
    ['swap_refused', unable, 'notWritable'],
    ['swap_read_only', unable, 'notWritable'],
    ['declined', unable, 'notAllowed'],
    ['not_allowed', unable, 'notAllowed'],
    ['not_allowed_at_write', closing, 'notAllowed'],
    ['resized', closing, 'changedBeforeWrite', changedBytes.resized],
    ['field_changed', closing, 'changedBeforeWrite', changedBytes.field_changed],
    ['replaced', closing, 'changedBeforeWrite', changedBytes.replaced],
    ['same_time_other_size', closing, 'changedBeforeWrite'],
    ['same_time_other_field', closing, 'changedBeforeWrite'],
    ['same_bytes_later_time', closing, 'changedBeforeWrite'],
    ['changed_as_patched', closing, 'changedBeforeWrite', changedBytes.field_changed],
    ['changed_keeping_time', closing, 'changedBeforeWrite', changedBytes.elsewhere],
    ['whole_read', closing, 'changedBeforeWrite'],
    ['changed_after_swap', closing, 'changedDuringSwap', changedBytes.field_changed,
      pageText('nowHolds', { bytes: { key: 'bytes', values: { count: 4096 } },
        field: { key: 'theField', values: { field: 'OTHERXY' } } })],
  ];
  for (const [fault, message, verdict, after = pending(), detail = ''] of faults) {
    const at = await pickInPlace(page, [{ name: 'F.OBJ', bytes: pending(), fault }]);
    const got = await readResult(page, at);
    checkEqual(`in place, failing ${fault}: status`, String(Buffer.byteLength(message)), got.status);
    checkEqual(`in place, failing ${fault}: transcript`, banner + message, got.transcript);
    checkEqual(`in place, failing ${fault}: nothing to download`, 0, got.saves);
    checkEqual(`in place, failing ${fault}: verdict`, verdicts[verdict] + detail, got.verdict);
    checkBytes(`in place, failing ${fault}: the file afterwards`, Buffer.from(after), await opfsBytes(page, 'F.OBJ'));
    const left = await page.evaluate(async () => {
      const found = [];
      for await (const name of (await navigator.storage.getDirectory()).keys())
        found.push(name);
      return found.filter((name) => name.startsWith('F.OBJ')).join(' ');
    });
    checkEqual(`in place, failing ${fault}: no copy left beside it`, 'F.OBJ', left);
  }

  // Another program's change as the browser makes its copy, undone before
  // the last check: the file is renamed as native, the change neither
  // lost nor brought back.
  for (const fault of ['changed_as_copied', 'changed_until_patched', 'emptied_until_patched']) {
    const got = await readResult(page, await pickInPlace(page, [{ name: 'F.OBJ', bytes: pending(), fault }]));
    checkEqual(`in place, ${fault}: verdict`, pageText('verdictRenamedInPlace'), got.verdict);
    checkBytes(`in place, ${fault}: the file afterwards`, runNative('F.OBJ', pending()).after,
      await opfsBytes(page, 'F.OBJ'));
  }

  // The policy refuses even the page's own origin.
  const fetched = await page.evaluate(() => fetch('/probe').then(() => 'fetched', () => 'refused'));
  checkEqual('a fetch from the page is refused', 'refused', fetched);
  checkEqual('the server saw only the page', JSON.stringify(['/objtweak.html']), JSON.stringify(hits));
  checkNoRequests('served on loopback', requests.filter((r) => !r.endsWith('/probe')), url);

  // Two tabs renaming one file in place, the first's swap held until the
  // second has run: one rename, reported once; the other tab's last check
  // sees the first's swap as a change since its run.
  {
    const first = pickInPlace(page, [{ name: 'T.OBJ', bytes: pending(), fault: 'held_swap' }]);
    await page.waitForFunction(() => window.swapHeld === true, { timeout: 30000, polling: 100 });
    const other = (await openPage(browser, url)).page;
    const second = pickInPlace(other, [{ name: 'T.OBJ', keep: true }]);
    // Until the second ends, or waits for the first's swap.
    let secondEnded = false;
    second.then(() => { secondEnded = true; }, () => { secondEnded = true; });
    const waiting = () => page.evaluate(async () => (await navigator.locks.query()).pending.length > 0);
    for (let tries = 0; tries < 300 && !secondEnded && !await waiting(); tries += 1)
      await new Promise((wait) => { setTimeout(wait, 100); });
    await page.evaluate(() => window.releaseSwap());
    await second;
    // Puppeteer's waits poll by animation frames, which a tab behind another never has.
    await page.bringToFront();
    const got = [await readResult(page, await first), await readResult(other, await second)]
      .map(({ verdict }) => verdict);
    checkEqual('in place, two tabs: the first renames, the second sees its swap',
      [pageText('verdictRenamedInPlace'), pageText('verdictChangedBeforeWrite')].join(' | '), got.join(' | '));
    checkBytes('in place, two tabs: the file afterwards', runNative('T.OBJ', pending()).after, await opfsBytes(page, 'T.OBJ'));
    await other.close();
  }
  await browser.close();
  server.close();
}

// The CRC-32 of the file at PATH, read a piece at a time, by Python's zlib:
// Debian 12's Node has no zlib.crc32.
function crcOfFile(path) {
  const run = spawnSync('python3', ['-c', `import sys, zlib
crc = 0
with open(sys.argv[1], 'rb') as f:
    for piece in iter(lambda: f.read(1 << 20), b''):
        crc = zlib.crc32(piece, crc)
print(crc)`, path], { encoding: 'utf8' });
  if (run.status !== 0)
    throw new Error(`python3 could not take the CRC-32 of ${path}: ${run.stderr}`);
  return Number(run.stdout);
}

async function large() {
  const browser = await launch('chromium');
  const { server, url } = await serve();
  const { page, requests } = await openPage(browser, url, { offline: true });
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

  const started = performance.now();
  await uploaded(page, [big]);
  const ran = performance.now() - started;
  const got = await readResult(page, 0);
  checkEqual('1 GiB: status', String(expected.status), got.status);
  checkEqual('1 GiB: transcript', expected.stdout.toString(), got.transcript);
  checkEqual('1 GiB: wasm memory as for a small file', memory, got.memory);
  const heap = (await page.metrics()).JSHeapUsedSize;
  check(heap < 64 << 20, '1 GiB: the page does not hold the file', '< 64 MiB of JavaScript heap',
    `${(heap / 1048576).toFixed(1)} MiB`);

  const saving = performance.now();
  await clickSave(page, 0);
  checkEqual('1 GiB: what the page says of the save, once written', pageText('savedAs', { name: 'BIG.OBJ' }),
    await page.waitForFunction((i) => document.querySelectorAll('.result')[i].querySelector('.save-said'),
      { timeout: 600000 }, 0).then(() => saidOfSave(page, 0)));
  const saved = performance.now() - saving;
  // Compared by size and CRC-32: read whole, it would be 1 GiB in a process.
  const savedBig = await page.evaluate(async () => {
    const folder = await (await navigator.storage.getDirectory()).getDirectoryHandle('saved');
    const file = await (await folder.getFileHandle('BIG.OBJ')).getFile();
    const reader = file.stream().getReader();
    let crc = 0;
    for (let chunk = await reader.read(); !chunk.done; chunk = await reader.read())
      crc = crc32Update(crc, chunk.value);
    return `${file.size} bytes, CRC-32 ${crc.toString(16)}`;
  });
  checkEqual('1 GiB: saved whole, its bytes the native result',
    `${size} bytes, CRC-32 ${crcOfFile(join(reference, 'BIG.OBJ')).toString(16)}`, savedBig);
  console.log(`1 GiB: run ${ran.toFixed(0)} ms, save ${(saved / 1000).toFixed(1)} s`);

  // With four more: 5 GiB will not go into one zip, and nothing is saved.
  const more = [1, 2, 3, 4].map((i) => {
    const path = join(folder, `BIG${i}.OBJ`);
    writeFileSync(path, module(8192, 'PS2FLAG'));
    truncateSync(path, size);
    return path;
  });
  await uploaded(page, [big, ...more]);
  clearDownloads();
  await page.click('#save-zip');
  await page.waitForFunction(() => document.getElementById('save-all-said').textContent !== '');
  checkEqual('5 GiB: too large for one zip, and the page says so', pageText('zipTooLarge'),
    await page.$eval('#save-all-said', (said) => said.textContent));
  await new Promise((wait) => { setTimeout(wait, 500); });
  checkEqual('5 GiB: nothing asked for, nothing saved', 'BIG.OBJ',
    `${(await page.evaluate(() => window.savedAs)).join(' ')}${readdirSync(downloads).join(' ')}`);
  checkNoRequests('1 GiB, offline', requests, url);
  await browser.close();
  server.close();
}

// Where the page hands a download bytes it holds, a set larger than it
// holds is offered as several zips, one at a time, and a file larger than
// that alone is left out and named; the CRC-32 in each zip must be that of
// the native result.
async function firefoxLarge() {
  const browser = await launch('firefox');
  const { page } = await openPage(browser, pageUrl, { firefox: true });
  const folder = newFolder();
  const reference = newFolder();
  const files = [['P1.OBJ', 520 << 20], ['P2.OBJ', 520 << 20], ['HUGE.OBJ', (1 << 30) + 4096]].map(([name, size]) => {
    const path = join(folder, name);
    writeFileSync(path, module(8192, 'PS2FLAG'));
    truncateSync(path, size);
    spawnSync('cp', ['--sparse=always', path, reference]);
    spawnSync(native, [name], { cwd: reference });
    return { name, path, crc: crcOfFile(join(reference, name)) };
  });
  await (await page.$('#files')).uploadFile(...files.map(({ path }) => path));
  await waitForResults(page, files.length);
  await page.click('#save-zip');
  await page.waitForFunction(() => document.getElementById('save-all-said').textContent !== '', { timeout: 60000 });
  const most = pageText('heldMost');
  const eachTooLarge = { key: 'leftOut', values: { what: pageText('eachTooLarge', { most }), names: ['HUGE.OBJ'] } };
  checkEqual('more than 1 GiB: what the page says', pageText('inParts', { most, count: 2, notes: [eachTooLarge] }),
    await page.$eval('#save-all-said', (said) => said.textContent));
  const zipNames = [1, 2].map((number) => pageText('partName', { number }));
  checkEqual('more than 1 GiB: a control for each zip',
    zipNames.map((name) => pageText('savePart', { name, count: 1 })).join(' | '),
    await page.$$eval('#save-parts button', (all) => all.map((button) => button.textContent).join(' | ')));
  for (const [i, { name, crc }] of files.slice(0, 2).entries()) {
    const zipName = zipNames[i];
    clearDownloads();
    await page.$$eval('#save-parts button', (all, n) => all[n].click(), i);
    await page.waitForFunction((z) => document.getElementById('save-all-said').textContent.startsWith(z),
      { timeout: 300000 }, zipName);
    checkEqual(`${zipName}: what the page says`, pageText('zipBeingSaved', { file: zipName, count: 1, notes: [] }),
      await page.$eval('#save-all-said', (said) => said.textContent));
    const zip = await downloaded(zipName, 300000);
    if (zip === null)
      continue;
    const tested = spawnSync('unzip', ['-t', zip], { encoding: 'utf8' });
    check(tested.status === 0, `${zipName}: unzip -t finds no error`, 'status 0', `${tested.status}: ${tested.stdout}`);
    const listed = spawnSync('unzip', ['-v', zip], { encoding: 'utf8' }).stdout;
    const entry = listed.split('\n').find((line) => line.trim().endsWith(` ${name}`))?.trim().split(/\s+/)[6];
    checkEqual(`${zipName}: ${name} in it, its CRC-32 that of the native result`,
      crc.toString(16).padStart(8, '0'), entry);
  }
  await clickSave(page, 2);
  checkEqual('a file larger than 1 GiB, saved alone: what the page says',
    pageText('tooLargeToHold', { name: 'HUGE.OBJ', most }), await saidOfSave(page, 2));
  await browser.close();
}

// Holds the page's queue of runs until the returned function is called, as
// a slow earlier run would.
async function holdQueue(page) {
  await page.evaluate(() => {
    queue = queue.then(() => new Promise((release) => { window.releaseQueue = release; }));
  });
  return () => page.evaluate(() => window.releaseQueue());
}

async function waitForVerdict(page, index, key) {
  await page.waitForFunction((i, k) => document.querySelectorAll('.result')[i]?.dataset.verdict === k,
    { timeout: 30000 }, index, key).catch(() => {});
}

// What the page tells the user when the file changes under it: after the
// run, when the renamed copy is saved; before it, when the run reads; and a
// command that does not finish.
async function changes(browserName) {
  const firefox = browserName === 'firefox';
  const browser = await launch(browserName);
  const served = await pageFor(browserName);
  const { page } = await openPage(browser, served.url, { firefox });
  // The downloads, and in Chromium what the picker was asked for and what
  // it holds.
  const nothingSaved = async (on = page) => {
    const shown = `downloads: ${readdirSync(downloads).join(' ')}`;
    if (firefox)
      return shown;
    const asked = await on.evaluate(() => window.savedAs.splice(0).join(' '));
    return `${shown}; asked to save: ${asked}; saved: ${await takeSaved(on)}`;
  };
  const none = firefox ? 'downloads: ' : 'downloads: ; asked to save: ; saved: ';
  const edits = [
    ['rewritten', (path) => writeFileSync(path, module(4096, 'PS2FLAX'))],
    ['truncated', (path) => truncateSync(path, 100)],
    ['deleted', (path) => unlinkSync(path)],
  ];
  for (const [how, edit] of edits) {
    const label = `failed save, file ${how} after the run`;
    const [path] = filesOnDisk([['SAVE.OBJ', pending()]]);
    await uploaded(page, [path]);
    checkEqual(`${label}: first renamed`, verdicts.renamed, (await readResult(page, 0)).verdict);
    // A different time stamp, where the browser compares one.
    await new Promise((done) => { setTimeout(done, 1100); });
    edit(path);
    clearDownloads();
    await clickSave(page, 0);
    await waitForVerdict(page, 0, 'notSaved');
    const got = await readResult(page, 0);
    checkEqual(`${label}: verdict`, verdicts.notSaved, got.verdict);
    checkEqual(`${label}: nothing left to save`, 0, got.saves);
    checkEqual(`${label}: not shown as a rename`, 'notRenamed', await page.$$eval('.result',
      (all, i) => all[i].dataset.kind, 0));
    checkEqual(`${label}: the focus is on the message, which names the file`,
      pageText('nothingSavedOf', { name: 'SAVE.OBJ' }),
      await page.evaluate(() => (document.activeElement.classList.contains('save-failed')
        ? document.activeElement.textContent : `focus on ${document.activeElement.tagName}`)));
    await new Promise((done) => { setTimeout(done, 500); });
    checkEqual(`${label}: nothing saved`, none, await nothingSaved());
  }

  // Chromium reads a changed file no more; Firefox reads it as it is now,
  // with the length and time it had, so it sees a change only at the field
  // or where the file was cut short. The README says so.
  const edited = Buffer.from(pending());
  edited.fill(0x55, 100, 125);
  const unseen = [
    ['25 bytes changed away from the field', (path) => {
      const fd = openSync(path, 'r+');
      writeSync(fd, edited, 100, 25, 100);
      closeSync(fd);
    }, edited],
    ['100 bytes added at the end', (path) => appendFileSync(path, Buffer.alloc(100, 0x55)), pending()],
  ];
  for (const [how, edit, firefoxReads] of unseen) {
    const label = `a save after ${how}`;
    const [path] = filesOnDisk([['CHG.OBJ', pending()]]);
    await uploaded(page, [path]);
    await new Promise((done) => { setTimeout(done, 1100); });
    edit(path);
    clearDownloads();
    await clickSave(page, 0);
    if (firefox) {
      checkBytes(`${label}: Firefox saves the file as it reads it, renamed`, runNative('CHG.OBJ', firefoxReads).after,
        await waitForDownload('CHG.OBJ', 30000));
    } else {
      await waitForVerdict(page, 0, 'notSaved');
      checkEqual(`${label}: verdict`, verdicts.notSaved, (await readResult(page, 0)).verdict);
      await new Promise((done) => { setTimeout(done, 500); });
      checkEqual(`${label}: nothing saved`, none, await nothingSaved());
    }
  }

  {
    // Saving all checks each copy as a single save does: a file cut short
    // after its run is left out, and named.
    const label = 'save all, a file cut short after its run';
    const { page: fresh } = await openPage(browser, served.url, { firefox });
    const [path] = filesOnDisk([['CUT.OBJ', pending()]]);
    await (await fresh.$('#files')).uploadFile(path);
    await waitForResults(fresh, 1);
    await new Promise((done) => { setTimeout(done, 1100); });
    truncateSync(path, 100);
    clearDownloads();
    await fresh.click('#save-zip');
    await fresh.waitForFunction(() => document.getElementById('save-all-said').textContent !== '');
    const cut = { key: 'leftOut', values: { what: pageText('changedAfterRun'), names: ['CUT.OBJ'] } };
    checkEqual(`${label}: what the page says`, pageText('nothingSaved', { notes: [cut] }),
      await fresh.$eval('#save-all-said', (said) => said.textContent));
    checkEqual(`${label}: verdict`, verdicts.notSaved, (await readResult(fresh, 0)).verdict);
    await new Promise((done) => { setTimeout(done, 500); });
    // Chromium's picker comes first, while the click counts as the user's,
    // and leaves its file empty.
    checkEqual(`${label}: nothing saved`, firefox ? none : 'downloads: ; asked to save: renamed.zip; saved: '
      + 'renamed.zip 0', await nothingSaved(fresh));
    await fresh.close();
  }

  if (!firefox) {
    // Written through the picker, a save is said to be done only once the
    // browser has closed the file: a file that changes as its bytes go in
    // fails the whole zip, and so does a failed close(); the page leaves
    // the file as the picker made it, empty.
    const pickerFaults = [
      ['a file changed as the zip is written', '#save-zip', 'change', 'renamed.zip',
        pageText('changedInZip', { name: 'B.OBJ', file: 'renamed.zip' }), verdicts.notSaved],
      ['the zip not closed', '#save-zip', 'close', 'renamed.zip',
        pageText('zipCouldNotWrite', { file: 'renamed.zip' }), verdicts.renamed],
      ['a file not closed', '.result [data-save]', 'close', 'A.OBJ',
        pageText('couldNotWrite', { name: 'A.OBJ', file: 'A.OBJ' }), verdicts.renamed],
      ['the picker refused', '#save-zip', 'refuse', '',
        pageText('notAsked', { name: 'renamed.zip' }), verdicts.renamed],
    ];
    for (const [label, control, fault, saved, message, verdict] of pickerFaults) {
      const { page: fresh } = await openPage(browser, served.url);
      const [path] = filesOnDisk([['A.OBJ', pending()], ['B.OBJ', pending()]]);
      await (await fresh.$('#files')).uploadFile(path, join(path, '..', 'B.OBJ'));
      await waitForResults(fresh, 2);
      await new Promise((done) => { setTimeout(done, 1100); });
      // The second file changes as the first goes into the zip.
      await fresh.exposeFunction('changeTheSecond', () => {
        const fd = openSync(join(path, '..', 'B.OBJ'), 'r+');
        writeSync(fd, Buffer.from('CHANGED'), 0, 7, 100);
        closeSync(fd);
      });
      await fresh.evaluate((how) => {
        const pick = window.showSaveFilePicker;
        window.showSaveFilePicker = async (options) => {
          if (how === 'refuse')
            throw new DOMException('no gesture', 'SecurityError');
          const handle = await pick(options);
          return {
            name: handle.name,
            createWritable: async () => {
              const writable = await handle.createWritable();
              let first = true;
              return {
                write: async (data) => {
                  if (first && how === 'change')
                    await window.changeTheSecond();
                  first = false;
                  return writable.write(data);
                },
                close: () => (how === 'close' ? writable.abort().then(() => Promise.reject(new DOMException('full',
                  'QuotaExceededError'))) : writable.close()),
                abort: () => writable.abort(),
              };
            },
          };
        };
      }, fault);
      await fresh.$eval(control, (button) => button.click());
      await fresh.waitForFunction(() => document.querySelector('#save-all-said:not(:empty), .save-said'));
      checkEqual(`${label}: what the page says`, message, await fresh.evaluate(() => (
        document.querySelector('#save-all-said:not(:empty), .save-said').textContent)));
      checkEqual(`${label}: the verdict of B.OBJ`, verdict, (await readResult(fresh, 1)).verdict);
      checkEqual(`${label}: the file as the picker made it`, `downloads: ; asked to save: ${saved}; saved: `
        + `${saved && `${saved} 0`}`, await nothingSaved(fresh));
      await fresh.close();
    }
  }

  {
    const label = 'file changed after it was chosen, before its run';
    const [path] = filesOnDisk([['CH.OBJ', pending()]]);
    const release = await holdQueue(page);
    const run = await lastRun(page) + 1;
    await (await page.$('#files')).uploadFile(path);
    await new Promise((done) => { setTimeout(done, 1100); });
    truncateSync(path, 2000);
    await release();
    await waitForRun(page, run, 1);
    const got = await readResult(page, 0);
    const message = 'Error reading file [CH.OBJ]\n';
    checkEqual(`${label}: status`, String(Buffer.byteLength(message)), got.status);
    checkEqual(`${label}: transcript`, banner + message, got.transcript);
    checkEqual(`${label}: verdict`, verdicts.changed, got.verdict);
  }

  {
    // A file gone before the browser first looked at it, which Chromium
    // then sizes 0 and whose slices read as empty: the page's thread is
    // held as the choice comes, and the file deleted meanwhile.
    const label = 'file gone before the browser first looked at it';
    const [path] = filesOnDisk([['GONE.OBJ', pending()]]);
    const run = await lastRun(page) + 1;
    await page.evaluate(() => {
      document.addEventListener('change', () => {
        const until = performance.now() + 1500;
        while (performance.now() < until)
          ;
      }, { capture: true, once: true });
    });
    const choosing = (await page.$('#files')).uploadFile(path);
    await new Promise((done) => { setTimeout(done, 500); });
    unlinkSync(path);
    await choosing;
    await waitForRun(page, run, 1);
    const got = await readResult(page, 0);
    checkEqual(`${label}: transcript`, `${banner}Error reading file [GONE.OBJ]\n`, got.transcript);
    checkEqual(`${label}: verdict`, verdicts.changed, got.verdict);
  }

  {
    // Where a worker cannot run a file, the page runs it itself.
    const label = 'a file the worker fails to run';
    const glue = await page.evaluate(() => {
      const fail = () => {
        if (typeof document === 'undefined')
          createObjtweak = () => { throw new Error('failed by the test'); };
      };
      const { textContent } = document.getElementById('glue');
      document.getElementById('glue').textContent += `;(${fail})();`;
      workers?.forEach((worker) => worker.terminate());
      workers = undefined;
      // The runs the page makes itself.
      const real = runCommand;
      window.pageRuns = 0;
      runCommand = (source) => {
        window.pageRuns += 1;
        return real(source);
      };
      window.realRunCommand = real;
      return textContent;
    });
    const name = 'WF.OBJ';
    const expected = runNative(name, pending());
    await choose(page, [[name, pending()]]);
    const got = await readResult(page, 0);
    checkEqual(`${label}: status`, String(expected.status), got.status);
    checkEqual(`${label}: transcript`, expected.out, got.transcript);
    checkEqual(`${label}: verdict`, verdicts.renamed, got.verdict);
    checkEqual(`${label}: workers made, and the run the page's own`, 'true 1',
      await page.evaluate('`${Array.isArray(workers)} ${window.pageRuns}`'));
    await page.evaluate((text) => {
      runCommand = window.realRunCommand;
      document.getElementById('glue').textContent = text;
      workers?.forEach((worker) => worker.terminate());
      workers = undefined;
    }, glue);
  }

  {
    const label = 'a command that does not finish';
    await page.evaluate(() => {
      const stop = () => {
        const real = createObjtweak;
        createObjtweak = async (options) => {
          const instance = await real(options);
          instance.ccall = () => Promise.reject(new Error('stopped by the test'));
          return instance;
        };
      };
      stop();
      // And in the workers, made anew from the glue so changed.
      document.getElementById('glue').textContent += `;(${stop})();`;
      workers?.forEach((worker) => worker.terminate());
      workers = undefined;
    });
    const { first } = await choose(page, [['STOP.OBJ', pending()]]);
    const got = await readResult(page, first);
    checkEqual(`${label}: no status`, '', got.status);
    checkEqual(`${label}: verdict`, verdicts.notFinished, got.verdict);
    checkEqual(`${label}: nothing to save`, 0, got.saves);
  }
  await browser.close();
  served.close();
}

// A phone's screen: nothing scrolls sideways, long names wrap, and every
// control can be hit with a finger.
async function phones() {
  const browser = await launch('chromium');
  const axe = readFileSync(new URL('../node_modules/axe-core/axe.min.js', import.meta.url), 'utf8');
  const long = (n) => 'n'.repeat(n - 4) + '.OBJ';
  // Each screen light and dark in English, and the narrowest that the
  // README promises and 360 pixels wide in each language.
  const inEnglish = ['light', 'dark'].map((scheme) => [scheme, 'en']);
  const others = pageLanguages.filter((language) => language !== 'en').map((language) => ['light', language]);
  for (const [width, height, looks] of [[320, 568, [...inEnglish, ...others]], [375, 667, inEnglish],
    [360, 640, pageLanguages.map((language) => ['light', language])]]) {
    for (const [scheme, language] of looks) {
      const label = `${width} x ${height}, ${scheme}, ${language}`;
      const { page } = await openPage(browser, pageUrl, { offline: true });
      await page.setViewport({ width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      await page.select('#language', language === 'en' ? '' : language);
      await choose(page, [[long(32), pending()], [long(40), pending()], [long(80), pending()],
        [long(80).replace('.OBJ', '.obj'), done()], ['وحدة 2.OBJ', module(4096, 'PS2FLAX')]]);
      const layout = await page.evaluate(() => ({
        scroll: document.documentElement.scrollWidth, inner: window.innerWidth,
      }));
      checkEqual(`${label}: the layout keeps the screen's width`, width, layout.inner);
      check(layout.scroll <= layout.inner, `${label}: nothing scrolls sideways`,
        `<= ${layout.inner} pixels`, `${layout.scroll} pixels`);
      const small = await page.evaluate(() => [...document.querySelectorAll('button, input, select, a[href]')]
        .filter((control) => control.getClientRects().length > 0)
        .map((control) => [control.id || control.textContent, control.getBoundingClientRect()])
        .filter(([, box]) => box.width < 24 || box.height < 24)
        .map(([what, box]) => `${what}: ${box.width.toFixed(0)} x ${box.height.toFixed(0)}`));
      checkEqual(`${label}: every control at least 24 x 24`, '', small.join('; '));
      await page.evaluate(axe);
      const found = await page.evaluate(async () => {
        const run = await window.axe.run(document, {
          runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'] },
        });
        return run.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
      });
      checkEqual(`${label}: axe-core, no WCAG 2.2 AA violation`, '', found.join('; '));
      await page.close();
    }
  }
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
  // In each other language, as chosen in the page.
  for (const language of pageLanguages.filter((tag) => tag !== 'en')) {
    await page.select('#language', language);
    const found = await page.evaluate(async () => {
      const run = await window.axe.run(document, {
        runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
      });
      return run.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    });
    checkEqual(`axe-core, ${language}: no WCAG 2.1 AA violation`, '', found.join('; '));
  }
  await page.select('#language', '');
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

// N modules of every outcome case in turn, under names of their own, with
// what the native command makes of each.
function modules(n) {
  return Array.from({ length: n }, (_, i) => {
    const name = `MOD${String(i + 1).padStart(5, '0')}.OBJ`;
    const { bytes } = cases[i % cases.length];
    return { name, bytes, native: runNative(name, bytes) };
  });
}

// The summary and each row's heading, as the native outcomes make them, in
// LANGUAGE.
async function checkSummary(page, label, list, language = 'en') {
  const headings = list.map(({ name, native }) => pageText('heading', { name, verdict: verdictWord(native.out, language) },
    language));
  // What a screen reader is told waits a second after what it was told last.
  await page.waitForFunction(() => document.getElementById('announcement').textContent
    === document.getElementById('counts').textContent, { timeout: 5000 }).catch(() => {});
  const shown = await page.evaluate(() => ({
    counts: document.getElementById('counts').textContent,
    said: document.getElementById('announcement').textContent,
    headings: [...document.querySelectorAll('.result h3')].map((h) => h.textContent),
  }));
  checkEqual(`${label}: the summary`, finishedSummary(list, 0, language), shown.counts);
  checkEqual(`${label}: what a screen reader is told at the end`, shown.counts, shown.said);
  checkEqual(`${label}: each row's heading names the file and its verdict`, headings.join('\n'),
    shown.headings.join('\n'));
}

// Every language's table has exactly the keys of the English one, the same
// placeholders in each text, and for each plural text the forms of that
// language's plural rules; each failure names the language and the keys.
function checkTables() {
  // A form for zero, one or two may say its number in words.
  const placeholders = (form, category) => [...new Set([...form.matchAll(/\{(\w+)\}/g)].map((found) => found[1]))]
    .filter((name) => name !== 'count' || !['zero', 'one', 'two'].includes(category)).sort().join(' ');
  const formsOf = (value) => (typeof value === 'object' ? Object.entries(value) : [[undefined, value]]);
  const english = pageTables.en;
  for (const language of pageLanguages) {
    const table = pageTables[language];
    check(table !== undefined, `${language}: has a table`, 'a table', 'none');
    if (table === undefined)
      continue;
    checkEqual(`${language}: no key missing`, '', Object.keys(english).filter((key) => !(key in table)).join(' '));
    checkEqual(`${language}: no key extra`, '', Object.keys(table).filter((key) => !(key in english)).join(' '));
    const categories = new Intl.PluralRules(language).resolvedOptions().pluralCategories.sort().join(' ');
    const wrongForms = Object.entries(table).filter(([key, value]) => typeof english[key] === 'object'
      && (typeof value !== 'object' || Object.keys(value).sort().join(' ') !== categories)).map(([key]) => key);
    checkEqual(`${language}: each plural text has the forms ${categories}`, '', wrongForms.join(' '));
    const wrongPlaceholders = Object.entries(table).filter(([key, value]) => key in english
      && formsOf(value).some(([category, form]) => placeholders(form, category)
        !== placeholders(formsOf(english[key]).at(-1)[1], category)))
      .map(([key]) => key);
    checkEqual(`${language}: each text has the placeholders of the English`, '', wrongPlaceholders.join(' '));
  }
}

// English words of the page's own left in a page in LANGUAGE: each piece
// of each English text between its placeholders, found in what the page
// shows outside the command's own words and the names; but a piece that
// two other languages keep too in that text (the command's name, a size),
// or a word that the language itself has taken from English.
const loanwords = { de: ['Status'], 'pt-BR': ['Status'] };
const piecesOf = (table) => Object.entries(table).flatMap(([key, value]) => (typeof value === 'object'
  ? Object.values(value) : [value]).flatMap((form) => form.split(/\{\w+\}/))
  .map((piece) => piece.trim()).filter((piece) => /\p{L}{3}/u.test(piece)).map((piece) => [key, piece]));
async function englishLeft(page, language) {
  const shown = await page.evaluate(() => {
    const copy = document.body.cloneNode(true);
    for (const own of copy.querySelectorAll('[lang]:not([lang=""]), bdi, script, template'))
      own.remove();
    return `${document.title}\n${copy.innerText}`;
  });
  const others = pageLanguages.filter((other) => other !== 'en' && other !== language)
    .map((other) => new Set(piecesOf(pageTables[other]).map(([key, piece]) => `${key} ${piece}`)));
  const kept = ([key, piece]) => others.filter((other) => other.has(`${key} ${piece}`)).length >= 2
    || (loanwords[language] ?? []).includes(piece);
  return piecesOf(pageTables.en).filter((one) => !kept(one) && shown.includes(one[1]))
    .map(([key, piece]) => `${key}: ${piece}`);
}

// The page in each of its languages, as the browser's language: lang and
// dir, no English of its own, the summary's plural and number forms for 1,
// 2, 5 and 1,000 files, the names isolated, and the command's own words
// exactly as it printed them, marked as English. Then the choice of
// language in the page, which outlasts a reload and can go back to the
// browser's, and, made during a run, reaches every row.
async function languages() {
  checkTables();
  const list = [{ name: 'وحدة 2.OBJ', bytes: pending() }, ...modules(999)]
    .map((one) => ({ ...one, native: one.native ?? runNative(one.name, one.bytes) }));
  const paths = filesOnDisk(list.map(({ name, bytes }) => [name, bytes]));
  const served = await serve();
  for (const language of pageLanguages) {
    const browser = await launchBrowser('chromium', downloads, { args: [`--lang=${language}`, `--accept-lang=${language}`] });
    const { page } = await openPage(browser, served.url);
    const html = await page.evaluate(() => [document.documentElement.lang, document.documentElement.dir].join(' '));
    checkEqual(`${language}: lang and dir`, `${language} ${language === 'ar' ? 'rtl' : 'ltr'}`, html);
    if (language !== 'en') {
      checkEqual(`${language}: no English text of the page's own before a run`, '',
        (await englishLeft(page, language)).join(' | '));
    }
    // Each choice a run of its own, of the first COUNT files.
    for (const count of [1, 2, 5, 1000]) {
      await uploaded(page, paths.slice(0, count));
      await checkSummary(page, `${language}, ${numberIn(language, count)} files`, list.slice(0, count), language);
    }
    if (language !== 'en') {
      checkEqual(`${language}: no English text of the page's own after the runs`, '',
        (await englishLeft(page, language)).join(' | '));
    }
    // Right to left throughout where the language is: the rows (their
    // coloured edge at the start), the summary and the controls.
    const layout = await page.evaluate(() => [...['#summary', '.result', '#files', '#language', '#save-zip']
      .map((selector) => getComputedStyle(document.querySelector(selector)).direction),
    getComputedStyle(document.querySelector('.result'))[document.dir === 'rtl' ? 'borderRightWidth' : 'borderLeftWidth'],
    ].join(' '));
    const direction = language === 'ar' ? 'rtl' : 'ltr';
    checkEqual(`${language}: the rows, summary and controls laid out ${direction}, each row's edge at its start`,
      `${Array(5).fill(direction).join(' ')} 4px`, layout);
    // What the command printed is made as a row is opened: open each.
    const rows = await page.$$eval('.result', (all) => all.map((row) => {
      row.querySelector('.opener').click();
      const pre = row.querySelector('pre');
      return {
        marked: `${pre.lang} ${pre.dir}`, transcript: pre.textContent, name: row.querySelector('h3 bdi')?.textContent,
      };
    }));
    checkEqual(`${language}: each transcript marked as the command's English`, list.map(() => 'en ltr').join(' '),
      rows.map(({ marked }) => marked).join(' '));
    checkEqual(`${language}: each transcript byte for byte the command's`, list.map(({ native }) => native.out)
      .join('\n--\n'), rows.map(({ transcript }) => transcript).join('\n--\n'));
    checkEqual(`${language}: each name isolated in its row's heading`, list.map(({ name }) => name).join(' | '),
      rows.map(({ name }) => name).join(' | '));
    await browser.close();
  }

  // The first of the browser's languages that the page has, in any region;
  // Simplified Chinese only for the simplified script.
  for (const [accepted, want] of [['de-AT,fr', 'de'], ['pt-PT,es', 'pt-BR'], ['zh-TW,ja', 'ja'], ['zh,ru', 'zh-CN'],
    ['it,es-MX', 'es'], ['it', 'en']]) {
    const browser = await launchBrowser('chromium', downloads, { args: [`--accept-lang=${accepted}`] });
    const { page } = await openPage(browser, served.url);
    checkEqual(`a browser that accepts ${accepted}: the page's language`, want,
      await page.evaluate(() => document.documentElement.lang));
    await browser.close();
  }

  // The choice in the page: remembered on reload, and undone.
  const browser = await launchBrowser('chromium', downloads, { args: ['--lang=de', '--accept-lang=de'] });
  const { page } = await openPage(browser, served.url);
  const languageNow = () => page.evaluate(() => `${document.documentElement.lang} ${document.title}`);
  await page.select('#language', 'ar');
  checkEqual('the choice of Arabic: the page speaks it', `ar ${pageText('pageTitle', {}, 'ar')}`, await languageNow());
  await page.reload();
  checkEqual('the choice of Arabic: kept over a reload', `ar ${pageText('pageTitle', {}, 'ar')}`, await languageNow());
  await page.select('#language', '');
  await page.reload();
  checkEqual('the browser\'s language chosen again: German', `de ${pageText('pageTitle', {}, 'de')}`,
    await languageNow());
  await browser.close();

  // German chosen during a run, a moment after its first rows went in,
  // while more wait to go in: every row follows it.
  const english = await launchBrowser('chromium', downloads, { args: ['--lang=en', '--accept-lang=en'] });
  const { page: during } = await openPage(english, served.url);
  const run = await lastRun(during) + 1;
  await during.evaluate(() => {
    new MutationObserver((_, watching) => {
      watching.disconnect();
      setTimeout(() => {
        const choice = document.getElementById('language');
        choice.value = 'de';
        choice.dispatchEvent(new Event('change'));
      }, 100);
    }).observe(document.getElementById('results'), { childList: true });
  });
  await (await during.$('#files')).uploadFile(...paths);
  await waitForRun(during, run, paths.length);
  checkEqual('German chosen during a run: no English text of the page\'s own after it', '',
    (await englishLeft(during, 'de')).join(' | '));
  await english.close();
  served.server.close();
}
const numberIn = (language, n) => new Intl.NumberFormat(language, { numberingSystem: 'latn' }).format(n);

// Unpacks ZIP with Debian's unzip, after its own test of every entry.
function unpacked(zip) {
  const tested = spawnSync('unzip', ['-t', zip], { encoding: 'utf8' });
  check(tested.status === 0, 'unzip -t finds no error', 'status 0', `${tested.status}: ${tested.stdout}`);
  const folder = newFolder();
  spawnSync('unzip', ['-q', zip, '-d', folder]);
  return folder;
}

// A thousand modules at once: the summary, then every renamed file saved
// as one zip and into a folder, byte for byte as native.
async function many() {
  const browser = await launch('chromium');
  const { server, url } = await serve();
  const { page } = await openPage(browser, url, { offline: true });
  const list = modules(1000);
  const { ms } = await choose(page, list.map(({ name, bytes }) => [name, bytes]));
  console.log(`1,000 modules, from choosing them to the last result: ${ms.toFixed(0)} ms`);
  await checkSummary(page, '1,000 modules', list);
  const renamed = list.filter(({ native }) => native.status === 0);

  {
    // Only the files not renamed, then all again: 200 renamed in a row fill
    // a part of rows or more, which must then go as a whole, as an empty
    // group would be a blank line to a screen reader.
    const filtered = (await openPage(browser, url, { offline: true })).page;
    const failing = list.filter(({ native }) => native.status !== 0).slice(0, 20);
    await choose(filtered, [...failing.map(({ name, bytes }) => [name, bytes]),
      ...Array.from({ length: 200 }, (_, i) => [`P${String(i).padStart(3, '0')}.OBJ`, pending()])]);
    const shown = () => filtered.evaluate(() => {
      const parts = [...document.querySelectorAll('#results .rows')].filter((part) => part.checkVisibility());
      return {
        rows: [...document.querySelectorAll('#results .result')].filter((row) => row.checkVisibility())
          .map((row) => row.dataset.kind).join(' '),
        kinds: [...document.querySelectorAll('#results .result')].map((row) => row.dataset.kind)
          .filter((kind) => kind !== 'renamed' && kind !== 'renamedBefore').join(' '),
        all: [...document.querySelectorAll('#results .result')].map((row) => row.dataset.kind).join(' '),
        empty: parts.filter((part) => ![...part.children].some((row) => row.checkVisibility())).length,
      };
    });
    await filtered.click('#only-failures');
    const only = await shown();
    checkEqual('only the files not renamed: their rows, and no other', only.kinds, only.rows);
    checkEqual('only the files not renamed: no part of rows shown empty', 0, only.empty);
    await filtered.click('#only-failures');
    const again = await shown();
    checkEqual('all files again: every row', again.all, again.rows);
    await filtered.close();
  }

  const zip = await zipSaved(page, 'save all as a zip', renamed.length);
  if (zip !== null) {
    const folder = unpacked(zip);
    checkEqual('save all as a zip: every renamed file, and no other', renamed.map(({ name }) => name).join(' '),
      readdirSync(folder).sort().join(' '));
    const differ = renamed.filter(({ name, native }) => !existsSync(join(folder, name))
      || !readFileSync(join(folder, name)).equals(native.after)).map(({ name }) => name);
    checkEqual('save all as a zip: each file byte for byte as native', '', differ.join(' '));
  }

  // The browser's folder picker, as origin-private folders stand in for it
  // on a served page; a file there already is replaced only when allowed,
  // and a second file of a name saved already, chosen from another folder,
  // is numbered, as in a zip, and asked about by no question.
  const served = (await openPage(browser, url)).page;
  const few = list.slice(0, 42);
  const fewRenamed = few.filter(({ native }) => native.status === 0);
  const [kept, replaced, twice] = fewRenamed.map(({ name }) => name);
  const other = module(3000, 'PS2FLAG');
  // One folder holds them, and another of its own the second file of a
  // name, all chosen at once: files chosen loose keep no path, so the
  // second is numbered (a folder's tree would keep both under their paths).
  const tree = newFolder();
  mkdirSync(join(tree, 'more'));
  for (const { name, bytes } of few)
    writeFileSync(join(tree, name), bytes);
  writeFileSync(join(tree, 'more', twice), other);
  await uploaded(served, [...few.map(({ name }) => join(tree, name)), join(tree, 'more', twice)]);
  const numbered = twice.replace('.OBJ', ' (2).OBJ');
  const wanted = [...fewRenamed.map(({ name, native }) => [name, native.after]),
    [numbered, runNative(twice, other).after]];
  for (const allow of [false, true]) {
    await served.evaluate(async (names, yes) => {
      const root = await navigator.storage.getDirectory();
      await root.removeEntry('out', { recursive: true }).catch(() => {});
      const out = await root.getDirectoryHandle('out', { create: true });
      for (const name of names) {
        const writable = await (await out.getFileHandle(name, { create: true })).createWritable();
        await writable.write('there before');
        await writable.close();
      }
      window.showDirectoryPicker = async () => out;
      window.asked = [];
      window.confirm = (question) => { window.asked.push(question); return yes; };
    }, [kept, replaced], allow);
    await served.click('#save-folder');
    await served.waitForFunction(() => document.getElementById('save-all-said').textContent !== ''
      && document.activeElement === document.getElementById('save-all-said'), { timeout: 60000 });
    const { said, files, asked } = await served.evaluate(async () => {
      const out = await (await navigator.storage.getDirectory()).getDirectoryHandle('out');
      const found = {};
      for await (const [name, handle] of out.entries())
        found[name] = [...new Uint8Array(await (await handle.getFile()).arrayBuffer())];
      const text = document.getElementById('save-all-said').textContent;
      document.getElementById('save-all-said').textContent = '';
      return { said: text, files: found, asked: window.asked };
    });
    const label = `save all into a folder, replacing ${allow ? 'allowed' : 'refused'}`;
    // A name in a dialog is isolated by the marks that stand for <bdi>.
    checkEqual(`${label}: asked only for each file there before`, [kept, replaced]
      .map((name) => pageText('replace', { name: `\u2068${name}\u2069` })).join(' | '), asked.join(' | '));
    const notes = [{ key: 'leftOut', values: { what: pageText('numbered'), names: [numbered] } },
      ...allow ? [] : [{ key: 'leftOut', values: { what: pageText('kept'), names: [kept, replaced] } }]];
    checkEqual(`${label}: what the page says`, pageText('savedInFolder', {
      count: allow ? wanted.length : wanted.length - 2, name: 'out', notes,
    }), said);
    const differ = wanted.filter(([name, after]) => {
      const want = !allow && (name === kept || name === replaced) ? Buffer.from('there before') : after;
      return files[name] === undefined || !Buffer.from(files[name]).equals(want);
    }).map(([name]) => name);
    checkEqual(`${label}: each file as native, or as it was`, '', differ.join(' '));
    checkEqual(`${label}: no other file`, wanted.map(([name]) => name).sort().join(' '),
      Object.keys(files).sort().join(' '));
  }

  {
    // A save into a folder cut short by the page going, once the third
    // file is made: under a module's name there is a whole renamed file or
    // nothing.
    const label = 'save all into a folder, cut short';
    await served.evaluate(async () => {
      const root = await navigator.storage.getDirectory();
      await root.removeEntry('out', { recursive: true }).catch(() => {});
      const out = await root.getDirectoryHandle('out', { create: true });
      let files = 0;
      window.showDirectoryPicker = async () => ({
        name: out.name,
        keys: () => out.keys(),
        removeEntry: (...args) => out.removeEntry(...args),
        getFileHandle: async (name, options) => {
          const handle = await out.getFileHandle(name, options);
          files += 1;
          if (files === 3) {
            window.stalled = true;
            await new Promise(() => {});
          }
          return handle;
        },
      });
    });
    await served.click('#save-folder');
    await served.waitForFunction(() => window.stalled === true, { timeout: 60000 });
    // The first files go in at their own pace: the page goes once one of
    // them is under its name, or the check below could find none by chance.
    const temporary = /^\.objtweak-\d+\.tmp$|\.crswap$/;
    await served.waitForFunction(async (pattern) => {
      const out = await (await navigator.storage.getDirectory()).getDirectoryHandle('out');
      for await (const name of out.keys()) {
        if (!new RegExp(pattern).test(name))
          return true;
      }
      return false;
    }, { timeout: 60000, polling: 100 }, temporary.source);
    await served.goto('about:blank');
    const again = (await openPage(browser, url)).page;
    const files = await again.evaluate(async () => {
      const out = await (await navigator.storage.getDirectory()).getDirectoryHandle('out');
      const found = {};
      for await (const [name, handle] of out.entries())
        found[name] = [...new Uint8Array(await (await handle.getFile()).arrayBuffer())];
      return found;
    });
    // Files go in several at once: those whole by then are there, under
    // their names, and the copies on their way under the page's own names.
    const modules = Object.keys(files).filter((name) => !temporary.test(name)).sort();
    check(modules.length > 0 && modules.every((name) => wanted.some(([n]) => n === name)),
      `${label}: files saved whole, under their names`, `some of ${wanted.length} names`, modules.join(' '));
    const differ = modules.filter((name) => {
      const want = wanted.find(([n]) => n === name)?.[1];
      return want === undefined || !Buffer.from(files[name]).equals(want);
    });
    checkEqual(`${label}: each as native`, '', differ.join(' '));
    await again.close();
  }

  // From 100 modules to 10,000: each run's wasm memory is the same, and the
  // JavaScript heap grows by no more than each row keeps.
  const heapPage = (await openPage(browser, pageUrl, { offline: true })).page;
  const cdp = await heapPage.createCDPSession();
  const heap = async () => {
    await cdp.send('HeapProfiler.collectGarbage');
    return (await heapPage.metrics()).JSHeapUsedSize;
  };
  const paths = filesOnDisk(Array.from({ length: 10000 },
    (_, i) => [`H${String(i).padStart(5, '0')}.OBJ`, i % 2 ? pending() : done()]));
  await (await heapPage.$('#files')).uploadFile(...paths.slice(0, 100));
  await waitForRun(heapPage, 1, 100);
  const [memory, after100] = [(await readResult(heapPage, 0)).memory, await heap()];
  const started = performance.now();
  // The next choice, a run of its own, replaces the first one's rows.
  await (await heapPage.$('#files')).uploadFile(...paths);
  await heapPage.waitForFunction(() => document.getElementById('results').dataset.run === '2'
    && document.querySelectorAll('.result').length >= 10000, { timeout: 600000, polling: 1000 });
  const perModule = (await heap() - after100) / 9900;
  console.log(`10,000 modules after 100 in ${(performance.now() - started).toFixed(0)} ms, `
    + `the JavaScript heap ${perModule.toFixed(0)} bytes more per module`);
  checkEqual('10,000 modules: the last run\'s wasm memory is the first\'s', memory,
    (await readResult(heapPage, 9999)).memory);
  check(perModule < 2048, '10,000 modules: the heap grows only by what each row keeps', '< 2 KiB a module',
    `${perModule.toFixed(0)} bytes a module`);
  await browser.close();
  server.close();
}

// A tree of modules on disk, with files that are not modules among them:
// the modules, each with its path in the tree and what the native command
// makes of it, in the order of their paths, and how many others it holds.
function moduleTree() {
  const folder = newFolder();
  const modules = [
    ['A.OBJ', pending()], ['sub/A.OBJ', module(3000, 'PS2FLAG')], ['sub/b.obj', done()],
    ['sub/bad.OBJ', module(4096, 'PS2FLAX')], ['sub/deeper/C.Obj', pending()], ['sub/deeper/c.obj', pending()],
    ['sub/deeper/\u05de\u05d5\u05d3\u05d5\u05dc.OBJ', pending()],
  ];
  const others = [['notes.txt', 'not a module'], ['sub/A.OBJ.bak', pending()], ['sub/deeper/README', 'x']];
  for (const [path, bytes] of [...modules, ...others]) {
    mkdirSync(join(folder, path, '..'), { recursive: true });
    writeFileSync(join(folder, path), bytes);
  }
  // In the order of their paths, code unit by code unit.
  modules.sort(([a], [b]) => (a < b ? -1 : 1));
  const list = modules.map(([path, bytes]) => {
    const name = path.split('/').at(-1);
    return {
      path, name, bytes, native: runNative(name, bytes),
    };
  });
  return { folder, list, others: others.length };
}

// Each row of a folder's run: its path, and its run as native's.
async function checkTree(page, label, list, others) {
  const summaryWanted = pageText('othersLeftOut', { summary: finishedSummary(list), count: others });
  await page.waitForFunction((want) => document.getElementById('counts').textContent === want,
    { timeout: 10000 }, summaryWanted).catch(() => {});
  checkEqual(`${label}: the summary counts the files left out`, summaryWanted,
    await page.$eval('#counts', (counts) => counts.textContent));
  checkEqual(`${label}: a row for each module, under its path, and no other`, list.map(({ path, native }) => `${path}: `
    + `${verdictWord(native.out)}`).join(' | '), await page.$$eval('.result h3', (all) => all.map((h) => h.textContent)
    .join(' | ')));
  for (const [i, { path, name, native }] of list.entries()) {
    const got = await readResult(page, i);
    checkEqual(`${label}, ${path}: its name, as the command was given it`, name, got.name);
    checkEqual(`${label}, ${path}: status`, String(native.status), got.status);
    checkEqual(`${label}, ${path}: transcript`, native.out, got.transcript);
    checkEqual(`${label}, ${path}: verdict`, verdicts[verdictOfNative(native.out)], got.verdict);
  }
}

// Save all of a run of moduleTree()'s LIST as one zip: the tree of its
// renamed files, each as native's, a name that differs from another only in
// case numbered, as where a zip or a folder that ignores case has it.
async function checkTreeZip(page, label, list) {
  const renamed = list.filter(({ native }) => native.status === 0);
  const zipNames = ['A.OBJ', 'sub/A.OBJ', 'sub/deeper/C.Obj', 'sub/deeper/c (2).obj',
    'sub/deeper/\u05de\u05d5\u05d3\u05d5\u05dc.OBJ'];
  const zip = await zipSaved(page, label, renamed.length);
  if (zip === null)
    return;
  const unzipped = unpacked(zip);
  const found = spawnSync('find', ['.', '-type', 'f'], { cwd: unzipped, encoding: 'utf8' }).stdout.split('\n')
    .filter(Boolean).map((path) => path.slice(2)).sort();
  checkEqual(`${label}: the tree of the renamed files`, [...zipNames].sort().join(' | '), found.join(' | '));
  for (const [i, { path, native }] of renamed.entries()) {
    checkBytes(`${label}: ${path}`, native.after, existsSync(join(unzipped, zipNames[i]))
      ? readFileSync(join(unzipped, zipNames[i])) : null);
  }
}

// The drops of moduleTree()'s TREE that a browser takes from outside, by
// DROP (PATHS, COUNT: drops them and waits for their run of COUNT rows):
// the folder alone, its modules under their paths in it, the others
// counted, and save all's zip its tree; then the folder and a file, each
// under a path that starts with its own name.
async function folderDrops(page, browserName, drop, { folder, list, others }) {
  const [loose] = filesOnDisk([['LOOSE.OBJ', pending()]]);
  const top = folder.split('/').at(-1);
  const drops = [
    ['a dropped folder', [folder], list.map(({ path }) => path), true],
    ['a drop of a folder and a file', [folder, loose], ['LOOSE.OBJ', ...list.map(({ path }) => `${top}/${path}`)], false],
  ];
  for (const [what, paths, rows, whole] of drops) {
    const label = `${browserName}: ${what}`;
    await drop(paths, rows.length);
    if (whole) {
      await checkTree(page, label, list, others);
      await checkTreeZip(page, `${label} saved as a zip`, list);
    }
    checkEqual(`${label}: each row under its path`, rows.join(' | '),
      await page.$$eval('.result', (all) => all.map((row) => row.dataset.path).join(' | ')));
  }
}

// Whole folders, dropped and chosen, each choice a run of its own that
// replaces the last one's results; save all keeps the tree; the results
// cleared; a line a file at a desktop's width and a phone's.
// In Chromium; Firefox's folder is chosen in firefox_folders and dropped
// in firefox_drops.
async function folders() {
  const browser = await launch('chromium');
  const { server, url } = await serve();
  const { page } = await openPage(browser, url);
  const { folder, list, others } = moduleTree();

  checkEqual('Chromium: a folder is chosen through its folder picker', 'true false',
    await page.evaluate(() => `${!document.getElementById('pick-folder').hidden} `
      + `${!document.getElementById('folder').hidden}`));
  await folderDrops(page, 'Chromium', (paths, count) => dropPaths(page, paths, count), { folder, list, others });
  // Saved and opened from disk, as the README says to use it.
  const { page: fromDisk } = await openPage(browser, pageUrl);
  await dropPaths(fromDisk, [folder], list.length);
  await checkTree(fromDisk, 'Chromium, the page opened from disk: a dropped folder', list, others);
  await fromDisk.close();
  // A folder's handle refused: its entries are read instead.
  await page.evaluate(() => {
    window.handleOfDrop = DataTransferItem.prototype.getAsFileSystemHandle;
    DataTransferItem.prototype.getAsFileSystemHandle = () => Promise.reject(new DOMException('no', 'NotAllowedError'));
  });
  await dropPaths(page, [folder], list.length);
  await checkTree(page, 'Chromium: a dropped folder whose handle is refused', list, others);
  await page.evaluate(() => { DataTransferItem.prototype.getAsFileSystemHandle = window.handleOfDrop; });

  // The same tree through the folder picker, whose dialog a headless
  // browser never shows: an origin-private folder stands in for it.
  const run = await lastRun(page) + 1;
  await page.evaluate(async (files) => {
    const root = await navigator.storage.getDirectory();
    const top = await root.getDirectoryHandle('tree', { create: true });
    for (const [path, bytes] of files) {
      const parts = path.split('/');
      let at = top;
      for (const part of parts.slice(0, -1))
        at = await at.getDirectoryHandle(part, { create: true });
      const writable = await (await at.getFileHandle(parts.at(-1), { create: true })).createWritable();
      await writable.write(new Uint8Array(bytes));
      await writable.close();
    }
    window.showDirectoryPicker = async () => top;
  }, spawnSync('find', ['.', '-type', 'f'], { cwd: folder, encoding: 'utf8' }).stdout.split('\n').filter(Boolean)
    .map((path) => [path.slice(2), [...readFileSync(join(folder, path))]]));
  await page.click('#pick-folder');
  await waitForRun(page, run, list.length);
  await checkTree(page, 'a folder chosen through the picker, the run after a drop', list, others);

  // The next choice is a run of its own: its summary, rows and save all.
  const next = [['KLMOD.OBJ', pending()], ['DONE.OBJ', done()]];
  await choose(page, next);
  checkEqual('the run after a folder\'s: its summary alone', finishedSummary(next.map(([name, bytes]) => ({
    native: runNative(name, bytes) }))), await page.$eval('#counts', (counts) => counts.textContent));
  checkEqual('the run after a folder\'s: its rows alone', 'KLMOD.OBJ | DONE.OBJ', await page.$$eval('.result',
    (all) => all.map((row) => row.dataset.path).join(' | ')));

  // Text dropped on the page is no choice of files: no run of none takes
  // the last one's place, and the next choice is the next run.
  const before = await lastRun(page);
  await dragOnto(page, { items: [{ mimeType: 'text/plain', data: 'objtweak' }] });
  await (await page.$('#files')).uploadFile(...filesOnDisk(next));
  await page.waitForFunction((r, n) => Number(document.getElementById('results').dataset.run) > r
    && document.querySelectorAll('.result').length >= n, { timeout: 120000 }, before, next.length);
  checkEqual('a drop of text: no run of its own, the choice after it the next run', String(before + 1),
    String(await lastRun(page)));

  // A line a file: at a desktop's width, twenty on its screen or more; on
  // a phone's, nothing scrolls sideways.
  await dropPaths(page, [folder], list.length);
  // At 360 px the name has a line of its own, above the verdict, status
  // and save.
  for (const [width, height, most] of [[1280, 800, 800 / 20], [360, 640, 68]]) {
    await page.setViewport({ width, height });
    const layout = await page.evaluate(() => ({
      lines: [...document.querySelectorAll('.result')].map((row) => row.getBoundingClientRect().height),
      scroll: document.documentElement.scrollWidth,
      inner: window.innerWidth,
    }));
    const tallest = Math.max(...layout.lines);
    console.log(`${width} px: the tallest of ${layout.lines.length} lines ${tallest.toFixed(1)} px`);
    check(tallest <= most, `${width} px: the height of a line`, `<= ${most} px`, `${tallest} px`);
    check(layout.scroll <= layout.inner, `${width} px: nothing scrolls sideways`, `<= ${layout.inner} px`,
      `${layout.scroll} px`);
  }

  // Cleared: no row, no summary, nothing to save.
  await page.click('#clear');
  checkEqual('cleared: no row, summary or save all', '0 true true false', await page.evaluate(() => [
    document.querySelectorAll('.result').length, document.getElementById('summary').hidden,
    document.getElementById('save-all').hidden, document.getElementById('empty').hidden].join(' ')));
  await browser.close();
  server.close();
}

// A folder chosen in Firefox through the file input, as a user chooses
// it, with its subfolders: a row for each module under its path, the
// others counted, and save all's zip keeps the tree.
async function firefoxFolders() {
  const browser = await launchBrowser('firefox', downloads, { args: firefoxFolderArgs, prefs: firefoxFolderPrefs });
  try {
    const { page } = await openPage(browser, pageUrl, { firefox: true });
    checkEqual('Firefox: a folder is chosen through the file input', 'true false',
      await page.evaluate(() => `${!document.getElementById('folder').hidden} `
        + `${!document.getElementById('pick-folder').hidden}`));
    const { folder, list, others } = moduleTree();
    const run = await lastRun(page) + 1;
    const asked = await chooseFolderInFirefox(page, '#folder', folder);
    console.log(`Firefox asked: ${asked}`);
    const top = folder.split('/').at(-1);
    check(asked.includes(`\u201c${top}\u201d`), 'Firefox asks to confirm the upload of the folder chosen',
      `its name, ${top}`, asked);
    await waitForRun(page, run, list.length);
    await checkTree(page, 'Firefox: a folder chosen', list, others);
    checkEqual('Firefox: each row carries its path in the folder', list.map(({ path }) => path).join(' | '),
      await page.$$eval('.result', (all) => all.map((row) => row.dataset.path).join(' | ')));
    await checkTreeZip(page, 'Firefox: the folder saved as a zip', list);
  } finally {
    await browser.close();
  }
}

// A folder dropped on the page in Firefox, from outside it, as a user drags
// it from a file manager: the drops the Chromium case makes, with their
// rows, summary and zip. Firefox is in a window, under Xvfb, for its drag
// service: xvfb-run starts this group.
async function firefoxDrops() {
  const browser = await launchBrowser('firefox', downloads, { headless: false, args: firefoxFolderArgs });
  try {
    const { page } = await openPage(browser, pageUrl, { firefox: true });
    await folderDrops(page, 'Firefox', async (paths, count) => {
      const run = await lastRun(page) + 1;
      const dragged = await dropInFirefox(page, paths);
      checkEqual(`Firefox: a drag of ${paths.length} from outside, dropped as a copy`, 'dragstart, dragend copy',
        dragged);
      await waitForRun(page, run, count);
    }, moduleTree());
  } finally {
    await browser.close();
  }
}

// The files in the origin-private folder 'out', by path, each file's bytes.
async function outFiles(page) {
  return page.evaluate(async () => {
    const found = {};
    const walk = async (folder, at) => {
      for await (const [name, handle] of folder.entries()) {
        if (handle.kind === 'directory')
          await walk(handle, `${at}${name}/`);
        else
          found[`${at}${name}`] = [...new Uint8Array(await (await handle.getFile()).arrayBuffer())];
      }
    };
    await walk(await (await navigator.storage.getDirectory()).getDirectoryHandle('out'), '');
    return found;
  });
}

// Saves into a folder, an origin-private one standing in for the picker:
// every case a set of files chosen (with the path each had in the folder it
// was chosen from, where it had one), the files there before, what the
// user answers, and what another program makes there as the question is
// asked. Every file saved must be there whole, as native, every other as it
// was, the summary must count the files there, and a row whose file was not
// saved must say so.
async function folderSaves() {
  const browser = await launch('chromium');
  const { server, url } = await serve();
  const long = `${'L'.repeat(251)}.OBJ`;
  const before = Buffer.from('there before');
  const meanwhile = Buffer.from('made meanwhile');
  const other = module(3000, 'PS2FLAG');
  const saves = [
    // [label, [[name, bytes, path]], there before, answer, made as asked,
    //  [path, from] expected, kept, appeared, rows not saved]
    ['a name of 255 bytes, one with a leading blank, one ending in a dot',
      [[long, pending()], [' LEAD.OBJ', pending()], ['DOT.OBJ.', pending()]], [], true, null,
      [[long, 0], [' LEAD.OBJ', 1], ['DOT.OBJ.', 2]], [], [], []],
    ['two files of one name from two folders keep their paths',
      [['KLMOD.OBJ', pending(), 'd1/KLMOD.OBJ'], ['KLMOD.OBJ', other, 'd2/KLMOD.OBJ']], [], true, null,
      [['d1/KLMOD.OBJ', 0], ['d2/KLMOD.OBJ', 1]], [], [], []],
    ['declining to replace the numbered copy',
      [['A.OBJ', pending()], ['A.OBJ', other]], ['A (2).OBJ'], false, null,
      [['A.OBJ', 0]], ['A (2).OBJ'], [], [1]],
    ['a file another program makes while the user is asked',
      [['Q.OBJ', pending()], ['R.OBJ', pending()]], ['Q.OBJ'], true, 'R.OBJ',
      [['Q.OBJ', 0]], [], ['R.OBJ'], [1]],
    ['a file there before under the name in another case, which is another file',
      [['KLMOD.OBJ', pending()]], ['klmod.obj'], false, null,
      [['KLMOD.OBJ', 0]], [], [], []],
    ['modules named as the page names its own copies on their way in',
      [['.objtweak-1.tmp', pending()], ['.objtweak-2.tmp', pending()], ['M.OBJ', pending()]], [], true, null,
      [['.objtweak-1.tmp', 0], ['.objtweak-2.tmp', 1], ['M.OBJ', 2]], [], [], []],
  ];
  for (const [label, chosen, there, answer, made, expected, kept, appeared, notSavedRows] of saves) {
    const { page } = await openPage(browser, url);
    // All in one choice, a run of their own: a folder's tree dropped where
    // they have paths in it, else loose files, each from a folder of its
    // own, as two of them may have one name.
    if (chosen.some(([, , path]) => path)) {
      const tree = newFolder();
      for (const [, bytes, path] of chosen) {
        mkdirSync(dirname(join(tree, path)), { recursive: true });
        writeFileSync(join(tree, path), bytes);
      }
      await dropPaths(page, [tree], chosen.length);
    } else {
      await uploaded(page, chosen.map(([name, bytes]) => filesOnDisk([[name, bytes]])[0]));
    }
    await page.evaluate(async (names, yes, also) => {
      const root = await navigator.storage.getDirectory();
      await root.removeEntry('out', { recursive: true }).catch(() => {});
      const out = await root.getDirectoryHandle('out', { create: true });
      const put = async (name, text) => {
        const writable = await (await out.getFileHandle(name, { create: true })).createWritable();
        await writable.write(text);
        await writable.close();
      };
      for (const name of names)
        await put(name, 'there before');
      // The other program's file is there before the page goes on.
      window.showDirectoryPicker = async () => ({
        kind: 'directory',
        name: out.name,
        getFileHandle: async (...args) => { await window.making; return out.getFileHandle(...args); },
        getDirectoryHandle: (...args) => out.getDirectoryHandle(...args),
        removeEntry: (...args) => out.removeEntry(...args),
        keys: () => out.keys(),
      });
      window.asked = [];
      window.confirm = (question) => {
        window.asked.push(question);
        if (also)
          window.making = put(also, 'made meanwhile');
        return yes;
      };
    }, there, answer, made);
    await page.click('#save-folder');
    await page.waitForFunction(() => document.activeElement === document.getElementById('save-all-said'),
      { timeout: 60000 });
    await page.evaluate(() => window.making);
    const files = await outFiles(page);
    const { said, rows } = await page.evaluate(() => ({
      said: document.getElementById('save-all-said').textContent,
      rows: [...document.querySelectorAll('.result')].map((row) => row.querySelector('.save-said')?.textContent ?? ''),
    }));
    const want = Object.fromEntries([
      ...expected.map(([path, from]) => [path, runNative(chosen[from][0], chosen[from][1]).after]),
      ...(answer ? [] : there.map((name) => [name, before])), ...(made ? [[made, meanwhile]] : [])]);
    checkEqual(`save into a folder, ${label}: the files there`, Object.keys(want).sort().join(' | '),
      Object.keys(files).sort().join(' | '));
    const differ = Object.keys(want).filter((path) => !files[path] || !Buffer.from(files[path]).equals(want[path]));
    checkEqual(`save into a folder, ${label}: each as native, or as it was`, '', differ.join(' | '));
    const notes = [
      [kept, pageText('kept')], [appeared, pageText('appeared')],
    ].filter(([names]) => names.length > 0).map(([names, what]) => pageText('leftOut', { what, names: names.join(', ') }));
    checkEqual(`save into a folder, ${label}: what the page says`, pageText('savedInFolder',
      { count: expected.length, name: 'out', notes: notes.join('') }), said);
    const rowsWanted = chosen.map(([name], i) => {
      if (!notSavedRows.includes(i))
        return '';
      const file = kept.length > 0 ? kept[0] : appeared[0];
      return pageText(kept.length > 0 ? 'keptInFolder' : 'appearedInFolder', { file, name });
    });
    checkEqual(`save into a folder, ${label}: each row`, rowsWanted.join(' | '), rows.join(' | '));
    await page.close();
  }

  // A long save shows how far it has come: a first file that takes 700 ms
  // to write, into a folder (the other two written meanwhile) or a zip
  // through the picker (one after another), and the count at half a second
  // is shown before the save's last word.
  const { page } = await openPage(browser, url);
  await choose(page, ['P1.OBJ', 'P2.OBJ', 'P3.OBJ'].map((name) => [name, pending()]));
  for (const [label, control, key, values] of [
    ['into a folder', '#save-folder', 'savingIntoFolder', { done: 2, count: 3 }],
    ['as a zip', '#save-zip', 'savingZip', { file: 'renamed.zip', done: 0, count: 3 }],
  ]) {
    await page.evaluate(async () => {
      const root = await navigator.storage.getDirectory();
      await root.removeEntry('out', { recursive: true }).catch(() => {});
      const out = await root.getDirectoryHandle('out', { create: true });
      const slow = new Promise((resolve) => { setTimeout(resolve, 700); });
      let first = true;
      const slowly = async () => {
        if (first) {
          first = false;
          await slow;
        }
      };
      window.showDirectoryPicker = async () => ({
        kind: 'directory',
        name: out.name,
        getFileHandle: async (...args) => { await slowly(); return out.getFileHandle(...args); },
        getDirectoryHandle: (...args) => out.getDirectoryHandle(...args),
        removeEntry: (...args) => out.removeEntry(...args),
        keys: () => out.keys(),
      });
      window.showSaveFilePicker = async ({ suggestedName }) => {
        const handle = await out.getFileHandle(suggestedName, { create: true });
        return {
          kind: 'file',
          name: handle.name,
          createWritable: async () => {
            const writable = await handle.createWritable();
            return {
              write: async (data) => { await slowly(); return writable.write(data); },
              close: () => writable.close(),
              abort: () => writable.abort(),
            };
          },
        };
      };
      const said = document.getElementById('save-all-said');
      const progress = document.querySelector('.save-progress');
      window.watching?.disconnect();
      said.textContent = '';
      window.shown = [];
      window.runAtWord = undefined;
      window.watching = new MutationObserver(() => {
        window.shown.push(`${said.textContent}${progress.hidden ? '' : ` [${progress.textContent}]`}`);
        if (said.textContent !== '')
          window.runAtWord ??= Number(document.getElementById('results').dataset.run);
      });
      window.watching.observe(said, { childList: true });
      window.watching.observe(progress, { childList: true });
    });
    const run = await lastRun(page);
    await page.click(control);
    // While it goes, nothing that chooses is on, the browser refuses a
    // drag of files from disk, and a drop that comes anyway waits for the
    // save's last word.
    checkEqual(`a long save ${label}: controls that start a run, while it goes`, '', await page.evaluate(() => [
      'files', 'folder', 'pick-folder', 'pick-in-place', 'clear'].filter((id) => !document.getElementById(id).disabled)
      .join(' ')));
    await page.evaluate(() => {
      window.drops = 0;
      document.addEventListener('drop', () => { window.drops += 1; }, { capture: true });
    });
    await dragOnto(page, { items: [], files: filesOnDisk([['LATE.OBJ', pending()]]) });
    checkEqual(`a long save ${label}: drops of files from disk the browser let through`, 0,
      await page.evaluate(() => window.drops));
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.items.add(new File([new Uint8Array(16)], 'LATE.OBJ'));
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: data, cancelable: true }));
    });
    // The word has the focus, and keeps it as the drop's run takes its place.
    await page.waitForFunction(() => [document.getElementById('save-all-said'),
      document.querySelector('.kept-save-word')].includes(document.activeElement), { timeout: 60000 });
    checkEqual(`a long save ${label}: the run its last word is under`, run,
      await page.evaluate(() => window.runAtWord));
    await waitForRun(page, run + 1, 1);
    checkEqual(`a long save ${label}: controls that stay off once it has ended`, '',
      await page.evaluate(() => ['files', 'folder', 'pick-folder', 'pick-in-place', 'clear']
        .filter((id) => document.getElementById(id).disabled).join(' ')));
    const shown = await page.evaluate(() => { document.activeElement.blur(); return window.shown; });
    checkEqual(`a long save ${label}: how far it has come, then its last word`, ` [${pageText(key, values)}]`,
      shown[0]);
    check(!/\[/.test(shown.at(-1)), `a long save ${label}: the count gone once the save has ended`,
      'no count', shown.at(-1));
    // The drop's run replaced these; the next save needs them again.
    await choose(page, ['P1.OBJ', 'P2.OBJ', 'P3.OBJ'].map((name) => [name, pending()]));
  }
  await keptSaveWord(page);
  await page.close();
  await browser.close();
  server.close();
}

// A choice that comes during a save of all, as a launch of the installed
// app does (the disabled file input given files through CDP stands in),
// starts its run the moment the save ends: the save's last word, here that
// a file that changed after its run was not saved, stays above the new
// run, marked as the last run's, and has the focus the word had, until the
// user dismisses it, the next save of all starts, or another run does.
async function keptSaveWord(page) {
  const kept = () => page.evaluate(() => {
    const block = document.querySelector('.kept-save');
    return JSON.stringify({
      shown: !block.hidden && block.getClientRects().length > 0,
      word: block.querySelector('.kept-save-word').textContent,
      focused: document.activeElement === block.querySelector('.kept-save-word'),
    });
  });
  const endings = [
    ['dismissed', (p) => p.click('.kept-save button')],
    ['the next save', (p) => p.click('#save-zip')],
    ['a run of its own after', (p) => uploaded(p, filesOnDisk([['NEXT.OBJ', pending()]]))],
    ['cleared', (p) => p.click('#clear')],
  ];
  for (const [ending, end] of endings) {
    const label = `a save's last word, then a run that waited for it, ${ending}`;
    const paths = filesOnDisk(['K1.OBJ', 'K2.OBJ', 'K3.OBJ'].map((name) => [name, pending()]));
    await uploaded(page, paths);
    appendFileSync(paths[2], Buffer.alloc(100));
    // The zip's picker, whose file is written only once the test lets it.
    await page.evaluate(async () => {
      const out = await (await navigator.storage.getDirectory()).getDirectoryHandle('out', { create: true });
      window.saveHeld = new Promise((resolve) => { window.releaseSave = resolve; });
      window.showSaveFilePicker = async ({ suggestedName }) => {
        const handle = await out.getFileHandle(suggestedName, { create: true });
        return {
          kind: 'file',
          name: handle.name,
          createWritable: async () => { await window.saveHeld; return handle.createWritable(); },
        };
      };
    });
    const run = await lastRun(page);
    await page.click('#save-zip');
    await page.waitForFunction(() => document.getElementById('files').disabled, { timeout: 10000 });
    const [late] = filesOnDisk([['LATE.OBJ', pending()]]);
    const cdp = await page.createCDPSession();
    const { root } = await cdp.send('DOM.getDocument');
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#files' });
    await cdp.send('DOM.setFileInputFiles', { nodeId, files: [late] });
    await cdp.detach();
    checkEqual(`${label}: the run waits for the save`, run, await lastRun(page));
    await page.evaluate(() => window.releaseSave());
    await waitForRun(page, run + 1, 1);
    const word = pageText('savedInZip', {
      count: 2,
      file: 'renamed.zip',
      notes: [{ key: 'leftOut', values: { what: pageText('changedAfterRun'), names: ['K3.OBJ'] } }],
    });
    checkEqual(`${label}: the word above the new run, as the last run's, with the focus`,
      JSON.stringify({ shown: true, word: `${pageText('previousSave')} ${word}`, focused: true }), await kept());
    checkEqual(`${label}: the new run's own rows and save word`, 'LATE.OBJ |', await page.evaluate(() => `${[
      ...document.querySelectorAll('.result')].map((row) => row.dataset.name).join(' ')} |${
      document.getElementById('save-all-said').textContent}`));
    await end(page);
    await page.waitForFunction(() => document.querySelector('.kept-save').hidden, { timeout: 10000 }).catch(() => {});
    checkEqual(`${label}: the word gone`, JSON.stringify({ shown: false, word: '', focused: false }), await kept());
    await page.waitForFunction(() => !document.getElementById('files').disabled, { timeout: 30000 });
  }
}

const groups = {
  screenshot, outcomes: () => outcomes('chromium'), firefox: () => outcomes('firefox'), in_place: inPlace,
  large, access, phones, changes: () => changes('chromium'), firefox_changes: () => changes('firefox'), many,
  firefox_large: firefoxLarge, folders, firefox_folders: firefoxFolders, firefox_drops: firefoxDrops,
  folder_saves: folderSaves, languages,
};
await runGroup(group, groups, () => {
  if (group === 'outcomes') {
    for (const [what, why] of notApplicable)
      console.log(`${skipPhrase('not_applicable')} in a browser: ${what}: ${why}`);
  }
});
