// What a screen reader says of the page: Orca, with a D-Bus session and an
// accessibility bus of its own, under Xvfb, reading Chromium started with
// --force-renderer-accessibility. Orca's debug log holds every utterance it
// would speak, with the time it spoke it. For 5 files and then 300 more, a
// run of their own: the summary once the runs end, a few words while they
// run, never the rows read out one by one; each row's heading and first Tab
// stop naming its file and verdict, and each row's heading and line as
// Orca's own keys (h, Down) reach them; a failed save, which must be spoken
// once, naming its file; and nothing said twice for one action, the file
// input's label included. The busy group chooses 1,000 and 10,000 files
// with keys pressed as they run, then 10,000 without keys: their end heard
// within 2 s of the last row, announced once at most, and no progress
// after it; each word of progress counts the rows then on the page; a
// listener's keys that come round reach the rows. In English, then in
// German: the
// browser's language, and Orca's own words in it too.
//   node screen_reader_test.mjs PAGE NATIVE [GROUP]   (screen_reader, screen_reader_busy)
// It starts itself again under xvfb-run and dbus-run-session, and ends the
// programs it started, by their process ids.
import { spawn, spawnSync } from 'node:child_process';
import {
  closeSync, copyFileSync, existsSync, fstatSync, mkdirSync, openSync, readFileSync, readSync, statSync, truncateSync,
} from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import {
  done, harness, module, pageText, pending,
} from './common.mjs';
import {
  lastRun, launchBrowser, waitForResults, waitForRun,
} from './puppeteer.mjs';

const [pagePath, native, group = 'screen_reader', inside] = process.argv.slice(2);
if (inside !== '--inside') {
  const run = spawnSync('xvfb-run', ['-a', 'dbus-run-session', '--', process.execPath, fileURLToPath(import.meta.url),
    resolve(pagePath), resolve(native), group, '--inside'], { stdio: 'inherit' });
  process.exit(run.status ?? 1);
}

const {
  work, said, check, checkEqual, finishedSummary, verdictWord, runNative, filesOnDisk, runGroup,
} = harness(native);
const home = join(work, 'home');
mkdirSync(home);
let log = join(work, 'orca.log');
const maker = fileURLToPath(new URL('../../scripts/make-sample', import.meta.url));
const env = { ...process.env, HOME: home, XDG_CONFIG_HOME: join(home, '.config'), XDG_DATA_HOME: join(home, '.local') };
const started = [];
function start(command, args, stdio = 'ignore', environment = env) {
  const child = spawn(command, args, { env: environment, stdio });
  started.push(child);
  return child;
}

// What Orca has said, in order.
function utterances() {
  if (!existsSync(log))
    return [];
  return [...readFileSync(log, 'utf8').matchAll(/SPEECH OUTPUT: '(.*?)'(?:\{|$)/gm)].map((m) => m[1]);
}

async function until(what, test, timeout = 60000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (test())
      return true;
    await new Promise((wait) => { setTimeout(wait, 100); });
  }
  said.push(`gave up waiting for ${what}; Orca said: ${JSON.stringify(utterances().slice(-20))}`);
  return false;
}

// Waits until Orca has said what EXPECTED accepts, if given, and then
// nothing new for a while; what it said since FROM. A loaded machine can
// hold its speech back for seconds, so silence alone does not end the wait.
async function spokenSince(from, expected = null) {
  if (expected)
    await until('Orca to say it', () => utterances().slice(from).some(expected));
  let count = -1;
  while (count !== utterances().length) {
    count = utterances().length;
    await new Promise((wait) => { setTimeout(wait, 3000); });
  }
  return utterances().slice(from);
}

function modules(from, n) {
  return Array.from({ length: n }, (_, i) => {
    const name = `MOD${from + i}.OBJ`;
    const bytes = i % 3 === 0 ? pending() : i % 3 === 1 ? done() : module(4096, 'PS2FLAX');
    return { name, bytes, native: runNative(name, bytes) };
  });
}

