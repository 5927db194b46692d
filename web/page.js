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

const results = document.getElementById('results');
const decoder = new TextDecoder();

// A plain-words reading of each message the command can end with.
const verdicts = [
  ['Rename successfully', 'Renamed: the flag field now reads PS2FLBF.'],
  ['OBJTWEAK.EXE has previously been executed',
    'Renamed before: the flag field already reads PS2FLBF, so nothing was changed.'],
  ['Data error', 'Not renamed: the flag field reads neither PS2FLAG nor PS2FLBF. Nothing was changed.'],
  ['Error reading file', 'Not renamed: the file ends before the flag field does, or could not be read. Nothing was changed.'],
  ['Unable to open file', 'Not renamed: the file could not be opened. Nothing was changed.'],
  ['Error closing file', 'Not confirmed: writing the file back failed, so the file may or may not have been changed.'],
];

function verdictFor(transcript) {
  const message = transcript.slice(banner.length);
  const found = verdicts.find(([start]) => message.startsWith(start));
  return found ? found[1] : 'Not renamed: see the message of the command.';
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

async function writeBack(handle, patches) {
  let writable = null;
  try {
    writable = await handle.createWritable({ keepExistingData: true });
    for (const { position, bytes } of patches)
      await writable.write({ type: 'write', position, data: bytes });
    await writable.close();
    return true;
  } catch (error) {
    console.error('writing back', handle.name, error);
    if (writable !== null)
      await writable.abort().catch(() => {});
    return false;
  }
}

// What the command's platform calls reach. source is {name, file} for a
// download, or {name, handle} to write back in place.
function moduleFileFor(source) {
  let file = source.file;
  const patches = [];
  const served = { saved: null };
  served.open = async () => {
    if (source.handle === undefined)
      return true;
    try {
      file = await source.handle.getFile();
      return true;
    } catch (error) {
      console.error('opening', source.name, error);
      return false;
    }
  };
  served.read = async (position, length) => {
    try {
      return new Uint8Array(await file.slice(position, position + length).arrayBuffer());
    } catch (error) {
      console.error('reading', source.name, error);
      return null;
    }
  };
  served.write = (position, bytes) => patches.push({ position, bytes });
  served.sync = async () => {
    if (source.handle !== undefined)
      return writeBack(source.handle, patches);
    served.saved = patchedBlob(file, patches);
    return true;
  };
  return served;
}

async function runCommand(source) {
  const output = [];
  const moduleFile = moduleFileFor(source);
  const instance = await createObjtweak({
    wasmBinary: wasm,
    moduleFile,
    writeOutput: (bytes) => output.push(bytes),
  });
  let status = null;
  let failure = null;
  try {
    await instance.ccall('objtweak_start', 'number', ['string'], [source.name], { async: true });
    failure = 'the command returned without ending';
  } catch (error) {
    if (error && error.name === 'ExitStatus')
      status = error.status;
    else
      failure = String(error);
  }
  const transcript = decoder.decode(new Uint8Array(await new Blob(output).arrayBuffer()));
  return { status, failure, transcript, saved: moduleFile.saved, memory: instance.HEAPU8.length };
}

function element(tag, className, text) {
  const made = document.createElement(tag);
  if (className)
    made.className = className;
  if (text !== undefined)
    made.textContent = text;
  return made;
}

function show(source, run) {
  const item = element('li', 'result');
  item.dataset.name = source.name;
  item.dataset.status = run.status === null ? '' : String(run.status);
  item.dataset.wasmMemory = String(run.memory);
  item.dataset.target = source.handle === undefined ? 'download' : 'in place';
  item.append(element('h3', '', source.name));
  const renamed = run.status === 0;
  item.classList.toggle('renamed', renamed);
  const verdict = run.status === null
    ? 'Not renamed: the command did not finish (' + run.failure + ').'
    : verdictFor(run.transcript);
  item.append(element('p', 'verdict', verdict));
  item.append(element('p', 'status', run.status === null ? 'No exit status' : 'Exit status ' + run.status));
  const transcript = element('pre', '', run.transcript);
  transcript.setAttribute('aria-label', 'What the command printed for ' + source.name);
  item.append(transcript);
  if (renamed && run.saved !== null) {
    const save = element('a', '', 'Save the renamed ' + source.name);
    save.href = URL.createObjectURL(run.saved);
    save.download = source.name;
    save.dataset.save = '';
    item.append(save);
  } else if (renamed) {
    item.append(element('p', '', 'Written back in place: only the renamed bytes changed.'));
  }
  document.getElementById('empty').hidden = true;
  results.append(item);
}

// One run at a time, in the order given, even across choices. A choice that
// fails to arrive must not stop the ones after it.
let queue = Promise.resolve();
function patchAll(sources) {
  queue = queue.then(async () => {
    for (const source of await sources)
      show(source, await runCommand(source));
  }).catch((error) => console.error('choosing files', error));
  return queue;
}

const picker = document.getElementById('files');
picker.addEventListener('change', () => {
  patchAll([...picker.files].map((file) => ({ name: file.name, file })));
  picker.value = '';
});

const canWriteBack = typeof window.showOpenFilePicker === 'function';
document.getElementById('in-place').hidden = !canWriteBack;
document.getElementById('drop-in-place-label').hidden = !canWriteBack;

document.getElementById('pick-in-place').addEventListener('click', async () => {
  let handles;
  try {
    handles = await window.showOpenFilePicker({ multiple: true });
  } catch (error) {
    return; // the user cancelled the choice
  }
  patchAll(handles.map((handle) => ({ name: handle.name, handle })));
});

document.addEventListener('dragover', (event) => {
  event.preventDefault();
  document.body.classList.add('dragging');
});
document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
document.addEventListener('drop', (event) => {
  event.preventDefault();
  document.body.classList.remove('dragging');
  const items = [...event.dataTransfer.items].filter((item) => item.kind === 'file');
  // The items last only as long as the event: take each now.
  const files = items.map((item) => item.getAsFile());
  if (canWriteBack && document.getElementById('drop-in-place').checked) {
    // A drop without a handle to write back to is saved as a download.
    const handles = items.map((item) => item.getAsFileSystemHandle());
    patchAll(Promise.all(handles).then((all) => all.map((handle, i) => (handle
      ? { name: handle.name, handle }
      : { name: files[i].name, file: files[i] }))));
  } else {
    patchAll(files.map((file) => ({ name: file.name, file })));
  }
});
