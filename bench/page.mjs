// How long the page takes for COUNT modules chosen at once, from the choice
// to the last verdict shown, in headless Chromium; on the module files in
// FOLDER, which the caller makes and times the static command on.
//   node bench/page.mjs PAGE FOLDER
import { readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchBrowser } from '../tests/web/puppeteer.mjs';

const [pagePath, folder] = process.argv.slice(2).map((arg) => resolve(arg));
const paths = readdirSync(folder).sort().map((name) => join(folder, name));
const browser = await launchBrowser('chromium', folder);
try {
  const page = await browser.newPage();
  await page.goto(pathToFileURL(pagePath).href);
  await page.evaluate(() => {
    document.getElementById('files').addEventListener('change', () => { window.chosenAt = performance.now(); },
      { capture: true });
  });
  await (await page.$('#files')).uploadFile(...paths);
  await page.waitForFunction((n) => document.querySelectorAll('.result').length >= n,
    { timeout: 600000, polling: 50 }, paths.length);
  const ms = await page.evaluate(() => performance.now() - window.chosenAt);
  console.log(ms.toFixed(0));
} finally {
  await browser.close();
}
