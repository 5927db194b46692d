// Drives objtweak.html in WebKit, the engine of Safari and of every browser
// on an iPhone or an iPad: WebKitGTK's MiniBrowser under Xvfb, through
// WebKitWebDriver, over W3C WebDriver. Every outcome is compared, byte for
// byte, with what the native command does.
//   node webkit_test.mjs PAGE NATIVE
import { spawnSync } from 'node:child_process';
import {
  closeSync, existsSync, mkdirSync, openSync, readFileSync, writeFileSync, writeSync,
} from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  cases, done, harness, module, pageText, pending, verdicts,
} from './common.mjs';
import {
  choose, readResult, save, saveAll, startSession, waitFor,
} from './webdriver.mjs';

const [pagePath, native] = process.argv.slice(2).map((arg) => resolve(arg));
const {
  work, said, check, checkEqual, checkBytes, runNative, verdictOfNative, finishedSummary, filesOnDisk, runGroup,
} = harness(native);
// MiniBrowser saves each download straight into its HOME.
const home = join(work, 'home');
mkdirSync(home);

async function compare(browser, index, label, name, bytes) {
  const expected = runNative(name, bytes);
  const got = await readResult(browser, index);
  checkEqual(`${label}: name`, name, got.name);
  checkEqual(`${label}: status`, String(expected.status), got.status);
  checkEqual(`${label}: transcript`, expected.out, got.transcript);
  checkEqual(`${label}: verdict`, verdicts[verdictOfNative(expected.out)], got.verdict);
  const renamed = expected.status === 0;
  checkEqual(`${label}: offers to save`, renamed ? 1 : 0, got.saves);
  if (renamed && got.saves === 1) {
    checkBytes(`${label}: saved bytes`, expected.after, await save(browser, index, name));
    // A download's end is not the page's to see.
    checkEqual(`${label}: what the page says of its download`, pageText('beingSaved', { name }),
      await browser.run("return document.querySelectorAll('.result')[arguments[0]].querySelector('.save-said')"
        + "?.textContent ?? ''", index));
  }
}

async function webkit() {
  const browser = await startSession(home, said);
  try {
    await browser.session('POST', '/url', { url: pathToFileURL(pagePath).href });
    const engine = await browser.run('return navigator.userAgent');
    check(engine.includes('AppleWebKit'), 'the browser is WebKit', 'AppleWebKit', engine);
    checkEqual('WebKit: the in-place choice and drop are not offered', 'false false',
      await browser.run(`return ['in-place', 'drop-in-place-label']
        .map((id) => document.getElementById(id).getClientRects().length > 0).join(' ')`));
    for (const { label, name, bytes } of cases)
      await compare(browser, await choose(browser, filesOnDisk([[name, bytes]])), label, name, bytes);
    const several = [['A.OBJ', pending()], ['B.OBJ', done()], ['C.OBJ', module(4096, 'PS2FLAX')]];
    const first = await choose(browser, filesOnDisk(several));
    for (const [i, [name, bytes]] of several.entries())
      await compare(browser, first + i, `one choice of three, file ${i + 1}`, name, bytes);

    // The folder control is the file input. WebKitWebDriver gives it a
    // folder's path as one empty file named as the folder, never the files
    // in it, so no folder is chosen here; a file it takes, with no path
    // inside a folder, as a browser that cannot choose folders (Safari on
    // an iPhone) gives the files chosen there: each a module of its own.
    checkEqual('WebKit: a folder is chosen through the file input', 'true false',
      await browser.run(`return [!document.getElementById('folder').hidden,
        !document.getElementById('pick-folder').hidden].join(' ')`));
    const loose = [['klmod.obj', pending()]];
    const at = await choose(browser, filesOnDisk(loose), 1, '#folder');
    checkEqual('the folder control given a file: the summary, with nothing left out', finishedSummary(loose
      .map(([name, bytes]) => ({ native: runNative(name, bytes) }))),
    await browser.run("return document.getElementById('counts').textContent"));
    checkEqual('the folder control given a file: its row, under its name', 'klmod.obj',
      (await readResult(browser, at)).path);
    await compare(browser, at, 'the folder control given a file', ...loose[0]);

    // WebKit reads a changed file no more, wherever it changed.
    const edits = [
      ['25 bytes changed away from the field', (fd) => writeSync(fd, Buffer.alloc(25, 0x55), 0, 25, 100)],
      ['100 bytes added at the end', (fd) => writeSync(fd, Buffer.alloc(100, 0x55), 0, 100, 4096)],
    ];
    for (const [how, edit] of edits) {
      const [path] = filesOnDisk([['CHG.OBJ', pending()]]);
      const at = await choose(browser, [path]);
      await new Promise((wait) => { setTimeout(wait, 1100); });
      const fd = openSync(path, 'r+');
      edit(fd);
      closeSync(fd);
      await browser.run("document.querySelectorAll('.result')[arguments[0]].querySelector('[data-save]').click()", at);
      await waitFor(browser, 'the verdict', async () => (await readResult(browser, at)).verdict === verdicts.notSaved);
      checkEqual(`a save after ${how}: verdict`, verdicts.notSaved, (await readResult(browser, at)).verdict);
    }

    // Save all, as one zip.
    await browser.session('POST', '/url', { url: pathToFileURL(pagePath).href });
    const unicode = 'm\u00f3dulo \u00f1 \u6a21\u5757.obj';
    const renamed = [['A.OBJ', pending()], [unicode, pending()]];
    await choose(browser, filesOnDisk([...renamed, ['B.OBJ', done()]]));
    checkEqual('WebKit: saving into a folder is not offered', false,
      await browser.run("return document.getElementById('save-folder').getClientRects().length > 0"));
    const zip = await saveAll(browser);
    check(zip !== null, 'save all as a zip: saved', 'renamed.zip', 'no download');
    checkEqual('save all as a zip: what the page says',
      pageText('zipBeingSaved', { file: 'renamed.zip', count: 2, notes: [] }),
      await browser.run("return document.getElementById('save-all-said').textContent"));
    if (zip !== null) {
      const folder = join(work, 'unzipped');
      writeFileSync(join(work, 'renamed.zip'), zip);
      const tested = spawnSync('unzip', ['-t', join(work, 'renamed.zip')], { encoding: 'utf8' });
      check(tested.status === 0, 'save all as a zip: unzip -t finds no error', 'status 0', tested.stdout);
      spawnSync('unzip', ['-q', join(work, 'renamed.zip'), '-d', folder]);
      for (const [name, bytes] of renamed) {
        checkBytes(`save all as a zip: ${name}`, runNative(name, bytes).after,
          existsSync(join(folder, name)) ? readFileSync(join(folder, name)) : null);
      }
    }
  } finally {
    await browser.stop();
  }
}

await runGroup('webkit', { webkit });
