// How long the page takes to save every renamed file of FOLDER, once as one
// zip and once into a folder, in headless Chromium, served on loopback with
// origin-private folders standing in for the pickers, whose dialogs a
// headless browser never shows. Prints the two times in ms.
//   node bench/saves.mjs PAGE FOLDER
import { createServer } from 'node:http';
import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { launchBrowser } from '../tests/web/puppeteer.mjs';

const [pagePath, folder] = process.argv.slice(2).map((arg) => resolve(arg));
const paths = readdirSync(folder).sort().map((name) => join(folder, name));
const html = readFileSync(pagePath);
const server = createServer((request, response) => {
  response.writeHead(200, { 'content-type': 'text/html' });
  response.end(html);
});
await new Promise((done) => { server.listen(0, '127.0.0.1', done); });
const browser = await launchBrowser('chromium', folder);
try {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.evaluate(async () => {
    const root = await navigator.storage.getDirectory();
    window.showSaveFilePicker = async ({ suggestedName }) => root.getFileHandle(suggestedName, { create: true });
    window.showDirectoryPicker = async () => root.getDirectoryHandle('out', { create: true });
  });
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
  console.log(times.join(' '));
} finally {
  await browser.close();
  server.close();
}
