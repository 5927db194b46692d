// The site, as a web host serves it: the unpacked site zip on a loopback
// address under /objtweak/, by a static server of the test's own that logs
// every request. The page must be installable, keep itself through its
// service worker, run from there with the server stopped, update whole, and
// rename files that arrive through launchQueue in place.
//   node site_test.mjs GROUP SITE_DIR NATIVE
// GROUP: chromium, install or webkit.
import { spawnSync } from 'node:child_process';
import {
  cpSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync,
} from 'node:fs';
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { extname, join, resolve } from 'node:path';
import {
  done, harness, pageLanguages, pageText, pending, verdicts,
} from './common.mjs';
import {
  lastRun, launchBrowser, readResult, waitForRun,
} from './puppeteer.mjs';
import {
  choose as chooseWebKit, readResult as readWebKit, save as saveWebKit, startSession, waitFor,
} from './webdriver.mjs';

const [group, siteDir, native] = process.argv.slice(2).map((arg, i) => (i === 0 ? arg : resolve(arg)));
const {
  work, said, check, checkEqual, checkBytes, runNative, verdictOfNative, filesOnDisk, runGroup,
} = harness(native);
const siteFiles = readdirSync(siteDir).sort();
const base = '/objtweak/';
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves FOLDER under /objtweak/ on PORT (0: any), logging each request.
async function serve(folder, port = 0, log = []) {
  const server = createServer((request, response) => {
    log.push(request.url);
    const path = new URL(request.url, 'http://host').pathname;
    // Another app of the same host.
    if (path === '/other/') {
      response.writeHead(200, { 'content-type': 'text/html' }).end('<!DOCTYPE html><link rel="icon" href="data:,"><title>other</title>');
      return;
    }
    const file = path === base ? 'index.html' : path.slice(base.length);
    if (!path.startsWith(base) || !readdirSync(folder).includes(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream' });
    response.end(readFileSync(join(folder, file)));
  });
  const sockets = new Set();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((ready) => { server.listen(port, '127.0.0.1', ready); });
  return {
    log,
    port: server.address().port,
    url: `http://127.0.0.1:${server.address().port}${base}`,
    async stop() {
      for (const socket of sockets)
        socket.destroy();
      await new Promise((closed) => { server.close(closed); });
    },
  };
}

function checkOnlySiteFiles(what, log) {
  const others = log.filter((url) => {
    const path = new URL(url, 'http://host').pathname;
    // The other app is the test's own visit.
    return path !== base && path !== '/other/' && !(path.startsWith(base) && siteFiles.includes(path.slice(base.length)));
  });
  checkEqual(`${what}: nothing asked for beyond the site's own files`, '', others.join(' '));
}

// The width and height a PNG declares.
function pngSize(bytes) {
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

// The old release's cache, and two hosts of the next release: NEXT whole (a
// changed page, its digest and a cache of its own), MIXED with the next
// worker but the old page.
const oldCache = readFileSync(join(siteDir, 'sw.js'), 'utf8').match(/const cacheName = '([^']*)'/)[1];
const otherCache = 'other-app-v1';
function nextRelease() {
  const next = join(work, 'next');
  const mixed = join(work, 'mixed');
  cpSync(siteDir, next, { recursive: true });
  const index = readFileSync(join(next, 'index.html'), 'utf8').replace('<h1>objtweak</h1>', '<h1>objtweak, next</h1>');
  writeFileSync(join(next, 'index.html'), index);
  const digest = createHash('sha256').update(index).digest('hex');
  const worker = readFileSync(join(next, 'sw.js'), 'utf8')
    .replace(/const cacheName = '[^']*'/, "const cacheName = 'objtweak-next'")
    .replace(/"index.html": "[0-9a-f]{64}"/, `"index.html": "${digest}"`);
  writeFileSync(join(next, 'sw.js'), worker);
  cpSync(siteDir, mixed, { recursive: true });
  cpSync(join(next, 'sw.js'), join(mixed, 'sw.js'));
  return { mixed, next };
}

// In the page: looks for a new worker, and waits until it has been
// installed or has failed to.
async function updateWorker() {
  const registration = await navigator.serviceWorker.getRegistration();
  await registration.update().catch(() => {});
  while (registration.installing !== null)
    await new Promise((wait) => { setTimeout(wait, 50); });
  return true;
}

// A run's outcome, as native's.
function checkRun(label, expected, got) {
  checkEqual(`${label}: status`, String(expected.status), got.status);
  checkEqual(`${label}: transcript`, expected.out, got.transcript);
  checkEqual(`${label}: verdict`, verdicts[verdictOfNative(expected.out, got.target === 'in place')], got.verdict);
}

async function chromium() {
  const downloads = join(work, 'downloads');
  mkdirSync(downloads);
  const browser = await launchBrowser('chromium', downloads);
  let server = await serve(siteDir);
  const { port, log } = server;
  try {
    const page = await browser.newPage();
    page.on('console', (message) => said.push(`console ${message.type()}: ${message.text()}`));
    page.on('pageerror', (error) => said.push(`page error: ${error.message}`));
    // A stand-in for the launch queue of an installed app, as the system's
    // file manager fills it.
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'launchQueue', {
        value: { setConsumer(consumer) { window.launchConsumer = consumer; } },
        configurable: true,
      });
      // The save picker, whose dialog a headless browser never shows: an
      // origin-private folder stands in for the folder chosen.
      window.showSaveFilePicker = async ({ suggestedName }) => (await (await navigator.storage.getDirectory())
        .getDirectoryHandle('saved', { create: true })).getFileHandle(suggestedName, { create: true });
    });
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    // Another app of the same host, with a cache of its own, which the
    // worker must leave alone.
    await page.goto(server.url.replace(base, '/other/'));
    await page.evaluate((name) => caches.open(name).then((cache) => cache.put('/other/x', new Response('kept'))),
      otherCache);
    await page.goto(server.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
    check(true, 'the service worker takes control');

    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    checkEqual('installable: no installability error', '[]', JSON.stringify(installabilityErrors));
    const { errors, data } = await cdp.send('Page.getAppManifest');
    checkEqual('manifest: no error', '[]', JSON.stringify(errors));
    const manifest = JSON.parse(data);
    for (const [field, want] of [['name', pageText('appName')], ['short_name', pageText('appShortName')],
      ['description', pageText('appDescription')], ['lang', 'en'], ['start_url', './'], ['scope', './'],
      ['display', 'standalone']])
      checkEqual(`manifest: ${field}`, want, manifest[field]);
    // The app's names in the page's language, from the manifest of that
    // language, which describes the same app.
    for (const language of pageLanguages.filter((tag) => tag !== 'en')) {
      await page.select('#language', language);
      const { errors: inLanguage, data: itsData } = await cdp.send('Page.getAppManifest');
      const its = JSON.parse(itsData);
      checkEqual(`manifest in ${language}: no error`, '[]', JSON.stringify(inLanguage));
      checkEqual(`manifest in ${language}: its names, language and direction, the same app`,
        [pageText('appName', {}, language), pageText('appShortName', {}, language),
          pageText('appDescription', {}, language), language, language === 'ar' ? 'rtl' : 'ltr', manifest.id].join(' | '),
        [its.name, its.short_name, its.description, its.lang, its.dir, its.id].join(' | '));
    }
    await page.select('#language', '');
    check(/^#[0-9a-f]{6}$/.test(manifest.theme_color) && /^#[0-9a-f]{6}$/.test(manifest.background_color),
      'manifest: theme and background colours', 'two colours', `${manifest.theme_color} ${manifest.background_color}`);
    checkEqual('manifest: an icon of 192 and one of 512 px, and a maskable one',
      '192x192 any, 512x512 any, 512x512 maskable',
      manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`).join(', '));
    checkEqual('manifest: .obj files handled', '[".obj"]',
      JSON.stringify(Object.values(manifest.file_handlers[0].accept)[0]));
    // Installed, the app becomes the default for each type it handles: one
    // the system knows already, such as application/octet-stream, would be
    // every such file's. The type must be the app's own.
    for (const type of manifest.file_handlers.flatMap((handler) => Object.keys(handler.accept))) {
      check(!existsSync(join('/usr/share/mime', `${type}.xml`)), `manifest: ${type} is a type of the app's own`,
        'a type that shared-mime-info does not know', `/usr/share/mime/${type}.xml`);
    }
    check(existsSync('/usr/share/mime/application/octet-stream.xml'), 'shared-mime-info knows the system\'s types',
      '/usr/share/mime/application/octet-stream.xml', 'no such file');
    for (const icon of manifest.icons) {
      const bytes = Buffer.from(await (await fetch(new URL(icon.src, server.url))).arrayBuffer());
      checkEqual(`icon ${icon.src}: loads at its declared size`, icon.sizes, pngSize(bytes));
    }
    for (const scheme of ['light', 'dark']) {
      const colour = await page.$eval(`meta[name="theme-color"][media*="${scheme}"]`, (m) => m.content);
      check(/^#[0-9a-f]{6}$/.test(colour), `a theme colour for the ${scheme} scheme`, 'a colour', colour);
    }

    // The launch queue: files from the file manager, renamed in place.
    const launched = [['L1.OBJ', pending()], ['L2.OBJ', done()]];
    const run = await lastRun(page) + 1;
    await page.evaluate(async (list) => {
      const root = await navigator.storage.getDirectory();
      const files = [];
      for (const { name, bytes } of list) {
        const handle = await root.getFileHandle(name, { create: true });
        const writable = await handle.createWritable();
        await writable.write(new Uint8Array(bytes));
        await writable.close();
        files.push(handle);
      }
      window.launchConsumer({ files });
    }, launched.map(([name, bytes]) => ({ name, bytes: [...bytes] })));
    await waitForRun(page, run, launched.length);
    for (const [i, [name, bytes]] of launched.entries()) {
      const expected = runNative(name, bytes);
      checkRun(`launched ${name}`, expected, await readResult(page, i));
      const after = Buffer.from(await page.evaluate(async (n) => {
        const file = await (await (await navigator.storage.getDirectory()).getFileHandle(n)).getFile();
        return [...new Uint8Array(await file.arrayBuffer())];
      }, name));
      checkBytes(`launched ${name}: renamed in place as native does`, expected.after, after);
    }
    checkOnlySiteFiles('online', log);

    // The server stopped: the page comes from the worker's cache.
    await server.stop();
    const started = performance.now();
    await page.reload({ waitUntil: 'load' });
    const shown = await page.evaluate(() => performance.getEntriesByType('navigation')[0]
      .domContentLoadedEventEnd);
    console.log(`offline: the page's content is there ${shown.toFixed(0)} ms after the reload began, `
      + `loaded at ${(performance.now() - started).toFixed(0)} ms`);
    checkEqual('offline: the page is shown', 'objtweak', await page.$eval('h1', (h) => h.textContent));
    const [path] = filesOnDisk([['OFF.OBJ', pending()]]);
    const at = 0;
    const offlineRun = await lastRun(page) + 1;
    await (await page.$('#files')).uploadFile(path);
    await waitForRun(page, offlineRun, 1);
    const expected = runNative('OFF.OBJ', pending());
    checkRun('offline: a rename', expected, await readResult(page, at));
    await (await (await page.$$('.result'))[at].$('[data-save]')).evaluate((link) => link.click());
    await page.waitForFunction((i) => document.querySelectorAll('.result')[i].querySelector('.save-said'),
      { timeout: 30000 }, at);
    checkBytes('offline: the saved file is native\'s', expected.after, Buffer.from(await page.evaluate(async () => {
      const folder = await (await navigator.storage.getDirectory()).getDirectoryHandle('saved');
      return [...new Uint8Array(await (await (await folder.getFileHandle('OFF.OBJ')).getFile()).arrayBuffer())];
    })));

    // A host with the new release's worker and the old page, as a half-done
    // upload or a stale cache before the host serves it: the old release
    // stays. Then the new release whole: once the worker has updated, the
    // page is the new one, and its cache holds the new files alone.
    const { mixed, next } = nextRelease();
    const updateLog = [];
    server = await serve(mixed, port, updateLog);
    await page.evaluate(updateWorker);
    checkEqual('mixed host: the old release\'s cache, and the other app\'s', JSON.stringify([otherCache,
      `${oldCache} ${server.url}`].sort()), JSON.stringify((await page.evaluate(() => caches.keys())).sort()));
    await page.reload({ waitUntil: 'load' });
    checkEqual('mixed host: the page is the old one', 'objtweak', await page.$eval('h1', (h) => h.textContent));
    await server.stop();
    server = await serve(next, port, updateLog);
    await page.evaluate(updateWorker);
    await page.waitForFunction(async (want) => JSON.stringify((await caches.keys()).sort()) === want,
      { timeout: 30000 }, JSON.stringify([otherCache, `objtweak-next ${server.url}`].sort()));
    await page.reload({ waitUntil: 'load' });
    checkEqual('update: the page is the new one', 'objtweak, next', await page.$eval('h1', (h) => h.textContent));
    const cached = await page.evaluate(async () => {
      const cache = await caches.open(`objtweak-next ${location.href.replace(/[^/]*$/, '')}`);
      const response = await cache.match('index.html');
      return (await response.text()).includes('<h1>objtweak, next</h1>');
    });
    checkEqual('update: the cache holds the new page, and no other cache of its own is left', true, cached);
    checkOnlySiteFiles('update', updateLog);
    checkOnlySiteFiles('the whole run', log);
    await page.close();
  } finally {
    await server.stop().catch(() => {});
    await browser.close();
  }
}

