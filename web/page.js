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

// A plain-words reading of each way a run can end.
const verdicts = {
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
  other: 'Not renamed: see the message of the command.',
};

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

// The bytes of READS as the patches leave them.
function patchedReads(reads, patches) {
  return reads.map(({ position, bytes }) => {
    const after = bytes.slice();
    for (const patch of patches) {
      patch.bytes.forEach((byte, i) => {
        const at = patch.position + i - position;
        if (at >= 0 && at < after.length)
          after[at] = byte;
      });
    }
    return { position, bytes: after };
  });
}

// The field is the seven bytes that end with the two the command writes.
const fieldLength = 7;
async function heldNow(file, patches) {
  const at = patches[0].position + patches[0].bytes.length - fieldLength;
  const field = new Uint8Array(await file.slice(at, at + fieldLength).arrayBuffer());
  const text = field.length < fieldLength ? 'no whole flag field'
    : `the flag field ${String.fromCharCode(...field.map((byte) => (byte >= 0x20 && byte < 0x7F ? byte : 0x3F)))}`;
  return ` It now holds ${amount(file.size, 'byte')}, with ${text}.`;
}

// Writes the patches into the browser's copy of the file, checks the file
// once more, last thing before the browser swaps the copy in, and after the
// swap that the file is the renamed copy. The browser has no lock to hold
// another program off: a change made between the last check and the swap
// is lost. Until close(), the file itself is untouched; only a failed
// close() may leave the browser's copy beside it.
async function writeBack(handle, patches, seen, reads) {
  let writable = null;
  try {
    writable = await handle.createWritable({ keepExistingData: true });
  } catch (error) {
    console.error('writing back', handle.name, error);
    return { outcome: error?.name === 'NotAllowedError' ? 'notAllowed' : 'notWritten' };
  }
  const abandon = async (outcome) => {
    try {
      await writable.abort();
      return { outcome };
    } catch (error) {
      console.error('abandoning the copy of', handle.name, error);
      return { outcome: 'failed' };
    }
  };
  try {
    for (const { position, bytes } of patches)
      await writable.write({ type: 'write', position, data: bytes });
  } catch (error) {
    console.error('writing back', handle.name, error);
    return abandon('notWritten');
  }
  if (!await handle.getFile().then((file) => asRunRead(file, seen, reads)).catch(() => false))
    return abandon('changedBeforeWrite');
  try {
    await writable.close();
  } catch (error) {
    console.error('writing back', handle.name, error);
    return { outcome: 'failed' };
  }
  try {
    const now = await handle.getFile();
    if (await asRunRead(now, { size: seen.size, lastModified: now.lastModified }, patchedReads(reads, patches)))
      return { outcome: 'written' };
    return { outcome: 'changedDuringSwap', detail: await heldNow(now, patches) };
  } catch (error) {
    console.error('reading back', handle.name, error);
    return { outcome: 'changedDuringSwap', detail: ' It can no longer be read.' };
  }
}

// Write access for each handle, asked for as the files are chosen: where
// the choice did not grant it, the browser asks, once for all of them where
// it can.
async function withWriteAccess(handles) {
  const mode = { mode: 'readwrite' };
  return Promise.all(handles.map(async (handle) => {
    let state = 'denied';
    try {
      state = await handle.queryPermission(mode);
      if (state !== 'granted')
        state = await handle.requestPermission(mode);
    } catch (error) {
      console.error('asking to write to', handle.name, error);
    }
    return { name: handle.name, handle, writable: state === 'granted' };
  }));
}

