// Each suite with a stand-in for its runner that fails of itself: once is a
// pass, with the retry printed; twice, a failure that shows both attempts;
// a failure in no runner's words fails at once, with no retry.
//   node retry_test.mjs dos PATCHALL.BAT OBJTWEAK.EXE NATIVE
//   node retry_test.mjs web PAGE NATIVE
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { reporter } from './lib.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [group, ...args] = process.argv.slice(2);
const paths = args.map((arg) => resolve(arg));

// DOSBox-X's suite, with its stand-in: seven sessions, one of them made
// twice where the stand-in fails once.
const dosboxX = {
  runner: 'dosbox-x', suite: [join(here, 'dos/dos_batch_x.mjs'), ...paths],
  setting: { OBJTWEAK_DOSBOX_X: join(here, 'dos/dosbox_x_standin.mjs') }, sessions: 7,
};
// Each runner: the suite that starts it, with the setting that names the
// stand-in, and how the stand-in fails in the runner's words.
const runners = {
  dos: [{ ...dosboxX, fails: 'crash' }, {
    ...dosboxX, fails: 'trap',
    // A session that never ends, with nothing left to run: no retry, and
    // the suite says so.
    stalls: 'DOSBox-X left the suite waiting, with nothing left to run',
  }],
  web: [{
    runner: 'chromium', suite: [join(here, 'web/page_test.mjs'), 'access', ...paths],
    setting: { OBJTWEAK_CHROMIUM: join(here, 'web/chromium_standin.sh') },
    fails: 'crash', sessions: 1,
  }, {
    runner: 'webkitwebdriver', suite: [join(here, 'web/webkit_test.mjs'), ...paths],
    setting: { OBJTWEAK_WEBKITWEBDRIVER: join(here, 'web/webkitwebdriver_standin.sh') },
    fails: 'port_taken', sessions: 1,
  }, {
    // Orca runs in a session of its own, beside any other: its refusal is
    // no failure of itself to retry, and fails the suite at once, in its
    // own words.
    runner: 'orca', suite: [join(here, 'web/screen_reader_test.mjs'), ...paths],
    setting: { OBJTWEAK_ORCA: join(here, 'web/orca_standin.py') },
    fails: 'beside_another', sessions: 1, refused: 'Another screen reader process is already running',
  }],
}[group];
if (runners === undefined) {
  console.log(`FAIL no group ${group}`);
  process.exit(1);
}

const { check, checkEqual, failures } = reporter();
const work = mkdtempSync(join(tmpdir(), 'objtweak-retry-'));
// One at a time: Orca will not start beside another, nor xvfb-run -a twice at once.
for (const { runner, suite, setting, fails, sessions, refused, stalls } of runners) {
  const retried = [
    { label: `fails once (${fails})`, how: fails, times: 1, passes: true, starts: sessions + 1, retries: 1 },
    { label: `fails twice (${fails})`, how: fails, times: 2, passes: false, starts: 2, retries: 1,
      says: ['the runner failed of itself twice', 'the first attempt: ', 'the retry: '] },
  ];
  const refusal = [{ label: 'refuses', how: fails, times: 1, passes: false, starts: 1, retries: 0, says: [refused] }];
  for (const { label, how, times, passes, starts, retries, says } of [
    ...(refused ? refusal : retried),
    stalls ? { label: 'stalls', how: 'stall', times: 1, passes: false, starts: 1, retries: 0, says: [stalls] }
      : { label: 'fails saying nothing', how: 'silent', times: 1, passes: false, starts: 1, retries: 0 },
  ]) {
    const what = `${runner} ${label}`;
    const count = join(work, `${runner}-${how}-${times}`);
    const run = spawnSync(process.execPath, suite, {
      encoding: 'utf8',
      env: { ...process.env, ...setting, OBJTWEAK_STANDIN: `${how} ${times} ${count}` },
    });
    const output = run.stdout + run.stderr;
    // Indented, so that no retry of these counts as one of the run's.
    const shown = `\n    ${output.trim().split('\n').join('\n    ')}`;
    check(run.status === (passes ? 0 : 1), `${what}: the suite ${passes ? 'passes' : 'fails'}`,
      `status ${passes ? 0 : 1}`, `status ${run.status}, after:${shown}`);
    // The runner's own sessions may fail of themselves too (DOSBox-X under
    // load): each such retry is one start more, and is printed as any
    // suite's.
    const printed = output.split('\n').filter((line) => line.startsWith(`RETRY ${runner}: `));
    const own = printed.filter((line) => !line.endsWith('(stand-in)'));
    for (const line of own)
      console.log(line);
    checkEqual(`${what}: the runner's starts`, String(starts + own.length),
      readFileSync(count, 'utf8').trim());
    check(printed.length - own.length === retries, `${what}: the stand-in's retries printed, in the runner's words`,
      `${retries} line RETRY ${runner}: ... (stand-in)`, `${printed.length - own.length}, in:${shown}`);
    for (const words of says ?? [])
      check(output.includes(words), `${what}: the failure says "${words}"`, words, shown);
  }
}
rmSync(work, { recursive: true, force: true });
console.log(failures() === 0 ? `${group}: all passed` : `${group}: ${failures()} failed`);
process.exit(failures() === 0 ? 0 : 1);
