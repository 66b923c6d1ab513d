// What a life's code holds, read the way the game reads it but written apart from the game, so
// the browser test checks the format, not only the game against itself:
//   SL<version>.<bytes>.<the keys' JSON, base64url; packed from version 2>.<CRC-32, hex>
// Returns the keys as an object of texts; throws on anything else.

// The packing: sequences of a token (literals << 4 | match length - 4, a 15 continued in the
// bytes after it, 255 meaning "and more"), the literals, then a 2-byte offset back (little-endian)
// into what is unpacked so far. The last sequence has literals only.
function unpack(packed) {
  const out = [];
  let p = 0;
  const more = (n) => {
    if (n !== 15) return n;
    for (;;) {
      if (p >= packed.length) throw new Error("a length runs past the end");
      const b = packed[p++];
      n += b;
      if (b !== 255) return n;
    }
  };
  for (;;) {
    if (p >= packed.length) throw new Error("no last sequence");
    const token = packed[p++];
    const literals = more(token >> 4);
    if (p + literals > packed.length) throw new Error("literals run past the end");
    for (let i = 0; i < literals; i++) out.push(packed[p++]);
    if (p === packed.length) {
      if ((token & 15) !== 0) throw new Error("a match after the last literals");
      return Buffer.from(out);
    }
    const offset = packed[p] | (packed[p + 1] << 8);
    p += 2;
    if (offset === 0 || offset > out.length) throw new Error(`a match ${offset} bytes back`);
    const length = more(token & 15) + 4;
    const from = out.length - offset;
    for (let i = 0; i < length; i++) out.push(out[from + i]);
  }
}

export function readLifeCode(code) {
  const parts = code.trim().split(".");
  const version = /^SL(\d+)$/.exec(parts[0]);
  if (!version || parts.length !== 4) throw new Error(`not a life's code: ${code.slice(0, 40)}`);
  const body = Buffer.from(parts[2], "base64url");
  const json = Number(version[1]) >= 2 ? unpack(body) : body;
  if (json.length !== Number(parts[1])) throw new Error(`${json.length} bytes, the code says ${parts[1]}`);
  return JSON.parse(json.toString("utf8"));
}
