// Takes the comments and the indentation out of the page's scripts and style sheet, in place:
//   node slim.mjs <file.mjs|file.js|file.css>...      (NODE_PATH must reach Debian's acorn)
// What a phone downloads is the code, not the notes on it: the sources keep every comment, the
// page as served has none. Nothing is renamed or reordered, so a fault on the page still names
// the function it came from.
//
// Scripts are cut between acorn's tokens only: each token is kept exactly as written (strings,
// template literals and regular expressions included), and the space between two tokens becomes
// a line break if it held one (so that automatic semicolons fall where they did), else a single
// space, else nothing. The result is parsed again and must give the same syntax tree, or the
// file is left as it was and the build fails.
import { readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";

const acorn = createRequire(import.meta.url)("acorn");
const OPTIONS = { ecmaVersion: "latest", sourceType: "module" };
const LINE_BREAK = /[\n\r\u2028\u2029]/;

function slimScript(source) {
  const tokens = [];
  acorn.parse(source, { ...OPTIONS, onToken: tokens });
  let out = "";
  let end = -1;
  for (const token of tokens) {
    if (token.type === acorn.tokTypes.eof) break;
    if (end >= 0) {
      const between = source.slice(end, token.start);
      if (LINE_BREAK.test(between)) out += "\n";
      else if (between.length > 0) out += " ";
    }
    out += source.slice(token.start, token.end);
    end = token.end;
  }
  return out + "\n";
}

// The tree without where each node stood.
function shape(source) {
  return JSON.stringify(acorn.parse(source, OPTIONS), (key, value) =>
    key === "start" || key === "end" || key === "raw" ? undefined : value);
}

// Comments out, every line trimmed, empty lines dropped; quoted strings are kept as they are.
function slimStyle(source) {
  let out = "";
  for (let i = 0; i < source.length;) {
    const c = source[i];
    if (c === "/" && source[i + 1] === "*") {
      const close = source.indexOf("*/", i + 2);
      if (close < 0) throw new Error("a comment that never ends");
      i = close + 2;
    } else if (c === '"' || c === "'") {
      let j = i + 1;
      while (j < source.length && source[j] !== c) j += source[j] === "\\" ? 2 : 1;
      out += source.slice(i, j + 1);
      i = j + 1;
    } else {
      out += c;
      i += 1;
    }
  }
  return out.split("\n").map((line) => line.trim()).filter((line) => line.length > 0).join("\n") + "\n";
}

for (const file of process.argv.slice(2)) {
  const source = readFileSync(file, "utf8");
  let slim;
  if (file.endsWith(".css")) {
    slim = slimStyle(source);
  } else {
    slim = slimScript(source);
    if (shape(slim) !== shape(source)) {
      console.error(`slim.mjs: ${file}: the slimmed script parses differently; left as it was`);
      process.exit(1);
    }
  }
  writeFileSync(file, slim);
}
