'use strict';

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

// The file the user chooses to save NAME as; or null if they cancel, or
// if the browser would not ask, which SAY tells them.
async function chosenSaveFile(name, say) {
  try {
    return await window.showSaveFilePicker({ suggestedName: name });
  } catch (error) {
    if (error?.name !== 'AbortError') {
      console.error('asking where to save', name, error);
      say(textNodes('notAsked', { name }));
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

// What the save of a row came to, under its control; and the focus, where
// the save was of that row alone.
function noteOfSave(entry, text) {
  entry.said ??= element('p', 'save-said');
  entry.said.tabIndex = -1;
  entry.said.replaceChildren(...[text].flat());
  entry.link.after(entry.said);
}
function sayOfSave(entry, text) {
  noteOfSave(entry, text);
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
      sayOfSave(entry, textNodes('tooLargeToHold', { name: entry.name, most: text('heldMost') }));
      return;
    }
    const held = await heldCopy(entry.saved);
    if (held === null) {
      notSaved(entry).focus();
      return;
    }
    download(held.blob, entry.name);
    sayOfSave(entry, textNodes('beingSaved', { name: entry.name }));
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
    sayOfSave(entry, textNodes('savedAs', { name: chosen.name }));
  } catch (error) {
    console.error('saving', entry.name, error);
    await writable?.abort().catch(() => {});
    sayOfSave(entry, textNodes('couldNotWrite', { name: entry.name, file: chosen.name }));
  }
}

function saveControl(entry) {
  const save = element('button', 'save');
  fillText(save, 'save', { name: entry.name });
  save.type = 'button';
  save.dataset.save = '';
  entry.link = save;
  save.addEventListener('click', () => saveOne(entry));
  return save;
}

// A save of all is its run's: its progress and last word go under that
// run's rows. So while one goes, the controls that choose are off, and a
// choice that comes anyway (a drop, a launch) waits for it to end. Saves of
// all go one after another, so that each word is its own save's.
const choosers = ['files', 'folder', 'pick-folder', 'pick-in-place'].map((id) => document.getElementById(id));
let saveOfAllGoing = Promise.resolve();
function showChoosers() {
  for (const control of choosers)
    control.disabled = savesOfAll > 0;
  showSummary();
}
function asSaveOfAll(save) {
  return (...args) => {
    savesOfAll += 1;
    showChoosers();
    saveOfAllGoing = saveOfAllGoing.then(() => {
      dropKeptSave();
      return save(...args);
    })
      .catch((error) => console.error('saving all', error))
      .finally(() => {
        savesOfAll -= 1;
        showChoosers();
      });
    return saveOfAllGoing;
  };
}

// A run that waited for a save of all starts the moment the save ends, and
// would take its last word away with the saved run's rows, a "not saved"
// with it: the word is kept above the new run, marked as the last run's,
// until the user dismisses it or the next save of all starts; it takes the
// focus the word had, so that a screen reader says it.
const keptSave = element('div', 'kept-save');
const keptWord = element('p', 'kept-save-word');
const dismissKept = element('button');
keptWord.tabIndex = -1;
dismissKept.type = 'button';
fillText(dismissKept, 'dismissSave');
labelText(dismissKept, 'dismissSaveLabel');
keptSave.hidden = true;
keptSave.append(keptWord, dismissKept);
document.getElementById('summary').before(keptSave);
function keepSaveOfAll() {
  if (saveAllSaid.textContent === '')
    return;
  const label = element('strong');
  fillText(label, 'previousSave');
  const focused = document.activeElement === saveAllSaid;
  keptWord.replaceChildren(label, ' ', ...saveAllSaid.childNodes);
  keptSave.hidden = false;
  if (focused)
    keptWord.focus();
}
function dropKeptSave() {
  if (keptSave.contains(document.activeElement))
    document.getElementById('results-heading').focus();
  keptSave.hidden = true;
  keptWord.replaceChildren();
}
dismissKept.addEventListener('click', dropKeptSave);