// Orca, with its log written line by line: it opens the log with Python's
// default buffering, which would hold the last words back for as long as
// nothing else happens. Through PYTHON, which has its accessibility modules.
// Orca looks for another Orca of the user through pgrep, found first on
// its PATH here, which sees only this suite's D-Bus session: it runs beside
// the user's own Orca, or another suite's, and leaves them alone. It speaks
// its own words in the language of LANGUAGE, by gettext.
async function startOrca(python, orca, language, on) {
  const orcaPath = fileURLToPath(new URL('orca-path', import.meta.url));
  const child = start(python, ['-c', `
import builtins, runpy, sys
log, opened = sys.argv[1], builtins.open
def line_by_line(file, mode="r", *args, **kwargs):
    return opened(file, mode, 1, **kwargs) if file == log and not args else opened(file, mode, *args, **kwargs)
builtins.open = line_by_line
sys.argv = ["orca", "--debug-file", log]
runpy.run_path("${orca}", run_name="__main__")
`, log], ['ignore', 'pipe', 'pipe'], { ...env, PATH: `${orcaPath}:${env.PATH}`, LANGUAGE: language });
  let output = '';
  let ended;
  for (const stream of [child.stdout, child.stderr])
    stream.on('data', (data) => { output += data; });
  child.on('close', (code, signal) => { ended = signal === null ? code : 'signal'; });
  const started = await until('Orca to start', () => ended !== undefined || utterances().includes(on));
  if (ended !== undefined || !started) {
    throw Object.assign(new Error(`Orca did not start: ${ended === undefined ? 'it said nothing'
      : `it ended with ${ended}`}, and printed: ${output}`), { output, status: ended });
  }
  return child;
}

// Orca's own words for MESSAGE in LANGUAGE, from its own catalogue, as
// its Python finds it.
function orcaWords(python, language, message) {
  return spawnSync(python, ['-c', 'import gettext, sys\n'
    + 'print(gettext.translation("orca", languages=[sys.argv[1]], fallback=True).gettext(sys.argv[2]), end="")',
  language, message], { encoding: 'utf8' }).stdout;
}

// Orca, then Chromium, both in LANGUAGE, reading the page through CASES;
// then both ended.
async function readPage(orca, python, language, cases) {
  log = join(work, `orca-${language}.log`);
  const on = orcaWords(python, language, 'Screen reader on.');
  const loaded = orcaWords(python, language, 'Finished loading %s.').split('%s')[0];
  // An Orca that will not start fails the suite at once, in its own words.
  const reader = await startOrca(python, orca, language, on);
  console.log(`ok   Orca starts, saying ${JSON.stringify(on)}`);
  const browser = await launchBrowser('chromium', work, {
    headless: false, args: ['--force-renderer-accessibility', `--lang=${language}`, `--accept-lang=${language}`],
  });
  try {
    const page = await browser.newPage();
    await page.goto(pathToFileURL(resolve(pagePath)).href);
    check(await until('the page to be read', () => utterances().some((u) => u.startsWith(`${loaded}objtweak`))),
      `${language}: Orca reads the page once it has loaded`, `${loaded}objtweak...`, 'not that');
    // The keys that xdotool sends go to the window with the X focus.
    const window = (await xdotool('search', '--onlyvisible', '--class', 'chromium')).output.trim().split('\n').pop();
    await xdotool('windowfocus', '--sync', window);
    await page.focus('#files');
    await spokenSince(0);
    await cases(page, language);
  } finally {
    await browser.close();
    // After a long run Orca may miss its signal to end: then it is killed.
    await new Promise((ended) => {
      const late = setTimeout(() => reader.kill('SIGKILL'), 10000);
      reader.on('close', () => ended(clearTimeout(late)));
      reader.kill();
    });
  }
}

