'use strict';

// Files chosen as copies run in workers, a few at once: a file's size, its
// slices and its time each wait on the browser, which the page's own thread
// then spends on the rows. Each run there is the command's as on the page,
// an instance of its own on the compiled module; what it leaves comes back
// as the page would have kept it.

// The body of each worker, which has only the glue, startCommand and
// readsOf beside it. A job is a choice's share of files, sent a few at a
// time as they are chosen, each sized as it comes; its runs start once
// the page says the choice's turn has come, and take the files in order,
// those still to come too.
function commandWorker() {
  let module = null;
  const jobs = new Map();
  const runOne = async ({ file, name, size }) => {
    const served = { changed: false, reads: [] };
    const patches = [];
    let seen = null;
    const moduleFile = {
      open: async () => true,
      read: readsOf(() => file, () => size, served, name),
      write: (position, bytes) => patches.push({ position, bytes }),
      sync: async () => {
        seen = { size, lastModified: file.lastModified };
        return true;
      },
    };
    const run = await startCommand(module, moduleFile, name);
    return { ...run, ...served, patches, seen };
  };
  const runJob = async (number, job) => {
    job.running = true;
    while (job.next < job.files.length) {
      const one = job.files[job.next];
      job.next += 1;
      // A file the worker could not size, or not run, is run on the page.
      let run = null;
      try {
        run = one.size === null ? null : await runOne(one);
      } catch (error) {
        console.error('running the command in a worker', one.name, error);
      }
      self.postMessage({ job: number, at: one.at, run });
    }
    job.running = false;
    if (job.next === job.total)
      jobs.delete(number);
  };
  self.onmessage = async ({ data }) => {
    if (data.module) {
      module = data.module;
      return;
    }
    if (data.probe) {
      self.postMessage({ readable: await data.probe.arrayBuffer().then(() => true, () => false) });
      return;
    }
    const job = jobs.get(data.job) ?? {
      files: [], next: 0, total: undefined, going: false, running: false,
    };
    jobs.set(data.job, job);
    job.total ??= data.total;
    for (const one of data.files ?? []) {
      let { size } = one;
      try {
        size ??= one.file.size;
      } catch (error) {
        size = null;
      }
      job.files.push({ ...one, size });
    }
    job.going ||= data.go === true;
    if (job.going && !job.running)
      await runJob(data.job, job);
  };
}

const workersAtOnce = Math.max(1, Math.min(8, (navigator.hardwareConcurrency || 2) - 1));
// The workers, made as the page starts; none where the browser will not
// start them. Each answer goes to the job that asked, by its number; a job
// is told which worker failed.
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
commandWorkers();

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

// Sending a file to a worker costs the page's thread about as much as
// asking its size; a few at a time, so that the runs start before the last
// is sent, with the page free between them to show the rows.
const filesASend = 16;
const nextTask = () => new Promise((resolve) => { setTimeout(resolve); });

// SOURCES, copies, as one job of workers ALL, each in turn: SENT(source) is
// what a worker is sent of each.
async function sendJob(all, sources, sent) {
  const job = jobNumber += 1;
  const total = all.map((_, w) => sources.filter((source) => source.held.worker === w).length);
  const shares = all.map(() => []);
  const send = () => all.forEach((worker, w) => {
    if (shares[w].length > 0)
      worker.postMessage({ job, total: total[w], files: shares[w].splice(0) });
  });
  // Each knows its job at once, though it is sent later.
  sources.forEach((source, i) => Object.assign(source.held, { all, job, at: i }));
  for (const [i, source] of sources.entries()) {
    shares[source.held.worker].push({ at: i, name: source.name, ...sent(source) });
    if ((i + 1) % (filesASend * all.length) === 0) {
      send();
      await nextTask();
    }
  }
  send();
}

// FILES, chosen as copies, each sized as it was chosen: in the worker that
// is to run it, where there are any.
async function chosenCopies(files) {
  const all = await commandWorkers();
  const sources = files.map((file, i) => ({
    name: file.name, path: file.name, file, ...(all === null ? { size: file.size } : { held: { worker: i % all.length } }),
  }));
  if (all !== null)
    sendJob(all, sources, (source) => ({ file: source.file }));
  return sources;
}

// What a worker's run leaves, as runCommand gives it for SOURCE.
function workerRun(source, { patches, seen, ...run }) {
  return {
    ...run, saved: seen === null ? null : savedCopy(source.file, patches, run.reads, seen),
    refusal: null, detail: '', refusedSwap: null, tooLargeInPlace: false,
  };
}

// The runs of LIST, whose files are all copies, one promise each: in the
// workers they were sent to as they were chosen, or else shared out among
// them now. Should a worker fail, its runs left are run on the page, as
// every run is where there are no workers.
async function runsInWorkers(list) {
  const all = await commandWorkers();
  if (all === null)
    return null;
  const { job } = list[0].held ?? {};
  if (!list.every(({ held }, i) => held !== undefined && held.job === job && held.at === i && held.all === all)) {
    list.forEach((source, i) => { source.held = { worker: i % all.length }; });
    await sendJob(all, list, (source) => ({ file: source.file, size: source.size }));
  }
  const waiting = list.map(() => null);
  const runs = list.map((_, i) => new Promise((resolve) => { waiting[i] = resolve; }));
  let left = list.length;
  const number = list[0].held.job;
  const settle = (i, run) => {
    const resolve = waiting[i];
    waiting[i] = null;
    resolve?.(run);
    left -= resolve ? 1 : 0;
    if (left === 0)
      jobs.delete(number);
  };
  const onPage = (i) => runCommand(list[i]).then((run) => settle(i, run));
  jobs.set(number, {
    answer: (data) => (data.run === null ? onPage(data.at) : settle(data.at, workerRun(list[data.at], data.run))),
    failed: (w) => list.forEach((source, i) => {
      if (source.held.worker === w && waiting[i] !== null)
        onPage(i);
    }),
  });
  all.forEach((worker, w) => {
    if (list.some((source) => source.held.worker === w))
      worker.postMessage({ job: number, go: true });
  });
  return runs;
}
