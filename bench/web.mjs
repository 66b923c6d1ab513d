// What the web page costs a phone, measured in Debian's headless chromium on loopback:
//   - the gzip size of everything the page loads on a first visit (budget 300 KB in all),
//   - the time from navigation to the first drawn frame (budget 300 ms),
//   - DOM writes in idle frames (budget 0),
//   - one frame of the game scene in wasm against the same frame natively (budget within 2x).
// Usage (bench/web builds what it needs and calls this):
//   node bench/web.mjs --page <build>/web [--native <streetlife_bench>] [--runs N]
// Numbers only: nothing here fails on a budget; the summary marks what is over.
import { readFile } from "node:fs/promises";
import { execFileSync } from "node:child_process";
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
const runs = Number(option("--runs", "9"));

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
const lines = [];
const say = (s) => {
  lines.push(s);
  console.log(s);
};

const server = await serve(pageDir, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const { browser, devices } = await launch();
const phone = { ...devices["Pixel 5"], locale: "en-US" };

try {
  // --- size: every response of a first visit, the service worker's precache included ---------
  {
    const context = await browser.newContext(phone);
    const fetched = new Set();
    context.on("request", (r) => {
      const u = new URL(r.url());
      if (u.origin === origin) fetched.add(u.pathname === "/" ? "/index.html" : u.pathname);
    });
    const page = await context.newPage();
    await page.goto(origin + "/");
    await page.waitForFunction(() => performance.getEntriesByName("streetlife:first-frame").length > 0);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    await page.waitForTimeout(500);
    await context.close();
    let total = 0;
    const rows = [];
    for (const p of [...fetched].sort()) {
      const body = await readFile(path.join(pageDir, decodeURIComponent(p)));
      const gz = zlib.gzipSync(body, { level: 9 }).length;
      total += gz;
      rows.push(`  ${p.padEnd(28)} ${kb(body.length).padStart(10)} raw ${kb(gz).padStart(10)} gzip`);
    }
    say("size of a first visit (each file once, gzip -9):");
    for (const r of rows) say(r);
    say(`  total ${kb(total)} gzip (budget 300 KB)${total > 300 * 1024 ? "  OVER" : ""}`);
  }

  // --- time to the first drawn frame ----------------------------------------------------------
  {
    const times = { cold: [], warm: [] };
    for (let i = 0; i < runs; ++i) {
      const context = await browser.newContext(phone);
      const page = await context.newPage();
      for (const kind of ["cold", "warm"]) {
        // Cold: a new profile, nothing cached. Warm: the same profile again, the service worker
        // serving every file.
        if (kind === "warm") {
          await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
          await page.goto("about:blank");
        }
        await page.goto(origin + "/");
        const t = await page.waitForFunction(() => {
          const m = performance.getEntriesByName("streetlife:first-frame")[0];
          return m ? m.startTime : null;
        });
        times[kind].push(await t.jsonValue());
      }
      await context.close();
    }
    const fmt = (xs) => `median ${median(xs).toFixed(0)} ms (min ${Math.min(...xs).toFixed(0)}, max ${Math.max(...xs).toFixed(0)})`;
    say(`navigation to first drawn frame, ${runs} runs:`);
    say(`  first visit:   ${fmt(times.cold)} (budget 300 ms)${median(times.cold) > 300 ? "  OVER" : ""}`);
    say(`  from cache:    ${fmt(times.warm)}`);
  }

  // --- DOM writes in idle frames ---------------------------------------------------------------
  {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(origin + "/?no-worker");
    await page.tap('[data-id="btnNewGame"]');
    await page.waitForSelector('[data-window="StartGamePanel"]:not([hidden])');
    await page.tap('[data-id="btnStartLife"]');
    await page.waitForSelector('[data-window="StartGamePanel"][hidden]', { state: "attached" });
    await page.waitForTimeout(2000); // the banner has loaded, the bars have settled
    const idle = await page.evaluate((frames) => new Promise((resolve) => {
      const game = window.streetlife.game;
      const original = game.frame.bind(game);
      let reported = false;
      game.frame = (s) => {
        const r = original(s);
        reported = r !== "";
        return r;
      };
      let pending = 0;
      const observer = new MutationObserver((records) => { pending += records.length; });
      observer.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
      const out = { frames: 0, idleFrames: 0, idleWrites: 0, busyFrames: 0, busyWrites: 0 };
      const step = () => {
        // The renderer's callback ran before this one in the same frame, and its writes have been
        // delivered to the observer by now; takeRecords catches any still queued.
        queueMicrotask(() => {
          observer.takeRecords().forEach(() => ++pending);
          if (out.frames > 0) {
            if (reported) { ++out.busyFrames; out.busyWrites += pending; } else { ++out.idleFrames; out.idleWrites += pending; }
          }
          pending = 0;
          if (++out.frames > frames) {
            observer.disconnect();
            game.frame = original;
            resolve(out);
          } else {
            requestAnimationFrame(step);
          }
        });
      };
      requestAnimationFrame(step);
    }), 600);
    await context.close();
    say(`DOM writes over ${idle.frames - 1} frames on the main screen, nothing pressed:`);
    say(`  idle frames (the game reported nothing): ${idle.idleFrames}, DOM writes in them: ${idle.idleWrites} (budget 0)${idle.idleWrites ? "  OVER" : ""}`);
    say(`  frames with a change (the banner's tips): ${idle.busyFrames}, DOM writes in them: ${idle.busyWrites}`);
  }

  // --- one game frame: wasm against native -----------------------------------------------------
  // The same workload both ways (src/shells/web/FrameWorkload.h), in short runs taken in turns, a
  // wasm run then a native one, so that a busy spell of a shared machine falls on both; the
  // fastest of each counts (load only ever slows a run down). A first wasm run warms the JIT.
  {
    const rounds = 15;
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(origin + "/?bench&no-worker");
    await page.waitForFunction(() => window.streetlife && window.streetlife.ready);
    const wasmRun = async () => {
      const r = JSON.parse(await page.evaluate(() => window.streetlife.module.benchmarkFrames(0)));
      if (r.error) throw new Error("wasm benchmark: " + r.error);
      return r.msPerFrame * 1000;
    };
    const nativeRun = () => {
      const out = execFileSync(nativeBench, ["--benchmark_filter=^BM_GameSceneFrame", "--benchmark_format=json"],
        { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] }); // the game's log goes to stderr
      const b = JSON.parse(out).benchmarks.find((x) => x.name.startsWith("BM_GameSceneFrame"));
      if (!b || b.error_occurred) throw new Error("native benchmark: " + (b ? b.error_message : "not found"));
      return b.real_time; // microseconds, the benchmark's unit
    };
    await wasmRun();
    const wasm = [];
    const native = [];
    for (let i = 0; i < rounds; ++i) {
      wasm.push(await wasmRun());
      if (nativeBench) native.push(nativeRun());
    }
    await context.close();
    const fmt = (xs) => `${Math.min(...xs).toFixed(2)} us (median ${median(xs).toFixed(2)})`;
    say(`one frame of the game scene, a new life (fastest of ${rounds} runs of 3000 frames each way):`);
    say(`  wasm in chromium: ${fmt(wasm)}`);
    if (nativeBench) {
      const ratio = Math.min(...wasm) / Math.min(...native);
      say(`  native (g++):     ${fmt(native)}`);
      say(`  wasm / native:    ${ratio.toFixed(2)}x (budget 2x)${ratio > 2 ? "  OVER" : ""}`);
    } else {
      say("  native: not measured (pass --native <streetlife_bench>)");
    }
  }
} finally {
  await browser.close();
  server.close();
}