// A few files, then 300 more: the summary, headings, Tab stops and a
// failed save.
async function fewFiles(page, language) {
  const summary = (list, notSaved = 0) => finishedSummary(list, notSaved, language);
  const rowTexts = [...['renamed', 'renamedBefore', 'dataError'].map((key) => pageText(`verdict${key[0].toUpperCase()}`
    + `${key.slice(1)}`, {}, language)), pageText('status', { status: '' }, language).trim()];
  const failedSave = pageText('nothingSavedOf', { name: 'MOD1.OBJ' }, language);
  const five = modules(1, 5);
  let from = utterances().length;
  const paths = filesOnDisk(five.map(({ name, bytes }) => [name, bytes]));
  await (await page.$('#files')).uploadFile(...paths);
  await waitForResults(page, 5);
  let spoken = await spokenSince(from, (u) => u === summary(five));
  console.log(`${language}, 5 files, Orca said: ${JSON.stringify(spoken)}`);
  const chosen = spoken;
  checkEqual(`${language}, 5 files: the summary is said once, at the end`, 1,
    spoken.filter((u) => u === summary(five)).length);
  check(spoken.length <= 4, `${language}, 5 files: a few words, not the rows read out`, '4 utterances or fewer',
    `${spoken.length}`);
  checkEqual(`${language}, 5 files: no row is read out by itself`, '',
    spoken.filter((u) => /MOD[0-9]/.test(u) || rowTexts.some((row) => u.includes(row))).join(' | '));
  // What a screen reader reads of each row, moving from heading to
  // heading: the heading's accessible name, its verdict with its file.
  const headings = [];
  const walk = (node) => {
    if (node.role === 'heading' && /^MOD[0-9]/.test(node.name))
      headings.push(node.name);
    (node.children ?? []).forEach(walk);
  };
  // The whole tree: puppeteer's pruned one leaves out a heading that
  // holds a control, as each row's holds its opener.
  walk(await page.accessibility.snapshot({ interestingOnly: false }));
  // The name and the verdict are two pieces of the heading, which a
  // browser may join with a space.
  const joined = (heard) => heard.replace(/ ?: ?/, ': ');
  checkEqual(`${language}, 5 files: each row's heading, as read, is its file with its verdict`, five
    .map(({ name, native }) => joined(name + pageText('headingVerdict', { verdict: verdictWord(native.out, language) },
      language))).join(' | '), headings.map(joined).join(' | '));

  const named = five.map(({ name, native }) => joined(name + pageText('headingVerdict',
    { verdict: verdictWord(native.out, language) }, language)));
  // What one action made Orca say, and each action's, to find what was said
  // twice for one.
  const actions = [{ what: 'choosing 5 files', heard: chosen }];
  const act = (what, heard) => actions.push({ what, heard });

  // By Tab, the first stop in each row names its file and its verdict,
  // its save control the file it saves.
  from = utterances().length;
  await page.focus('#save-folder');
  const heard = [];
  for (const [i, { name, native }] of five.slice(0, 2).entries()) {
    await page.keyboard.press('Tab');
    const stop = await spokenSince(from, (u) => joined(u).includes(named[i]));
    act(`Tab to row ${i + 1}`, stop);
    heard.push(...stop);
    from = utterances().length;
    check(stop.some((u) => joined(u).includes(named[i])),
      `${language}, Tab: the first stop in row ${i + 1} names its file and verdict`, named[i], JSON.stringify(stop));
    if (native.status === 0) {
      const saveName = pageText('save', { name }, language);
      await page.keyboard.press('Tab');
      const save = await spokenSince(from, (u) => u.includes(saveName));
      act(`Tab to row ${i + 1}'s save`, save);
      heard.push(...save);
      from = utterances().length;
      check(save.some((u) => u.includes(saveName)), `${language}, Tab: row ${i + 1}'s save control names its file`,
        saveName, JSON.stringify(save));
    }
  }
  console.log(`${language}, Tab through two rows, Orca said: ${JSON.stringify(heard)}`);

  // A file cut short after its run: the save fails, and its message, which
  // takes the focus, is spoken with the file's name, once.
  truncateSync(paths[0], 100);
  from = utterances().length;
  await page.$$eval('.result [data-save]', (saves) => saves[0].click());
  spoken = await spokenSince(from, (u) => u.includes(failedSave));
  check(spoken.some((u) => u.includes(failedSave)), `${language}: a failed save is spoken, with its file`,
    failedSave, JSON.stringify(spoken));
  checkEqual(`${language}: a failed save is spoken once`, 1, spoken.join(' ').split(failedSave).length - 1);
  act('the failed save', spoken);

  // By Orca's own keys in browse mode, from the results' heading: h goes
  // from heading to heading, Down from line to line; each row's heading,
  // and its line, say its file with its verdict, the first's now that it
  // was not saved.
  named[0] = joined(five[0].name + pageText('headingVerdict', { verdict: { key: 'headingNotSaved' } }, language));
  await page.focus('#results-heading');
  await spokenSince(utterances().length);
  for (const [i, expected] of named.entries()) {
    const heard = await afterKey('h');
    act(`h to row ${i + 1}`, heard);
    check(heard.some((u) => joined(u).includes(expected)),
      `${language}, h: row ${i + 1}'s heading says its file and verdict`, expected, JSON.stringify(heard));
  }
  // Back to the results' heading by Orca's key for the heading of level 2
  // before: a focus that Orca's caret is past already does not move it.
  const resultsHeading = pageText('resultsHeading', {}, language);
  act('shift+2 to the results', await afterKey('shift+2'));
  check(utterances().slice(-3).some((u) => u.includes(resultsHeading)), `${language}, shift+2: back to the results'`
    + ' heading', resultsHeading, JSON.stringify(utterances().slice(-3)));
  const lines = [];
  for (let i = 0; i < 30 && !lines.some((line) => line.includes(named.at(-1))); i += 1) {
    const heard = await afterKey('Down');
    act(`Down, line ${i + 1}`, heard);
    lines.push(joined(heard.join(' ')));
  }
  console.log(`${language}, Down from the results' heading, Orca said: ${JSON.stringify(lines)}`);
  for (const [i, expected] of named.entries()) {
    check(lines.some((line) => line.includes(expected)), `${language}, Down: row ${i + 1}'s line says its file and `
      + 'verdict', expected, JSON.stringify(lines));
  }
  // The line of the file input, from the heading above it: its label once.
  const chooseHeading = pageText('chooseHeading', {}, language);
  for (let i = 0; i < 3 && !utterances().slice(-3).some((u) => u.includes(chooseHeading)); i += 1)
    act(`shift+2, ${i + 1}`, await afterKey('shift+2'));
  const label = pageText('filesLabel', {}, language);
  const inputLine = await afterKey('Down');
  act('Down to the file input', inputLine);
  console.log(`${language}, Down to the file input, Orca said: ${JSON.stringify(inputLine)}`);
  checkEqual(`${language}, Down to the file input: its label is said once`, 1,
    inputLine.join(' ').split(label).length - 1);

  // Nothing of the page's is said twice for one action: no utterance twice
  // in a row, and no text of its own twice in what one action made Orca say.
  const own = [label, failedSave, summary(five), ...named];
  const twice = actions.flatMap(({ what, heard }) => [
    ...heard.filter((u, i) => i > 0 && u === heard[i - 1]),
    ...own.filter((text) => joined(heard.join(' ')).split(joined(text)).length > 2),
  ].map((said) => `${what}: ${said}`));
  checkEqual(`${language}: nothing is said twice for one of ${actions.length} actions`, '', twice.join(' | '));

  // The next choice is a run of its own, and its summary is its own.

  const more = modules(6, 300);
  from = utterances().length;
  const startedAt = performance.now();
  await (await page.$('#files')).uploadFile(...filesOnDisk(more.map(({ name, bytes }) => [name, bytes])));
  await waitForRun(page, 2, 300);
  const all = summary(more);
  spoken = await spokenSince(from, (u) => u === all);
  console.log(`${language}, 300 more files in ${(performance.now() - startedAt).toFixed(0)} ms, Orca said: `
    + `${JSON.stringify(spoken)}`);
  checkEqual(`${language}, 300 more: the summary of those 300 is said once, at the end`, 1,
    spoken.filter((u) => u === all).length);
  check(spoken.length <= 8, `${language}, 300 more: a few words, not the rows read out`, '8 utterances or fewer',
    `${spoken.length}`);
}

