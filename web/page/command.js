'use strict';

// Each chosen file is one run of the command, compiled from the same sources.
// The page serves the run its one file: the command's reads take slices of
// it, its write is kept, and the sync puts the patched bytes where the user
// gets them. The file is never read whole and never leaves the machine.

const stamp = document.getElementById('stamp').content.textContent;
const markerLength = 8; // the stamp's marker, which is never shown
const banner = stamp.slice(markerLength);
document.getElementById('banner-version').textContent =
  banner.split('\n').find((line) => line.startsWith('Version '));

const wasm = Uint8Array.from(atob(document.getElementById('command').textContent),
  (c) => c.charCodeAt(0));

const messageVerdicts = [
  ['Rename successfully', 'renamed'],
  ['OBJTWEAK.EXE has previously been executed', 'renamedBefore'],
  ['Data error', 'dataError'],
  ['Error reading file', 'shortFile'],
  ['Unable to open file', 'cannotOpen'],
  ['Error closing file', 'notConfirmed'],
];

function verdictFor(run, inPlace) {
  if (run.status === null)
    return 'notFinished';
  // What the page knows of its own part, where nothing was written.
  if (run.refusal !== null)
    return run.refusal;
  const message = run.transcript.slice(banner.length);
  const found = messageVerdicts.find(([start]) => message.startsWith(start));
  const verdict = found ? found[1] : 'other';
  if (verdict === 'renamed' && inPlace)
    return 'renamedInPlace';
  // A short file reads short; a file that changed since it was chosen does
  // not read at all.
  return verdict === 'shortFile' && run.changed ? 'changed' : verdict;
}

// The patched file: the original's slices around the bytes written.
function patchedBlob(file, patches) {
  const parts = [];
  let at = 0;
  for (const { position, bytes } of patches) {
    parts.push(file.slice(at, position), bytes);
    at = position + bytes.length;
  }
  parts.push(file.slice(at));
  return new Blob(parts, { type: 'application/octet-stream' });
}

// Whether FILE is still the one the run read: the same size and time, and
// every read the run made reads the same. Some browsers read a changed file
// as it is now, some refuse to read it.
async function asRunRead(file, seen, reads) {
  if (file.size !== seen.size || file.lastModified !== seen.lastModified)
    return false;
  for (const { position, bytes } of reads) {
    const now = new Uint8Array(await file.slice(position, position + bytes.length).arrayBuffer());
    if (now.length !== bytes.length || now.some((byte, i) => byte !== bytes[i]))
      return false;
  }
  return true;
}

// The renamed copy a run leaves, made as it is first saved. Thousands are
// kept at once: each holds the bytes the run read and wrote in one short
// string, a character a byte, and gives them back as they were.
const keptBytes = (list) => list.map(({ position, bytes }) => [position, String.fromCharCode(...bytes)]);
const givenBack = (list) => list.map(([position, chars]) => ({
  position, bytes: Uint8Array.from(chars, (char) => char.charCodeAt(0)),
}));
class SavedCopy {
  constructor(file, patches, reads, seen) {
    this.file = file;
    this.kept = JSON.stringify([seen.size, seen.lastModified, keptBytes(reads), keptBytes(patches)]);
    this.made = null;
  }

  get seen() {
    const [size, lastModified] = JSON.parse(this.kept);
    return { size, lastModified };
  }

  get reads() {
    return givenBack(JSON.parse(this.kept)[2]);
  }

  get blob() {
    this.made ??= patchedBlob(this.file, givenBack(JSON.parse(this.kept)[3]));
    return this.made;
  }
}
const savedCopy = (file, patches, reads, seen) => new SavedCopy(file, patches, reads, seen);

// The command's reads of the file FILE() gives, each kept in SERVED.reads;
// a read that fails, or gives less than the file had at SIZE(), marks the
// file changed. A file gone before the browser first looked at it has a
// size of 0 and reads as empty in slices, but not whole. Also a part of
// the workers' script, so it names nothing else.
function readsOf(file, size, served, name) {
  let looked = false;
  return async (position, length) => {
    let bytes;
    try {
      if (!looked && size() === 0)
        await file().arrayBuffer();
      looked = true;
      bytes = new Uint8Array(await file().slice(position, position + length).arrayBuffer());
    } catch (error) {
      console.error('reading', name, error);
      served.changed = true;
      return null;
    }
    // Less than the file had when it was chosen: it has been cut since.
    if (bytes.length < Math.min(length, Math.max(0, size() - position)))
      served.changed = true;
    served.reads.push({ position, bytes });
    return bytes;
  };
}

