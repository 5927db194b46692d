// Stands in for DOSBox-X failing of itself, for the suite's retry: each
// session is the emulator's own, but the first TIMES of them fail as HOW
// says once the console shows anything, the sessions counted in the file
// COUNT, from OBJTWEAK_STANDIN="HOW TIMES COUNT". What it says ends in
// "(stand-in)", to tell it from the emulator failing of itself.
//   crash: the emulator's WebAssembly traps, thrown from a callback of its own
//   silent: a callback throws, saying nothing
//   trap: the emulator's WebAssembly traps inside its runtime, which quits
//     with status 1 and never answers again
//   stall: the session never starts, and nothing is left to run
//   OBJTWEAK_DOSBOX_X=dosbox_x_standin.mjs node dos_batch_x.mjs ...
import { existsSync, readFileSync, writeFileSync } from 'node:fs';

// Each way, once the console shows anything.
const failures = {
  crash: () => setTimeout(() => { throw new WebAssembly.RuntimeError('memory access out of bounds (stand-in)'); }),
  silent: () => setTimeout(() => { throw new Error(); }),
  trap: (ci) => {
    const stopped = ci.exit();
    Object.assign(ci, { exit: () => new Promise(() => {}) });
    stopped.then(() => {
      process.exitCode = 1;
      setTimeout(() => { throw new WebAssembly.RuntimeError('unreachable (stand-in)'); });
    });
  },
};

export default function standIn(emulators) {
  const [how, times, count] = process.env.OBJTWEAK_STANDIN.split(' ');
  if (!(how in failures) && how !== 'stall')
    throw new Error(`dosbox_x_standin.mjs: no way to fail called ${how}`);
  return async (bundle) => {
    const runs = (existsSync(count) ? Number(readFileSync(count, 'utf8')) : 0) + 1;
    writeFileSync(count, String(runs));
    const fails = runs <= Number(times);
    if (fails && how === 'stall')
      return new Promise(() => {});
    const ci = await emulators.dosboxXNode(bundle);
    if (fails) {
      let failed = false;
      ci.events().onStdout(() => {
        if (!failed)
          failures[how](ci);
        failed = true;
      });
    }
    return ci;
  };
}
