// What the browser suites share: the reporter, module files, the native
// command as the oracle, the outcome cases and the verdict each should get.
import { spawnSync } from 'node:child_process';
import {
  mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// The page's verdicts, as a user reads them, one for each way a run ends.
export const verdicts = {
  renamed: 'Renamed: the flag field now reads PS2FLBF.',
  renamedBefore: 'Renamed before: the flag field already reads PS2FLBF, so nothing was changed.',
  dataError: 'Not renamed: the flag field reads neither PS2FLAG nor PS2FLBF. Nothing was changed.',
  shortFile: 'Not renamed: the file ends before the flag field does. Nothing was changed.',
  changed: 'Not renamed: the browser would not read the file, which has changed or gone since it was chosen. '
    + 'Nothing was changed. Choose it again.',
  cannotOpen: 'Not renamed: the file could not be opened. Nothing was changed.',
  notConfirmed: 'Not confirmed: writing the file back failed, so the file may or may not have been changed.',
  notFinished: 'Not renamed: the command did not finish. Nothing was changed.',
  notSaved: 'Not saved: the file has changed or gone since it was chosen, so the renamed copy could not be '
    + 'made. Your file was not changed. Choose it again.',
};

// A module file of `size` bytes with `field` at the flag offset where it
// fits, and a filler that differs from byte to byte elsewhere.
const fieldOffset = 2975;
export function module(size, field) {
  const bytes = Buffer.alloc(size);
  for (let i = 0; i < size; i += 1)
    bytes[i] = (i * 131 + 17) % 251;
  const text = Buffer.from(field, 'latin1');
  if (fieldOffset + text.length <= size)
    text.copy(bytes, fieldOffset);
  return bytes;
}
export const pending = () => module(4096, 'PS2FLAG');
export const done = () => module(4096, 'PS2FLBF');

const nameOfLength = (length) => 'm'.repeat(length - 4) + '.OBJ';

// Every outcome that can arise in a browser from a chosen file.
export const outcomeCases = [
  ['pending', 'KLMOD.OBJ', pending()],
  ['pending_exact_length', 'KLMOD.OBJ', module(2982, 'PS2FLAG')],
  ['done', 'KLMOD.OBJ', done()],
  ['done_exact_length', 'KLMOD.OBJ', module(2982, 'PS2FLBF')],
  ['lower_case', 'KLMOD.OBJ', module(4096, 'ps2flag')],
  ['last_char_differs', 'KLMOD.OBJ', module(4096, 'PS2FLAH')],
  ['zero_rename_bytes', 'KLMOD.OBJ', module(4096, 'PS2FL\0\0')],
  ['zero_inside', 'KLMOD.OBJ', module(4096, 'PS\0FLAG')],
  ['field_one_early', 'KLMOD.OBJ', module(4096, 'XPS2FLAG')],
  ['empty', 'KLMOD.OBJ', Buffer.alloc(0)],
  ['ends_before_field', 'KLMOD.OBJ', module(2975, '')],
  ['ends_inside_field', 'KLMOD.OBJ', module(2978, 'PS2FLAG')],
  ['ends_one_short', 'KLMOD.OBJ', module(2981, 'PS2FLAG')],
  ['status_wraps', nameOfLength(70), done()],
  ['status_255_not_0', nameOfLength(66), done()],
  ['spaces_and_brackets', 'a [b] c .obj', pending()],
  // Saved, a leading blank becomes '_' in Chromium; the run keeps it.
  ['leading_blank', ' [a] b .obj', done()],
  ['format_directives', '%s%n%x%%%999999d.obj', done()],
  ['non_ascii_done', 'módulo ñ 模块.obj', done()],
  ['non_ascii_pending', 'módulo ñ 模块.obj', pending()],
];

// The helpers of one suite run, with the native command NATIVE as the
// oracle.
export function harness(native) {
  const work = mkdtempSync(join(tmpdir(), 'objtweak-web-'));
  const said = []; // what the browser said, shown with any failure
  let failures = 0;

  function check(ok, what, expected, actual) {
    if (ok) {
      console.log(`ok   ${what}`);
      return;
    }
    failures += 1;
    console.log(`FAIL ${what}\n  expected: ${expected}\n    actual: ${actual}`);
    if (said.length > 0)
      console.log(`  the browser said:\n    ${said.join('\n    ')}`);
  }

  function checkEqual(what, expected, actual) {
    check(expected === actual, what, JSON.stringify(expected), JSON.stringify(actual));
  }

  function checkBytes(what, expected, actual) {
    if (actual === null) {
      check(false, what, `${expected.length} bytes`, 'no file');
      return;
    }
    let at = 0;
    while (at < expected.length && at < actual.length && expected[at] === actual[at])
      at += 1;
    const same = at === expected.length && at === actual.length;
    const from = Math.max(0, at - 8);
    check(same, what,
      `${expected.length} bytes, from ${from}: ${expected.subarray(from, at + 8).toString('hex')}`,
      `${actual.length} bytes, from ${from}: ${actual.subarray(from, at + 8).toString('hex')}`);
  }

  let folders = 0;
  function newFolder() {
    folders += 1;
    const made = join(work, String(folders));
    mkdirSync(made);
    return made;
  }

  // What the native command does with a copy of the file under the same name.
  function runNative(name, bytes) {
    const folder = newFolder();
    if (bytes !== null)
      writeFileSync(join(folder, name), bytes);
    const run = spawnSync(native, name === null ? [] : [name], { cwd: folder });
    const after = bytes === null ? null : readFileSync(join(folder, name));
    return { status: run.status, out: run.stdout.toString('utf8'), after };
  }

  const banner = (() => {
    const usage = 'OBJTWEAK <inputFileName ie. KLMOD.OBJ>\n';
    const run = runNative(null, null);
    if (!run.out.endsWith(usage))
      throw new Error(`the native command printed ${JSON.stringify(run.out)} with no argument`);
    return run.out.slice(0, -usage.length);
  })();

  // The verdict a run should get, from what the native command printed.
  function verdictOfNative(out) {
    const message = out.slice(banner.length);
    const starts = [
      ['Rename successfully', 'renamed'], ['OBJTWEAK.EXE has previously', 'renamedBefore'],
      ['Data error', 'dataError'], ['Error reading file', 'shortFile'],
      ['Unable to open file', 'cannotOpen'], ['Error closing file', 'notConfirmed'],
    ];
    const found = starts.find(([start]) => message.startsWith(start));
    if (found === undefined)
      throw new Error(`no verdict for the native message ${JSON.stringify(message)}`);
    return found[1];
  }

  // Files written to disk under their names, for a chooser or a drop.
  function filesOnDisk(entries) {
    const folder = newFolder();
    return entries.map(([name, bytes]) => {
      writeFileSync(join(folder, name), bytes);
      return join(folder, name);
    });
  }

  // Runs the suite's GROUP and ends the process with its result.
  async function runGroup(group, groups, after = () => {}) {
    try {
      if (!(group in groups))
        throw new Error(`no test group ${group}`);
      await groups[group]();
      after();
    } catch (error) {
      failures += 1;
      console.log(`FAIL ${group}: ${error.stack}`);
      if (said.length > 0)
        console.log(`  the browser said:\n    ${said.join('\n    ')}`);
    } finally {
      if (!process.env.KEEP)
        rmSync(work, { recursive: true, force: true });
    }
    console.log(failures === 0 ? `${group}: all passed` : `${group}: ${failures} failed`);
    process.exit(failures === 0 ? 0 : 1);
  }

  return {
    work, said, check, checkEqual, checkBytes, newFolder, runNative, banner, verdictOfNative,
    filesOnDisk, runGroup,
  };
}
