// Serves the built page on the loopback interface only: `node serve.mjs <page dir> [port]`.
//
// Only this machine can reach it (a phone reaches it through `adb reverse`, or the folder is put
// on an HTTPS host instead). It answers GET and HEAD for files inside the folder and nothing
// else: paths are decoded once and must stay inside the folder, so "/../" or an encoded
// "%2e%2e" cannot read anything beside it. Every answer says "no-cache", so a rebuilt page is
// what the next load gets; offline play is the service worker's job, not the HTTP cache's.
// A file with a .br or .gz beside it (the build writes them) goes out as that, to a browser that
// takes it, unless the file is newer than its compressed copy.
import { createServer } from "node:http";
import { createReadStream } from "node:fs";
import { stat } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json; charset=utf-8",
  ".json": "application/json; charset=utf-8",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".txt": "text/plain; charset=utf-8",
};

export const HOST = "127.0.0.1";

// The file a request names, or null when it names nothing inside `root`.
export function resolveRequest(root, url) {
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(url, "http://localhost").pathname);
  } catch {
    return null;
  }
  if (pathname.includes("\0")) return null;
  if (pathname.endsWith("/")) pathname += "index.html";
  const file = path.resolve(root, "." + path.posix.normalize(pathname));
  const inside = path.relative(root, file);
  if (inside === "" || inside.startsWith("..") || path.isAbsolute(inside)) return null;
  return file;
}

// What to send for `file`: its brotli or gzip copy when the browser accepts that encoding and the
// copy is not older than the file, else the file itself.
async function encoded(file, info, acceptEncoding = "") {
  const accepted = new Set(String(acceptEncoding).split(",")
    .filter((e) => !/;\s*q=0(\.0*)?\s*$/i.test(e))
    .map((e) => e.split(";")[0].trim().toLowerCase()));
  for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
    if (!accepted.has(encoding)) continue;
    try {
      const copy = await stat(file + suffix);
      if (copy.isFile() && copy.mtimeMs >= info.mtimeMs) return { body: file + suffix, size: copy.size, encoding };
    } catch {
      // no such copy
    }
  }
  return { body: file, size: info.size, encoding: null };
}

// Starts serving `dir`; resolves to the server once it listens (port 0: any free port).
export function serve(dir, port = 8000) {
  const root = path.resolve(dir);
  const server = createServer(async (req, res) => {
    const send = (status, text) => {
      res.writeHead(status, { "Content-Type": "text/plain; charset=utf-8", "Cache-Control": "no-store" });
      res.end(req.method === "HEAD" ? undefined : text + "\n");
    };
    if (req.method !== "GET" && req.method !== "HEAD") return send(405, "only GET and HEAD");
    const file = resolveRequest(root, req.url);
    if (!file) return send(404, "not found");
    let info;
    try {
      info = await stat(file);
    } catch {
      return send(404, "not found");
    }
    if (!info.isFile()) return send(404, "not found");
    const { body, size, encoding } = await encoded(file, info, req.headers["accept-encoding"]);
    res.writeHead(200, {
      "Content-Type": TYPES[path.extname(file).toLowerCase()] || "application/octet-stream",
      "Content-Length": size,
      "Cache-Control": "no-cache",
      "X-Content-Type-Options": "nosniff",
      Vary: "Accept-Encoding",
      ...(encoding ? { "Content-Encoding": encoding } : {}),
    });
    if (req.method === "HEAD") return res.end();
    createReadStream(body).on("error", () => res.destroy()).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, HOST, () => {
      server.off("error", reject);
      resolve(server);
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [dir, portText = "8000"] = process.argv.slice(2);
  const port = Number(portText);
  if (!dir || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("usage: node serve.mjs <page dir> [port]");
    process.exit(2);
  }
  try {
    const s = await stat(path.join(dir, "index.html"));
    if (!s.isFile()) throw new Error();
  } catch {
    console.error(`serve: no page in ${dir} (index.html is missing; build the streetlife_page target)`);
    process.exit(1);
  }
  try {
    const server = await serve(dir, port);
    console.log(`Streetlife is served at http://${HOST}:${server.address().port}/  (Ctrl+C stops it)`);
  } catch (e) {
    console.error(e.code === "EADDRINUSE"
      ? `serve: port ${port} on ${HOST} is in use; stop what holds it or give another port`
      : `serve: ${e.message}`);
    process.exit(1);
  }
}
