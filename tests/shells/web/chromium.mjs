// Debian's chromium through playwright-core, shared by the browser test, the web benchmarks and
// the icon tool. Nothing here downloads a browser: the one to use is $STREETLIFE_CHROMIUM, else
// `chromium` (or `chromium-browser`) on PATH.
import { accessSync, constants } from "node:fs";
import path from "node:path";

export const SKIP = 77; // ctest reads this exit status as "skipped"

export function findChromium() {
  const given = process.env.STREETLIFE_CHROMIUM;
  if (given) return given;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const file = path.join(dir, name);
      try {
        accessSync(file, constants.X_OK);
        return file;
      } catch {
        // not here
      }
    }
  }
  return null;
}

// Resolves to { chromium, devices } or exits with SKIP and the reason when a piece is missing.
export async function loadPlaywright() {
  try {
    return await import("playwright-core");
  } catch {
    console.error("skipped: playwright-core is not installed (run `npm ci` in tests/shells/web)");
    process.exit(SKIP);
  }
}

// `args`: more command-line switches for this browser (the benchmarks' own V8 settings).
export async function launch(args = []) {
  const { chromium, devices } = await loadPlaywright();
  const executablePath = findChromium();
  if (!executablePath) {
    console.error("skipped: no chromium on PATH (apt-get install chromium, or set STREETLIFE_CHROMIUM)");
    process.exit(SKIP);
  }
  const browser = await chromium.launch({
    executablePath,
    // The sandbox stays on, except for root, whom chromium refuses to sandbox.
    chromiumSandbox: !(process.getuid && process.getuid() === 0),
    args: [
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      ...args,
    ],
  });
  return { browser, devices };
}