// What the command's platform calls reach. source is {name, file} for a
// download, {name, handle} to write back in place, or {name, directory} for
// a dropped folder, which no command can open as a file.
function moduleFileFor(source) {
  let file = source.file;
  // Its size as it was chosen, which some browsers report anew each time.
  let size = source.size;
  const patches = [];
  const served = {
    saved: null, changed: false, reads: [], refusal: null, detail: '',
  };
  // The name is the one the run was started with, as the command opens it.
  served.open = async (name) => {
    if (source.directory)
      return false;
    if (source.handle === undefined)
      return true;
    // As the command refuses a file it may not write to.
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
  served.read = async (position, length) => {
    let bytes;
    try {
      bytes = new Uint8Array(await file.slice(position, position + length).arrayBuffer());
    } catch (error) {
      console.error('reading', source.name, error);
      served.changed = true;
      return null;
    }
    // Less than the file had when it was chosen: it has been cut since.
    if (bytes.length < Math.min(length, Math.max(0, size - position)))
      served.changed = true;
    served.reads.push({ position, bytes });
    return bytes;
  };
  served.write = (position, bytes) => patches.push({ position, bytes });
  served.sync = async () => {
    const seen = { size, lastModified: file.lastModified };
    if (source.handle !== undefined) {
      const { outcome, detail = '' } = await writeBack(source.handle, patches, seen, served.reads);
      if (outcome !== 'written' && outcome !== 'failed')
        served.refusal = outcome;
      served.detail = detail;
      return outcome === 'written';
    }
    served.saved = {
      get blob() {
        this.made ??= patchedBlob(this.file, patches);
        return this.made;
      },
      file,
      reads: served.reads,
      seen,
    };
    return true;
  };
  return served;
}

// Compiled once; each run is an instance of its own.
const compiled = WebAssembly.compile(wasm);

async function runCommand(source) {
  const output = [];
  const moduleFile = moduleFileFor(source);
  const instance = await createObjtweak({
    instantiateWasm: (imports, receive) => {
      compiled.then((module) => WebAssembly.instantiate(module, imports)).then((made) => receive(made))
        .catch((error) => console.error('starting the command', error));
      return {};
    },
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
  const bytes = new Uint8Array(output.reduce((sum, part) => sum + part.length, 0));
  output.reduce((at, part) => { bytes.set(part, at); return at + part.length; }, 0);
  const transcript = decoder.decode(bytes);
  return {
    status, failure, transcript, saved: moduleFile.saved, changed: moduleFile.changed,
    refusal: moduleFile.refusal, detail: moduleFile.detail, memory: instance.HEAPU8.length,
  };
}

function element(tag, className, text) {
  const made = document.createElement(tag);
  if (className)
    made.className = className;
  if (text !== undefined)
    made.textContent = text;
  return made;
}

// What each verdict is, for the summary, the row's heading and its colour.
const kindOf = {
  renamed: 'renamed',
  renamedInPlace: 'renamed',
  renamedBefore: 'renamedBefore',
  notConfirmed: 'notConfirmed',
  changedDuringSwap: 'notConfirmed',
};
const kindWords = {
  renamed: 'renamed', renamedBefore: 'renamed before', notRenamed: 'not renamed', notConfirmed: 'not confirmed',
};
const headingWords = {
  renamedInPlace: 'renamed in place', notSaved: 'not saved', changedDuringSwap: 'changed by another program',
};
const kinds = Object.keys(kindWords);

// The counts of every run on the page, shown as they end, and said to a
// screen reader as a choice begins, every few seconds and at the end.
const summary = {
  total: 0, done: 0, counts: Object.fromEntries(kinds.map((kind) => [kind, 0])), saidAt: 0,
};
const summaryShown = document.getElementById('summary');
const progress = document.getElementById('progress');
const counts = document.getElementById('counts');
const announcement = document.getElementById('announcement');
const calmInterval = 5000;
const amount = (n, what) => `${n.toLocaleString('en-US')} ${what}${n === 1 ? '' : 's'}`;

function summaryText() {
  const shown = kinds.filter((kind) => summary.counts[kind] > 0)
    .map((kind) => `${summary.counts[kind].toLocaleString('en-US')} ${kindWords[kind]}`).join(', ');
  const files = `${amount(summary.total, 'file')}${shown ? `: ${shown}` : ''}`;
  return summary.done === summary.total ? `Finished ${files}` : `${summary.done.toLocaleString('en-US')} of ${files}`;
}

// A screen reader drops a message that follows another too closely: what
// is said waits a second after the last, and a choice that ends within a
// second is told only its end. The element that says it is there from the
// start, since a live region that appears with its message goes unheard.
const quietInterval = 1000;
let sayingDue = null;
function say() {
  clearTimeout(sayingDue);
  sayingDue = null;
  announcement.textContent = summaryText();
  summary.saidAt = performance.now();
}

function showSummary(starting = false) {
  summaryShown.hidden = summary.total === 0;
  progress.max = Math.max(summary.total, 1);
  progress.value = summary.done;
  counts.textContent = summaryText();
  const since = performance.now() - summary.saidAt;
  if (summary.done === summary.total) {
    clearTimeout(sayingDue);
    sayingDue = setTimeout(say, Math.max(0, quietInterval - since));
  } else if (starting) {
    sayingDue ??= setTimeout(say, quietInterval);
  } else if (since >= calmInterval && sayingDue === null) {
    say();
  }
  document.getElementById('save-all').hidden = savable.every((entry) => !entry.savable);
}

// Rows wait here and go into the page together, a few times a second.
const rows = document.createDocumentFragment();
let rowsDue = null;
function flushRows() {
  clearTimeout(rowsDue);
  rowsDue = null;
  results.append(rows);
  showSummary();
}

// Every renamed copy that the page can save, in the order of the rows.
const savable = [];

function setVerdict(entry, key, detail = '') {
  const { item } = entry;
  const kind = kindOf[key] ?? 'notRenamed';
  if (item.dataset.kind)
    summary.counts[item.dataset.kind] -= 1;
  summary.counts[kind] += 1;
  item.dataset.verdict = key;
  item.dataset.kind = kind;
  item.classList.toggle('renamed', kind === 'renamed');
  entry.heading.textContent = `${item.dataset.name}: ${headingWords[key] ?? kindWords[kind]}`;
  entry.verdict.textContent = verdicts[key] + detail;
}

function show(source, run) {
  const item = element('li', 'result');
  item.dataset.name = source.name;
  item.dataset.status = run.status === null ? '' : String(run.status);
  item.dataset.wasmMemory = String(run.memory);
  item.dataset.target = source.handle === undefined ? 'download' : 'in place';
  if (run.status === null)
    console.error('the command did not finish', source.name, run.failure);
  const entry = { item, heading: element('h3'), verdict: element('p', 'verdict') };
  item.append(entry.heading, entry.verdict,
    element('p', 'status', run.status === null ? 'No exit status' : 'Exit status ' + run.status));
  setVerdict(entry, verdictFor(run, source.handle !== undefined), run.detail);
  const details = element('details');
  details.append(element('summary', '', 'What the command printed'), element('pre', '', run.transcript));
  item.append(details);
  if (run.status === 0 && run.saved !== null) {
    Object.assign(entry, { name: source.name, saved: run.saved, savable: true });
    item.append(saveControl(entry));
    savable.push(entry);
  }
  document.getElementById('empty').hidden = true;
  rows.append(item);
  summary.done += 1;
  rowsDue ??= setTimeout(flushRows, 250);
}

// A renamed copy that can no longer be made: the row says so, and where a
// save of its own failed, the message that names the file takes its place
// and the focus.
function notSaved(entry) {
  entry.savable = false;
  setVerdict(entry, 'notSaved');
  const said = element('p', 'save-failed', `Nothing was saved of ${entry.name}.`);
  said.tabIndex = -1;
  entry.link.replaceWith(said);
  showSummary();
  return said;
}

// Hands BLOB to the browser as a download called NAME.
function download(blob, name) {
  const link = element('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  // The browser has taken the address by the time this comes.
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// Chromium's save picker lets the page write a file itself, and see that
// it is done. Elsewhere a save is a download, which the browser finishes on
// its own time, where the page cannot see it: the page hands it bytes that
// it holds, never a file that may change or go meanwhile, up to this much.
const canSaveAs = typeof window.showSaveFilePicker === 'function';
const heldMaxBytes = 1024 ** 3;
const heldMaxWords = '1 GiB';

// The file the user chooses to save NAME as; or null if they cancel, or
// if the browser would not ask, which SAY tells them.
async function chosenSaveFile(name, say) {
  try {
    return await window.showSaveFilePicker({ suggestedName: name });
  } catch (error) {
    if (error?.name !== 'AbortError') {
      console.error('asking where to save', name, error);
      say(`Nothing was saved: the browser would not ask where to save ${name}.`);
    }
    return null;
  }
}

// Whether the file of SAVED still reads as it did for its run.
const stillAsRun = (saved) => asRunRead(saved.file, saved.seen, saved.reads).catch(() => false);

// A file this small is read whole and written at once: each write is a
// call to the browser, which costs more than the bytes.
const wholeAtOnce = 1 << 20;

// Writes the renamed copy of SAVED into WRITABLE from AT: its CRC-32, or
// null where its file changed or went as it was read. A failed write
// throws.
async function writeChecked(writable, saved, at) {
  if (saved.blob.size <= wholeAtOnce) {
    const held = await heldCopy(saved);
    if (held !== null)
      await writable.write({ type: 'write', position: at, data: held.blob });
    return held?.crc ?? null;
  }
  const reader = saved.blob.stream().getReader();
  let crc = 0;
  let length = 0;
  for (;;) {
    let chunk;
    try {
      chunk = await reader.read();
    } catch (error) {
      console.error('reading the renamed copy', error);
      return null;
    }
    if (chunk.done)
      break;
    crc = crc32Update(crc, chunk.value);
    await writable.write({ type: 'write', position: at + length, data: chunk.value });
    length += chunk.value.length;
  }
  return length === saved.blob.size && await stillAsRun(saved) ? crc : null;
}

// The renamed copy of SAVED read into the page, as a Blob the page holds,
// with its CRC-32; or null where its file changed or went.
async function heldCopy(saved) {
  try {
    const bytes = new Uint8Array(await saved.blob.arrayBuffer());
    if (bytes.length !== saved.blob.size || !await stillAsRun(saved))
      return null;
    return { blob: new Blob([bytes]), crc: crc32Update(0, bytes) };
  } catch (error) {
    console.error('reading the renamed copy', error);
    return null;
  }
}

// What the save of a row came to, under its control, and the focus.
function sayOfSave(entry, text) {
  entry.said ??= element('p', 'save-said');
  entry.said.tabIndex = -1;
  entry.said.textContent = text;
  entry.link.after(entry.said);
  entry.said.focus();
}

// One renamed copy, written through the picker where there is one, else
// handed to the browser once the page holds it.
async function saveOne(entry) {
  if (!await stillAsRun(entry.saved)) {
    notSaved(entry).focus();
    return;
  }
  if (!canSaveAs) {
    if (entry.saved.blob.size > heldMaxBytes) {
      sayOfSave(entry, `Not saved: ${entry.name} is larger than ${heldMaxWords}, the most this page holds for a `
        + 'download. Save it in Chrome or Edge, or rename it with the objtweak command.');
      return;
    }
    const held = await heldCopy(entry.saved);
    if (held === null) {
      notSaved(entry).focus();
      return;
    }
    download(held.blob, entry.name);
    sayOfSave(entry, `${entry.name} is being saved by the browser.`);
    return;
  }
  const chosen = await chosenSaveFile(entry.name, (text) => sayOfSave(entry, text));
  if (chosen === null)
    return;
  let writable = null;
  try {
    writable = await chosen.createWritable();
    if (await writeChecked(writable, entry.saved, 0) === null) {
      await writable.abort();
      notSaved(entry).focus();
      return;
    }
    await writable.close();
    sayOfSave(entry, `Saved as ${chosen.name}.`);
  } catch (error) {
    console.error('saving', entry.name, error);
    await writable?.abort().catch(() => {});
    sayOfSave(entry, `Nothing was saved of ${entry.name}: the browser could not write ${chosen.name}.`);
  }
}

function saveControl(entry) {
  const save = element('button', 'save', 'Save the renamed ' + entry.name);
  save.type = 'button';
  save.dataset.save = '';
  entry.link = save;
  save.addEventListener('click', () => saveOne(entry));
  return save;
}

// NAME, or NAME (2), NAME (3)... where TAKEN has it already.
function nameOfItsOwn(name, taken) {
  const dot = name.lastIndexOf('.');
  const [stem, suffix] = dot > 0 ? [name.slice(0, dot), name.slice(dot)] : [name, ''];
  let made = name;
  for (let n = 2; taken.has(made.toLowerCase()); n += 1)
    made = `${stem} (${n})${suffix}`;
  taken.add(made.toLowerCase());
  return made;
}

const saveAllSaid = document.getElementById('save-all-said');
const saveParts = document.getElementById('save-parts');
function sayOfSaveAll(text, keepParts = false) {
  if (!keepParts)
    saveParts.replaceChildren();
  saveAllSaid.textContent = text;
  saveAllSaid.focus();
}

const listed = (names) => names.join(', ');

// A sentence for each kind of file that a save of all left out.
const leftOut = (notes) => notes.filter(([names]) => names.length > 0)
  .map(([names, what]) => ` ${what}: ${listed(names)}.`).join('');
const changedAfterRun = 'Not saved, since they changed or went after their run';

// ENTRY's copy, checked as a single save is: its file as the run read it;
// else the row says it was not saved and CHANGED gets its name.
async function checkedOrNoted(entry, changed) {
  if (await stillAsRun(entry.saved))
    return true;
  notSaved(entry);
  changed.push(entry.name);
  return false;
}

// The zip written through the picker, each file checked before any is
// written and again once it is through: one that changed as it was read
// fails the whole zip, which is left unwritten. The picker comes first,
// while the click still counts as the user's.
async function zipThroughPicker(all, allNames) {
  const chosen = await chosenSaveFile('renamed.zip', sayOfSaveAll);
  if (chosen === null)
    return;
  const changed = [];
  const list = [];
  const names = [];
  for (const [i, entry] of all.entries()) {
    if (await checkedOrNoted(entry, changed)) {
      list.push(entry);
      names.push(allNames[i]);
    }
  }
  const note = leftOut([[changed, changedAfterRun]]);
  if (list.length === 0) {
    sayOfSaveAll(`Nothing was saved.${note}`);
    return;
  }
  const central = [];
  let offset = 0;
  let writable = null;
  try {
    writable = await chosen.createWritable();
    for (const [i, entry] of list.entries()) {
      const file = { name: names[i], size: entry.saved.blob.size, lastModified: entry.saved.seen.lastModified };
      const { local } = zipEntryHeaders({ ...file, crc: 0 }, offset);
      let crc = null;
      if (file.size <= wholeAtOnce) {
        // With its header, in one write.
        const held = await heldCopy(entry.saved);
        crc = held?.crc ?? null;
        if (held !== null) {
          await writable.write({
            type: 'write', position: offset, data: new Blob([zipEntryHeaders({ ...file, crc }, offset).local, held.blob]),
          });
        }
      } else {
        await writable.write({ type: 'write', position: offset, data: local });
        crc = await writeChecked(writable, entry.saved, offset + local.length);
        if (crc !== null) {
          const crcBytes = new Uint8Array(4);
          new DataView(crcBytes.buffer).setUint32(0, crc, true);
          await writable.write({ type: 'write', position: offset + zipCrcAt, data: crcBytes });
        }
      }
      if (crc === null) {
        notSaved(entry);
        await writable.abort();
        sayOfSaveAll(`Nothing was saved: ${entry.name} changed or went as it was being saved into ${chosen.name}. `
          + 'Choose it again, then save again.');
        return;
      }
      central.push(zipEntryHeaders({ ...file, crc }, offset).central);
      offset += local.length + file.size;
    }
    const centralBytes = central.reduce((sum, part) => sum + part.length, 0);
    await writable.write({
      type: 'write', position: offset, data: new Blob([...central, zipEnd(central.length, centralBytes, offset)]),
    });
    await writable.close();
    sayOfSaveAll(`Saved ${amount(central.length, 'renamed file')} in ${chosen.name}.${note}`);
  } catch (error) {
    console.error('saving', chosen.name, error);
    await writable?.abort().catch(() => {});
    sayOfSaveAll(`Nothing was saved: the browser could not write ${chosen.name}.`);
  }
}

// One zip of LIST, named NAMES in it, that the page holds whole before the
// download starts; each file checked as it is read.
async function heldZip(list, names, zipName, { extra = '', part = false } = {}) {
  const entries = [];
  const changed = [];
  for (const [i, entry] of list.entries()) {
    const held = await heldCopy(entry.saved);
    if (held === null) {
      notSaved(entry);
      changed.push(entry.name);
      continue;
    }
    entries.push({ name: names[i], lastModified: entry.saved.seen.lastModified, ...held });
  }
  const note = leftOut([[changed, changedAfterRun]]) + extra;
  if (entries.length === 0) {
    sayOfSaveAll(`Nothing was saved${part ? ` of ${zipName}` : ''}.${note}`, part);
    return;
  }
  download(storedZip(entries), zipName);
  sayOfSaveAll(`${zipName} is being saved by the browser: ${amount(entries.length, 'renamed file')}.${note}`, part);
}

// Every renamed copy as one zip, each checked as a single save is; where
// the page must hold them, a set larger than it holds is offered as
// several zips, one at a time.
async function saveAllAsZip() {
  const list = savable.filter((entry) => entry.savable);
  const taken = new Set();
  // A zip separates folders with /, and many tools with \ too: a name that
  // holds one must not make a path, such as ..\..\x.obj.
  const names = list.map((entry) => nameOfItsOwn(entry.name.replace(/[\\/]/g, '_'), taken));
  const sizes = list.map((entry) => entry.saved.blob.size);
  if (canSaveAs) {
    if (!zipFits(names, sizes)) {
      sayOfSaveAll('Nothing was saved: the files are too large for one .zip, which holds 4 GiB and 65,535 '
        + 'files at most. Save them into a folder, or one at a time.');
      return;
    }
    await zipThroughPicker(list, names);
    return;
  }
  const parts = [];
  const tooLarge = [];
  for (const [i, entry] of list.entries()) {
    if (!zipFits([names[i]], [sizes[i]], heldMaxBytes)) {
      tooLarge.push(entry.name);
      continue;
    }
    const last = parts.at(-1);
    if (last && zipFits([...last.names, names[i]], [...last.sizes, sizes[i]], heldMaxBytes)) {
      last.list.push(entry);
      last.names.push(names[i]);
      last.sizes.push(sizes[i]);
    } else {
      parts.push({ list: [entry], names: [names[i]], sizes: [sizes[i]] });
    }
  }
  const extra = leftOut([[tooLarge, `Not saved, since each is larger than the ${heldMaxWords} that this page `
    + 'holds for a download; save them in Chrome or Edge, or rename them with the objtweak command']]);
  if (parts.length === 0) {
    sayOfSaveAll(`Nothing was saved.${extra}`);
    return;
  }
  if (parts.length === 1) {
    await heldZip(parts[0].list, parts[0].names, 'renamed.zip', { extra });
    return;
  }
  sayOfSaveAll(`The renamed files come to more than ${heldMaxWords}, the most this page holds for one .zip: `
    + `save them as ${parts.length} .zip files, one at a time.${extra}`);
  saveParts.replaceChildren(...parts.map((part, i) => {
    const zipName = `renamed-${i + 1}.zip`;
    const button = element('button', 'save-part', `Save ${zipName} (${amount(part.list.length, 'file')})`);
    button.type = 'button';
    button.addEventListener('click', () => heldZip(part.list, part.names, zipName, { part: true }));
    return button;
  }));
}

// The renamed copy of SAVED into FOLDER as NAME: written under a name of
// its own that BEFORE, the folder's names as the save began, does not hold,
// and moved into place once whole, so that a save cut short leaves no empty
// or partial file under a module's name. 'saved', 'changed' or 'failed'.
async function saveInto(folder, name, saved, before) {
  let temporary = `${name}.partial`;
  for (let n = 2; before.has(temporary.toLowerCase()); n += 1)
    temporary = `${name}.${n}.partial`;
  let handle = null;
  let writable = null;
  try {
    handle = await folder.getFileHandle(temporary, { create: true });
    writable = await handle.createWritable();
    if (await writeChecked(writable, saved, 0) === null) {
      await writable.abort();
      await folder.removeEntry(temporary);
      return 'changed';
    }
    await writable.close();
    writable = null;
    await handle.move(name);
    return 'saved';
  } catch (error) {
    console.error('saving into the folder', name, error);
    await writable?.abort().catch(() => {});
    if (handle !== null)
      await folder.removeEntry(temporary).catch(() => {});
    return 'failed';
  }
}

// Every renamed copy into a folder the user chooses, under its own name, or
// numbered where another copy has it, as in a zip; a file there before the
// save began is replaced only if the user says so. The count is of the
// files there afterwards.
async function saveAllIntoFolder() {
  let folder;
  try {
    folder = await window.showDirectoryPicker({ mode: 'readwrite' });
  } catch (error) {
    return; // the user cancelled the choice
  }
  const before = new Set();
  try {
    for await (const name of folder.keys())
      before.add(name.toLowerCase());
  } catch (error) {
    console.error('reading the folder', folder.name, error);
    sayOfSaveAll(`Nothing was saved: the browser would not read the folder ${folder.name}.`);
    return;
  }
  const outcome = {
    saved: [], numbered: [], changed: [], kept: [], failed: [],
  };
  const taken = new Set();
  for (const entry of savable.filter((one) => one.savable)) {
    const own = entry.name.replace(/[\\/]/g, '_');
    const name = nameOfItsOwn(own, taken);
    if (!await checkedOrNoted(entry, outcome.changed))
      continue;
    if (before.has(name.toLowerCase()) && !window.confirm(`${name} is in that folder already. Replace it with the `
      + 'renamed copy?')) {
      outcome.kept.push(name);
      continue;
    }
    const result = await saveInto(folder, name, entry.saved, before);
    if (result === 'changed') {
      notSaved(entry);
      outcome.changed.push(entry.name);
    } else {
      outcome[result].push({ name, size: entry.saved.blob.size });
      if (name !== own && result === 'saved')
        outcome.numbered.push(name);
    }
  }
  // What is there afterwards, whole.
  const there = await Promise.all(outcome.saved.map(({ name, size }) => folder.getFileHandle(name)
    .then((handle) => handle.getFile()).then((file) => file.size === size, () => false)));
  const saved = outcome.saved.filter((_, i) => there[i]);
  const failed = [...outcome.failed, ...outcome.saved.filter((_, i) => !there[i])].map(({ name }) => name);
  const notes = leftOut([
    [outcome.numbered.filter((name) => saved.some((one) => one.name === name)),
      'Numbered, since another renamed file had the name'],
    [outcome.kept, 'Kept as they were, not replaced'],
    [outcome.changed, changedAfterRun],
    [failed, 'Not saved, since the browser could not write them'],
  ]);
  sayOfSaveAll(`Saved ${amount(saved.length, 'renamed file')} into the folder ${folder.name}.${notes}`);
}

document.getElementById('save-zip').addEventListener('click', saveAllAsZip);
document.getElementById('save-folder').addEventListener('click', saveAllIntoFolder);
document.getElementById('save-folder').hidden = typeof window.showDirectoryPicker !== 'function';
document.getElementById('only-failures').addEventListener('change', (event) => {
  results.classList.toggle('only-failures', event.target.checked);
});

// The runs of one choice in the order given, a few at once while each waits
// for the browser; one choice after another. A choice that fails to arrive
// must not stop the ones after it.
const runsAtOnce = 4;
let queue = Promise.resolve();
function patchAll(sources) {
  queue = queue.then(async () => {
    const list = await sources;
    summary.total += list.length;
    showSummary(true);
    // In place, one at a time: each write may wait for the user.
    const atOnce = list.some((source) => source.handle !== undefined) ? 1 : runsAtOnce;
    const runs = [];
    const start = (i) => { runs[i] = i < list.length ? runCommand(list[i]) : null; };
    for (let i = 0; i < atOnce; i += 1)
      start(i);
    for (const [i, source] of list.entries()) {
      const run = await runs[i];
      start(i + atOnce);
      show(source, run);
    }
    flushRows();
  }).catch((error) => console.error('choosing files', error));
  return queue;
}

const picker = document.getElementById('files');
picker.addEventListener('change', () => {
  patchAll([...picker.files].map((file) => ({ name: file.name, file, size: file.size })));
  picker.value = '';
});

const canWriteBack = typeof window.showOpenFilePicker === 'function';
document.getElementById('in-place').hidden = !canWriteBack;
document.getElementById('drop-in-place-label').hidden = !canWriteBack;

document.getElementById('pick-in-place').addEventListener('click', async () => {
  let handles;
  try {
    handles = await window.showOpenFilePicker({ mode: 'readwrite', multiple: true });
  } catch (error) {
    return; // the user cancelled the choice
  }
  patchAll(withWriteAccess(handles));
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
  const entries = items.map((item) => item.webkitGetAsEntry());
  const inPlace = canWriteBack && document.getElementById('drop-in-place').checked;
  const handles = items.map((item) => (inPlace ? item.getAsFileSystemHandle() : null));
  patchAll(Promise.all(handles).then(async (all) => {
    // Asked for all the files before any run, while the drop still counts
    // as the user's doing.
    const access = await withWriteAccess(all.filter((handle, i) => handle && !entries[i]?.isDirectory));
    return all.map((handle, i) => {
      // A folder is a file that cannot be opened, as for the command itself.
      if (entries[i]?.isDirectory)
        return { name: entries[i].name, directory: true };
      // A drop without a handle to write back to is saved as a copy.
      return handle ? access.shift() : { name: files[i].name, file: files[i], size: files[i].size };
    });
  }));
});

// Served from the site, the page keeps itself for use offline, and, once
// installed, is offered for module files by the system's file manager; those
// arrive here, with handles to rename them in place.
if (document.querySelector('link[rel="manifest"]') !== null && 'serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js')
    .catch((error) => console.error('keeping the page for use offline', error));
}
if ('launchQueue' in window) {
  window.launchQueue.setConsumer((launch) => {
    if (launch.files.length > 0)
      patchAll(withWriteAccess(launch.files));
  });
}
