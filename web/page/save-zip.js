'use strict';

// NAME, or NAME (2), NAME (3)... where TAKEN has it already; in a path,
// the file's own name is numbered.
function nameOfItsOwn(name, taken) {
  const dot = name.lastIndexOf('.');
  const [stem, suffix] = dot > name.lastIndexOf('/') + 1 ? [name.slice(0, dot), name.slice(dot)] : [name, ''];
  let made = name;
  for (let n = 2; taken.has(made.toLowerCase()); n += 1)
    made = `${stem} (${n})${suffix}`;
  taken.add(made.toLowerCase());
  return made;
}

const saveAllSaid = document.getElementById('save-all-said');
const saveParts = document.getElementById('save-parts');
function sayOfSaveAll(text, keepParts = false) {
  progressDone();
  if (!keepParts)
    saveParts.replaceChildren();
  saveAllSaid.replaceChildren(...[text].flat());
  saveAllSaid.focus();
}

// How far a long save of all has come, VALUES() of the text KEY: shown
// every half second under the line of the save's last word, without the
// focus, until that word comes and takes it.
const saveAllProgress = element('p', 'save-progress');
saveAllProgress.hidden = true;
saveAllSaid.after(saveAllProgress);
let progressShown = null;
function progressOfSaveAll(key, values) {
  clearInterval(progressShown);
  progressShown = setInterval(() => {
    saveAllProgress.replaceChildren(...textNodes(key, values()));
    saveAllProgress.hidden = false;
  }, 500);
}
function progressDone() {
  clearInterval(progressShown);
  saveAllProgress.hidden = true;
  saveAllProgress.textContent = '';
}

// A sentence for each kind of file that a save of all left out.
const leftOut = (notes) => notes.filter(([names]) => names.length > 0)
  .map(([names, what]) => ({ key: 'leftOut', values: { what, names } }));
const changedAfterRun = () => text('changedAfterRun');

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
  const note = leftOut([[changed, changedAfterRun()]]);
  if (list.length === 0) {
    sayOfSaveAll(textNodes('nothingSaved', { notes: note }));
    return;
  }
  const central = [];
  let offset = 0;
  let writable = null;
  let done = 0;
  progressOfSaveAll('savingZip', () => ({ file: chosen.name, done, count: list.length }));
  try {
    writable = await chosen.createWritable();
    for (const [i, entry] of list.entries()) {
      done = i;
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
        sayOfSaveAll(textNodes('changedInZip', { name: entry.name, file: chosen.name }));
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
    sayOfSaveAll(textNodes('savedInZip', { count: central.length, file: chosen.name, notes: note }));
  } catch (error) {
    console.error('saving', chosen.name, error);
    await writable?.abort().catch(() => {});
    sayOfSaveAll(textNodes('zipCouldNotWrite', { file: chosen.name }));
  }
}

// One zip of LIST, named NAMES in it, that the page holds whole before the
// download starts; each file checked as it is read.
async function heldZip(list, names, zipName, { extra = [], part = false } = {}) {
  const entries = [];
  const changed = [];
  let done = 0;
  progressOfSaveAll('holdingZip', () => ({ file: zipName, done, count: list.length }));
  for (const [i, entry] of list.entries()) {
    done = i;
    const held = await heldCopy(entry.saved);
    if (held === null) {
      notSaved(entry);
      changed.push(entry.name);
      continue;
    }
    entries.push({ name: names[i], lastModified: entry.saved.seen.lastModified, ...held });
  }
  const note = [...leftOut([[changed, changedAfterRun()]]), ...extra];
  if (entries.length === 0) {
    sayOfSaveAll(part ? textNodes('nothingSavedOfZip', { name: zipName, notes: note })
      : textNodes('nothingSaved', { notes: note }),
      part);
    return;
  }
  download(storedZip(entries), zipName);
  sayOfSaveAll(textNodes('zipBeingSaved', { file: zipName, count: entries.length, notes: note }), part);
}

// Every renamed copy as one zip, each checked as a single save is; where
// the page must hold them, a set larger than it holds is offered as
// several zips, one at a time.
async function saveAllAsZip() {
  const list = savable.filter((entry) => entry.savable);
  const taken = new Set();
  // A zip separates folders with /, and many tools with \ too: a name that
  // holds one must not make a path, such as ..\..\x.obj. A file of a
  // folder keeps its path in it.
  const names = list.map((entry) => nameOfItsOwn((entry.path ?? entry.name).split('/')
    .map((part) => part.replace(/[\\/]/g, '_').replace(/^\.\.?$/, '_')).join('/'), taken));
  const sizes = list.map((entry) => entry.saved.blob.size);
  if (canSaveAs) {
    if (!zipFits(names, sizes)) {
      sayOfSaveAll(text('zipTooLarge'));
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
  const extra = leftOut([[tooLarge, text('eachTooLarge', { most: text('heldMost') })]]);
  if (parts.length === 0) {
    sayOfSaveAll(textNodes('nothingSaved', { notes: extra }));
    return;
  }
  if (parts.length === 1) {
    await heldZip(parts[0].list, parts[0].names, 'renamed.zip', { extra });
    return;
  }
  sayOfSaveAll(textNodes('inParts', { most: text('heldMost'), count: parts.length, notes: extra }));
  saveParts.replaceChildren(...parts.map((part, i) => {
    const zipName = text('partName', { number: i + 1 });
    const button = element('button', 'save-part');
    fillText(button, 'savePart', { name: zipName, count: part.list.length });
    button.type = 'button';
    button.addEventListener('click', asSaveOfAll(() => heldZip(part.list, part.names, zipName, { part: true })));
    return button;
  }));
}

document.getElementById('save-zip').addEventListener('click', asSaveOfAll(saveAllAsZip));
