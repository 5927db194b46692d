// Runs the shipped PATCHALL.BAT as written, FOR line and all, under
// DOSBox-X (whose shell has FOR), twice over a folder of a module for each
// outcome case of cases.tsv. Each verdict line and each file
// is compared with what the native command does with the same bytes under
// the name that FOR hands over. Then once more after a rename, with the
// command gone: nothing may be reported renamed, or change.
//   node dos_batch_x.mjs PATCHALL.BAT OBJTWEAK.EXE NATIVE
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { cases, reporter, retried } from '../lib.mjs';

const [batchFile, exe, native] = process.argv.slice(2).map((arg) => resolve(arg));
const require = createRequire(import.meta.url);
const emulatorsJs = require.resolve('emulators/dist/emulators.js');
require(emulatorsJs);
const { emulators } = globalThis;
emulators.pathPrefix = `${dirname(emulatorsJs)}/`;

// The emulator's sessions: OBJTWEAK_DOSBOX_X may name a module whose default
// export, given the emulators, makes them instead.
const startSession = process.env.OBJTWEAK_DOSBOX_X
  ? (await import(resolve(process.env.OBJTWEAK_DOSBOX_X))).default(emulators)
  : (bundle) => emulators.dosboxXNode(bundle);

// What the running emulator has shown on its console, for the report.
let shown = '';
// The emulator throws from its own callbacks, out of reach of any catch
// here; node would print the whole minified line of its source first.
// Its stack names the emulator's functions, from the symbols it ships. In a
// session, the error ends it; elsewhere, the suite.
let inSession = false;
let crashed = null;
process.on('uncaughtException', (error) => {
  const symbols = new Map(readFileSync(`${dirname(emulatorsJs)}/wdosbox-x.js.symbols`, 'latin1')
    .split('\n').map((line) => line.split(/:(.*)/s)));
  const stack = String(error.stack).replace(/wasm-function\[(\d+)\]/g,
    (whole, index) => `${whole} ${symbols.get(index) ?? ''}`);
  if (inSession) {
    crashed ??= Object.assign(new Error(`DOSBox-X crashed: ${stack}\nits console until then:\n${shown}`),
      { shown });
    return;
  }
  console.log(`FAIL DOSBox-X crashed: ${stack}\nits console until then:\n${shown}`);
  rmSync(work, { recursive: true, force: true });
  process.exit(1);
});
// An emulator's promise that never settles, with nothing left to run, would
// end the suite with whatever exit code the emulator's runtime last set.
process.on('beforeExit', () => {
  console.log(`FAIL DOSBox-X left the suite waiting, with nothing left to run\nits console until then:\n${shown}`);
  rmSync(work, { recursive: true, force: true });
  process.exit(1);
});
const { checkEqual, failed, failures } = reporter();

const crlf = (text) => text.replace(/\n/g, '\r\n');

const batch = readFileSync(batchFile);
if (!batch.includes('FOR %%F IN (*.OBJ) DO')) {
  console.log(`FAIL no FOR line in ${batchFile}`);
  process.exit(1);
}

// Every outcome case, each under an 8.3 name of its own.
const modules = cases.map(({ bytes }, i) => [`C${String(i + 1).padStart(2, '0')}.OBJ`, bytes]);

// What the native command prints and leaves for NAME, as FOR names it.
const work = mkdtempSync(join(tmpdir(), 'objtweak-dosx-'));
function runNative(name, bytes) {
  writeFileSync(join(work, name), bytes);
  const run = spawnSync(native, [name], { cwd: work });
  return { status: run.status, out: run.stdout.toString('latin1'), after: readFileSync(join(work, name)) };
}

// DOSBox-X's console shows what a program writes to a redirected standard
// output too: the batch file's run of the command with no name, which
// prints its banner and usage to NUL, is taken out of the log.
const probe = crlf(spawnSync(native, []).stdout.toString('latin1'));

// One pass of the batch file in a new DOSBox-X, over these module files;
// resolves to its log, the files afterwards and its whole console. The log
// is what the batch file writes to the console, as the emulator mirrors it
// (bytes below 0x80 only), between two markers. Not a file: this DOSBox-X now and then crashes
// as a program whose standard output is a file ends (seen with a 15-byte
// program too, never with the console).
const begin = 'BEGIN-PATCHALL';
const end = 'END-PATCHALL';
// BEFORE is DOS commands to run first, LOGGED those whose lines are read.
const conf = (before, logged) => `[cpu]\ncycles=max\n[autoexec]\n@ECHO OFF\nmount c .\nc:\n${before}` +
  `ECHO ${begin}\n${logged}ECHO ${end}\n`;
