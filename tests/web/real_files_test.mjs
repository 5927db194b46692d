// The page's writes to real files on disk, in Chromium in a window (a
// headless one never writes to the user's files): its profile grants the
// served page the right to read and write files, and the files arrive as a
// user's drop does, with handles to write back to. In place on an immutable,
// an append-only and a read-only file, each the command's own refusal, with
// the file as it was and no copy left; a file another program changes just
// as the swap ends, which the verdict must name with what it now holds; and
// saves into a real folder under names at the ends of what a name may be.
import { spawnSync } from 'node:child_process';
import {
  chmodSync, mkdirSync, readdirSync, readFileSync, writeFileSync,
} from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  harness, pageText, pending,
} from './common.mjs';
import {
  dropOn, lastRun, launchBrowser, readResult, servedWithProfile, waitForRun,
} from './puppeteer.mjs';

const [pagePath, native, inside] = process.argv.slice(2);
if (inside !== '--inside') {
  const run = spawnSync('xvfb-run', ['-a', process.execPath, fileURLToPath(import.meta.url),
    resolve(pagePath), resolve(native), '--inside'], { stdio: 'inherit' });
  process.exit(run.status ?? 1);
}

const {
  work, said, check, checkEqual, checkBytes, newFolder, runNative, banner, runGroup,
} = harness(native);

// Sets or clears a file's attribute, as root can on ext4 and most others.
function chattr(flag, path) {
  const run = spawnSync('chattr', [flag, path], { encoding: 'utf8' });
  if (run.status !== 0)
    throw new Error(`chattr ${flag} ${path} failed (status ${run.status}): ${run.stderr}`);
}

