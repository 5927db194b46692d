// The browsers that puppeteer drives, and the page's results as the suites
// read them there.
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { retried } from '../lib.mjs';

const sandboxArgs = process.getuid?.() === 0 ? ['--no-sandbox'] : [];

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

// How a browser that never started ended, as puppeteer reports it: the
// text, and its exit status, or 'signal' where a signal ended it.
function launchFailure(error) {
  const code = /Code: (\S+)/.exec(error.message)?.[1];
  return [error.message, code === 'null' ? 'signal' : code];
}

// Headless Chromium or Firefox; Firefox saves its downloads in DOWNLOADS,
// Chromium where each page is told to. A screen reader needs Chromium in a
// window, a drop from outside Firefox in one, with more ARGS, as Firefox may
// be, with more PREFS. Chromium's PWA domain answers only over a PIPE, and
// its installs write into the home of ENV. A browser that fails of itself as it starts is started once
// more.
export function launchBrowser(browserName, downloads, options = {}) {
  return retried(() => launchOnce(browserName, downloads, options), { failure: launchFailure });
}

async function launchOnce(browserName, downloads, {
  headless = true, args = [], userDataDir, pipe = false, env = {}, prefs = {},
}) {
  if (browserName === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: browserPath('OBJTWEAK_FIREFOX', 'firefox-esr'),
      headless,
      env: browserEnv,
      args,
      extraPrefsFirefox: {
        ...prefs,
        'browser.download.folderList': 2,
        'browser.download.dir': downloads,
        'browser.download.useDownloadDir': true,
        'browser.download.always_ask_before_handling_new_types': false,
        'browser.helperApps.neverAsk.saveToDisk': 'application/octet-stream,application/zip',
      },
    });
  }
  return puppeteer.launch({
    executablePath: browserPath('OBJTWEAK_CHROMIUM', 'chromium'),
    headless,
    userDataDir,
    pipe,
    env: { ...browserEnv, ...env },
    args: [...sandboxArgs, '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-quic', ...args],
  });
}

export async function resultCount(page) {
  return page.$$eval('.result', (all) => all.length);
}

export async function waitForResults(page, count) {
  await page.waitForFunction((n) => document.querySelectorAll('.result').length >= n,
    { timeout: 120000 }, count);
}

// The number of the run the page shows: each choice is the next run, whose
// rows replace the last one's.
export async function lastRun(page) {
  return page.$eval('#results', (list) => Number(list.dataset.run));
}

// Waits until the page shows run RUN with COUNT rows.
export async function waitForRun(page, run, count) {
  await page.waitForFunction((r, n) => {
    const list = document.getElementById('results');
    return Number(list.dataset.run) === r && list.querySelectorAll('.result').length >= n;
  }, { timeout: 120000 }, run, count);
}

// A row as a user reads it, what the command printed opened.
export async function readResult(page, index) {
  return page.$$eval('.result', (all, i) => {
    const item = all[i];
    const opener = item.querySelector('.opener');
    if (opener.getAttribute('aria-expanded') !== 'true')
      opener.click();
    return {
      name: item.dataset.name,
      path: item.dataset.path,
      status: item.dataset.status,
      memory: Number(item.dataset.wasmMemory),
      target: item.dataset.target,
      verdict: item.querySelector('.verdict').textContent,
      transcript: item.querySelector('pre').textContent,
      saves: item.querySelectorAll('[data-save]').length,
    };
  }, index);
}

// PAGE served on a loopback address as /objtweak.html, and a Chromium
// profile in DIR that lets it read and write the files the user gives it
// without asking, as a window with the real pickers would once allowed;
// PREFERENCES go into the profile beside that.
export async function servedWithProfile(pagePath, dir, preferences = {}) {
  const html = readFileSync(pagePath);
  const server = createServer((request, response) => {
    response.writeHead(request.url === '/objtweak.html' ? 200 : 404, { 'content-type': 'text/html' });
    response.end(request.url === '/objtweak.html' ? html : '');
  });
  await new Promise((ready) => { server.listen(0, '127.0.0.1', ready); });
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = join(dir, 'profile');
  mkdirSync(join(profile, 'Default'), { recursive: true });
  const granted = { [`${origin},*`]: { setting: 1 } };
  writeFileSync(join(profile, 'Default', 'Preferences'), JSON.stringify({
    profile: {
      content_settings: {
        exceptions: { file_system_write_guard: granted, file_system_read_guard: granted },
      },
    },
    ...preferences,
  }));
  return { server, url: `${origin}/objtweak.html`, profile };
}

// PATHS dropped on the page as a user drops files from a file manager.
export async function dropOn(page, paths) {
  const cdp = await page.createCDPSession();
  const data = { items: [], files: paths, dragOperationsMask: 1 };
  for (const type of ['dragEnter', 'dragOver', 'drop'])
    await cdp.send('Input.dispatchDragEvent', { type, x: 20, y: 20, data });
  await cdp.detach();
}
