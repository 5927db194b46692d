'use strict';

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
    sayOfSaveAll(textNodes('folderUnread', { name: folder.name }));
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
    if (before.has(name.toLowerCase()) && !window.confirm(text('replace', { name: isolated(name) }))) {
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
      text('numbered')],
    [outcome.kept, text('kept')],
    [outcome.changed, changedAfterRun()],
    [failed, text('notWrittenThere')],
  ]);
  sayOfSaveAll(textNodes('savedInFolder', { count: saved.length, name: folder.name, notes }));
}

document.getElementById('save-folder').addEventListener('click', saveAllIntoFolder);
document.getElementById('save-folder').hidden = typeof window.showDirectoryPicker !== 'function';
