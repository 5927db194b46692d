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

// The page's tables of texts, English's and each other language's, as the
// page has them: what a suite expects the page to show.
const pageFolder = new URL('../../web/page/', import.meta.url);
const englishTable = readFileSync(new URL('texts.js', pageFolder), 'utf8');
const tableContext = runInNewContext(`${englishTable};({ texts, text, useLanguage, languageNames })`, { Intl });
export const pageLanguages = Object.keys(tableContext.languageNames);
for (const tag of pageLanguages.filter((tag) => tag !== 'en'))
  runInNewContext(readFileSync(new URL(`texts-${tag}.js`, pageFolder), 'utf8'), { texts: tableContext.texts });
export const pageTables = tableContext.texts;

// The page's own text of KEY in LANGUAGE, with VALUES filled in.
export function pageText(key, values, language = 'en') {
  tableContext.useLanguage(language);
  return tableContext.text(key, values);
}

// The page's verdicts, one for each way a run ends, by the key of each.
const verdictKeys = ['renamed', 'renamedInPlace', 'renamedBefore', 'dataError', 'shortFile', 'changed', 'cannotOpen',
  'notAllowed', 'notWritable', 'notWritten', 'changedBeforeWrite', 'notConfirmed', 'changedDuringSwap', 'notFinished',
  'notSaved'];
const keyOf = (prefix, key) => prefix + key[0].toUpperCase() + key.slice(1);
export const verdicts = Object.fromEntries(verdictKeys.map((key) => [key, pageText(keyOf('verdict', key))]));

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

  // A row's kind of verdict, as its heading and the summary give it.
  function verdictKind(out) {
    return { renamed: 'renamed', renamedBefore: 'renamedBefore' }[verdictOfNative(out)] ?? 'notRenamed';
  }
  const verdictWord = (out, language = 'en') => pageText(keyOf('kind', verdictKind(out)), {}, language);

  // The summary the page must end with for the modules of LIST, each with
  // what the native command made of it; NOT_SAVED of the renamed ones count
  // as not renamed, since their copies were not. With DONE, the summary
  // while the first DONE have ended.
  function finishedSummary(list, notSaved = 0, language = 'en', done = list.length) {
    const tally = { renamed: 0, renamedBefore: 0, notRenamed: notSaved };
    for (const { native } of list.slice(0, done))
      tally[verdictKind(native.out)] += 1;
    tally.renamed -= notSaved;
    const kinds = Object.entries(tally).filter(([, n]) => n > 0)
      .map(([kind, n]) => pageText('kindCount', { count: n, kind: { key: keyOf('kind', kind) } }, language))
      .join(pageText('listSeparator', {}, language));
    const files = { key: 'files', values: { count: list.length } };
    const byKind = kinds === '' ? files : { key: 'filesByKind', values: { files, kinds } };
    return done === list.length ? pageText('finished', { files: byKind }, language)
      : pageText('progress', { done, files: byKind }, language);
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
      // Puppeteer's "Waiting failed" says why only in its cause.
      for (let cause = error.cause; cause !== undefined; cause = cause.cause)
        console.log(`  because: ${cause.stack ?? cause}`);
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
