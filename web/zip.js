'use strict';

// A zip of stored (uncompressed) files, made as a Blob of small headers and
// the files' own Blobs: the browser reads each file from its disk as it
// saves the zip, so memory stays flat however large the files are. Without
// ZIP64, sizes and offsets stay below 4 GiB and there are at most 65,535
// files.

/* exported zipFits, crc32Through, storedZip */

const zipMaxBytes = 0xFFFFFFFF;
const zipMaxEntries = 0xFFFF;
const zipLocalHeaderBytes = 30;
const zipCentralHeaderBytes = 46;
const zipEndBytes = 22;
const zipVersion = 20; // 2.0: stored files in folders
// Made on Unix, as a plain file of mode 644: tools then take the names as
// the bytes they are, UTF-8, where some read a zip made on DOS as code page
// 437 whatever its UTF-8 flag says.
const zipMadeByUnix = (3 << 8) | zipVersion;
const zipPlainFile = (0o100644 << 16) >>> 0;
const zipUtf8Names = 0x0800;
const zipStored = 0;
const encoder = new TextEncoder();

const crcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n += 1) {
    let c = n;
    for (let k = 0; k < 8; k += 1)
      c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

// Reads BLOB through, chunk by chunk: how many bytes it gave, and their
// CRC-32.
async function crc32Through(blob) {
  const reader = blob.stream().getReader();
  let crc = 0xFFFFFFFF;
  let length = 0;
  for (let chunk = await reader.read(); !chunk.done; chunk = await reader.read()) {
    const bytes = chunk.value;
    for (let i = 0; i < bytes.length; i += 1)
      crc = crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >>> 8);
    length += bytes.length;
  }
  return { crc: (crc ^ 0xFFFFFFFF) >>> 0, length };
}

// Whether files of these NAMES and SIZES fit in one zip.
function zipFits(names, sizes) {
  let bytes = zipEndBytes;
  names.forEach((name, i) => {
    const nameBytes = encoder.encode(name).length;
    bytes += zipLocalHeaderBytes + zipCentralHeaderBytes + 2 * nameBytes + sizes[i];
  });
  return names.length <= zipMaxEntries && bytes <= zipMaxBytes;
}

// The date and time of MS, as DOS keeps them, from 1980 to 2107.
function dosDateTime(ms) {
  const first = new Date(1980, 0, 1).getTime();
  const last = new Date(2107, 11, 31, 23, 59, 58).getTime();
  const at = new Date(Math.min(Math.max(ms, first), last));
  return {
    time: (at.getHours() << 11) | (at.getMinutes() << 5) | (at.getSeconds() >> 1),
    date: ((at.getFullYear() - 1980) << 9) | ((at.getMonth() + 1) << 5) | at.getDate(),
  };
}

// The fields that a file's local and central headers share, from OFFSET.
function putCommonFields(view, at, { crc, size, time, date }, nameLength) {
  const fields = [[2, zipVersion], [2, zipUtf8Names], [2, zipStored], [2, time], [2, date],
    [4, crc], [4, size], [4, size], [2, nameLength], [2, 0]];
  let offset = at;
  for (const [width, value] of fields) {
    if (width === 2)
      view.setUint16(offset, value, true);
    else
      view.setUint32(offset, value, true);
    offset += width;
  }
}

// ENTRIES: {name, blob, lastModified, crc} with names of their own, which
// zipFits has taken. The zip, as a Blob.
function storedZip(entries) {
  const parts = [];
  const central = [];
  let offset = 0;
  for (const { name, blob, lastModified, crc } of entries) {
    const nameBytes = encoder.encode(name);
    const fields = { crc, size: blob.size, ...dosDateTime(lastModified) };
    const local = new DataView(new ArrayBuffer(zipLocalHeaderBytes));
    local.setUint32(0, 0x04034b50, true);
    putCommonFields(local, 4, fields, nameBytes.length);
    parts.push(local, nameBytes, blob);
    const entry = new DataView(new ArrayBuffer(zipCentralHeaderBytes));
    entry.setUint32(0, 0x02014b50, true);
    entry.setUint16(4, zipMadeByUnix, true);
    putCommonFields(entry, 6, fields, nameBytes.length);
    // No comment, disk 0, no internal attributes.
    entry.setUint32(38, zipPlainFile, true);
    entry.setUint32(42, offset, true);
    central.push(entry, nameBytes);
    offset += zipLocalHeaderBytes + nameBytes.length + blob.size;
  }
  const centralBytes = central.reduce((sum, part) => sum + part.byteLength, 0);
  const end = new DataView(new ArrayBuffer(zipEndBytes));
  end.setUint32(0, 0x06054b50, true);
  end.setUint16(8, entries.length, true);
  end.setUint16(10, entries.length, true);
  end.setUint32(12, centralBytes, true);
  end.setUint32(16, offset, true);
  return new Blob([...parts, ...central, end], { type: 'application/zip' });
}
