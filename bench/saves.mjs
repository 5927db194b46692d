// How long the page takes to save every renamed file of FOLDER, once as one
// zip and once into a folder, in Chromium, served on loopback. Prints the
// two times in ms.
//   node bench/saves.mjs PAGE FOLDER private
//     headless, origin-private folders standing in for the pickers, whose
//     dialogs a headless browser never shows;
//   xvfb-run -a node bench/saves.mjs PAGE FOLDER disk on|off
//     in a window (a headless one never writes to the user's files), into a
//     real file and a real folder on disk, dropped on the page and taken as
//     what the pickers would give, with the browser's Safe Browsing check of
//     each file written on or off.
import {
  mkdirSync, mkdtempSync, readdirSync, rmSync, statSync, writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { dropOn, launchBrowser, servedWithProfile } from '../tests/web/puppeteer.mjs';

const [pagePath, folder, where, checks] = process.argv.slice(2);
const paths = readdirSync(folder).sort().map((name) => join(folder, name));
const work = mkdtempSync(join(tmpdir(), 'objtweak-saves-'));
const onDisk = where === 'disk';
const zipName = join(work, 'renamed.zip');
const out = join(work, 'out');
const { server, url, profile } = await servedWithProfile(resolve(pagePath), work,
  { safebrowsing: { enabled: checks !== 'off' } });
const browser = await launchBrowser('chromium', work, onDisk ? { headless: false, userDataDir: profile } : {});
try {
  const page = await browser.newPage();
  if (onDisk) {
    // The next thing dropped is the picker's answer, not a choice of files.
    await page.evaluateOnNewDocument(() => {
      window.addEventListener('drop', (event) => {
        if (window.takes === undefined)
          return;
        event.stopImmediatePropagation();
        event.preventDefault();
        const taken = event.dataTransfer.items[0].getAsFileSystemHandle();
        if (window.takes === 'file')
          window.showSaveFilePicker = () => taken;
        else
          window.showDirectoryPicker = () => taken;
        window.takes = undefined;
      }, { capture: true });
    });
  }
  await page.goto(url);
  if (onDisk) {
    writeFileSync(zipName, '');
    mkdirSync(out);
    for (const [takes, path] of [['file', zipName], ['folder', out]]) {
      await page.evaluate((what) => { window.takes = what; }, takes);
      await dropOn(page, [path]);
      await page.waitForFunction(() => window.takes === undefined);
    }
  } else {
    await page.evaluate(async () => {
      const root = await navigator.storage.getDirectory();
      window.showSaveFilePicker = async ({ suggestedName }) => root.getFileHandle(suggestedName, { create: true });
      window.showDirectoryPicker = async () => root.getDirectoryHandle('out', { create: true });
    });
  }
  await (await page.$('#files')).uploadFile(...paths);
  await page.waitForFunction((n) => document.querySelectorAll('.result').length >= n,
    { timeout: 600000, polling: 50 }, paths.length);
  const times = [];
  for (const control of ['#save-zip', '#save-folder']) {
    const ms = await page.evaluate(async (id) => {
      const said = document.getElementById('save-all-said');
      said.textContent = '';
      const started = performance.now();
      document.querySelector(id).click();
      await new Promise((done) => {
        new MutationObserver(() => { if (said.textContent !== '') done(); })
          .observe(said, { childList: true, characterData: true, subtree: true });
      });
      return performance.now() - started;
    }, control);
    times.push(ms.toFixed(0));
  }
  // A save that did not write what it said would time nothing.
  if (onDisk && (statSync(zipName).size === 0 || readdirSync(out).length !== paths.length))
    throw new Error(`the saves on disk are not whole: ${statSync(zipName).size} bytes of zip, `
      + `${readdirSync(out).length} of ${paths.length} files in the folder`);
  console.log(times.join(' '));
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
