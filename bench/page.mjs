// How long the page takes for the modules chosen at once, from the choice
// to the end said to a screen reader, in headless Chromium, and how much
// its JavaScript heap grew a module, after a garbage collection; on the
// module files in FOLDER, which the caller makes and times the static
// command on. Prints both: MS BYTES.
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
  const cdp = await page.createCDPSession();
  const heap = async () => {
    await cdp.send('HeapProfiler.collectGarbage');
    return (await page.metrics()).JSHeapUsedSize;
  };
  const before = await heap();
  await page.evaluate(() => {
    document.getElementById('files').addEventListener('change', () => { window.chosenAt = performance.now(); },
      { capture: true });
    // The end, as the live region says it.
    new MutationObserver(() => {
      if (document.getElementById('announcement').textContent.startsWith('Finished'))
        window.saidAt ??= performance.now();
    }).observe(document.getElementById('announcement'), { childList: true, characterData: true, subtree: true });
  });
  await (await page.$('#files')).uploadFile(...paths);
  await page.waitForFunction((n) => document.querySelectorAll('.result').length >= n && window.saidAt !== undefined,
    { timeout: 900000, polling: 50 }, paths.length);
  const ms = await page.evaluate(() => window.saidAt - window.chosenAt);
  console.log(`${ms.toFixed(0)} ${((await heap() - before) / paths.length).toFixed(0)}`);
} finally {
  await browser.close();
}
