// How long a file renamed in place is open to another program's change
// that the page cannot see: from the start of the page's last check of the
// file (its getFile() just before close()) to the end of the browser's
// swap (close()), for real files on disk of each size, in Chromium in a
// window (a headless one never writes to the user's files), its profile
// letting the served page write files that are dropped on it. Prints one
// line for each size: bytes, then that time and close() alone, in ms.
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
  });
  await page.goto(`${origin}/`);
  await page.$eval('#drop-in-place', (box) => { box.checked = true; });
  const cdp = await page.createCDPSession();
  for (const [i, size] of sizes.map(Number).entries()) {
    const path = join(folder, `SWAP${i}.OBJ`);
    writeFileSync(path, sample);
    truncateSync(path, size);
    const data = { items: [], files: [path], dragOperationsMask: 1 };
    for (const type of ['dragEnter', 'dragOver', 'drop'])
      await cdp.send('Input.dispatchDragEvent', { type, x: 20, y: 20, data });
    await page.waitForFunction((n) => document.querySelectorAll('.result').length > n
      && window.swaps.length > n, { timeout: 1200000, polling: 100 }, i);
    const { open, close } = await page.evaluate((n) => window.swaps[n], i);
    console.log(`${size} ${open.toFixed(1)} ${close.toFixed(1)}`);
    rmSync(path);
  }
} finally {
  await browser.close();
  server.close();
}
