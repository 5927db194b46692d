// What the browser suites share: the native command as the oracle, and the
// verdict each outcome should get; with the reporter, module files and
// outcome cases of ../lib.mjs.
import { spawnSync } from 'node:child_process';
import {
  mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { runInNewContext } from 'node:vm';
import { reporter } from '../lib.mjs';

// The page's own text of KEY, with VALUES filled in, as the page's table
// has it: what a suite expects the page to show.
const pageTexts = runInNewContext(`${readFileSync(new URL('../../web/page/texts.js', import.meta.url), 'utf8')}
  ;({ text, texts })`, { Intl });
export const pageText = (key, values) => pageTexts.text(key, values);

// The page's verdicts, as a user reads them, one for each way a run ends.
export const verdicts = {
  renamed: 'Renamed: the flag field now reads PS2FLBF.',
  renamedInPlace: 'Renamed in place (the browser replaced the file with a renamed copy): the flag field now '
    + 'reads PS2FLBF. A change that another program made to the file as the copy went in would be lost; where '
    + 'other programs may be writing to it, use the objtweak command, which locks the file.',
  renamedBefore: 'Renamed before: the flag field already reads PS2FLBF, so nothing was changed.',
  dataError: 'Not renamed: the flag field reads neither PS2FLAG nor PS2FLBF. Nothing was changed.',
  shortFile: 'Not renamed: the file ends before the flag field does. Nothing was changed.',
  changed: 'Not renamed: the browser would not read the file, which has changed or gone since it was chosen. '
    + 'Nothing was changed. Choose it again.',
  cannotOpen: 'Not renamed: the file could not be opened. Nothing was changed.',
  notAllowed: 'Not renamed: the page was not allowed to write to the file. Nothing was changed.',
  notWritable: 'Not renamed: the browser would not let the page write to the file, which may be read-only or '
    + 'in a folder that is. Nothing was changed.',
  notWritten: 'Not renamed: the browser failed to write the renamed copy, so the file was not changed.',
  changedBeforeWrite: 'Not renamed: the file has changed or gone since its run, so nothing was written. '
    + 'Nothing was changed. Choose it again.',
  notConfirmed: 'Not confirmed: the browser failed to put the renamed copy in place of the file, so the file '
    + 'may or may not have been changed. A file beside it whose name ends in .crswap is the browser\'s '
    + 'unfinished copy, and may be deleted.',
  changedDuringSwap: 'Not confirmed: another program changed the file as the browser put the renamed copy in '
    + 'its place.',
  notFinished: 'Not renamed: the command did not finish. Nothing was changed.',
  notSaved: 'Not saved: the file has changed or gone since it was chosen, so the renamed copy could not be '
    + 'made. Your file was not changed. Choose it again.',
};

export {
  cases, done, module, pending, toolModules,
} from '../lib.mjs';

// The helpers of one suite run, with the native command NATIVE as the
// oracle.
export function harness(native) {
  const work = mkdtempSync(join(tmpdir(), 'objtweak-web-'));
  const said = []; // what the browser said, shown with any failure

  const { check, checkEqual, checkBytes, failed, failures } = reporter(() => (said.length > 0
    ? [`  the browser said:\n    ${said.join('\n    ')}`] : []));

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

  // The verdict a run should get, from what the native command printed; a
  // rename in place says how the browser made it.
  function verdictOfNative(out, inPlace = false) {
    const message = out.slice(banner.length);
    const starts = [
      ['Rename successfully', 'renamed'], ['OBJTWEAK.EXE has previously', 'renamedBefore'],
      ['Data error', 'dataError'], ['Error reading file', 'shortFile'],
      ['Unable to open file', 'cannotOpen'], ['Error closing file', 'notConfirmed'],
    ];
    const found = starts.find(([start]) => message.startsWith(start));
    if (found === undefined)
      throw new Error(`no verdict for the native message ${JSON.stringify(message)}`);
    return found[1] === 'renamed' && inPlace ? 'renamedInPlace' : found[1];
  }

  // A row's verdict in a word, as its heading and the summary give it.
  function verdictWord(out) {
    return { renamed: 'renamed', renamedBefore: 'renamed before' }[verdictOfNative(out)] ?? 'not renamed';
  }

  // The summary the page must end with for the modules of LIST, each with
  // what the native command made of it; NOT_SAVED of the renamed ones count
  // as not renamed, since their copies were not.
  function finishedSummary(list, notSaved = 0) {
    const tally = { renamed: 0, 'renamed before': 0, 'not renamed': notSaved };
    for (const { native } of list)
      tally[verdictWord(native.out)] += 1;
    tally.renamed -= notSaved;
    const counted = Object.entries(tally).filter(([, n]) => n > 0)
      .map(([word, n]) => `${n.toLocaleString('en-US')} ${word}`).join(', ');
    return `Finished ${list.length.toLocaleString('en-US')} files: ${counted}`;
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
      failed();
      console.log(`FAIL ${group}: ${error.stack}`);
      if (said.length > 0)
        console.log(`  the browser said:\n    ${said.join('\n    ')}`);
    } finally {
      if (!process.env.KEEP)
        rmSync(work, { recursive: true, force: true });
    }
    console.log(failures() === 0 ? `${group}: all passed` : `${group}: ${failures()} failed`);
    process.exit(failures() === 0 ? 0 : 1);
  }

  return {
    work, said, check, checkEqual, checkBytes, newFolder, runNative, banner, verdictOfNative, verdictWord,
    finishedSummary, filesOnDisk, runGroup,
  };
}
