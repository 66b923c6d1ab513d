// Draws the PNG icons of the page from page/icons/icon.svg with Debian's chromium:
//   node src/shells/web/make-icons.mjs      (after `npm ci` in tests/shells/web)
// The PNGs are committed, so the build needs no browser; run this again after editing the SVG.
// The maskable icon is the same picture on a full square: a launcher may cut any shape out of it
// and the motif, inside the central 80%, stays whole.
//
// The picture is a few flat colours, so the PNGs are written with a palette of 16 colours
// (alpha included), four bits a pixel: the flat colours and the commonest edge blends stay
// exact, every other edge pixel takes the nearest of them. A sixth of the size of chromium's own
// screenshots (half of a 256-colour palette's), and what a phone downloads with the page.
import { readFile, writeFile } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const here = path.dirname(fileURLToPath(import.meta.url));
const { launch } = await import(path.join(here, "../../../tests/shells/web/chromium.mjs"));
const svg = await readFile(path.join(here, "page/icons/icon.svg"), "utf8");
const square = svg.replace(/rx="96"/, 'rx="0"');

// CRC-32 of PNG chunks.
const CRC = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, "ascii");
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

// RGBA pixels to an indexed PNG: the `colours` commonest colours as they are (the flat colours
// of the picture stay exact), every other pixel (antialiased edges) as the nearest of them.
const COLOURS = 16;
const BITS = 4; // per pixel: 2 ** BITS >= COLOURS
function palettePng(rgba, width, height, colours = COLOURS) {
  const count = width * height;
  const keyAt = (i) => (rgba[i * 4 + 3] === 0 ? 0 : ((rgba[i * 4] << 24) | (rgba[i * 4 + 1] << 16) |
    (rgba[i * 4 + 2] << 8) | rgba[i * 4 + 3]) >>> 0);
  const freq = new Map();
  for (let i = 0; i < count; ++i) freq.set(keyAt(i), (freq.get(keyAt(i)) || 0) + 1);
  const palette = [...freq.entries()].sort((a, b) => b[1] - a[1]).slice(0, colours).map(([k]) => k);
  const parts = (k) => [k >>> 24, (k >>> 16) & 0xff, (k >>> 8) & 0xff, k & 0xff];
  const entries = palette.map(parts);
  const nearest = new Map(palette.map((k, n) => [k, n]));
  const indexOf = (k) => {
    let n = nearest.get(k);
    if (n !== undefined) return n;
    const [r, g, b, a] = parts(k);
    let best = Infinity;
    entries.forEach(([pr, pg, pb, pa], j) => {
      const d = (pr - r) ** 2 + (pg - g) ** 2 + (pb - b) ** 2 + 2 * (pa - a) ** 2;
      if (d < best) {
        best = d;
        n = j;
      }
    });
    nearest.set(k, n);
    return n;
  };
  const plte = Buffer.alloc(entries.length * 3);
  const trns = Buffer.alloc(entries.length);
  entries.forEach(([r, g, b, a], n) => {
    plte.set([r, g, b], n * 3);
    trns[n] = a;
  });
  // Rows of packed indices, the first pixel in the high bits; no filter: indices do not predict.
  const perByte = 8 / BITS;
  const stride = 1 + Math.ceil(width / perByte);
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const shift = 8 - BITS * (1 + (x % perByte));
      rows[y * stride + 1 + Math.floor(x / perByte)] |= indexOf(keyAt(y * width + x)) << shift;
    }
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = BITS; // bits per index
  ihdr[9] = 3; // indexed colour
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", ihdr),
    chunk("PLTE", plte),
    chunk("tRNS", trns),
    chunk("IDAT", zlib.deflateSync(rows, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

const { browser } = await launch();
try {
  const page = await browser.newPage();
  await page.setContent("<html><body></body></html>");
  for (const [name, size, source] of [
    ["icon-192.png", 192, svg],
    ["icon-512.png", 512, svg],
    ["maskable-512.png", 512, square],
  ]) {
    const url = "data:image/svg+xml;base64," + Buffer.from(source).toString("base64");
    const rgba = await page.evaluate(async ([src, s]) => {
      const img = new Image(s, s);
      img.src = src;
      await img.decode();
      const canvas = document.createElement("canvas");
      canvas.width = canvas.height = s;
      const g = canvas.getContext("2d");
      g.drawImage(img, 0, 0, s, s);
      return Array.from(g.getImageData(0, 0, s, s).data);
    }, [url, size]);
    const png = palettePng(Uint8Array.from(rgba), size, size);
    await writeFile(path.join(here, "page/icons", name), png);
    console.log(`wrote ${name} (${png.length} bytes)`);
  }
} finally {
  await browser.close();
}
