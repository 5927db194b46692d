'use strict';

// A zip of stored (uncompressed) files: as a Blob of small headers and the
// files' Blobs, or its headers alone for a writer that puts the files'
// bytes between them. Without ZIP64, sizes and offsets stay below 4 GiB and
// there are at most 65,535 files.

/* exported zipFits, crc32Update, storedZip, zipEntryHeaders, zipEnd, zipCrcAt */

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

// The CRC-32 of what gave CRC, then BYTES; 0 before the first.
function crc32Update(crc, bytes) {
  let c = (crc ^ 0xFFFFFFFF) >>> 0;
  for (let i = 0; i < bytes.length; i += 1)
    c = crcTable[(c ^ bytes[i]) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}

// Whether files of these NAMES and SIZES fit in one zip of MAX bytes.
function zipFits(names, sizes, max = zipMaxBytes) {
  let bytes = zipEndBytes;
  names.forEach((name, i) => {
    const nameBytes = encoder.encode(name).length;
    bytes += zipLocalHeaderBytes + zipCentralHeaderBytes + 2 * nameBytes + sizes[i];
  });
  return names.length <= zipMaxEntries && bytes <= max;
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

// Where the CRC-32 is in a local header, for a writer that puts it there
// once the file's bytes are through.
const zipCrcAt = 14;

// The local and central headers of a file {name, size, lastModified, crc}
// whose local header is at OFFSET, each with its name.
function zipEntryHeaders({
  name, size, lastModified, crc,
}, offset) {
  const nameBytes = encoder.encode(name);
  const fields = { crc, size, ...dosDateTime(lastModified) };
  const local = new Uint8Array(zipLocalHeaderBytes + nameBytes.length);
  const localView = new DataView(local.buffer);
  localView.setUint32(0, 0x04034b50, true);
  putCommonFields(localView, 4, fields, nameBytes.length);
  local.set(nameBytes, zipLocalHeaderBytes);
  const central = new Uint8Array(zipCentralHeaderBytes + nameBytes.length);
  const entry = new DataView(central.buffer);
  entry.setUint32(0, 0x02014b50, true);
  entry.setUint16(4, zipMadeByUnix, true);
  putCommonFields(entry, 6, fields, nameBytes.length);
  // No comment, disk 0, no internal attributes.
  entry.setUint32(38, zipPlainFile, true);
  entry.setUint32(42, offset, true);
  central.set(nameBytes, zipCentralHeaderBytes);
  return { local, central };
}

// The end record of COUNT files whose central headers, CENTRAL_BYTES in
// all, start at OFFSET.
function zipEnd(count, centralBytes, offset) {
  const end = new DataView(new ArrayBuffer(zipEndBytes));
  end.setUint32(0, 0x06054b50, true);
  end.setUint16(8, count, true);
  end.setUint16(10, count, true);
  end.setUint32(12, centralBytes, true);
  end.setUint32(16, offset, true);
  return new Uint8Array(end.buffer);
}

// ENTRIES: {name, blob, lastModified, crc} with names of their own, which
// zipFits has taken. The zip, as a Blob.
function storedZip(entries) {
  const parts = [];
  const central = [];
  let offset = 0;
  for (const { name, blob, lastModified, crc } of entries) {
    const headers = zipEntryHeaders({
      name, size: blob.size, lastModified, crc,
    }, offset);
    parts.push(headers.local, blob);
    central.push(headers.central);
    offset += headers.local.length + blob.size;
  }
  const centralBytes = central.reduce((sum, part) => sum + part.length, 0);
  return new Blob([...parts, ...central, zipEnd(entries.length, centralBytes, offset)], { type: 'application/zip' });
}