async function session(objs, before, more, logged) {
  // Copies: the emulator takes each one's whole buffer, and a small Buffer
  // is a view into a shared one.
  const files = [
    ['OBJTWEAK.EXE', readFileSync(exe)], ['PATCHALL.BAT', batch], ...more, ...objs,
  ].map(([path, contents]) => ({ path, contents: new Uint8Array(contents) }));
  shown = '';
  crashed = null;
  inSession = true;
  // The emulator's runtime sets the exit code as it quits: where it quit of
  // itself (a trap of its own, under load), it never answers again.
  process.exitCode = undefined;
  const ci = await startSession([{ dosboxConf: conf(before, logged), jsdosConf: { version: '8' } }, ...files]);
  ci.events().onStdout((text) => { shown += text; });
  try {
    const marked = new RegExp(`${begin}\r\n([\\s\\S]*)${end}\r\n`);
    const until = Date.now() + 120000;
    while (crashed === null && Date.now() < until && !marked.test(shown))
      await new Promise((resolve) => setTimeout(resolve, 100));
    if (crashed !== null)
      throw crashed;
    const log = shown.match(marked);
    if (log === null)
      throw new Error('DOSBox-X never reached the end of the batch file');
    const after = [];
    for (const [name] of objs)
      after.push([name, Buffer.from(await ci.fsReadFile(name))]);
    if (crashed !== null)
      throw crashed;
    return { log: log[1].split(probe).join(''), after, shown };
  } finally {
    inSession = false;
    if (process.exitCode === undefined)
      await ci.exit().catch(() => {});
  }
}
// A session that DOSBox-X crashed in is made again, from the same files;
// what it showed until then must be how its retry's console starts.
const pass = (objs, before = '', more = [], logged = 'COMMAND /C PATCHALL\n') =>
  retried(() => session(objs, before, more, logged), {
  failure: (error) => [String(error.stack), undefined],
  more: (error, result) => (error.shown === undefined || result.shown.startsWith(error.shown) ? ''
    : `its console showed ${JSON.stringify(error.shown)}, the retry's ${JSON.stringify(result.shown)}`),
});

