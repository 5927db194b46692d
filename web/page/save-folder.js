'use strict';

// Whether FOLDER holds anything under NAME now: 'free', 'taken', or
// 'refused' where the browser will not have the name in a folder (as
// Chromium will not have a leading or trailing blank, or a trailing dot,
// outside its own origin's folders).
const holds = (folder, name) => folder.getFileHandle(name).then(() => 'taken', (error) => {
  if (error?.name === 'NotFoundError')
    return 'free';
  return error?.name === 'TypeError' ? 'refused' : 'taken';
});

// A name of the page's own for a copy on its way into FOLDER: short, so
// that it fits wherever the module's name does, taken by nothing there,
// and no name that a module of this save goes to.
async function temporaryName(folder, save) {
  for (;;) {
    save.temporaries += 1;
    const name = `.objtweak-${save.temporaries}.tmp`;
    if (!save.modules.has(name.toLowerCase()) && await holds(folder, name) === 'free')
      return name;
  }
}

// The renamed copy of SAVED into FOLDER as NAME: written under a name of
// its own and moved into place once whole, so that a save cut short leaves
// no empty or partial file under a module's name. Just before the move,
// the name must be free, or hold the file the user let the page replace:
// a file another program made there meanwhile is kept. 'saved',
// 'changed', 'appeared', 'refused' (the name) or 'failed'.
async function saveInto(folder, name, saved, save, replacing) {
  let temporary = null;
  let writable = null;
  try {
    if (await holds(folder, name) === 'refused')
      return 'refused';
    temporary = await temporaryName(folder, save);
    const handle = await folder.getFileHandle(temporary, { create: true });
    writable = await handle.createWritable();
    if (await writeChecked(writable, saved, 0) === null) {
      await writable.abort();
      await folder.removeEntry(temporary);
      return 'changed';
    }
    await writable.close();
    writable = null;
    if (!replacing && await holds(folder, name) !== 'free') {
      await folder.removeEntry(temporary);
      return 'appeared';
    }
    await handle.move(name);
    return 'saved';
  } catch (error) {
    console.error('saving into the folder', name, error);
    await writable?.abort().catch(() => {});
    if (temporary !== null)
      await folder.removeEntry(temporary).catch(() => {});
    return 'failed';
  }
}

// The folder inside TOP that DIRECTORY names, made where it is not there.
async function subfolder(top, directory, save) {
  if (directory === '')
    return top;
  if (!save.folders.has(directory)) {
    const at = directory.lastIndexOf('/');
    const parent = subfolder(top, directory.slice(0, Math.max(at, 0)), save);
    save.folders.set(directory, parent.then((made) => made.getDirectoryHandle(directory.slice(at + 1),
      { create: true })));
  }
  return save.folders.get(directory);
}

// The names that the folder DIRECTORY held as the save first came to it:
// the files that a question may be asked about.
function namesBefore(into, directory, save) {
  if (!save.before.has(directory)) {
    save.before.set(directory, (async () => {
      const names = new Set();
      for await (const name of into.keys())
        names.add(name.toLowerCase());
      return names;
    })());
  }
  return save.before.get(directory);
}

// Where ENTRY goes in the chosen folder: its path inside the folder it was
// chosen from, or its name; numbered where another copy of this save has
// it. [folder path, name, path shown, whether numbered].
function placeOf(entry, taken) {
  const parts = (entry.path ?? entry.name).split('/').map((part) => part.replace(/\\/g, '_'))
    .filter((part) => part !== '' && part !== '.' && part !== '..');
  const own = parts.pop() ?? '_';
  const directory = parts.join('/');
  if (!taken.has(directory.toLowerCase()))
    taken.set(directory.toLowerCase(), new Set());
  const name = nameOfItsOwn(own, taken.get(directory.toLowerCase()));
  return [directory, name, directory === '' ? name : `${directory}/${name}`, name !== own];
}

// Files written at once: each close() and move waits on the browser's own
// checks of the file far longer than on the disk.
const savesAtOnce = 16;