// The app installed from Chromium, into a home of the test's own, and what
// Chromium wrote there for the system: its launcher's .desktop file, the
// MIME package of its file type, and the default applications, which
// xdg-mime reads as a file manager does.
async function install() {
  const home = join(work, 'home');
  const dataHome = join(home, '.local', 'share');
  const applications = join(dataHome, 'applications');
  mkdirSync(applications, { recursive: true });
  // No desktop of the machine's: xdg-mime and Chromium take the generic,
  // freedesktop.org way. A user's own install, as where the user is not
  // root: xdg-mime run by root takes the system's folders unless told,
  // and Chromium tells it so only as it installs, not as it uninstalls.
  const env = {
    HOME: home, XDG_DATA_HOME: dataHome, XDG_CONFIG_HOME: join(home, '.config'),
    XDG_DATA_DIRS: '/usr/local/share:/usr/share', XDG_CURRENT_DESKTOP: '', DESKTOP_SESSION: '',
    XDG_UTILS_INSTALL_MODE: 'user',
  };
  const tool = (...args) => {
    const run = spawnSync(args[0], args.slice(1), { env: { ...process.env, ...env }, encoding: 'utf8' });
    if (run.status !== 0)
      throw new Error(`${args.join(' ')} failed (status ${run.status}): ${run.stderr}`);
    return run.stdout.trim();
  };
  const xdgMime = (...args) => tool('xdg-mime', ...args);
  // A file's type as a file manager finds it, by shared-mime-info's globs
  // (xdg-mime on no desktop asks file(1), which knows none of them).
  const contentType = (path) => tool('gio', 'info', '-a', 'standard::content-type', path)
    .match(/standard::content-type: (.*)/)?.[1];
  // Known defaults, in the file Chromium itself adds its own to; Chromium
  // puts an app after the default a type has, so a type with none, as
  // application/octet-stream has on many a system, is where a claim shows.
  // The browser's own URL scheme, which Chromium gives each app that
  // handles files, has one, as where the browser is installed.
  const known = ['text/plain', 'application/zip', 'x-scheme-handler/https', 'x-scheme-handler/chromium'];
  const none = ['application/octet-stream', 'application/x-object'];
  writeFileSync(join(applications, 'stand-in.desktop'), '[Desktop Entry]\nType=Application\nName=Stand-in\n'
    + `Exec=true %F\nMimeType=${known.join(';')};\n`);
  writeFileSync(join(applications, 'defaults.list'),
    `[Default Applications]\n${known.map((type) => `${type}=stand-in.desktop\n`).join('')}`);
  const defaults = () => [...known, ...none].map((type) => `${type}=${xdgMime('query', 'default', type)}`)
    .join('\n');
  const before = defaults();
  const [lower, upper] = filesOnDisk([['klmod.obj', pending()], ['KLMOD.OBJ', pending()]]);
  const typesBefore = `${contentType(lower)} ${contentType(upper)}`;
  checkEqual('before the install: the known defaults and no other, as xdg-mime reads them',
    [...known.map((type) => `${type}=stand-in.desktop`), ...none.map((type) => `${type}=`)].join('\n'), before);

  const server = await serve(siteDir);
  // A home whose user installs from localhost, a secure context.
  const url = server.url.replace('127.0.0.1', 'localhost');
  const browser = await launchBrowser('chromium', join(work, 'downloads'),
    { pipe: true, env, userDataDir: join(home, 'profile') });
  let manifest;
  try {
    const page = await browser.newPage();
    page.on('console', (message) => said.push(`console ${message.type()}: ${message.text()}`));
    await page.goto(url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
    const cdp = await page.createCDPSession();
    ({ manifest } = await cdp.send('Page.getAppManifest'));
    try {
      await cdp.send('PWA.install', { manifestId: manifest.id });
    } catch (error) {
      throw new Error(`Chromium did not install the app from ${url}: ${error.message}`);
    }
    const state = await cdp.send('PWA.getOsAppState', { manifestId: manifest.id });
    checkEqual('installed: the file handler Chromium registered', 'application/x-objtweak-module .obj',
      state.fileHandlers.flatMap((handler) => handler.accepts)
        .map((accept) => `${accept.mediaType} ${accept.fileExtensions.join(' ')}`).join(', '));
  } finally {
    await browser.close();
    await server.stop();
  }

  // The launcher: its file types the app's own alone. Chromium adds its
  // own URL scheme to any app that handles files, which the manifest does
  // not ask for and no file has.
  const launchers = readdirSync(applications).filter((name) => /^chrome-.*\.desktop$/.test(name));
  checkEqual('installed: one launcher', 1, launchers.length);
  const launcher = readFileSync(join(applications, launchers[0] ?? 'none'), 'utf8');
  const mimeTypes = (/^MimeType=(.*)$/m.exec(launcher)?.[1] ?? '').split(';').filter((type) => type !== '');
  console.log(`installed: ${launchers[0]}, MimeType=${mimeTypes.join(';')};`);
  checkEqual('installed: the launcher\'s file types', 'application/x-objtweak-module',
    mimeTypes.filter((type) => !type.startsWith('x-scheme-handler/')).join(';'));
  checkEqual('installed: the launcher\'s URL schemes, the browser\'s own alone', 'x-scheme-handler/chromium',
    mimeTypes.filter((type) => type.startsWith('x-scheme-handler/')).join(';'));

  // The MIME package defines the type, by the .obj glob.
  const packages = join(dataHome, 'mime', 'packages');
  const packageFiles = existsSync(packages) ? readdirSync(packages) : [];
  checkEqual('installed: one MIME package', 1, packageFiles.length);
  const xml = readFileSync(join(packages, packageFiles[0] ?? 'none'), 'utf8');
  const defined = [...xml.matchAll(/<mime-type\s+type="([^"]*)"\s*>([\s\S]*?)<\/mime-type>/g)]
    .map(([, type, body]) => `${type} ${[...body.matchAll(/<glob\s+pattern="([^"]*)"/g)].map(([, glob]) => glob)}`);
  checkEqual('installed: the MIME package defines the app\'s type by its glob', 'application/x-objtweak-module *.obj',
    defined.join(', '));

  // The system sees a module as of the app's type, and the app as its
  // default; every other type keeps its default.
  checkEqual('installed: a module\'s type, in either case', 'application/x-objtweak-module application/x-objtweak-module',
    `${contentType(lower)} ${contentType(upper)}`);
  checkEqual('installed: the app is its type\'s default', launchers[0],
    xdgMime('query', 'default', 'application/x-objtweak-module'));
  checkEqual('installed: every other type\'s default as before', before, defaults());

  // Launched with a module, as the file manager opens one with the app,
  // the server gone, then uninstalled: its launcher and type gone, every
  // default as before.
  const again = await launchBrowser('chromium', join(work, 'downloads'),
    { pipe: true, env, userDataDir: join(home, 'profile') });
  try {
    const cdp = await (await again.newPage()).createCDPSession();
    await launchedApp(again, cdp, manifest.id, url);
    await cdp.send('PWA.uninstall', { manifestId: manifest.id });
    await waitUntil('the launcher and MIME package gone', 10000, () => !existsSync(join(applications, launchers[0]))
      && (!existsSync(packages) || readdirSync(packages).length === 0));
  } finally {
    await again.close();
  }
  checkEqual('uninstalled: no launcher of the app\'s', '', readdirSync(applications)
    .filter((name) => /^chrome-.*\.desktop$/.test(name)).join(' '));
  checkEqual('uninstalled: no MIME package', '', (existsSync(packages) ? readdirSync(packages) : []).join(' '));
  // Chromium leaves its lines in defaults.list, naming the launcher it
  // removed, which xdg-mime still reads back; a file manager (GIO) finds
  // no application there.
  const apps = tool('gio', 'mime', 'application/x-objtweak-module');
  check(!apps.includes(launchers[0]), 'uninstalled: no application for the app\'s type, as GIO finds it',
    `none named ${launchers[0]}`, apps);
  checkEqual('uninstalled: a module\'s type the system\'s own again, in either case', typesBefore,
    `${contentType(lower)} ${contentType(upper)}`);
  checkEqual('uninstalled: every other type\'s default as before', before, defaults());
}

// Waits until TEST holds, for TIMEOUT ms at most; whether it does.
async function waitUntil(what, timeout, test) {
  for (const until = Date.now() + timeout; Date.now() < until;) {
    if (test())
      return true;
    await new Promise((wait) => { setTimeout(wait, 100); });
  }
  said.push(`gave up waiting for ${what} after ${timeout} ms`);
  return false;
}

// The installed app of MANIFEST_ID, from URL, launched by BROWSER's CDP
// with a module, as the desktop opens one with it: a run of its own through
// launchQueue, with the command's verdict. A launch asks for write access
// with no click of the user's, which the browser refuses: the row is a copy
// to save, and the file is left as it was.
async function launchedApp(browser, cdp, manifestId, url) {
  const [path] = filesOnDisk([['LAUNCH.OBJ', pending()]]);
  const before = readFileSync(path);
  const expected = runNative('LAUNCH.OBJ', before);
  await cdp.send('PWA.launchFilesInApp', { manifestId, files: [path] });
  // The install's own window can open late, beside the launch's, on a
  // loaded machine: the launch's is the app's page that gets a run. Each
  // is asked with no user gesture, which puppeteer's evaluate gives: with
  // one, a slow page asks the user for write access, and in a headless
  // browser nobody answers.
  let app = null;
  for (const until = Date.now() + 60000; app === null && Date.now() < until;) {
    for (const target of browser.targets().filter((one) => one.type() === 'page' && one.url().startsWith(url))) {
      const session = await target.createCDPSession();
      const { result } = await session.send('Runtime.evaluate', {
        expression: "document.querySelectorAll('.result').length > 0", returnByValue: true, userGesture: false,
      }).catch(() => ({ result: {} }));
      await session.detach().catch(() => {});
      if (result.value === true)
        app = await target.asPage();
    }
    await new Promise((wait) => { setTimeout(wait, 200); });
  }
  if (app === null) {
    const seen = await Promise.all(browser.targets().map(async (target) => {
      const page = target.type() === 'page' ? await target.asPage().catch(() => null) : null;
      const rows = page && await page.evaluate(() => `${document.readyState}, `
        + `run ${document.getElementById('results')?.dataset.run ?? 'none'}, `
        + `${document.querySelectorAll('.result').length} rows, `
        + `activation ${navigator.userActivation?.isActive}`).catch((error) => error.message);
      return `${target.type()} ${target.url()}${rows ? ` (${rows})` : ''}`;
    }));
    throw new Error(`no window of the app ran the launched module within 60 s; the browser had: ${seen.join('; ')}`);
  }
  app.on('console', (message) => said.push(`app console ${message.type()}: ${message.text()}`));
  await waitForRun(app, 1, 1);
  const got = await readResult(app, 0);
  checkEqual('launched with a module: its one row', 'LAUNCH.OBJ 1',
    `${got.name} ${await app.$$eval('.result', (all) => all.length)}`);
  checkRun('launched with a module', expected, got);
  checkEqual('launched with a module, no write access granted: a copy to save', 'download 1',
    `${got.target} ${got.saves}`);
  checkBytes('launched with a module: the file left as it was', before, readFileSync(path));
}

async function webkit() {
  const home = join(work, 'home');
  mkdirSync(home);
  const server = await serve(siteDir);
  const browser = await startSession(home, said);
  try {
    await browser.session('POST', '/url', { url: server.url });
    const controlled = await waitFor(browser, 'the service worker',
      async () => browser.run('return navigator.serviceWorker?.controller != null'), 30000);
    checkEqual('WebKit: the service worker takes control', true, controlled);
    await server.stop();
    await browser.session('POST', '/refresh', {});
    checkEqual('WebKit, offline: the page is shown', 'objtweak',
      await browser.run("return document.querySelector('h1')?.textContent ?? ''"));
    const paths = filesOnDisk([['OFF.OBJ', pending()]]);
    const at = await chooseWebKit(browser, paths);
    const expected = runNative('OFF.OBJ', pending());
    const got = await readWebKit(browser, at);
    checkRun('WebKit, offline: a rename', expected, got);
    checkBytes('WebKit, offline: the saved file is native\'s', expected.after, await saveWebKit(browser, at, 'OFF.OBJ'));
    checkOnlySiteFiles('WebKit', server.log);

    // The mixed host, then the new release whole, as in Chromium.
    const { mixed, next } = nextRelease();
    const heading = "return document.querySelector('h1')?.textContent ?? ''";
    const host = await serve(mixed, server.port);
    await browser.run(`return (${updateWorker})()`);
    checkEqual('WebKit, mixed host: the old release\'s cache alone', JSON.stringify([`${oldCache} ${server.url}`]),
      JSON.stringify(await browser.run('return caches.keys()')));
    await browser.session('POST', '/refresh', {});
    checkEqual('WebKit, mixed host: the page is the old one', 'objtweak', await browser.run(heading));
    await host.stop();
    const whole = await serve(next, server.port);
    await browser.run(`return (${updateWorker})()`);
    const updated = await waitFor(browser, 'the new cache', async () => JSON.stringify(
      await browser.run('return caches.keys()')) === JSON.stringify([`objtweak-next ${server.url}`]), 30000);
    await browser.session('POST', '/refresh', {});
    checkEqual('WebKit, update: the new cache alone, and the page is the new one', 'true objtweak, next',
      `${updated} ${await browser.run(heading)}`);
    await whole.stop();
  } finally {
    await browser.stop();
    await server.stop().catch(() => {});
  }
  rmSync(home, { recursive: true, force: true });
}

await runGroup(group, { chromium, install, webkit });
