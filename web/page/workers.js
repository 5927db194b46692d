'use strict';

// Files chosen as copies run in workers, a few at once: a file's size, its
// slices and its time each wait on the browser, which the page's own thread
// then spends on the rows. Each run there is the command's as on the page,
// an instance of its own on the compiled module; what it leaves comes back
// as the page would have kept it.

// The body of each worker, which has only the glue, startCommand and
// readsOf beside it. A message asks for the sizes of files as they are
// chosen, or runs a choice's share of files.
function commandWorker() {
  let module = null;
  self.onmessage = async ({ data }) => {
    if (data.module) {
      module = data.module;
      return;
    }
    if (data.sizes) {
      self.postMessage({
        job: data.job,
        at: data.at,
        sizes: data.sizes.map((file) => {
          try {
            return file.size;
          } catch (error) {
            return null;
          }
        }),
      });
      return;
    }
    if (data.probe) {
      self.postMessage({ readable: await data.probe.arrayBuffer().then(() => true, () => false) });
      return;
    }
    for (const [k, { file, name, size }] of data.files.entries()) {
      // A file the worker could not size is run on the page.
      if (size === undefined) {
        self.postMessage({ job: data.job, at: data.at[k], run: null });
        continue;
      }
      const served = { changed: false, reads: [] };
      const patches = [];
      let seen = null;
      const moduleFile = {
        open: async () => true,
        read: readsOf(async (position, length) => new Uint8Array(await file.slice(position, position + length)
          .arrayBuffer()), () => size, served, name),
        write: (position, bytes) => patches.push({ position, bytes }),
        sync: async () => {
          seen = { size, lastModified: file.lastModified };
          return true;
        },
      };
      const run = await startCommand(module, moduleFile, name);
      self.postMessage({
        job: data.job, at: data.at[k], run: { ...run, ...served, patches, seen },
      });
    }
  };
}

const workersAtOnce = Math.max(1, Math.min(8, (navigator.hardwareConcurrency || 2) - 1));
// The workers, made at the first choice that needs them; none where the
// browser will not start them. Each answer goes to the job that asked, by
// its number; a job is told which worker failed, for what it gave that one.
let workers;
const jobs = new Map();
let jobNumber = 0;
async function commandWorkers() {
  if (workers !== undefined)
    return workers;
  workers = null;
  const module = await compiled;
  try {
    const script = [document.getElementById('glue').textContent, readsOf, startCommand, commandWorker,
      'commandWorker();'].join('\n');
    const url = URL.createObjectURL(new Blob([script], { type: 'text/javascript' }));
    const made = Array.from({ length: workersAtOnce }, () => new Worker(url));
    for (const worker of made)
      worker.postMessage({ module });
    if (!await readsInWorker(made[0])) {
      made.forEach((worker) => worker.terminate());
      return workers;
    }
    made.forEach((worker, w) => {
      worker.onmessage = ({ data }) => jobs.get(data.job)?.answer(data);
      worker.onerror = (event) => {
        console.error('a worker failed', event.message);
        event.preventDefault();
        workers = null;
        for (const job of jobs.values())
          job.failed(w);
      };
    });
    workers = made;
  } catch (error) {
    console.error('starting the workers', error);
  }
  return workers;
}

// Whether WORKER can read what the page hands it: WebKit reads no blob in
// a worker, not even one made in memory. One that does not start, or does
// not answer within seconds, cannot.
const workerAnswerMs = 5000;
function readsInWorker(worker) {
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve(false), workerAnswerMs);
    const answer = (readable) => {
      clearTimeout(timer);
      resolve(readable);
    };
    worker.onmessage = ({ data }) => answer(data.readable === true);
    worker.onerror = (event) => {
      console.error('starting a worker', event.message);
      event.preventDefault();
      answer(false);
    };
    worker.postMessage({ probe: new Blob(['module']) });
  });
}

// Gives each worker its share of LIST, in turn, as a job: MESSAGE(at) is
// what it is sent for the indexes AT, ANSWER and FAILED(at) as for a job.
function shareOut(all, list, message, answer, failed) {
  const job = jobNumber += 1;
  const shares = all.map((_, w) => [...list.keys()].filter((i) => i % all.length === w));
  jobs.set(job, { answer, failed: (w) => failed(shares[w]) });
  all.forEach((worker, w) => worker.postMessage({ job, at: shares[w], ...message(shares[w]) }));
  return () => jobs.delete(job);
}

// FILES, chosen as copies, each with its size as it was chosen, taken in
// the workers where there are any.
async function chosenCopies(files) {
  const all = await commandWorkers();
  const sizes = all === null ? files.map((file) => file.size) : await new Promise((resolve) => {
    const taken = files.map(() => undefined);
    let left = all.length;
    const took = (at, size) => {
      at.forEach((i, k) => { taken[i] = size(i, k); });
      left -= 1;
      if (left === 0) {
        done();
        resolve(taken);
      }
    };
    const done = shareOut(all, files, (at) => ({ sizes: at.map((i) => files[i]) }),
      (data) => took(data.at, (i, k) => data.sizes[k] ?? undefined), (at) => took(at, (i) => files[i].size));
  });
  return files.map((file, i) => ({
    name: file.name, path: file.name, file, size: sizes[i],
  }));
}

// What a worker's run leaves, as runCommand gives it for SOURCE.
function workerRun(source, { patches, seen, ...run }) {
  return {
    ...run, saved: seen === null ? null : savedCopy(source.file, patches, run.reads, seen),
    refusal: null, detail: '', refusedSwap: null, tooLargeInPlace: false,
  };
}

// The runs of LIST, whose files are all copies, one promise each, shared
// out among the workers. Should a worker fail, its runs left are run on
// the page, as every run is where there are no workers.
async function runsInWorkers(list) {
  const all = await commandWorkers();
  if (all === null)
    return null;
  const waiting = list.map(() => null);
  const runs = list.map((_, i) => new Promise((resolve) => { waiting[i] = resolve; }));
  let left = list.length;
  const settle = (i, run) => {
    const resolve = waiting[i];
    waiting[i] = null;
    resolve?.(run);
    left -= resolve ? 1 : 0;
    if (left === 0)
      done();
  };
  const onPage = (i) => runCommand(list[i]).then((run) => settle(i, run));
  const done = shareOut(all, list, (at) => ({
    files: at.map((i) => ({ file: list[i].file, name: list[i].name, size: list[i].size })),
  }), (data) => {
    if (data.run === null)
      onPage(data.at);
    else
      settle(data.at, workerRun(list[data.at], data.run));
  }, (at) => at.filter((i) => waiting[i] !== null).forEach(onPage));
  return runs;
}
