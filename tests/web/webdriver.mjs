// A W3C WebDriver client for WebKitGTK's MiniBrowser, through
// WebKitWebDriver under a virtual X display, with node's own fetch, and the
// page's controls as the suites use them.
import { spawn } from 'node:child_process';
import {
  existsSync, readdirSync, readFileSync, rmSync, statSync,
} from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { retried } from '../lib.mjs';

const miniBrowser = process.env.OBJTWEAK_MINIBROWSER
  ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

export async function freePort() {
  const server = createServer();
  await new Promise((ready) => { server.listen(0, '127.0.0.1', ready); });
  const { port } = server.address();
  await new Promise((closed) => { server.close(closed); });
  return port;
}

// The driver on a port that was free a moment ago: another process may take
// it first, and then the driver says so and ends at once, so it is started
// again on another. OBJTWEAK_WEBKITWEBDRIVER may name another driver.
function startDriver(home, said) {
  return retried(() => startDriverOnce(home, said), { failure: (error) => [error.output ?? '', error.status] });
}

async function startDriverOnce(home, said) {
  const port = await freePort();
  const driver = spawn('xvfb-run', ['-a', process.env.OBJTWEAK_WEBKITWEBDRIVER ?? 'WebKitWebDriver', `--port=${port}`], {
    detached: true,
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, HOME: home, LANG: 'C.UTF-8', LC_ALL: 'C.UTF-8' },
  });
  let ended;
  let output = '';
  driver.on('close', (code, signal) => { ended = signal === null ? code : 'signal'; });
  for (const stream of [driver.stdout, driver.stderr]) {
    stream.on('data', (data) => {
      output += data;
      said.push(`driver: ${data.toString().trim()}`);
    });
  }
  const base = `http://127.0.0.1:${port}`;
  const until = Date.now() + 30000;
  for (;;) {
    try {
      const answer = await fetch(`${base}/status`, { signal: AbortSignal.timeout(5000) });
      const { value } = await answer.json();
      if (value?.ready)
        return { driver, base };
    } catch (error) {
      if (ended !== undefined) {
        throw Object.assign(new Error(`WebKitWebDriver ended with ${ended} before it answered: ${output}`),
          { output, status: ended });
      }
      if (Date.now() > until)
        throw new Error(`WebKitWebDriver never answered: ${error.message}`);
    }
    await new Promise((wait) => { setTimeout(wait, 100); });
  }
}

// The driver, under a virtual X display of its own, and one session.
// MiniBrowser saves each download straight into HOME; SAID collects what the
// driver says, for a failure's report.
export async function startSession(home, said) {
  const { driver, base } = await startDriver(home, said);
  async function call(method, path, body) {
    const response = await fetch(base + path, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(120000),
    });
    const { value } = await response.json();
    if (value?.error)
      throw new Error(`${method} ${path}: ${value.error}: ${value.message}`);
    return value;
  }
  const { sessionId } = await call('POST', '/session', {
    capabilities: {
      alwaysMatch: {
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
      },
    },
  });
  const session = (method, path, body) => call(method, `/session/${sessionId}${path}`, body);
  return {
    session,
    home,
    said,
    run: (script, ...args) => session('POST', '/execute/sync', { script, args }),
    async stop() {
      await session('DELETE', '').catch(() => {});
      try {
        process.kill(-driver.pid, 'SIGTERM');
      } catch {
        // already gone
      }
    },
  };
}

export async function resultCount(browser) {
  return browser.run('return document.querySelectorAll(".result").length');
}

export async function waitFor(browser, what, test, timeout = 60000) {
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    if (await test())
      return true;
    await new Promise((wait) => { setTimeout(wait, 50); });
  }
  browser.said.push(`gave up waiting for ${what} after ${timeout} ms`);
  return false;
}

// Chooses the files at PATHS by the input SELECTOR, a run of their own,
// which replaces the last one's rows: the index of its first row, once
// COUNT rows are shown.
export async function choose(browser, paths, count = paths.length, selector = '#files') {
  const run = await browser.run('return Number(document.getElementById("results").dataset.run)') + 1;
  const input = await browser.session('POST', '/element', { using: 'css selector', value: selector });
  await browser.session('POST', `/element/${Object.values(input)[0]}/value`,
    { text: paths.join('\n') });
  await waitFor(browser, 'the results', async () => (await browser.run(
    'return Number(document.getElementById("results").dataset.run)')) === run
    && (await resultCount(browser)) >= count);
  return 0;
}

// A row as a user reads it, what the command printed opened.
export async function readResult(browser, index) {
  return browser.run(`const item = document.querySelectorAll('.result')[arguments[0]];
    const opener = item.querySelector('.opener');
    if (opener.getAttribute('aria-expanded') !== 'true')
      opener.click();
    return {
      name: item.dataset.name, path: item.dataset.path, status: item.dataset.status, target: item.dataset.target,
      verdict: item.querySelector('.verdict').textContent,
      transcript: item.querySelector('pre').textContent,
      saves: item.querySelectorAll('[data-save]').length,
    };`, index);
}

// The bytes MiniBrowser saved as NAME after CLICK, once complete.
async function downloadOf(browser, name, click) {
  const target = join(browser.home, name);
  rmSync(target, { force: true });
  await click();
  let size = -1;
  const complete = await waitFor(browser, `the download ${name}`, () => {
    if (!existsSync(target))
      return false;
    const partial = readdirSync(browser.home).some((f) => f.endsWith('.wkdownload') || f.endsWith('.download'));
    const now = statSync(target).size;
    const steady = now === size;
    size = now;
    return steady && !partial;
  }, 30000);
  return complete ? readFileSync(target) : null;
}

// Clicks result INDEX's save control and returns the bytes MiniBrowser saved.
// The control's own click: a row off the screen is laid out only as it comes
// into view, which WebDriver's click at a point does not wait for.
export function save(browser, index, name) {
  return downloadOf(browser, name, () => browser.run(
    "document.querySelectorAll('.result')[arguments[0]].querySelector('[data-save]').click()", index));
}

// Saves every renamed file as one zip; its bytes.
export function saveAll(browser) {
  return downloadOf(browser, 'renamed.zip', () => browser.run("document.getElementById('save-zip').click()"));
}
