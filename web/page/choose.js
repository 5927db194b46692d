'use strict';

// The runs of one choice in the order given, a few at once while each waits
// for the browser; one choice after another, each a run of its own that
// replaces the last one's results. A choice that fails to arrive must not
// stop the ones after it. CHOSEN is a list of files, or a folder's modules
// and the count of its other files.
const runsAtOnce = 4;
let queue = Promise.resolve();
function patchAll(chosen) {
  queue = queue.then(async () => {
    const got = await chosen;
    const waited = savesOfAll > 0;
    await saveOfAllGoing;
    const { modules: list, others = 0 } = Array.isArray(got) ? { modules: got } : got;
    startRun(list.length, others, waited);
    // In place, one at a time: each write may wait for the user. Copies in
    // the workers, all at once.
    const inPlace = list.some((source) => source.handle !== undefined);
    const atOnce = inPlace ? 1 : runsAtOnce;
    const copies = !inPlace && list.every((source) => source.file !== undefined && !source.directory);
    const runs = (copies && list.length > 0 && await runsInWorkers(list)) || [];
    const start = (i) => { runs[i] ??= i < list.length ? runCommand(list[i]) : null; };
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

const loose = (file) => ({
  name: file.name, path: file.name, file, size: file.size,
});

const picker = document.getElementById('files');
picker.addEventListener('change', () => {
  patchAll(chosenCopies([...picker.files]));
  picker.value = '';
});

// A folder: through the browser's own folder picker where it has one,
// else the file input's.
const folderInput = document.getElementById('folder');
folderInput.addEventListener('change', () => {
  patchAll(inputFolder(folderInput.files));
  folderInput.value = '';
});
const hasFolderPicker = typeof window.showDirectoryPicker === 'function';
document.getElementById('pick-folder').hidden = !hasFolderPicker;
folderInput.hidden = hasFolderPicker;
document.getElementById('folder-label').htmlFor = hasFolderPicker ? 'pick-folder' : 'folder';
document.getElementById('pick-folder').addEventListener('click', async () => {
  let folder;
  try {
    folder = await window.showDirectoryPicker({ mode: 'read' });
  } catch (error) {
    return; // the user cancelled the choice
  }
  patchAll(pickedFolder(folder));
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
  if (savesOfAll > 0)
    event.dataTransfer.dropEffect = 'none';
  document.body.classList.add('dragging');
});
document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
// What a drop holds: its files, and the modules of its folders. A drop of
// one folder gives paths inside it; of several things, paths that start
// with the name of each.
// Folders to rename in place are read through their handles; others
// through their entries, which take names a handle of Chromium's refuses,
// or through the handle where the browser reads no entries.
async function dropped(entries, handles, inPlace) {
  const found = [];
  const files = [];
  const top = (entry) => (entries.length === 1 ? '' : entry.name);
  for (const [i, entry] of entries.entries()) {
    if (!entry?.isDirectory)
      files.push(i);
    else if (handles[i] && (inPlace || !(await entriesRead(entry))))
      await handleFiles(handles[i], top(entry), found);
    else
      await entryFiles(entry, top(entry), found);
  }
  return { tree: chosenTree(found), files };
}

document.addEventListener('drop', (event) => {
  event.preventDefault();
  document.body.classList.remove('dragging');
  const items = [...event.dataTransfer.items].filter((item) => item.kind === 'file');
  // Text dropped, or a selection dragged, is no choice of files: the run on
  // the page stays.
  if (items.length === 0)
    return;
  // The items last only as long as the event: take each now.
  const files = items.map((item) => item.getAsFile());
  const entries = items.map((item) => item.webkitGetAsEntry());
  const inPlace = canWriteBack && document.getElementById('drop-in-place').checked;
  const handles = items.map((item, i) => {
    if (inPlace)
      return item.getAsFileSystemHandle();
    // In a page opened from disk, Chromium reads no dropped folder's
    // entries, but gives its handle; without one, the entries are read.
    return entries[i]?.isDirectory && 'getAsFileSystemHandle' in item
      ? item.getAsFileSystemHandle().catch(() => null) : null;
  });
  patchAll(Promise.all(handles).then(async (all) => {
    const { tree: found, files: loosely } = await dropped(entries, all, inPlace);
    const tree = inPlace ? found : await asCopies(found);
    const sources = [...loosely.map((i) => ({ handle: all[i], file: files[i] })), ...tree.modules];
    // Asked for all the files before any run, while the drop still counts
    // as the user's doing.
    const access = await withWriteAccess(sources.filter((one) => one.handle && !one.directory)
      .map((one) => one.handle));
    const modules = sources.map((one) => {
      if (one.directory)
        return one;
      if (one.handle)
        return { path: one.path ?? one.handle.name, ...access.shift() };
      // A drop without a handle to write back to is saved as a copy.
      return one.path ? one : loose(one.file);
    });
    return { modules, others: tree.others };
  }));
});

// Served from the site, the page keeps itself for use offline, and, once
// installed, is offered for module files by the system's file manager; those
// arrive here, with handles to rename them in place where the page may
// write them.
if (document.querySelector('link[rel="manifest"]') !== null && 'serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js')
    .catch((error) => console.error('keeping the page for use offline', error));
}
// A launch brings no click of the user's to ask for write access with, and
// the user may refuse it: a file the browser does not let the page write is
// renamed as a copy to save, and left as it is.
async function launched(handles) {
  return Promise.all((await withWriteAccess(handles)).map(async (one) => {
    if (one.writable)
      return one;
    try {
      return loose(await one.handle.getFile());
    } catch (error) {
      console.error('reading', one.name, error);
      return { name: one.name, path: one.name, directory: true };
    }
  }));
}
if ('launchQueue' in window) {
  window.launchQueue.setConsumer((launch) => {
    if (launch.files.length > 0)
      patchAll(launched(launch.files));
  });
}