// Every renamed copy into a folder the user chooses, keeping the tree it
// was chosen from, numbered where another copy has its name; a file there
// before the save is replaced only if the user says so, asked before any
// is written, and one that another program makes meanwhile is kept. The
// count is of the files there afterwards.
async function saveAllIntoFolder() {
  let folder;
  try {
    folder = await window.showDirectoryPicker({ mode: 'readwrite' });
  } catch (error) {
    return; // the user cancelled the choice
  }
  const outcome = {
    saved: [], numbered: [], changed: [], kept: [], appeared: [], refused: [], failed: [],
  };
  const taken = new Map();
  const save = {
    temporaries: 0, folders: new Map(), before: new Map(), modules: new Set(),
  };
  try {
    await namesBefore(folder, '', save);
  } catch (error) {
    console.error('reading the folder', folder.name, error);
    sayOfSaveAll(textNodes('folderUnread', { name: folder.name }));
    return;
  }
  const jobs = [];
  for (const entry of savable.filter((one) => one.savable)) {
    const [directory, name, shownAs, numbered] = placeOf(entry, taken);
    let into;
    let before;
    try {
      into = await subfolder(folder, directory, save);
      before = await namesBefore(into, directory, save);
    } catch (error) {
      console.error('making the folder', directory, error);
      // As for a file's name, Chromium will not have some on disk.
      if (error?.name === 'TypeError') {
        noteOfSave(entry, textNodes('refusedInFolder', { file: shownAs }));
        outcome.refused.push(shownAs);
      } else {
        noteOfSave(entry, textNodes('notWrittenInFolder', { file: shownAs }));
        outcome.failed.push({ name: shownAs });
      }
      continue;
    }
    // A name there in another case is the same file only where the folder
    // says so: on a disk that tells case apart, it is another file.
    const there = before.has(name.toLowerCase()) && await holds(into, name) === 'taken';
    if (there && !window.confirm(text('replace', { name: isolated(shownAs) }))) {
      noteOfSave(entry, textNodes('keptInFolder', { file: shownAs }));
      outcome.kept.push(shownAs);
      continue;
    }
    jobs.push({
      entry, into, name, shownAs, numbered, there,
    });
  }
  save.modules = new Set(jobs.map(({ name }) => name.toLowerCase()));
  let next = 0;
  let done = 0;
  progressOfSaveAll('savingIntoFolder', () => ({ done, count: jobs.length }));
  const saveNext = async () => {
    for (let job = jobs[next]; job !== undefined; job = jobs[next], done += 1) {
      next += 1;
      const {
        entry, into, name, shownAs, numbered, there,
      } = job;
      if (!await checkedOrNoted(entry, outcome.changed))
        continue;
      const result = await saveInto(into, name, entry.saved, save, there);
      if (result === 'changed') {
        notSaved(entry);
        outcome.changed.push(entry.name);
      } else if (result === 'appeared' || result === 'refused') {
        noteOfSave(entry, textNodes(`${result}InFolder`, { file: shownAs }));
        outcome[result].push(shownAs);
      } else {
        outcome[result].push({
          into, name, shownAs, entry, size: entry.saved.blob.size,
        });
        if (numbered && result === 'saved')
          outcome.numbered.push(shownAs);
      }
    }
  };
  await Promise.all(Array.from({ length: savesAtOnce }, saveNext));
  // In the order of the rows, as the save went in no order of its own.
  const order = new Map(jobs.map(({ entry }, i) => [entry, i]));
  outcome.saved.sort((one, other) => order.get(one.entry) - order.get(other.entry));
  // What is there afterwards, whole.
  const whole = await Promise.all(outcome.saved.map(({ into, name, size }) => into.getFileHandle(name)
    .then((handle) => handle.getFile()).then((file) => file.size === size, () => false)));
  const saved = outcome.saved.filter((_, i) => whole[i]);
  const failed = [...outcome.failed, ...outcome.saved.filter((_, i) => !whole[i])];
  for (const { entry, shownAs } of failed.filter((one) => one.entry))
    noteOfSave(entry, textNodes('notWrittenInFolder', { file: shownAs }));
  const notes = leftOut([
    [outcome.numbered.filter((name) => saved.some((one) => one.shownAs === name)),
      text('numbered')],
    [outcome.kept, text('kept')],
    [outcome.appeared, text('appeared')],
    [outcome.refused, text('nameRefused')],
    [outcome.changed, changedAfterRun()],
    [failed.map(({ shownAs, name }) => shownAs ?? name), text('notWrittenThere')],
  ]);
  sayOfSaveAll(textNodes('savedInFolder', { count: saved.length, name: folder.name, notes }));
}

document.getElementById('save-folder').addEventListener('click', asSaveOfAll(saveAllIntoFolder));
document.getElementById('save-folder').hidden = typeof window.showDirectoryPicker !== 'function';