// What the command's platform calls reach. source is {name, file} for a
// download, {name, handle} to write back in place, or {name, directory} for
// a dropped folder, which no command can open as a file.
function moduleFileFor(source) {
  let file = source.file;
  // Its size as it was chosen, which some browsers report anew each time;
  // as the run starts where the choice did not take it.
  let size = source.size ?? file?.size;
  const patches = [];
  const served = {
    saved: null, changed: false, reads: [], refusal: null, detail: '', refusedSwap: null, tooLargeInPlace: false,
  };
  let inPlace = source.handle !== undefined;
  // The name is the one the run was started with, as the command opens it.
  served.open = async (name) => {
    if (source.directory)
      return false;
    if (source.handle === undefined)
      return true;
    // As the command refuses a file it may not write to.
    if (source.refusedSwap) {
      served.refusal = source.refusedSwap === 'NotAllowedError' ? 'notAllowed' : 'notWritable';
      return false;
    }
    if (!source.writable) {
      served.refusal = 'notAllowed';
      return false;
    }
    try {
      file = await source.handle.getFile();
      size = file.size;
    } catch (error) {
      console.error('opening', name, error);
      return false;
    }
    // Renamed as a copy to save, as its swap would be too slow to be safe.
    if (size > inPlaceMaxBytes) {
      served.tooLargeInPlace = true;
      inPlace = false;
      return true;
    }
    // The command opens the file to write to it: a file the browser will
    // not let the page write (read-only, in a read-only folder, refused) is
    // one it cannot open. An empty copy costs nothing, and the file is
    // untouched until a copy is closed.
    try {
      await (await source.handle.createWritable({ keepExistingData: false })).abort();
      return true;
    } catch (error) {
      console.error('opening to write', name, error);
      served.refusal = error?.name === 'NotAllowedError' ? 'notAllowed' : 'notWritable';
      return false;
    }
  };
  served.read = readsOf(() => file, () => size, served, source.name);
  served.write = (position, bytes) => patches.push({ position, bytes });
  served.sync = async () => {
    const seen = { size, lastModified: file.lastModified };
    if (inPlace) {
      const {
        outcome, detail = '', refusal = null,
      } = await writeBack(source.handle, patches, seen, served.reads);
      if (!['written', 'failed', 'refused'].includes(outcome))
        served.refusal = outcome;
      served.detail = detail;
      served.refusedSwap = refusal;
      return outcome === 'written';
    }
    served.saved = savedCopy(file, patches, served.reads, seen);
    return true;
  };
  return served;
}

// Compiled once; each run is an instance of its own.
const compiled = WebAssembly.compile(wasm);

async function runCommand(source) {
  const run = await runOnce(source);
  // A swap the browser refused with the file unchanged: the run again as
  // the command's, which cannot open the file to write to it.
  return run.refusedSwap === null ? run : runOnce({ ...source, refusedSwap: run.refusedSwap });
}

async function runOnce(source) {
  const moduleFile = moduleFileFor(source);
  const run = await startCommand(await compiled, moduleFile, source.name);
  return {
    ...run, saved: moduleFile.saved, changed: moduleFile.changed, refusal: moduleFile.refusal,
    detail: moduleFile.detail, refusedSwap: moduleFile.refusedSwap, tooLargeInPlace: moduleFile.tooLargeInPlace,
  };
}

// One run of the command, compiled as MODULE, on MODULE_FILE opened as NAME:
// an instance of its own, with memory of its own, so that nothing of one
// run reaches the next. Also a part of the workers' script.
async function startCommand(module, moduleFile, name) {
  const output = [];
  const instance = await createObjtweak({
    instantiateWasm: (imports, receive) => {
      WebAssembly.instantiate(module, imports).then((made) => receive(made))
        .catch((error) => console.error('starting the command', error));
      return {};
    },
    moduleFile,
    writeOutput: (bytes) => output.push(bytes),
  });
  let status = null;
  let failure = null;
  try {
    await instance.ccall('objtweak_start', 'number', ['string'], [name], { async: true });
    failure = 'the command returned without ending';
  } catch (error) {
    if (error && error.name === 'ExitStatus')
      status = error.status;
    else
      failure = String(error);
  }
  const bytes = new Uint8Array(output.reduce((sum, part) => sum + part.length, 0));
  output.reduce((at, part) => { bytes.set(part, at); return at + part.length; }, 0);
  return {
    status, failure, transcript: new TextDecoder().decode(bytes), memory: instance.HEAPU8.length,
  };
}