async function inPlace() {
  check(process.getuid() === 0, 'in place on real files: run as root, who alone can set chattr +i and +a',
    'uid 0', `uid ${process.getuid()}`);
  const { server, url, profile } = await servedWithProfile(pagePath, work);
  const browser = await launchBrowser('chromium', join(work, 'downloads'), { headless: false, userDataDir: profile });
  const page = await browser.newPage();
  page.on('console', (message) => said.push(`console ${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => said.push(`page error: ${error.message}`));
  // Another program's change, made as the browser's swap ends and before
  // the page looks at the file again.
  let changeAfterSwap = null;
  await page.exposeFunction('swapEnded', () => {
    if (changeAfterSwap !== null) {
      const change = changeAfterSwap;
      changeAfterSwap = null;
      change();
    }
  });
  await page.evaluateOnNewDocument(() => {
    const { close } = FileSystemWritableFileStream.prototype;
    FileSystemWritableFileStream.prototype.close = async function closed(...args) {
      const result = await close.apply(this, args);
      await window.swapEnded();
      return result;
    };
  });
  await page.evaluateOnNewDocument(() => {
    // A dropped folder taken as the one the folder picker would give.
    window.addEventListener('drop', (event) => {
      if (!window.takeFolder)
        return;
      window.takeFolder = false;
      event.stopImmediatePropagation();
      event.preventDefault();
      const folder = event.dataTransfer.items[0].getAsFileSystemHandle();
      window.showDirectoryPicker = () => folder;
    }, { capture: true });
  });
  await page.goto(url);
  await page.$eval('#drop-in-place', (box) => { box.checked = true; });

  const field = 2975;
  const cases = [
    // [label, setup(path), cleanup(path), verdict key, detail, change after the swap]
    ['a file to rename', () => {}, () => {}, null, '', null],
    ['an immutable file', (path) => chattr('+i', path), (path) => chattr('-i', path), 'notWritable', '', null],
    ['an append-only file', (path) => chattr('+a', path), (path) => chattr('-a', path), 'notWritable', '', null],
    ['a read-only file', (path) => chmodSync(path, 0o444), (path) => chmodSync(path, 0o644), 'notWritable', '',
      null],
    ['a file changed as the swap ends', () => {}, () => {}, 'changedDuringSwap',
      pageText('nowHolds', {
        bytes: pageText('bytes', { count: 4096 }), field: pageText('theField', { field: 'CHANGED' }),
      }),
      (path) => { const bytes = readFileSync(path); bytes.write('CHANGED', field); writeFileSync(path, bytes); }],
    // Away from every byte the run read: seen by the file's time alone.
    ['a file changed away from the field as the swap ends', () => {}, () => {}, 'changedDuringSwap',
      pageText('nowHolds', {
        bytes: pageText('bytes', { count: 4096 }), field: pageText('theField', { field: 'PS2FLBF' }),
      }),
      (path) => { const bytes = readFileSync(path); bytes.write('CHANGED', 100); writeFileSync(path, bytes); }],
  ];
  for (const [label, setup, cleanup, key, detail, change] of cases) {
    const folder = newFolder();
    const path = join(folder, 'REAL.OBJ');
    writeFileSync(path, pending());
    const expected = runNative('REAL.OBJ', pending());
    setup(path);
    changeAfterSwap = change && (() => change(path));
    // Each drop is a run of its own, its one row the first.
    const run = await lastRun(page) + 1;
    try {
      await dropOn(page, [path]);
      await waitForRun(page, run, 1);
    } finally {
      cleanup(path);
    }
    const got = await readResult(page, 0);
    const after = readFileSync(path);
    if (key === null) {
      checkEqual(`in place, ${label}: status`, String(expected.status), got.status);
      checkEqual(`in place, ${label}: transcript`, expected.out, got.transcript);
      checkEqual(`in place, ${label}: verdict`, pageText('verdictRenamedInPlace'), got.verdict);
      checkBytes(`in place, ${label}: the file afterwards`, expected.after, after);
    } else if (key === 'changedDuringSwap') {
      checkEqual(`in place, ${label}: verdict`, pageText('verdictChangedDuringSwap') + detail, got.verdict);
    } else {
      const message = 'Unable to open file [REAL.OBJ]\n';
      checkEqual(`in place, ${label}: status, the command's for a file it cannot open`,
        String(Buffer.byteLength(message)), got.status);
      checkEqual(`in place, ${label}: transcript`, banner + message, got.transcript);
      checkEqual(`in place, ${label}: verdict`, pageText(`verdict${key[0].toUpperCase()}${key.slice(1)}`), got.verdict);
      checkBytes(`in place, ${label}: the file afterwards, as it was`, pending(), after);
      check(!/crswap/.test(got.verdict), `in place, ${label}: no word of a copy`, 'no .crswap', got.verdict);
    }
    checkEqual(`in place, ${label}: nothing left beside it`, 'REAL.OBJ', readdirSync(folder).join(' '));
  }

  // Saved into a real folder: names of 255 bytes, with a leading blank and
  // ending in a dot, and many more, each whole under its own name and
  // nothing else left there.
  await page.$eval('#drop-in-place', (box) => { box.checked = false; });
  const chosen = newFolder();
  const names = [`${'L'.repeat(251)}.OBJ`, ' LEAD.OBJ', 'DOT.OBJ.',
    ...Array.from({ length: 197 }, (_, n) => `M${String(n).padStart(4, '0')}.OBJ`)];
  for (const name of names)
    writeFileSync(join(chosen, name), pending());
  const run = await lastRun(page) + 1;
  await (await page.$('#files')).uploadFile(...names.map((name) => join(chosen, name)));
  await waitForRun(page, run, names.length);
  const out = newFolder();
  await page.evaluate(() => { window.takeFolder = true; });
  await dropOn(page, [out]);
  await page.waitForFunction(() => window.takeFolder === false);
  const started = performance.now();
  await page.click('#save-folder');
  await page.waitForFunction(() => document.activeElement === document.getElementById('save-all-said')
    && document.activeElement.textContent !== '', { timeout: 300000 });
  const took = performance.now() - started;
  console.log(`saved ${names.length} files into a real folder in ${took.toFixed(0)} ms: `
    + `${(names.length / (took / 1000)).toFixed(1)} files a second`);
  // Chromium will not have a leading blank or a trailing dot in a name on
  // disk: those two are not saved, and the page says so.
  const refused = [' LEAD.OBJ', 'DOT.OBJ.'];
  const kept = names.filter((name) => !refused.includes(name));
  checkEqual('into a real folder: what the page says', pageText('savedInFolder', {
    count: kept.length,
    name: out.split('/').pop(),
    notes: pageText('leftOut', { what: pageText('nameRefused'), names: refused.join(', ') }),
  }), await page.$eval('#save-all-said', (line) => line.textContent));
  checkEqual('into a real folder: the rows of the names refused', refused.map((file) => pageText('refusedInFolder',
    { file })).join(' | '), (await page.$$eval('.result .save-said', (all) => all.map((line) => line.textContent)))
    .join(' | '));
  checkEqual('into a real folder: every file, and no other', [...kept].sort().join(' | '),
    readdirSync(out).sort().join(' | '));
  const renamed = runNative('M.OBJ', pending()).after;
  const differ = kept.filter((name) => {
    try {
      return !readFileSync(join(out, name)).equals(renamed);
    } catch {
      return true;
    }
  });
  checkEqual('into a real folder: each as native', '', differ.join(' | '));

  // A dropped tree whose folders Chromium will not have on disk (a leading
  // blank, a trailing dot): their modules are not saved, and the page says
  // that the name is not allowed, not that the browser failed.
  const tree = newFolder();
  const paths = [' lead/IN2.OBJ', 'dot./IN.OBJ', 'ok/IN3.OBJ'];
  for (const path of paths) {
    mkdirSync(join(tree, path, '..'), { recursive: true });
    writeFileSync(join(tree, path), pending());
  }
  const treeRun = await lastRun(page) + 1;
  await dropOn(page, [tree]);
  await waitForRun(page, treeRun, paths.length);
  const treeOut = newFolder();
  await page.evaluate(() => { window.takeFolder = true; });
  await dropOn(page, [treeOut]);
  await page.waitForFunction(() => window.takeFolder === false);
  const refusedPaths = paths.slice(0, 2);
  const treeSaid = pageText('savedInFolder', {
    count: 1,
    name: treeOut.split('/').pop(),
    notes: pageText('leftOut', { what: pageText('nameRefused'), names: refusedPaths.join(', ') }),
  });
  await page.click('#save-folder');
  await page.waitForFunction((line) => document.getElementById('save-all-said').textContent === line,
    { timeout: 60000 }, treeSaid).catch(() => {});
  checkEqual('into a real folder, folders not allowed: what the page says', treeSaid,
    await page.$eval('#save-all-said', (line) => line.textContent));
  checkEqual('into a real folder, folders not allowed: the rows', [...refusedPaths.map((file) => pageText(
    'refusedInFolder', { file })), ''].join(' | '), await page.$$eval('.result', (all) => all.map((row) => row
    .querySelector('.save-said')?.textContent ?? '').join(' | ')));
  checkEqual('into a real folder, folders not allowed: the folder afterwards', 'ok', readdirSync(treeOut).join(' '));
  await browser.close();
  server.close();
}

await runGroup('in_place', { in_place: inPlace });
