'use strict';

// The field is the seven bytes that end with the two the command writes.
const fieldLength = 7;
async function heldNow(file, patches) {
  const at = patches[0].position + patches[0].bytes.length - fieldLength;
  const field = new Uint8Array(await file.slice(at, at + fieldLength).arrayBuffer());
  const held = field.length < fieldLength ? text('noWholeField') : text('theField', {
    field: String.fromCharCode(...field.map((byte) => (byte >= 0x20 && byte < 0x7F ? byte : 0x3F))),
  });
  return text('nowHolds', { bytes: text('bytes', { count: file.size }), field: held });
}

// Whether FILE holds BYTES exactly; a loop of its own, as a callback a
// byte took 55 ms over 4 MiB, in the time a change would be lost.
async function holdsExactly(file, bytes) {
  const now = new Uint8Array(await file.arrayBuffer());
  if (now.length !== bytes.length)
    return false;
  for (let i = 0; i < now.length; i += 1) {
    if (now[i] !== bytes[i])
      return false;
  }
  return true;
}

// Writes the renamed file into the browser's copy of it, checks the file
// once more, last thing before the browser swaps the copy in, and after the
// swap that the file is the renamed copy. The browser has no lock to hold
// another program off: a change made between the last check and the swap
// is lost. Until close(), the file itself is untouched; only a failed
// close() may leave the browser's copy beside it.
// The page reads the whole file first, and writes the whole renamed file
// into the copy from that: the browser's copy of the file is taken as it
// is when the copy is made, with any change another program made and undid
// meanwhile. The last check compares every byte with what was read, and the
// check after the swap every byte with the renamed file: a change that
// keeps the file's size and time (as touch -r, cp -p or tar do) would
// otherwise go unseen, and be lost in the swap.
async function writeBack(handle, patches, seen, reads) {
  let writable = null;
  let before = null;
  try {
    before = new Uint8Array(await (await handle.getFile()).arrayBuffer());
  } catch (error) {
    console.error('reading before writing back', handle.name, error);
    return { outcome: 'changedBeforeWrite' };
  }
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
  const renamed = before.slice();
  for (const { position, bytes } of patches)
    renamed.set(bytes, position);
  try {
    await writable.write({ type: 'write', position: 0, data: renamed });
    await writable.write({ type: 'truncate', size: renamed.length });
  } catch (error) {
    console.error('writing back', handle.name, error);
    return abandon('notWritten');
  }
  return swapAlone(handle.name, async () => {
    if (!await handle.getFile().then(async (file) => await asRunRead(file, seen, reads) && holdsExactly(file, before))
      .catch(() => false))
      return abandon('changedBeforeWrite');
    // The copy was last written before this: a later time on the file is
    // another program's write, wherever in the file it went.
    const swapStarted = Date.now();
    try {
      await writable.close();
    } catch (error) {
      console.error('writing back', handle.name, error);
      return failedSwap(handle, error, seen, reads);
    }
    try {
      const now = await handle.getFile();
      if (now.lastModified <= swapStarted && await holdsExactly(now, renamed))
        return { outcome: 'written' };
      return { outcome: 'changedDuringSwap', detail: await heldNow(now, patches) };
    } catch (error) {
      console.error('reading back', handle.name, error);
      return { outcome: 'changedDuringSwap', detail: text('unreadable') };
    }
  });
}

// Another tab of the page may be renaming a file of the same name: one
// check and swap at a time, so that the second's check sees the first's
// swap as the change it is, rather than both claiming one rename.
function swapAlone(name, swap) {
  if (navigator.locks === undefined)
    return swap();
  return navigator.locks.request(`objtweak in place: ${name}`, swap);
}

// A swap the browser refused, the file as it was (an immutable or
// append-only file, where the copy could be made but not put in its
// place), is the command's refusal to open it; the browser has taken its
// copy away. Any other failed swap may or may not have changed the file.
const refusals = ['NoModificationAllowedError', 'NotAllowedError', 'InvalidStateError'];
async function failedSwap(handle, error, seen, reads) {
  if (!refusals.includes(error?.name))
    return { outcome: 'failed' };
  const unchanged = await handle.getFile().then((file) => asRunRead(file, seen, reads)).catch(() => false);
  return unchanged ? { outcome: 'refused', refusal: error.name } : { outcome: 'failed' };
}

// The largest file renamed in place. The browser's swap of a renamed copy
// takes longer the larger the file, and a change another program makes
// meanwhile is lost: bench/run measured the time from the page's last
// check to the swap's end on real files at 78 to 80 ms for 4 MiB (60 ms
// before the check compared every byte), 104 ms for 6 MiB without that,
// and 15 s for 1 GiB.
const inPlaceMaxBytes = 4 * 1024 ** 2;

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
