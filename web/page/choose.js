'use strict';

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
