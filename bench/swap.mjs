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
import { createServer } from 'node:http';
import {
  mkdirSync, readFileSync, rmSync, truncateSync, writeFileSync,
} from 'node:fs';
import { join, resolve } from 'node:path';
import { launchBrowser } from '../tests/web/puppeteer.mjs';

const [pagePath, folder, ...sizes] = process.argv.slice(2);
const html = readFileSync(resolve(pagePath));
const server = createServer((request, response) => {
  response.writeHead(200, { 'content-type': 'text/html' });
  response.end(html);
});
await new Promise((done) => { server.listen(0, '127.0.0.1', done); });
const origin = `http://127.0.0.1:${server.address().port}`;
const profile = join(folder, 'profile');
mkdirSync(join(profile, 'Default'), { recursive: true });
const granted = { [`${origin},*`]: { setting: 1 } };
writeFileSync(join(profile, 'Default', 'Preferences'), JSON.stringify({
  profile: { content_settings: { exceptions: { file_system_write_guard: granted, file_system_read_guard: granted } } },
}));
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
  await page.goto(`${origin}/`);
  await page.$eval('#drop-in-place', (box) => { box.checked = true; });
  const cdp = await page.createCDPSession();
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
    const data = { items: [], files: [path], dragOperationsMask: 1 };
    for (const type of ['dragEnter', 'dragOver', 'drop'])
      await cdp.send('Input.dispatchDragEvent', { type, x: 20, y: 20, data });
    let swap;
    if (byPage) {
      await page.waitForFunction((n) => document.querySelectorAll('.result').length > n
        && window.swaps.length > n, { timeout: 1200000, polling: 100 }, renamed);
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