try {
  const first = await pass(modules);
  const second = await pass(first.after);
  const logs = [first.log, second.log];
  const files = [Object.fromEntries(first.after), Object.fromEntries(second.after)];

  // Pass one renames the pending ones and refuses the rest; pass two refuses
  // them all.
  const passes = [
    Object.fromEntries(modules.map(([name, bytes]) => [name, runNative(`C:\\${name}`, bytes)])),
  ];
  passes.push(Object.fromEntries(modules.map(([name]) => [name, runNative(`C:\\${name}`, passes[0][name].after)])));
  for (const [i, log] of logs.entries()) {
    const want = passes[i];
    // FOR takes the files in the folder's order; the log shows which.
    const order = [...log.matchAll(/^C:\\(C[0-9]{2}\.OBJ): /gm)].map((m) => m[1]);
    checkEqual(`pass ${i + 1}: a verdict line for each module`, modules.map(([name]) => name).join(' '),
      [...order].sort().join(' '));
    const expected = order.map((name) => crlf(want[name].out) +
      `C:\\${name}: ${want[name].status === 0 ? 'renamed' : 'NOT renamed, see above'}\r\n`).join('');
    checkEqual(`pass ${i + 1}: the log, byte for byte`, expected, log);
    for (const [name] of modules) {
      checkEqual(`pass ${i + 1}: ${name} afterwards`, want[name].after.toString('hex'),
        files[i][name].toString('hex'));
    }
  }

  // A rename leaves ERRORLEVEL 0, a refusal 134 (S.OBJ renamed before);
  // then the command is gone, or an empty file, as a copy cut short leaves
  // it, stands in its place.
  const pending = modules[0][1];
  const done = runNative('S.OBJ', pending).after;
  for (const [how, before, replace, more] of [['gone after a rename', pending, '', []],
    ['an empty file after a rename', pending, 'COPY EMPTY OBJTWEAK.EXE\n', [['EMPTY', Buffer.alloc(0)]]],
    ['gone after a refusal', done, '', []]]) {
    const label = `command ${how}`;
    const first = runNative('S.OBJ', before);
    const run = await pass([...second.after, ['S.OBJ', before]],
      `OBJTWEAK.EXE S.OBJ > NUL\nDEL OBJTWEAK.EXE\n${replace}`, more,
      `IF ERRORLEVEL ${first.status} IF NOT ERRORLEVEL ${first.status + 1} ECHO ERRORLEVEL ${first.status}\n` +
      'COMMAND /C PATCHALL\n');
    // Below what the shell says of the command, if anything.
    checkEqual(`${label}: the batch file says so, and nothing is renamed`,
      `ERRORLEVEL ${first.status}\r\nOBJTWEAK.EXE did not run: put it in this folder or on PATH.\r\n`,
      run.log.replace(/^.*OBJTWEAK\.EXE.*\r\n(?=OBJTWEAK\.EXE did not run)/m, ''));
    const after = Object.fromEntries(run.after);
    checkEqual(`${label}: S.OBJ as the command left it`, first.after.toString('hex'),
      after['S.OBJ'].toString('hex'));
    const changed = second.after.filter(([name, bytes]) => !bytes.equals(after[name])).map(([name]) => name);
    checkEqual(`${label}: every module afterwards as before`, '', changed.join(' '));
  }

  // On a disk with long names, *.OBJ also matches the short names of
  // KLMOD.objbak and of a long-named module: both are left alone, each on a
  // line of its own; the 8.3 module is renamed. Then the long-named one,
  // given by its short name, is renamed, as the README says.
  const long = [['A.OBJ', pending], ['KLMOD.objbak', pending], ['Long Module.obj', pending]];
  // As FOR gives it: with its folder.
  const byHand = 'C:\\LONGMO~1.OBJ';
  const short = await pass(long, '', [], `COMMAND /C PATCHALL\nECHO BY HAND\nCOMMAND /C PATCHALL ${byHand}\n`);
  const [found, given = ''] = short.log.split('BY HAND\r\n');
  const native83 = runNative('C:\\A.OBJ', pending);
  const nativeByHand = runNative(byHand, pending);
  const shortLines = {
    'A.OBJ': `${crlf(native83.out)}C:\\A.OBJ: renamed\r\n`,
    'KLMOD~1.OBJ': 'C:\\KLMOD~1.OBJ: left alone: a name with ~ may be short for a longer one\r\n',
    'LONGMO~1.OBJ': 'C:\\LONGMO~1.OBJ: left alone: a name with ~ may be short for a longer one\r\n',
  };
  const shortOrder = [...found.matchAll(/^C:\\([^:\r\n]+): /gm)].map((m) => m[1]);
  checkEqual('short names: a line for each name FOR finds', Object.keys(shortLines).join(' '),
    [...shortOrder].sort().join(' '));
  checkEqual('short names: the log, byte for byte', shortOrder.map((name) => shortLines[name]).join(''), found);
  checkEqual('short names: one given by hand', `${crlf(nativeByHand.out)}${byHand}: renamed\r\n`, given);
  const shortAfter = { 'A.OBJ': native83.after, 'KLMOD.objbak': pending, 'Long Module.obj': nativeByHand.after };
  for (const [name, bytes] of short.after)
    checkEqual(`short names: ${name} afterwards`, shortAfter[name].toString('hex'), bytes.toString('hex'));

  // DOSBox-X opens a file with the read-only attribute for writing: the
  // command must refuse it as MS-DOS does, with what native says of a file
  // it cannot open (here one that is not there) and its status.
  const refused = spawnSync(native, ['RO.OBJ'], { cwd: work });
  const status = refused.status;
  const readOnly = await pass([['RO.OBJ', pending]], 'ATTRIB +R RO.OBJ\n', [],
    `OBJTWEAK.EXE RO.OBJ\nIF ERRORLEVEL ${status} IF NOT ERRORLEVEL ${status + 1} ECHO status ${status}\n`);
  checkEqual('read-only attribute: refused', `${crlf(refused.stdout.toString('latin1'))}status ${status}\r\n`,
    readOnly.log);
  checkEqual('read-only attribute: the module as it was', pending.toString('hex'),
    readOnly.after[0][1].toString('hex'));
} catch (error) {
  failed();
  console.log(`FAIL ${error.stack}\nthe emulator's console:\n${shown}`);
} finally {
  rmSync(work, { recursive: true, force: true });
}
console.log(failures() === 0 ? 'PATCHALL.BAT under DOSBox-X: all passed' : `${failures()} failed`);
process.exit(failures() === 0 ? 0 : 1);
