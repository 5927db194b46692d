// What the JavaScript suites share with the others: the ok/FAIL report, the
// README's code blocks, module files from scripts/make-sample, the outcome
// cases of cases.tsv, the phrases of skips.tsv, and the retry of a runner
// that says in the words of runner_failures.tsv that it failed of itself.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

// Each check prints one result line; `detail` is called for a failure's
// further lines, such as what a browser said.
export function reporter(detail = () => []) {
  let failures = 0;
  function check(passed, what, expected, actual) {
    if (passed) {
      console.log(`ok   ${what}`);
      return;
    }
    failures += 1;
    console.log(`FAIL ${what}\n  expected: ${expected}\n    actual: ${actual}`);
    for (const line of detail())
      console.log(line);
  }
  return {
    check,
    checkEqual: (what, expected, actual) =>
      check(expected === actual, what, JSON.stringify(expected), JSON.stringify(actual)),
    // Shows where two byte strings part, not the whole of each.
    checkBytes(what, expected, actual) {
      if (actual === null) {
        check(false, what, `${expected.length} bytes`, 'no file');
        return;
      }
      let at = 0;
      while (at < expected.length && at < actual.length && expected[at] === actual[at])
        at += 1;
      const from = Math.max(0, at - 8);
      check(at === expected.length && at === actual.length, what,
        `${expected.length} bytes, from ${from}: ${expected.subarray(from, at + 8).toString('hex')}`,
        `${actual.length} bytes, from ${from}: ${actual.subarray(from, at + 8).toString('hex')}`);
    },
    failed: () => { failures += 1; },
    failures: () => failures,
  };
}

// \xNN stands for that byte, in cases.tsv as for make-sample.
const unescape = (text) => Buffer.from(text.replace(/\\x([0-9a-fA-F]{2})/g,
  (_, hex) => String.fromCharCode(parseInt(hex, 16))), 'latin1');
const escape = (bytes) => [...bytes].map((b) => (b > 0x20 && b < 0x7f && b !== 0x5c
  ? String.fromCharCode(b) : `\\x${b.toString(16).padStart(2, '0')}`)).join('');

// A module file of SIZE bytes with the bytes FIELD (a latin1 string) at the
// flag field's offset where they fit, as scripts/make-sample makes it.
const made = new Map();
export function module(size, field) {
  const escaped = escape(Buffer.from(field, 'latin1'));
  const key = `${size} ${escaped}`;
  if (!made.has(key)) {
    const run = spawnSync('bash', [join(here, '../scripts/make-sample'), '-', String(size), escaped],
      { maxBuffer: 1 << 30 });
    if (run.status !== 0)
      throw new Error(`make-sample ${key} failed: ${run.stderr}`);
    made.set(key, run.stdout);
  }
  return Buffer.from(made.get(key));
}
export const pending = () => module(4096, 'PS2FLAG');
export const done = () => module(4096, 'PS2FLBF');

// The outcome cases, each { label, name, bytes, outcome, status }.
export const cases = readFileSync(join(here, 'cases.tsv'), 'utf8').split('\n')
  .filter((line) => line !== '' && !line.startsWith('#'))
  .map((line) => {
    const [label, name, size, field, outcome, status] = line.split('\t');
    return {
      label, name: unescape(name).toString('utf8'), bytes: module(Number(size), unescape(field).toString('latin1')),
      outcome, status: Number(status),
    };
  });

// The modules as the tools that write them lay them out, each { label,
// name, bytes }; the C++ suite runs the same makers.
export const toolModules = () => [['nasm', 'nasm-module']].map(([label, maker]) => {
  const run = spawnSync('bash', [join(here, maker), '-']);
  if (run.status !== 0)
    throw new Error(`${maker} failed: ${run.stderr}`);
  return { label, name: 'KLMOD.OBJ', bytes: run.stdout };
});

// The phrase that tests/skips.tsv calls NAME.
export function skipPhrase(name) {
  const row = readFileSync(join(here, 'skips.tsv'), 'utf8').split('\n')
    .map((line) => line.split('\t')).find(([key]) => key === name);
  if (row === undefined)
    throw new Error(`no skip phrase ${name}`);
  return row[1];
}

// How a runner says that it failed of itself, as runner_failures.tsv has it:
// each { runner, ends, words }.
const runnerFailures = readFileSync(join(here, 'runner_failures.tsv'), 'utf8').split('\n')
  .filter((line) => line !== '' && !line.startsWith('#'))
  .map((line) => {
    const [runner, ends, words] = line.split('\t');
    return { runner, ends: ends.split(','), words };
  });

// The runner and the line of TEXT in which it says that it failed of itself,
// for a run that ended with STATUS (an exit status, 'signal', or undefined
// where none is known); null where no runner said so.
export function runnerFailure(text, status) {
  for (const { runner, ends, words } of runnerFailures) {
    const at = text.indexOf(words);
    if (at >= 0 && (ends.includes('any') || ends.includes(String(status))))
      return `${runner}: ${text.slice(text.lastIndexOf('\n', at) + 1).split('\n')[0]}`;
  }
  return null;
}

// ATTEMPT's result, or its error's. Where it threw, and `failure(error)`,
// [text, status], holds a runner's own words, the retry is printed and
// ATTEMPT made once more, after `beforeRetry()`; `more(error, result)` names
// what the failed attempt did that the retry did not, which fails it. A
// second failure of a runner's own throws, with both attempts' errors.
export async function retried(attempt, { failure, beforeRetry = async () => {}, more = () => '' }) {
  let error;
  try {
    return await attempt();
  } catch (thrown) {
    error = thrown;
  }
  const said = runnerFailure(...failure(error));
  if (said === null)
    throw error;
  console.log(`RETRY ${said}`);
  await beforeRetry();
  const both = (again) => `\n  the first attempt: ${error.stack}\n  the retry: ${again}`;
  let result;
  try {
    result = await attempt();
  } catch (again) {
    const then = runnerFailure(...failure(again));
    if (then === null)
      throw new Error(`the retry after "${said}" failed${both(again.stack)}`);
    throw new Error(`the runner failed of itself twice: ${said}\n  then ${then}${both(again.stack)}`);
  }
  const did = more(error, result);
  if (did !== '')
    throw new Error(`the attempt that failed with "${said}" did more than its retry: ${did}${both('passed')}`);
  return result;
}
