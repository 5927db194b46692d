// Drives objtweak.html in WebKit, the engine of Safari and of every browser
// on an iPhone or an iPad: WebKitGTK's MiniBrowser under Xvfb, through
// WebKitWebDriver, over W3C WebDriver. Every outcome is compared, byte for
// byte, with what the native command does.
//   node webkit_test.mjs PAGE NATIVE
import { spawn } from 'node:child_process';
import {
  existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync,
} from 'node:fs';
import { createServer } from 'node:net';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  done, harness, module, outcomeCases, pending, verdicts,
} from './common.mjs';

const [pagePath, native] = process.argv.slice(2).map((arg) => resolve(arg));
const {
  work, said, check, checkEqual, checkBytes, runNative, verdictOfNative, filesOnDisk, runGroup,
} = harness(native);
const miniBrowser = process.env.OBJTWEAK_MINIBROWSER
  ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

async function freePort() {
  const server = createServer();
  await new Promise((ready) => { server.listen(0, '127.0.0.1', ready); });
  const { port } = server.address();
  await new Promise((closed) => { server.close(closed); });
  return port;
}

// MiniBrowser saves each download straight into its HOME.
const home = join(work, 'home');
mkdirSync(home);

// The driver, under a virtual X display of its own, and one session.
async function startSession() {
  const port = await freePort();
  const driver = spawn('xvfb-run', ['-a', 'WebKitWebDriver', `--port=${port}`], {
    detached: true,
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, HOME: home, LANG: 'C.UTF-8', LC_ALL: 'C.UTF-8' },
  });
  for (const stream of [driver.stdout, driver.stderr])
    stream.on('data', (data) => said.push(`driver: ${data.toString().trim()}`));
  const base = `http://127.0.0.1:${port}`;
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
  const until = Date.now() + 30000;
  for (;;) {
    try {
      if ((await call('GET', '/status')).ready)
        break;
    } catch (error) {
      if (Date.now() > until)
        throw new Error(`WebKitWebDriver never answered: ${error.message}`);
    }
    await new Promise((wait) => { setTimeout(wait, 100); });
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

async function resultCount(browser) {
  return browser.run('return document.querySelectorAll(".result").length');
}

async function waitFor(what, test, timeout = 60000) {
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    if (await test())
      return true;
    await new Promise((wait) => { setTimeout(wait, 50); });
  }
  said.push(`gave up waiting for ${what} after ${timeout} ms`);
  return false;
}

async function choose(browser, entries) {
  const before = await resultCount(browser);
  const input = await browser.session('POST', '/element', { using: 'css selector', value: '#files' });
  await browser.session('POST', `/element/${Object.values(input)[0]}/value`,
    { text: filesOnDisk(entries).join('\n') });
  await waitFor('the results', async () => (await resultCount(browser)) >= before + entries.length);
  return before;
}

async function readResult(browser, index) {
  return browser.run(`const item = document.querySelectorAll('.result')[arguments[0]];
    return {
      name: item.dataset.name, status: item.dataset.status, target: item.dataset.target,
      verdict: item.querySelector('.verdict').textContent,
      transcript: item.querySelector('pre').textContent,
      saves: item.querySelectorAll('[data-save]').length,
    };`, index);
}

// Clicks result INDEX's save control and returns the bytes MiniBrowser saved.
async function save(browser, index, name) {
  const target = join(home, name);
  rmSync(target, { force: true });
  const results = await browser.session('POST', '/elements', { using: 'css selector', value: '.result' });
  const link = await browser.session('POST', `/element/${Object.values(results[index])[0]}/element`,
    { using: 'css selector', value: '[data-save]' });
  await browser.session('POST', `/element/${Object.values(link)[0]}/click`, {});
  let size = -1;
  const complete = await waitFor(`the download ${name}`, () => {
    if (!existsSync(target))
      return false;
    const partial = readdirSync(home).some((f) => f.endsWith('.wkdownload') || f.endsWith('.download'));
    const now = statSync(target).size;
    const steady = now === size;
    size = now;
    return steady && !partial;
  }, 30000);
  return complete ? readFileSync(target) : null;
}

async function compare(browser, index, label, name, bytes) {
  const expected = runNative(name, bytes);
  const got = await readResult(browser, index);
  checkEqual(`${label}: name`, name, got.name);
  checkEqual(`${label}: status`, String(expected.status), got.status);
  checkEqual(`${label}: transcript`, expected.out, got.transcript);
  checkEqual(`${label}: verdict`, verdicts[verdictOfNative(expected.out)], got.verdict);
  const renamed = expected.status === 0;
  checkEqual(`${label}: offers to save`, renamed ? 1 : 0, got.saves);
  if (renamed && got.saves === 1)
    checkBytes(`${label}: saved bytes`, expected.after, await save(browser, index, name));
}

async function webkit() {
  const browser = await startSession();
  try {
    await browser.session('POST', '/url', { url: pathToFileURL(pagePath).href });
    const engine = await browser.run('return navigator.userAgent');
    check(engine.includes('AppleWebKit'), 'the browser is WebKit', 'AppleWebKit', engine);
    checkEqual('WebKit: the in-place choice and drop are not offered', 'false false',
      await browser.run(`return ['in-place', 'drop-in-place-label']
        .map((id) => document.getElementById(id).getClientRects().length > 0).join(' ')`));
    for (const [label, name, bytes] of outcomeCases)
      await compare(browser, await choose(browser, [[name, bytes]]), label, name, bytes);
    const several = [['A.OBJ', pending()], ['B.OBJ', done()], ['C.OBJ', module(4096, 'PS2FLAX')]];
    const first = await choose(browser, several);
    for (const [i, [name, bytes]] of several.entries())
      await compare(browser, first + i, `one choice of three, file ${i + 1}`, name, bytes);
  } finally {
    await browser.stop();
  }
}

await runGroup('webkit', { webkit });
