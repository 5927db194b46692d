// Draws the web app's icons from one description, the same bytes on every
// build: a module file, a sheet with a folded corner, whose flag field is
// renamed, on a tile of the page's own colours. writeIcons(DIR) writes
// icon-192.png and icon-512.png (any purpose), and icon-maskable-512.png,
// whose drawing keeps inside the central 80% that every mask leaves.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { runInNewContext } from 'node:vm';
import { deflateSync } from 'node:zlib';

const tile = [0x1a, 0x5f, 0xb4]; // the page's focus colour
const sheet = [0xff, 0xff, 0xff];
const fold = [0xc8, 0xd6, 0xea];
const line = [0x8a, 0x8a, 0x8a];
const flag = [0x0b, 0x6b, 0x1e]; // the page's colour for a rename

// The drawing, in units of the icon's side: what colour each point is. The
// sheet's top right corner is folded down over it.
const [left, top, right, bottom, ear] = [0.24, 0.16, 0.76, 0.84, 0.16];
function colourAt(x, y) {
  if (x < left || x > right || y < top || y > bottom)
    return tile;
  if (x > right - ear && y < top + ear) {
    const fromCorner = (right - x) + (y - top);
    if (fromCorner < ear)
      return tile;
    return fromCorner < ear + 0.012 ? line : fold;
  }
  if (y >= 0.52 && y <= 0.58 && x >= 0.32 && x <= 0.68)
    return flag;
  for (const row of [0.36, 0.44, 0.66, 0.74]) {
    if (y >= row && y <= row + 0.035 && x >= 0.32 && x <= 0.68)
      return line;
  }
  return sheet;
}

// SIDE pixels square; SCALE shrinks the drawing about the centre.
function draw(side, scale) {
  const samples = 4; // per axis, for smooth edges
  const rows = [];
  for (let py = 0; py < side; py += 1) {
    const row = Buffer.alloc(1 + side * 3); // filter byte 0: none
    for (let px = 0; px < side; px += 1) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < samples; sy += 1) {
        for (let sx = 0; sx < samples; sx += 1) {
          const x = ((px + (sx + 0.5) / samples) / side - 0.5) / scale + 0.5;
          const y = ((py + (sy + 0.5) / samples) / side - 0.5) / scale + 0.5;
          const colour = colourAt(x, y);
          for (let c = 0; c < 3; c += 1)
            sum[c] += colour[c];
        }
      }
      for (let c = 0; c < 3; c += 1)
        row[1 + px * 3 + c] = Math.round(sum[c] / (samples * samples));
    }
    rows.push(row);
  }
  return Buffer.concat(rows);
}

// A PNG chunk's CRC-32 is a zip's: the page's own, from zip.js, which is a
// script for the page, not a module, so it runs here in a context of its own.
const zip = { TextEncoder };
runInNewContext(readFileSync(new URL('zip.js', import.meta.url), 'utf8'), zip);

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(zip.crc32Update(0, body));
  return Buffer.concat([length, body, crc]);
}

function png(side, scale) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(side, 0);
  header.writeUInt32BE(side, 4);
  header[8] = 8; // bits per sample
  header[9] = 2; // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(draw(side, scale), { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

export const iconFiles = ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];

export function writeIcons(out) {
  writeFileSync(join(out, 'icon-192.png'), png(192, 1));
  writeFileSync(join(out, 'icon-512.png'), png(512, 1));
  // The sheet reaches 0.34 from the centre; at 0.8 it keeps inside 0.4.
  writeFileSync(join(out, 'icon-maskable-512.png'), png(512, 0.8));
}