// Orca's utterances since FROM, each with the time of day it logged it,
// in ms since local midnight: Orca stamps each line with its local clock;
// and whether it said it as a live region's message, which its log heads
// as such, or as what a key reached.
function timedSince(from) {
  return [...readFileSync(log, 'utf8').matchAll(/SPEECH OUTPUT: '(.*?)'(?:\{|$)/gm)].slice(from).map((m) => {
    const stamp = /^(\d\d):(\d\d):(\d\d\.\d+) - $/.exec(m.input.slice(m.input.lastIndexOf('\n', m.index) + 1, m.index));
    const head = m.input.lastIndexOf('\nvvvvv ', m.index);
    return {
      said: m[1],
      at: stamp && ((Number(stamp[1]) * 60 + Number(stamp[2])) * 60 + Number(stamp[3])) * 1000,
      live: m.input.startsWith('\nvvvvv PRESENT LIVE REGION MESSAGE', head),
    };
  });
}
// Orca's log from its byte FROM on: the log of a long run is megabytes.
function logSince(from) {
  const file = openSync(log, 'r');
  try {
    const since = Buffer.alloc(Math.max(0, fstatSync(file).size - from));
    readSync(file, since, 0, since.length, from);
    return since.toString('utf8');
  } finally {
    closeSync(file);
  }
}
// Where Orca dropped the live region's message END, by its log from byte
// FROM on: when it last queued it, and when it next dropped its live
// regions' queue, as it does for a key.
function endDropped(end, from) {
  const text = logSince(from);
  const stamp = (at) => text.slice(text.lastIndexOf('\n', at) + 1).split(' - ')[0];
  let queued = text.length;
  do
    queued = text.lastIndexOf(`,${end}) from [application`, queued - 1);
  while (queued >= 0 && !text.slice(text.lastIndexOf('\n', queued), queued).includes('Queueing object:text-changed:insert'));
  if (queued < 0)
    return 'Orca never queued it';
  const drops = [...text.slice(queued).matchAll(/WEB: Flushing live region messages/g)]
    .map((m) => stamp(queued + m.index));
  return `Orca queued it at ${stamp(queued)}${drops.length > 0 ? `, and dropped its live regions' messages at ${drops[0]}` : ''}`;
}
// A time of the page's (ms since the epoch) as a time of day like Orca's.
function timeOfDay(ms) {
  const day = new Date(ms);
  return ((day.getHours() * 60 + day.getMinutes()) * 60 + day.getSeconds()) * 1000 + (ms % 1000);
}
// B - A in ms, for times of day, across a midnight between them.
const dayMs = 24 * 3600 * 1000;
const after = (a, b) => ((((b - a) % dayMs) + dayMs + dayMs / 2) % dayMs) - dayMs / 2;

// Keys pressed through the X server, as a user's are, so that Orca hears
// them and acts on them (browse mode's keys are Orca's, not the page's).
function xdotool(...args) {
  return new Promise((ended) => {
    const child = spawn('xdotool', args, { stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    for (const stream of [child.stdout, child.stderr])
      stream.on('data', (data) => { output += data; });
    child.on('close', (status) => ended({ status, output }));
  });
}

// The keys Orca has taken in, by its log.
const keysHeard = () => readFileSync(log, 'utf8').split('PROCESS ATSPI_KEY_PRESSED_EVENT').length - 1;
// Orca's key echo: a key's name and a blank.
const echo = /^[^ ]+ $/;
// Whether Orca has said more than a key's echo since its log was FROM bytes
// long.
const answered = (from) => [...logSince(from).matchAll(/SPEECH OUTPUT: '(.*?)'(?:\{|$)/gm)]
  .some((m) => !echo.test(m[1]));
// What Orca says for KEY, pressed through the X server: once it has begun
// to answer, until it has said nothing new for a while.
async function afterKey(key) {
  const from = utterances().length;
  await xdotool('key', key);
  await until(`Orca to answer ${key}`, () => utterances().slice(from).some((u) => !echo.test(u)), 10000);
  let count = -1;
  while (count !== utterances().length) {
    count = utterances().length;
    await new Promise((wait) => { setTimeout(wait, 700); });
  }
  return utterances().slice(from).filter((u) => !echo.test(u));
}

// COUNT copies of one module, chosen at once, with KEYS pressed over and
// over while they run: the end must be heard within 2 s of the last row,
// announced once at most, and no word of the run's progress after it. The
// page's clock and Orca's are the machine's one clock: the page notes when
// its last row went in and each text its live region took.
// Keys a user presses in a run: pressed at once, Orca's lines and headings,
// and Tab; or, as a user who listens presses them, Tab from the results'
// heading into the rows, then Orca's lines and headings there, and Tab on.
const quickKeys = { keys: ['Down', 'h', 'Down', 'Tab', 'Up', 'h'], listens: false };
const listenerKeys = { keys: ['Tab', 'Tab', 'Tab', 'Down', 'h', 'Down', 'Up', 'h', 'Tab'], listens: true };
async function busyRun(page, language, count, { keys, listens } = { keys: [], listens: false }) {
  const sample = join(work, 'SAMPLE.OBJ');
  if (!existsSync(sample))
    checkEqual('make-sample makes the module', 0, spawnSync('bash', [maker, sample]).status);
  const bytes = readFileSync(sample);
  const folder = join(work, `many-${language}-${count}`);
  const paths = Array.from({ length: count }, (_, i) => join(folder, `MOD${i + 1}.OBJ`));
  if (!existsSync(folder)) {
    mkdirSync(folder);
    for (const path of paths)
      copyFileSync(sample, path);
  }
  const native = runNative('MOD1.OBJ', bytes);
  const end = finishedSummary(paths.map(() => ({ native })), 0, language);
  const run = await lastRun(page) + 1;
  await page.evaluate((total, ours) => {
    const clock = () => performance.timeOrigin + performance.now();
    const noted = {
      said: [], rowsAsSaid: [], shown: [], lastRowAt: null,
    };
    window.noted = noted;
    const rows = document.getElementById('results');
    const said = document.getElementById('announcement');
    new MutationObserver(() => {
      noted.said.push(said.textContent);
      noted.rowsAsSaid.push(rows.querySelectorAll('.result').length);
    }).observe(said, { childList: true, characterData: true, subtree: true });
    const shown = document.getElementById('counts');
    new MutationObserver(() => noted.shown.push(shown.textContent))
      .observe(shown, { childList: true, characterData: true, subtree: true });
    new MutationObserver(() => {
      if (noted.lastRowAt === null && rows.dataset.run === String(ours)
        && rows.querySelectorAll('.result').length === total)
        noted.lastRowAt = clock();
    }).observe(rows, { childList: true, subtree: true });
  }, count, run);
  await page.focus('#results-heading');
  const from = utterances().length;
  const keysBefore = keysHeard();
  const logBefore = statSync(log).size;
  const startedAt = performance.now();
  await (await page.$('#files')).uploadFile(...paths);
  let pressed = 0;
  let lastKeyAt = null;
  let over = false;
  const rowsIn = () => page.evaluate((r) => (Number(document.getElementById('results').dataset.run) === r
    ? document.querySelectorAll('.result').length : 0), run);
  const endsLater = (rows) => rows < 0.9 * count
    && (rows === 0 || (count - rows) * (performance.now() - startedAt) > 1000 * rows);
  // Asked every 100 ms, each time at once: one protocol call waiting for
  // the whole run times out after 180 s, and a run with Orca's keys in its
  // rows can take longer on a loaded machine.
  const finished = (async () => {
    for (const end = Date.now() + 600000; Date.now() < end;) {
      if (await rowsIn() >= count)
        return null;
      await new Promise((wait) => { setTimeout(wait, 100); });
    }
    return new Error(`${count} files: the run did not end within 600 s`);
  })().catch((error) => error).finally(() => { over = true; });
  let refused = 0;
  // Keys stop in the run's last tenth, or where the run, at its rate so
  // far, would end within a second: a key silences what Orca has queued,
  // the end as well, as a user's key does in any screen reader. The rows go
  // in by hundreds: with keys stopped at nine tenths of them, by a count up
  // to 100 ms old, keys came as late as 331 ms after the end.
  // A user who listens presses each key once Orca has said anything after
  // the last but its echo (the answer, or a word of the page's that came
  // first), or has had 10 s to, and 400 ms after it at least: at 10,000
  // rows an h can take Orca seconds (it walks every heading before the one
  // it goes to). Such keys start once the run's first rows are in, for Tab
  // to reach: before, it goes on past the page into the browser's own
  // controls. In a run of 1,000, which takes about 2 s, that leaves no
  // time for keys before the end.
  while (listens && keys.length > 0 && !over && await rowsIn() === 0)
    await new Promise((wait) => { setTimeout(wait, 50); });
  while (keys.length > 0 && !over && endsLater(await rowsIn())) {
    const from = statSync(log).size;
    refused += (await xdotool('key', keys[pressed % keys.length])).status === 0 ? 0 : 1;
    pressed += 1;
    lastKeyAt = Date.now();
    for (const end = Date.now() + 10000; listens && Date.now() < end && !answered(from);)
      await new Promise((wait) => { setTimeout(wait, 50); });
    await new Promise((wait) => { setTimeout(wait, 400); });
  }
  const failed = await finished;
  if (failed)
    throw failed;
  const ran = performance.now() - startedAt;
  await spokenSince(from, (u) => u === end);
  const spoken = timedSince(from);
  const noted = await page.evaluate(() => window.noted);
  const label = `${language}, ${count} files${keys.length > 0 ? ' with keys pressed' : ''}`;
  // The end is heard as the live region's message or, where a key of the
  // user's reaches the live region as it comes (Orca then drops what it
  // had queued), as what the key reached; the live region says it once.
  // An end said before the last row went in is not this run's: Orca,
  // behind with the page's changes, read the last run's end, the same
  // words, from what it had of the page, 20 s into the run.
  const ends = spoken.filter(({ said, at }) => said === end && after(timeOfDay(noted.lastRowAt), at) >= 0);
  const announced = ends.filter(({ live }) => live);
  const lastKey = lastKeyAt === null ? ''
    : `, the last ${(noted.lastRowAt - lastKeyAt).toFixed(0)} ms before the last row`;
  console.log(`${label}: ran ${ran.toFixed(0)} ms, ${pressed} keys${lastKey}; Orca said, of ${spoken.length}: `
    + `${JSON.stringify(spoken.slice(0, 6).map(({ said }) => said))} ... `
    + `${JSON.stringify(spoken.slice(-6).map(({ said }) => said))}`);
  if (keys.length > 0) {
    checkEqual(`${label}: xdotool sends every key`, `${pressed} of ${pressed}`, `${pressed - refused} of ${pressed}`);
    const heard = keysHeard() - keysBefore;
    check(heard > 0, `${label}: Orca hears the keys`, `up to ${pressed} keys`, `${heard}`);
    // A run long enough for every key of a listener's reaches the rows as
    // they come: a row's file and its verdict, which a browser may join
    // with a space.
    const row = pageText('headingVerdict', { verdict: verdictWord(native.out, language) }, language)
      .replace(/^ ?: ?/, '');
    const rows = spoken.filter(({ said }) => new RegExp(`^MOD\\d+\\.OBJ ?: ?${row}\\b`).test(said));
    if (listens && pressed >= keys.length) {
      check(rows.length > 0, `${label}: the keys reach rows, each heard with its file and verdict`,
        `MOD….OBJ: ${row}`, JSON.stringify(spoken.slice(0, 12).map(({ said }) => said)));
    }
  }
  check(ends.length > 0 && announced.length <= 1, `${label}: the end is heard, and announced once at most`,
    'heard, announced once or not at all',
    `heard ${ends.length} times, announced ${announced.length}${ends.length > 0 ? '' : `; ${endDropped(end, logBefore)}`}`);
  if (ends.length > 0) {
    const delay = after(timeOfDay(noted.lastRowAt), ends[0].at);
    console.log(`${label}: the end spoken ${delay.toFixed(0)} ms after the last row went in`);
    check(delay >= 0 && delay <= 2000, `${label}: the end is spoken within 2 s of the last row`,
      'from 0 to 2000 ms', `${delay.toFixed(0)} ms`);
    const stale = spoken.slice(spoken.indexOf(ends[0]) + 1)
      .filter(({ said }) => said !== end && noted.said.includes(said));
    checkEqual(`${label}: no progress is spoken after the end`, '', stale.map(({ said }) => said).join(' | '));
  }
  // A word of progress counts the rows on the page as it is said.
  const progress = noted.said.map((said, i) => [said, noted.rowsAsSaid[i]])
    .filter(([said]) => said !== '' && said !== end);
  checkEqual(`${label}: each word of progress counts the rows on the page`,
    progress.map(([, rows]) => finishedSummary(paths.map(() => ({ native })), 0, language, rows)).join(' | '),
    progress.map(([said]) => said).join(' | '));
  // A run this long is told its progress five seconds in.
  if (ran > 10000)
    check(progress.length > 0, `${label}: a long run is told its progress`, 'a word of progress', 'none');
  check(noted.shown.some((shown) => shown !== end) && noted.shown.at(-1) === end,
    `${label}: the summary on the screen shows the counts as they go, then the end`, `counts, then ${end}`,
    JSON.stringify([...new Set(noted.shown)].slice(-4)));
}

async function screenReader(cases) {
  try {
    start('/usr/libexec/at-spi-bus-launcher', ['--launch-immediately']);
    await new Promise((wait) => { setTimeout(wait, 1000); });
    // OBJTWEAK_ORCA may name another Orca to start.
    const orca = process.env.OBJTWEAK_ORCA
      ?? spawnSync('sh', ['-c', 'command -v orca'], { encoding: 'utf8' }).stdout.trim();
    // Its own Python, as its first line names it.
    const python = readFileSync(orca, 'utf8').split('\n')[0].replace(/^#!\s*/, '').split(' ')[0];
    for (const language of ['en', 'de'])
      await readPage(orca, python, language, cases);
  } finally {
    for (const child of started)
      child.kill();
  }
}

await runGroup(group, {
  screen_reader: () => screenReader(fewFiles),
  // Long runs: 1,000 and 10,000 files with keys pressed as they run, and
  // 10,000 with none.
  screen_reader_busy: () => screenReader(async (page, language) => {
    await busyRun(page, language, 1000, quickKeys);
    await busyRun(page, language, 10000, listenerKeys);
    await busyRun(page, language, 10000);
  }),
});
