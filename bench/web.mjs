// What the web page costs a player, measured in Debian's headless chromium on loopback, each
// figure against its budget (OVER marks a miss; nothing here fails):
//   - bytes on the wire of a first visit, every request as served, and the same requests at
//     gzip -9 (the budget: 200 KB),
//   - navigation to the first painted frame on the phone profile, a new profile each run, beside
//     a one-button page's in the same alternating runs (budget 300 ms),
//   - tap to next paint of every button of the menu, the new-life window and the main screen on
//     the phone profile, median and p90 (budget: p90 within 20 ms of the one-button page's),
//   - animation frames and main-thread CPU while idle on the menu, the main screen and an open
//     panel (budget 0.5 % of a core, frames only at the game's deadlines),
//   - one frame of the game scene in wasm against the same frame natively (budget 1.5x), and the
//     same frames counted in instructions (steady where times are not; when valgrind is there).
// The phone profile is a Pixel 5 with the CPU throttled four times. Runs that are compared are
// taken in turns, so that a busy spell of the shared machine falls on both.
// Usage (bench/web builds what it needs and calls this):
//   node bench/web.mjs --page <build>/web [--native <streetlife_bench>]
//     [--wasm-frames <streetlife_wasm_frames.js>] [--runs N] [--only PARTS]
import { mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { execFileSync, spawn } from "node:child_process";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const here = path.dirname(fileURLToPath(import.meta.url));
const { launch } = await import(path.join(here, "../tests/shells/web/chromium.mjs"));
const { serve } = await import(path.join(here, "../src/shells/web/serve.mjs"));

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const pageDir = path.resolve(option("--page", "build/wasm/web"));
const nativeBench = option("--native", "");
const wasmFrames = option("--wasm-frames", "");
const runs = Number(option("--runs", "9"));
// --only visit|paint|taps|idle|ratio|count (comma-separated): those parts alone.
const only = option("--only", "").split(",").filter(Boolean);
const wanted = (part) => only.length === 0 || only.includes(part);

const BUDGET = { wireKB: 200, firstPaintMs: 300, tapOverFloorMs: 20, idleCpuPercent: 0.5, ratio: 1.5 };
const THROTTLE = 4;

const sorted = (xs) => [...xs].sort((a, b) => a - b);
const median = (xs) => sorted(xs)[Math.floor(xs.length / 2)];
const p90 = (xs) => sorted(xs)[Math.min(xs.length - 1, Math.ceil(xs.length * 0.9) - 1)];
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
const ms = (x) => `${x.toFixed(0)} ms`;
const spread = (xs, f = ms) => `median ${f(median(xs))} (${f(Math.min(...xs))}–${f(Math.max(...xs))}, N=${xs.length})`;
const over = (miss) => (miss ? "  OVER" : "");
const say = (s) => console.log(s);

// Counts what the server sends: every request by path, and the bytes written to each socket.
async function countingServer(dir) {
  const server = await serve(dir, 0);
  const sockets = [];
  const requests = [];
  server.on("connection", (s) => sockets.push(s));
  server.on("request", (req) => requests.push(new URL(req.url, "http://x").pathname));
  return {
    server,
    origin: `http://127.0.0.1:${server.address().port}`,
    requests,
    bytes: () => sockets.reduce((n, s) => n + s.bytesWritten, 0),
    reset() {
      requests.length = 0;
      for (const s of sockets) s.destroy();
      sockets.length = 0;
    },
  };
}

// After the page's first frame, the time of the paint that shows it (a message posted from the
// next animation frame arrives after that frame's paint).
const markFirstPaint = () => {
  new PerformanceObserver((list) => {
    if (!list.getEntriesByName("streetlife:first-frame").length) return;
    requestAnimationFrame(() => {
      const ch = new MessageChannel();
      ch.port1.onmessage = () => { window.__firstPaint = performance.now(); };
      ch.port2.postMessage(0);
    });
  }).observe({ type: "mark", buffered: true });
};

// Tap to the paint that shows its result: the game's own frame is requested by the press, so it
// runs before this one's animation frame.
const tapToPaint = (id) => new Promise((resolve) => {
  const el = document.querySelector(`[data-id="${id}"]`);
  const t0 = performance.now();
  el.click();
  requestAnimationFrame(() => {
    const ch = new MessageChannel();
    ch.port1.onmessage = () => resolve(performance.now() - t0);
    ch.port2.postMessage(0);
  });
});

const FLOOR_PAGE = `<!doctype html><html lang="en"><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>floor</title><button data-id="floor" style="min-height:48px">Tap</button><p data-id="out"></p>
<script>
  let n = 0;
  document.querySelector("[data-id=floor]").addEventListener("click", () => {
    document.querySelector("[data-id=out]").textContent = "tapped " + ++n;
  });
  requestAnimationFrame(() => performance.mark("streetlife:first-frame"));
</script></html>`;

const floorDir = await mkdtemp(path.join(os.tmpdir(), "streetlife-floor-"));
await writeFile(path.join(floorDir, "index.html"), FLOOR_PAGE);
const game = await countingServer(pageDir);
const floor = await countingServer(floorDir);
const { browser, devices } = await launch();
const phone = { ...devices["Pixel 5"], locale: "en-US" };

async function phonePage(throttled = true) {
  const context = await browser.newContext(phone);
  await context.addInitScript(markFirstPaint);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  if (throttled) await cdp.send("Emulation.setCPUThrottlingRate", { rate: THROTTLE });
  return { context, page, cdp };
}
const firstPaint = (page) => page.waitForFunction(() => window.__firstPaint ?? null).then((h) => h.jsonValue());
const shown = (page, id) => page.waitForSelector(`[data-id="${id}"]:not([hidden])`, { state: "visible" });

try {
  // --- a first visit on the wire: the page, then the service worker's install -----------------
  if (wanted("visit")) {
    game.reset();
    const { context, page } = await phonePage(false);
    await page.goto(game.origin + "/");
    await firstPaint(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    await page.waitForTimeout(500);
    await context.close();
    const wire = game.bytes();
    const counts = new Map();
    for (const p of game.requests) {
      const file = p.endsWith("/") ? p + "index.html" : p;
      counts.set(file, (counts.get(file) || 0) + 1);
    }
    let gzipTotal = 0;
    say("a first visit (every request; sizes of the file at gzip -9):");
    for (const [p, n] of [...counts].sort()) {
      let gz = 0;
      try {
        gz = zlib.gzipSync(await readFile(path.join(pageDir, decodeURIComponent(p))), { level: 9 }).length;
      } catch {
        // a request for something the page has not got
      }
      gzipTotal += gz * n;
      say(`  ${p.padEnd(28)} ${String(n).padStart(2)}x ${kb(gz).padStart(10)}`);
    }
    say(`  on the wire as served: ${kb(wire)}; as gzip -9: ${kb(gzipTotal)} (budget ${BUDGET.wireKB} KB)${over(gzipTotal > BUDGET.wireKB * 1024)}`);
  }

  // --- navigation to the first painted frame, phone profile, new profile each run -------------
  if (wanted("paint")) {
    const times = { game: [], floor: [] };
    for (let i = 0; i < runs; ++i) {
      for (const [kind, at] of [["game", game.origin + "/?no-worker"], ["floor", floor.origin + "/"]]) {
        const { context, page } = await phonePage();
        await page.goto(at);
        times[kind].push(await firstPaint(page));
        await context.close();
      }
    }
    say(`navigation to the first painted frame, phone profile (${THROTTLE}x CPU), new profile, runs in turns:`);
    say(`  game:            ${spread(times.game)} (budget ${BUDGET.firstPaintMs} ms)${over(median(times.game) > BUDGET.firstPaintMs)}`);
    say(`  one-button page: ${spread(times.floor)}`);
  }

  // --- tap to next paint, phone profile --------------------------------------------------------
  if (wanted("taps")) {
    const taps = new Map();
    const add = (name, t) => {
      if (!taps.has(name)) taps.set(name, []);
      taps.get(name).push(t);
    };
    for (let i = 0; i < runs; ++i) {
      {
        const { context, page } = await phonePage();
        await page.goto(floor.origin + "/");
        await firstPaint(page);
        add("one-button page", await page.evaluate(tapToPaint, "floor"));
        await context.close();
      }
      const { context, page } = await phonePage();
      await page.goto(game.origin + "/?no-worker");
      await firstPaint(page);
      await shown(page, "btnNewGame");
      add("menu: btnNewGame", await page.evaluate(tapToPaint, "btnNewGame"));
      await shown(page, "StartGamePanel");
      for (const id of ["btnAnotherName"]) {
        if (await page.$(`[data-id="${id}"]`)) add(`new life: ${id}`, await page.evaluate(tapToPaint, id));
      }
      add("new life: btnStartLife (New life)", await page.evaluate(tapToPaint, "btnStartLife"));
      await shown(page, "rublebar");
      await page.waitForTimeout(300);
      const buttons = await page.$$eval("button[data-id]", (els) => els
        .filter((e) => !e.disabled && !e.closest(".window") && !e.closest("[hidden]") && e.getClientRects().length > 0)
        .map((e) => e.dataset.id));
      for (const id of buttons) {
        if (!(await page.$(`[data-id="${id}"]:not([disabled])`))) continue;
        add(`main screen: ${id}`, await page.evaluate(tapToPaint, id));
        // Back to the main screen: the window that opened (if any) closes as the player closes it.
        await page.keyboard.press("Escape");
        await page.waitForTimeout(50);
        const scene = await page.evaluate(() => !!document.querySelector('[data-id="rublebar"]'));
        if (!scene) break; // the tap left the game screen (save and leave): the rest next run
      }
      await context.close();
    }
    const floorP90 = p90(taps.get("one-button page"));
    say(`tap to next paint, phone profile (${THROTTLE}x CPU), ${runs} runs:`);
    for (const [name, xs] of taps) {
      const miss = name !== "one-button page" && p90(xs) > floorP90 + BUDGET.tapOverFloorMs;
      say(`  ${name.padEnd(44)} median ${ms(median(xs)).padStart(6)}  p90 ${ms(p90(xs)).padStart(6)}  (N=${xs.length})${over(miss)}`);
    }
    say(`  budget: p90 within ${BUDGET.tapOverFloorMs} ms of the one-button page's ${ms(floorP90)}`);
  }

  // --- idle: animation frames and main-thread CPU ----------------------------------------------
  if (wanted("idle")) {
    const { context, page, cdp } = await phonePage(false);
    await cdp.send("Performance.enable");
    const busy = async () => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
    const idleFor = async (label, seconds = 5) => {
      await page.waitForTimeout(1500); // what the last tap set off has settled
      const before = await busy();
      const frames = await page.evaluate((s) => new Promise((resolve) => {
        const request = window.requestAnimationFrame;
        let count = 0;
        window.requestAnimationFrame = (f) => {
          count += 1;
          return request.call(window, f);
        };
        setTimeout(() => {
          window.requestAnimationFrame = request;
          resolve(count);
        }, s * 1000);
      }), seconds);
      const cpu = ((await busy()) - before) / seconds * 100;
      say(`  ${label.padEnd(24)} ${(frames / seconds).toFixed(1).padStart(5)} frames/s  ${cpu.toFixed(2).padStart(5)} % of a core (budget ${BUDGET.idleCpuPercent} %)${over(cpu > BUDGET.idleCpuPercent)}`);
    };
    say("idle, unthrottled (the page's requested animation frames; main-thread task time):");
    await page.goto(game.origin + "/?no-worker");
    await firstPaint(page);
    await idleFor("menu");
    await page.click('[data-id="btnNewGame"]');
    await shown(page, "StartGamePanel");
    await page.click('[data-id="btnStartLife"]');
    await shown(page, "rublebar");
    await idleFor("main screen");
    await page.click('[data-id="btnMealandDrinks"]');
    await shown(page, "panelMealandDrinks");
    await idleFor("an open panel");
    await context.close();
  }

  // --- one game frame: wasm against native -----------------------------------------------------
  // The same workload both ways (src/shells/web/FrameWorkload.h: every per-frame step run), in
  // short runs taken in turns, a wasm run then a native one; the fastest of each counts (load
  // only ever slows a run down).
  // What is compared is the optimizing compiler's code, which a long game's frames run. V8 first
  // runs a function as its baseline compiler made it and recompiles it only after some megabytes
  // of its code have run: most of a frame's functions are small and called once a frame, so
  // within a benchmark's few seconds they would still be baseline code, and the figure would say
  // how many runs came before it (from 2.3x to over 5x on the same build). So this browser has no
  // baseline compiler: each function is compiled optimized at its first call (in the run that
  // warms the page up, which is not counted). Its pages are never put in the background either
  // (a background renderer runs at a lower priority), and the runs are spread over three pages,
  // each its own process, so that one process placed badly on the busy machine does not decide.
  if (wanted("ratio")) {
    const rounds = 30;
    const benchBrowser = (await launch(["--js-flags=--no-liftoff", "--disable-renderer-backgrounding"])).browser;
    const pages = [];
    for (let i = 0; i < 3; ++i) {
      const page = await (await benchBrowser.newContext(phone)).newPage();
      await page.goto(game.origin + "/?bench&no-worker");
      await page.waitForFunction(() => window.streetlife && window.streetlife.ready);
      pages.push(page);
    }
    const wasmRun = async (page) => {
      const r = JSON.parse(await page.evaluate(() => window.streetlife.module.benchmarkFrames(0)));
      if (r.error) throw new Error("wasm benchmark: " + r.error);
      return r.msPerFrame * 1000;
    };
    const nativeRun = () => {
      const out = execFileSync(nativeBench, ["--benchmark_filter=^BM_GameSceneFrame/", "--benchmark_format=json"],
        { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] }); // the game's log goes to stderr
      const b = JSON.parse(out).benchmarks.find((x) => x.name.startsWith("BM_GameSceneFrame"));
      if (!b || b.error_occurred) throw new Error("native benchmark: " + (b ? b.error_message : "not found"));
      return b.real_time; // microseconds, the benchmark's unit
    };
    for (const page of pages) await wasmRun(page);
    const wasm = [];
    const native = [];
    const loads = [];
    for (let i = 0; i < rounds; ++i) {
      loads.push(os.loadavg()[0]);
      wasm.push(await wasmRun(pages[i % pages.length]));
      if (nativeBench) native.push(nativeRun());
    }
    await benchBrowser.close();
    const us = (x) => `${x.toFixed(2)} us`;
    say(`one busy frame of the game scene (every per-frame step), runs of 3000 frames in turns`);
    say(`(optimized wasm code only; load average ${Math.min(...loads).toFixed(1)}–${Math.max(...loads).toFixed(1)}):`);
    say(`  wasm in chromium: fastest ${us(Math.min(...wasm))}, ${spread(wasm, us)}`);
    if (nativeBench) {
      const ratio = Math.min(...wasm) / Math.min(...native);
      say(`  native (g++):     fastest ${us(Math.min(...native))}, ${spread(native, us)}`);
      say(`  wasm / native (fastest of each): ${ratio.toFixed(2)}x (budget ${BUDGET.ratio}x)${over(ratio > BUDGET.ratio)}`);
      say(`  wasm / native (median of each):  ${(median(wasm) / median(native)).toFixed(2)}x`);
    } else {
      say("  native: not measured (pass --native <streetlife_bench>)");
    }
  }

  // --- one game frame in instructions: wasm against native ----------------------------------------
  // Time on a busy machine swings by 2x between runs; instructions do not. The web build's
  // workload as a node program (bench/wasm/FrameCount.cpp, the page's objects and link level)
  // runs under callgrind with V8's optimizing compiler only, once with the frames and once
  // without (its start-up and compiling, taken off); natively the same frames are counted inside
  // the benchmark. Node's V8 is older than the browser's: a steady figure to compare builds by,
  // not the budget's, which is the browser's time above.
  if (wanted("count") && wasmFrames && nativeBench) {
    const frames = 30000;
    const valgrind = (args) => new Promise((resolve, reject) => {
      const child = spawn("valgrind", ["--tool=callgrind", "--callgrind-out-file=/dev/null", ...args],
        { stdio: ["ignore", "ignore", "pipe"] });
      let err = "";
      child.stderr.on("data", (d) => { err += d; });
      child.on("error", reject);
      child.on("close", () => {
        const m = err.match(/Collected : (\d+)/);
        if (m) resolve(Number(m[1]));
        else reject(new Error("callgrind counted nothing: " + err.slice(-400)));
      });
    });
    const node = (n) => valgrind(["--smc-check=all", process.execPath, "--no-experimental-fetch", "--no-liftoff",
      "--single-threaded", "--no-wasm-lazy-compilation", path.resolve(wasmFrames), String(n)]);
    try {
      const [withFrames, without, native] = await Promise.all([node(frames), node(0),
        valgrind(["--toggle-collect=*SteadyFrame*", nativeBench, "--benchmark_filter=^BM_GameSceneFrameCounted"])]);
      const wasmPer = (withFrames - without) / frames;
      const nativePer = native / frames;
      say(`one busy frame in instructions (callgrind, ${frames} frames; wasm under node's V8, optimized code only):`);
      say(`  wasm ${wasmPer.toFixed(0)}, native ${nativePer.toFixed(0)}: ${(wasmPer / nativePer).toFixed(2)}x`);
    } catch (e) {
      say(`one busy frame in instructions: not counted (${e.message})`);
    }
  }
} finally {
  await browser.close();
  game.server.close();
  floor.server.close();
  await rm(floorDir, { recursive: true, force: true });
}
