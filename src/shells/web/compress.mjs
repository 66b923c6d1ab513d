// Writes a .gz and a .br beside each file of the page that compresses, so that a server can send
// them as they are (serve.mjs does, to a browser that accepts them): node compress.mjs <page dir>
import { readdir, readFile, writeFile } from "node:fs/promises";
import path from "node:path";
import zlib from "node:zlib";

const COMPRESSIBLE = new Set([".html", ".mjs", ".js", ".css", ".wasm", ".webmanifest", ".svg", ".json", ".txt"]);

async function* files(dir) {
  for (const entry of await readdir(dir, { withFileTypes: true })) {
    const p = path.join(dir, entry.name);
    if (entry.isDirectory()) yield* files(p);
    else if (COMPRESSIBLE.has(path.extname(entry.name).toLowerCase())) yield p;
  }
}

const dir = process.argv[2];
if (!dir) {
  console.error("usage: node compress.mjs <page dir>");
  process.exit(2);
}
for await (const file of files(dir)) {
  const body = await readFile(file);
  await writeFile(file + ".gz", zlib.gzipSync(body, { level: 9 }));
  await writeFile(file + ".br", zlib.brotliCompressSync(body, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length },
  }));
}
