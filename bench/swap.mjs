// How long a file renamed in place is open to another program's change
// that the page cannot see: from the start of the page's last check of the
// file (its getFile() just before close()) to the end of the browser's
// swap (close()), for real files on disk of each size, in Chromium in a
// window (a headless one never writes to the user's files), its profile
// letting the served page write files that are dropped on it. Prints one
// line for each size: bytes, then that time and close() alone, in ms, and
// how: 'page' where the page renamed it in place, or 'steps' for a file
// larger than the page renames in place, on which the bench takes the
// page's steps itself (the copy, the patch, the check, the swap).
//   xvfb-run -a node bench/swap.mjs PAGE FOLDER SIZE...
import { readFileSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { dropOn, launchBrowser, servedWithProfile } from '../tests/web/puppeteer.mjs';

const [pagePath, folder, ...sizes] = process.argv.slice(2);
const html = readFileSync(resolve(pagePath));
const { server, url, profile } = await servedWithProfile(resolve(pagePath), folder);
const sample = readFileSync(join(folder, 'pending'));
function check(ok, what) {
  if (!ok)
    throw new Error(`the bench no longer knows the page: ${what}`);
}
const browser = await launchBrowser('chromium', folder, { headless: false, userDataDir: profile });
try {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.swaps = [];
    let lastRead = 0;
    const { getFile } = FileSystemFileHandle.prototype;
    FileSystemFileHandle.prototype.getFile = function read(...args) {
      lastRead = performance.now();
      return getFile.apply(this, args);
    };
    const { close } = FileSystemWritableFileStream.prototype;
    FileSystemWritableFileStream.prototype.close = async function closed(...args) {
      const [checked, started] = [lastRead, performance.now()];
      const result = await close.apply(this, args);
      const ended = performance.now();
      window.swaps.push({ open: ended - checked, close: ended - started });
      return result;
    };
    // A file the page would not rename in place: the drop is the bench's.
    window.addEventListener('drop', (event) => {
      if (!window.takeDrop)
        return;
      window.takeDrop = false;
      event.stopImmediatePropagation();
      event.preventDefault();
      window.dropped = event.dataTransfer.items[0].getAsFileSystemHandle();
    }, { capture: true });
  });
  await page.goto(url);
  await page.$eval('#drop-in-place', (box) => { box.checked = true; });
  // The page's own limit, from its script.
  const most = 4 * 1024 ** 2;
  check(html.includes('const inPlaceMaxBytes = 4 * 1024 ** 2;'), 'the page renames in place up to 4 MiB');
  let renamed = 0;
  for (const [i, size] of sizes.map(Number).entries()) {
    const path = join(folder, `SWAP${i}.OBJ`);
    writeFileSync(path, sample);
    truncateSync(path, size);
    const byPage = size <= most;
    await page.evaluate((bench) => { window.takeDrop = bench; }, !byPage);
    await dropOn(page, [path]);
    let swap;
    if (byPage) {
      // Each drop is a run of its own, which replaces the last one's row.
      await page.waitForFunction((n) => Number(document.getElementById('results').dataset.run) === n + 1
        && document.querySelector('.result') !== null && window.swaps.length > n,
      { timeout: 1200000, polling: 100 }, renamed);
      swap = await page.evaluate((n) => window.swaps[n], renamed);
      renamed += 1;
    } else {
      swap = await page.evaluate(async () => {
        const handle = await window.dropped;
        const writable = await handle.createWritable({ keepExistingData: true });
        await writable.write({ type: 'write', position: 2980, data: new TextEncoder().encode('BF') });
        const checked = performance.now();
        const file = await handle.getFile();
        await file.slice(2975, 2982).arrayBuffer();
        const started = performance.now();
        await FileSystemWritableFileStream.prototype.close.call(writable);
        window.swaps.pop(); // the page's count is of its own swaps
        const ended = performance.now();
        return { open: ended - checked, close: ended - started };
      });
    }
    console.log(`${size} ${swap.open.toFixed(1)} ${swap.close.toFixed(1)} ${byPage ? 'page' : 'steps'}`);
    rmSync(path);
  }
} finally {
  await browser.close();
  server.close();
}
