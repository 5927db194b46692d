// Stands in for DOSBox-X failing of itself, for the suite's retry: each
// session is the emulator's own, but the first TIMES of them fail as HOW
// says once the console shows anything, the sessions counted in the file
// COUNT, from OBJTWEAK_STANDIN="HOW TIMES COUNT".
//   crash: the emulator's WebAssembly traps, thrown from a callback of its own
//   silent: a callback throws, saying nothing
//   OBJTWEAK_DOSBOX_X=dosbox_x_standin.mjs node dos_batch_x.mjs ...
import { existsSync, readFileSync, writeFileSync } from 'node:fs';

const failures = {
  crash: () => new WebAssembly.RuntimeError('memory access out of bounds'),
  silent: () => new Error(),
};

export default function standIn(emulators) {
  const [how, times, count] = process.env.OBJTWEAK_STANDIN.split(' ');
  if (!(how in failures))
    throw new Error(`dosbox_x_standin.mjs: no way to fail called ${how}`);
  return async (bundle) => {
    const runs = (existsSync(count) ? Number(readFileSync(count, 'utf8')) : 0) + 1;
    writeFileSync(count, String(runs));
    const ci = await emulators.dosboxXNode(bundle);
    if (runs <= Number(times)) {
      let failed = false;
      ci.events().onStdout(() => {
        if (!failed)
          setTimeout(() => { throw failures[how](); });
        failed = true;
      });
    }
    return ci;
  };
}
