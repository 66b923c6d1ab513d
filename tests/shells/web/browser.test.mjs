// The built page in Debian's chromium, as a phone with touch: a new life, work and food, the
// save across a closed page, a reload with no network, the phone-first promises and the notices.
//   node browser.test.mjs --page <build>/web --out <dir for screenshots>
// Exit status 0 passed, 1 failed, 77 skipped (no chromium or no playwright-core).
import { cp, mkdir, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import os from "node:os";
import { createHash } from "node:crypto";
import { existsSync } from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launch } from "./chromium.mjs";
import { readLifeCode } from "./lifecode.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const { serve } = await import(path.join(here, "../../../src/shells/web/serve.mjs"));

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const pageDir = path.resolve(option("--page", "build/wasm/web"));
const outDir = path.resolve(option("--out", "build/wasm/test-output/web"));

if (!existsSync(path.join(pageDir, "index.html")) || !existsSync(path.join(pageDir, "sw.js"))) {
  console.error(`no built page in ${pageDir}: build the streetlife_page target of the wasm preset`);
  process.exit(1);
}

let failures = 0;
const results = [];
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push(`ok    ${name} (${Date.now() - started} ms)`);
  } catch (e) {
    failures += 1;
    results.push(`FAIL  ${name}\n      ${String(e && e.stack ? e.stack : e).split("\n").slice(0, 6).join("\n      ")}`);
  }
}
function expect(cond, message) {
  if (!cond) throw new Error(message);
}

// --- the page, and what it may say in its console --------------------------------------------

const sel = (id) => `[data-id="${id}"]`;
const digits = (text) => Number(String(text).replace(/[^\d-]/g, ""));

// Collects errors; a test passes only with none.
function watch(page, label) {
  const errors = [];
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(`${label}: console.error: ${m.text()}`);
  });
  page.on("pageerror", (e) => errors.push(`${label}: ${e.message}`));
  return errors;
}

// Shown on screen: the element and every ancestor, windows included, not hidden.
async function waitShown(page, id, timeout = 10000) {
  await page.waitForFunction((s) => {
    const e = document.querySelector(s);
    return e && !e.closest("[hidden]") && e.getClientRects().length > 0;
  }, sel(id), { timeout });
}
async function waitHidden(page, id, timeout = 10000) {
  await page.waitForFunction((s) => {
    const e = document.querySelector(s);
    return !e || !!e.closest("[hidden]");
  }, sel(id), { timeout });
}
async function text(page, id) {
  return page.$eval(sel(id), (e) => e.textContent);
}
async function waitTextChange(page, id, before, timeout = 10000) {
  await page.waitForFunction(([s, b]) => document.querySelector(s)?.textContent !== b,
    [sel(id), before], { timeout });
  return text(page, id);
}
async function tap(page, id) {
  await waitShown(page, id);
  await page.tap(sel(id));
}
async function percent(page, id) {
  return digits(await page.$eval(`${sel(id)} .pct`, (e) => e.textContent));
}

async function startNewLife(page) {
  await waitShown(page, "btnNewGame");
  await tap(page, "btnNewGame");
  await waitShown(page, "StartGamePanel");
  await tap(page, "btnStartLife");
  await waitHidden(page, "StartGamePanel");
  await waitShown(page, "rublebar");
}

// Works one shift for money, then buys food with it: returns what the screen showed.
async function workAndEat(page, screenshots) {
  const seen = {};
  await tap(page, "btnJob");
  await waitShown(page, "panelJob");
  const status0 = await text(page, "statusBox");
  const money0 = digits(await text(page, "rublebar"));
  const satiety0 = await percent(page, "imgSatietybar");
  await tap(page, "work2");
  seen.statusAfterWork = await waitTextChange(page, "statusBox", status0);
  await page.waitForFunction(([s, m]) => Number(document.querySelector(s).textContent.replace(/[^\d-]/g, "")) !== m,
    [sel("rublebar"), money0]);
  seen.moneyAfterWork = digits(await text(page, "rublebar"));
  seen.satietyAfterWork = await percent(page, "imgSatietybar");
  expect(seen.moneyAfterWork > money0, `work paid nothing: ${money0} -> ${seen.moneyAfterWork}`);
  expect(seen.satietyAfterWork < satiety0, `work left satiety at ${seen.satietyAfterWork}%`);
  await tap(page, "panelJobClose");
  await waitHidden(page, "panelJob");
  if (screenshots) {
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({ path: path.join(outDir, "main-screen.png") });
  }

  await tap(page, "btnMealandDrinks");
  await waitShown(page, "panelMealandDrinks");
  const price = digits(await text(page, "mealPrice2"));
  expect(price > 0 && price <= seen.moneyAfterWork, `pies cost ${price}`);
  await tap(page, "buyMeal2");
  seen.statusAfterFood = await waitTextChange(page, "statusBox", seen.statusAfterWork);
  await page.waitForFunction(([s, m]) => Number(document.querySelector(s).textContent.replace(/[^\d-]/g, "")) !== m,
    [sel("rublebar"), seen.moneyAfterWork]);
  seen.moneyAfterFood = digits(await text(page, "rublebar"));
  seen.satietyAfterFood = await percent(page, "imgSatietybar");
  expect(seen.moneyAfterFood === seen.moneyAfterWork - price,
    `food for ${price} took ${seen.moneyAfterWork} to ${seen.moneyAfterFood}`);
  expect(seen.satietyAfterFood > seen.satietyAfterWork,
    `food took satiety from ${seen.satietyAfterWork}% to ${seen.satietyAfterFood}%`);
  expect(seen.statusAfterFood.includes(String(price)), `status "${seen.statusAfterFood}" names no price`);
  if (screenshots) await page.screenshot({ path: path.join(outDir, "panel.png") });
  // Escape presses the open window's close button, for keyboard players.
  await page.keyboard.press("Escape");
  await waitHidden(page, "panelMealandDrinks");
  return seen;
}

// --- the run -------------------------------------------------------------------------------------

await mkdir(outDir, { recursive: true });
const server = await serve(pageDir, 0);
const sockets = new Set();
server.on("connection", (s) => {
  sockets.add(s);
  s.on("close", () => sockets.delete(s));
});
const url = `http://127.0.0.1:${server.address().port}/`;
const { browser, devices } = await launch();
const phone = { ...devices["Pixel 5"], locale: "en-US" };
const errors = [];

try {
  await check("the server answers only inside the page folder", async () => {
    for (const p of ["/../CMakeCache.txt", "/%2e%2e/CMakeCache.txt", "/..%2fCMakeCache.txt", "/%00"]) {
      const status = await new Promise((resolve, reject) => {
        http.get({ host: "127.0.0.1", port: server.address().port, path: p }, (res) => {
          res.resume();
          resolve(res.statusCode);
        }).on("error", reject);
      });
      expect(status === 404, `${p} answered ${status}`);
    }
    expect(server.address().address === "127.0.0.1", `listening on ${server.address().address}`);
  });

  const context = await browser.newContext(phone);
  let page = await context.newPage();
  let pageErrors = watch(page, "first visit");
  let life = {};

  await check("a new life: work, food, and the money, bars and status follow", async () => {
    await page.goto(url);
    await startNewLife(page);
    life.name = await text(page, "line1Text");
    life = { ...life, ...(await workAndEat(page, true)) };
  });

  await check("an idle frame writes nothing to the page", async () => {
    const writes = await page.evaluate(() => new Promise((resolve) => {
      const seen = [];
      const observer = new MutationObserver((records) => {
        for (const r of records) {
          // A banner tip that turns over is news, not idling.
          if (r.target.closest?.("[data-id=adBanner]") || r.target.parentElement?.closest("[data-id=adBanner]")) continue;
          seen.push(`${r.type} ${r.target.nodeName} ${r.target.dataset?.id || r.target.parentElement?.dataset?.id || ""} ${r.attributeName || ""}`);
        }
      });
      observer.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
      let frames = 0;
      const step = () => {
        if (++frames < 60) return requestAnimationFrame(step);
        observer.disconnect();
        resolve(seen);
      };
      requestAnimationFrame(step);
    }));
    expect(writes.length === 0, `idle frames wrote: ${writes.slice(0, 5).join("; ")}`);
  });

  await check("an idle page requests no animation frames", async () => {
    // Two seconds with nothing to do: a banner tip may turn over, nothing else asks for a frame.
    const frames = await page.evaluate(() => new Promise((resolve) => {
      const request = window.requestAnimationFrame;
      let count = 0;
      window.requestAnimationFrame = (f) => {
        count += 1;
        return request.call(window, f);
      };
      setTimeout(() => {
        window.requestAnimationFrame = request;
        resolve(count);
      }, 2000);
    }));
    expect(frames <= 6, `an idle page asked for ${frames} animation frames in 2 s`);
  });

  await check("a phone's page: viewport, touch targets, manifest, service worker", async () => {
    const viewport = await page.$eval("meta[name=viewport]", (m) => m.content);
    expect(/width=device-width/.test(viewport) && /viewport-fit=cover/.test(viewport), viewport);
    const small = await page.$$eval("button, [role=button], input", (els) => els
      .filter((e) => !e.closest("[hidden]") && e.getClientRects().length > 0)
      .map((e) => ({ id: e.dataset.id || e.closest("[data-id]")?.dataset.id, r: e.getBoundingClientRect() }))
      .filter(({ r }) => r.width < 48 || r.height < 48)
      .map(({ id, r }) => `${id} ${Math.round(r.width)}x${Math.round(r.height)}`));
    expect(small.length === 0, `touch targets under 48 px: ${small.join(", ")}`);
    const manifest = await page.evaluate(async () => {
      const href = document.querySelector("link[rel=manifest]").href;
      return (await fetch(href)).json();
    });
    expect(manifest.name && manifest.short_name && manifest.display === "standalone" &&
      manifest.orientation === "portrait" && manifest.theme_color, JSON.stringify(manifest));
    const sizes = manifest.icons.map((i) => i.sizes);
    expect(sizes.includes("192x192") && sizes.includes("512x512"), `icons ${sizes}`);
    for (const icon of manifest.icons) {
      const ok = await page.evaluate(async (src) => (await fetch(src)).ok, icon.src);
      expect(ok, `icon ${icon.src} is missing`);
    }
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15000 });
  });

  await check("a closed page keeps the life: reopened, it continues", async () => {
    await page.close({ runBeforeUnload: true });
    page = await context.newPage();
    errors.push(...pageErrors);
    pageErrors = watch(page, "second visit");
    await page.goto(url);
    await waitShown(page, "buttonContinueGame");
    await page.waitForFunction((s) => !document.querySelector(s).disabled, sel("buttonContinueGame"));
    await tap(page, "buttonContinueGame");
    await waitShown(page, "rublebar");
    await page.waitForFunction((s) => document.querySelector(s).textContent !== "", sel("line1Text"));
    expect(await text(page, "line1Text") === life.name, `the name came back as "${await text(page, "line1Text")}", not "${life.name}"`);
    const money = digits(await text(page, "rublebar"));
    expect(money === life.moneyAfterFood, `money came back as ${money}, not ${life.moneyAfterFood}`);
  });

  await check("with no network at all the page reloads from its cache and plays", async () => {
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15000 });
    await new Promise((resolve) => {
      server.close(resolve);
      for (const s of sockets) s.destroy();
    });
    await context.setOffline(true);
    await page.reload();
    await waitShown(page, "buttonContinueGame");
    await tap(page, "buttonContinueGame");
    await waitShown(page, "rublebar");
    const money = digits(await text(page, "rublebar"));
    expect(money === life.moneyAfterFood, `offline, money read ${money}, not ${life.moneyAfterFood}`);
    const offline = await workAndEat(page, false);
    expect(offline.moneyAfterFood < offline.moneyAfterWork, "offline, food cost nothing");
    await page.screenshot({ path: path.join(outDir, "offline.png") });
  });
  errors.push(...pageErrors);
  await context.close();

  // A page of its own: a fresh browser profile and server (on `dir`), both closed afterwards.
  // Resolves to the errors its console saw.
  async function onOwnPage(contextOptions, label, body, dir = pageDir) {
    const context = await browser.newContext(contextOptions);
    const p = await context.newPage();
    const seen = watch(p, label);
    const own = await serve(dir, 0);
    try {
      await body(p, `http://127.0.0.1:${own.address().port}/`, context);
    } finally {
      await context.close();
      own.close();
    }
    return seen;
  }
  const noWorker = { serviceWorkers: "block" };

  await check("Russian phones get the game in Russian", async () => {
    errors.push(...await onOwnPage({ ...phone, ...noWorker, locale: "ru-RU" }, "Russian", async (p, at) => {
      await p.goto(at);
      await waitShown(p, "btnNewGame");
      const label = await text(p, "btnNewGame");
      expect(/[А-Яа-яЁё]/.test(label), `the new-game button reads "${label}"`);
      await p.waitForFunction(() => document.documentElement.lang === "ru");
      // The menu's quit: the game runs its quit handling and the page says it is closed.
      await tap(p, "btnQuit");
      await p.waitForSelector("[data-screen=closed]");
      const closed = await p.$eval("[data-screen=closed]", (e) => e.textContent);
      expect(/[А-Яа-яЁё]/.test(closed), `the closed screen reads "${closed}"`);
    }));
  });

  await check("on a desktop the keyboard plays: Tab, Enter, Escape", async () => {
    const desktop = { ...noWorker, viewport: { width: 1280, height: 800 }, locale: "en-US" };
    errors.push(...await onOwnPage(desktop, "desktop", async (p, at) => {
      const focused = () => p.evaluate(() => document.activeElement?.dataset.id || "");
      const tabTo = async (id) => {
        for (let i = 0; i < 40 && (await focused()) !== id; ++i) await p.keyboard.press("Tab");
        expect((await focused()) === id, `Tab never reached ${id}`);
      };
      await p.goto(at);
      await waitShown(p, "btnNewGame");
      await tabTo("btnNewGame");
      await p.keyboard.press("Enter");
      await waitShown(p, "StartGamePanel");
      await tabTo("btnStartLife"); // the window on top holds the focus
      await p.keyboard.press("Enter");
      await waitHidden(p, "StartGamePanel");
      await tabTo("btnMealandDrinks");
      await p.keyboard.press(" ");
      await waitShown(p, "panelMealandDrinks");
      expect((await focused()) !== "btnMealandDrinks", "the focus stayed under the window");
      await p.keyboard.press("Escape");
      await waitHidden(p, "panelMealandDrinks");
    }));
  });

  // A storage that is full: every write throws as a browser's does.
  const refuseEveryWrite = (context) =>
    context.addInitScript(() => {
      Storage.prototype.setItem = function () {
        throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      };
    });

  await check("a save the browser refuses is told to the player", async () => {
    errors.push(...await onOwnPage({ ...phone, ...noWorker }, "full storage", async (p, at, context) => {
      await refuseEveryWrite(context);
      await p.goto(at);
      await startNewLife(p);
      await tap(p, "btnSaveAndLeave"); // saves, then goes to the menu
      await p.waitForSelector("[data-notice=save]", { timeout: 10000 });
      const notice = await p.$eval("[data-notice=save]", (n) => n.textContent);
      expect(/QuotaExceededError/.test(notice), `the notice reads "${notice}"`);
    }));
  });

  await check("a save notice covers no button of the menu", async () => {
    errors.push(...await onOwnPage({ ...phone, ...noWorker }, "notice over the menu", async (p, at, context) => {
      await refuseEveryWrite(context);
      await p.goto(at);
      await startNewLife(p);
      await tap(p, "btnSaveAndLeave");
      await p.waitForSelector("[data-notice=save]", { timeout: 10000 });
      await waitShown(p, "buttonContinueGame");
      // No button of the menu has the notice over its middle.
      const covered = await p.evaluate(() => {
        const out = [];
        for (const b of document.querySelectorAll("#screen button")) {
          const r = b.getBoundingClientRect();
          if (r.width === 0 || r.height === 0) continue;
          const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
          if (hit && hit.closest("#notices")) out.push(b.dataset.id || b.textContent);
        }
        return out;
      });
      expect(covered.length === 0, `covered by the notice: ${covered.join(", ")}`);
    }));
  });

  await check("a fault inside the game stops it on a screen that says so", async () => {
    const seen = await onOwnPage({ ...phone, ...noWorker }, "fault", async (p, at) => {
      await p.goto(at);
      await waitShown(p, "btnNewGame");
      await p.evaluate(() => {
        window.streetlife.game.frame = () => {
          throw new Error("the module trapped");
        };
      });
      await p.waitForSelector("[data-screen=error]");
      const shown = await p.$eval("[data-screen=error]", (n) => n.textContent);
      expect(/stopped on an error/.test(shown) && /the module trapped/.test(shown), shown);
    });
    // The one error it reports is the fault itself.
    expect(seen.length === 1 && /the module trapped/.test(seen[0]), seen.join("; "));
  });

  await check("a new build replaces the old one's cache when the player agrees", async () => {
    const dir = await mkdtemp(path.join(os.tmpdir(), "streetlife-page-"));
    try {
      await cp(pageDir, dir, { recursive: true });
      errors.push(...await onOwnPage(phone, "update", async (p, at) => {
        await p.goto(at);
        await startNewLife(p);
        await p.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15000 });
        const oldCaches = await p.evaluate(() => caches.keys());
        expect(oldCaches.length === 1 && !oldCaches[0].endsWith(":next-build"), `caches: ${oldCaches}`);
        // A rebuild: the worker names a new build.
        const worker = await readFile(path.join(dir, "sw.js"), "utf8");
        await writeFile(path.join(dir, "sw.js"), worker.replace(/const BUILD = "[^"]*"/, 'const BUILD = "next-build"'));
        await p.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
        await p.waitForSelector("[data-notice=update]", { timeout: 15000 });
        // Until the player agrees the old build runs on, from its own cache.
        expect(JSON.stringify(await p.evaluate(() => caches.keys())).includes(oldCaches[0]), "the old cache went early");
        await Promise.all([
          p.waitForEvent("load", { timeout: 15000 }),
          p.click("[data-notice=update] button"),
        ]);
        await p.waitForFunction(async () => {
          const names = await caches.keys();
          return names.length === 1 && names[0].endsWith(":next-build");
        }, null, { timeout: 15000 });
        await waitShown(p, "buttonContinueGame"); // the life carried over into the new build
        await p.waitForFunction((s) => !document.querySelector(s).disabled, sel("buttonContinueGame"));
      }, dir));
    } finally {
      await rm(dir, { recursive: true, force: true });
    }
  });

  await check("the journal: the main screen's last entries, the panel, and the summary shared", async () => {
    const options = { ...phone, ...noWorker, permissions: ["clipboard-read", "clipboard-write"] };
    errors.push(...await onOwnPage(options, "journal", async (p, at) => {
      // Headless chromium has no share sheet; should a build grow one, the clipboard path is
      // still the one under test.
      await p.addInitScript(() => { delete Navigator.prototype.share; });
      await p.goto(at);
      await startNewLife(p);
      await tap(p, "btnJob");
      const job = await text(p, "jobName2");
      await tap(p, "work2");
      await waitShown(p, "journalRecent0");
      const recent = await text(p, "journalRecent0");
      expect(recent.includes(job) && /\+\d/.test(recent), `the last entry reads "${recent}"`);
      await tap(p, "panelJobClose");
      await tap(p, "btnJournal");
      await waitShown(p, "panelJournal");
      const title = await text(p, "journalTitle0");
      const gains = await text(p, "journalGains0");
      expect(title.includes(job), `the newest entry reads "${title}"`);
      expect(/^\+\d/.test(gains), `its gains read "${gains}"`);
      const colour = await p.$eval(sel("journalGains0"), (e) => getComputedStyle(e).color);
      const loss = await p.$eval(sel("journalLosses0"), (e) => getComputedStyle(e).color);
      expect(colour !== loss, `gains and losses are both ${colour}`);
      await p.screenshot({ path: path.join(outDir, "journal.png") });
      await tap(p, "panelJournalClose");
      await waitHidden(p, "panelJournal");
      // Work until satiety runs out, and let the countdown end the life.
      await tap(p, "btnJob");
      for (let i = 0; i < 30 && (await percent(p, "imgSatietybar")) > 0; i++) {
        const before = await text(p, "rublebar");
        await tap(p, "work2");
        await waitTextChange(p, "rublebar", before);
      }
      await waitShown(p, "restoreGameEnd", 60000);
      await waitShown(p, "summaryLine0");
      await tap(p, "btnShareSummary");
      await waitShown(p, "summaryShared");
      const copied = await p.evaluate(() => navigator.clipboard.readText());
      const first = await text(p, "summaryLine0");
      expect(copied.includes(first) && copied.includes(job), `the clipboard holds "${copied}"`);
      await p.screenshot({ path: path.join(outDir, "summary.png") });
    }));
  });

  await check("an update installs one whole build or none, and the page then starts offline", async () => {
    const dir = await mkdtemp(path.join(os.tmpdir(), "streetlife-page-"));
    const sha256 = (text) => createHash("sha256").update(text).digest("hex");
    try {
      await cp(pageDir, dir, { recursive: true });
      // Build B differs from A in its style sheet; its worker names B and the sheet's new digest.
      const styleA = await readFile(path.join(dir, "style.css"), "utf8");
      const styleB = styleA + "\n/* build B */\n";
      const workerA = await readFile(path.join(dir, "sw.js"), "utf8");
      expect(workerA.includes(sha256(styleA)), "the worker does not name the style sheet's digest");
      const workerB = workerA.replace(/const BUILD = "[^"]*"/, 'const BUILD = "build-b"')
        .replace(sha256(styleA), sha256(styleB));
      const sheet = (p) => p.evaluate(async () => (await fetch("style.css")).text());
      errors.push(...await onOwnPage(phone, "one build", async (p, at, context) => {
        await p.goto(at);
        await waitShown(p, "btnNewGame");
        await p.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15000 });
        const update = () => p.evaluate(() => navigator.serviceWorker.getRegistration()
          .then((r) => r.update()).then(() => "", (e) => String(e)));
        // Half of B on the server (its worker, A's sheet): B does not install, A runs on.
        await writeFile(path.join(dir, "sw.js"), workerB);
        await update();
        await p.waitForFunction(() => navigator.serviceWorker.getRegistration()
          .then((r) => !r.installing && !r.waiting), null, { timeout: 15000 });
        expect(!(await p.$("[data-notice=update]")), "a half-served build was offered");
        const names = await p.evaluate(() => caches.keys());
        expect(names.length === 1 && !names[0].endsWith(":build-b"), `caches: ${names}`);
        expect((await sheet(p)) === styleA, "the running build's sheet changed");
        // All of B: it installs, the player agrees, and offline the page is B's, whole.
        await writeFile(path.join(dir, "style.css"), styleB);
        await update();
        await p.waitForSelector("[data-notice=update]", { timeout: 15000 });
        await Promise.all([p.waitForEvent("load", { timeout: 15000 }), p.click("[data-notice=update] button")]);
        await p.waitForFunction(async () => {
          const keys = await caches.keys();
          return keys.length === 1 && keys[0].endsWith(":build-b");
        }, null, { timeout: 15000 });
        await context.setOffline(true);
        await p.reload();
        await waitShown(p, "btnNewGame");
        expect((await sheet(p)) === styleB, "offline, the sheet is not build B's");
        await context.setOffline(false);
      }, dir));
    } finally {
      await rm(dir, { recursive: true, force: true });
    }
  });

  await check("a life exported by the console continues on the phone, and goes back", async () => {
    // The code `streetlife console` answered to `export` (tests/fixtures/life/README.md).
    const code = (await readFile(path.join(here, "../../fixtures/life/console-export.txt"), "utf8")).trim();
    // What it holds, read as the game reads it: the keys' JSON, the save among them.
    const keys = readLifeCode(code);
    const save = JSON.parse(keys.SV);
    const options = { ...phone, ...noWorker, permissions: ["clipboard-read", "clipboard-write"] };
    errors.push(...await onOwnPage(options, "import", async (p, at) => {
      await p.goto(at);
      await tap(p, "btnTransfer");
      await waitShown(p, "panelTransfer");
      const field = `${sel("importCodeInput")} input`;
      await p.fill(field, code);
      await p.press(field, "Enter");
      await p.waitForFunction((s) => document.querySelector(s).textContent.startsWith("The life is in"),
        sel("transferMessage"));
      await tap(p, "panelTransferClose");
      await waitHidden(p, "panelTransfer");
      await p.waitForFunction((s) => !document.querySelector(s).disabled, sel("buttonContinueGame"));
      await tap(p, "buttonContinueGame");
      await waitShown(p, "rublebar");
      const name = await text(p, "line1Text");
      expect(name.includes(save.sName), `the sheet reads "${name}", the code's life is ${save.sName}`);
      const bottles = digits(await text(p, "bottlebar"));
      expect(bottles === save.sBottlesValue, `${bottles} bottles, the code's life has ${save.sBottlesValue}`);
      // Saved and left on the phone, the life exports again (packed, as codes now are).
      await tap(p, "btnSaveAndLeave");
      await tap(p, "btnTransfer");
      await tap(p, "btnExportLife");
      await p.waitForFunction((s) => document.querySelector(s).textContent.startsWith("SL2."), sel("exportCodeText"));
      const back = (await text(p, "exportCodeText")).trim();
      const backKeys = readLifeCode(back);
      // The record and the seed's place come back as they went (the journal may have grown).
      expect(backKeys.SV === keys.SV, `the save came back as ${backKeys.SV}`);
      expect(backKeys["SV.seed"] === keys["SV.seed"], `the seed came back as ${backKeys["SV.seed"]}`);
      // Copy puts the very code on the clipboard.
      await tap(p, "btnCopyCode");
      await p.waitForFunction((s) => document.querySelector(s).textContent.startsWith("The code is copied"),
        sel("transferMessage"));
      const copied = (await p.evaluate(() => navigator.clipboard.readText())).trim();
      expect(copied === back, `the clipboard holds "${copied.slice(0, 60)}…", the page shows "${back.slice(0, 60)}…"`);
    }));
  });

  await check("a window opened after many frames of changes shows what it would have, built with the scene", async () => {
    // Three pages play the same life alike: one builds each window when it first opens (a browser
    // without idle callbacks), one while it is idle, and one (?whole-tree) builds them all with
    // the scene. A life from a code draws the same whichever page plays it.
    const code = (await readFile(path.join(here, "../../fixtures/life/console-export.txt"), "utf8")).trim();
    const play = async (p) => {
      await tap(p, "btnTransfer");
      await p.fill(`${sel("importCodeInput")} input`, code);
      await p.press(`${sel("importCodeInput")} input`, "Enter");
      await p.waitForFunction((s) => document.querySelector(s).textContent.startsWith("The life is in"),
        sel("transferMessage"));
      await tap(p, "panelTransferClose");
      await p.waitForFunction((s) => !document.querySelector(s).disabled, sel("buttonContinueGame"));
      await tap(p, "buttonContinueGame");
      await waitShown(p, "rublebar");
      // Shifts and food: money, bars, days and what each shop lets the hero do all move.
      for (const [open, press, close] of [["btnJob", "work2", "panelJobClose"], ["btnMealandDrinks", "buyMeal2", "panelMealandDrinksClose"]]) {
        await tap(p, open);
        for (let i = 0; i < 4; ++i) {
          const before = await text(p, "rublebar");
          await tap(p, press);
          await waitTextChange(p, "rublebar", before);
        }
        await tap(p, close);
      }
      await p.waitForTimeout(500);
    };
    // What a window shows: its accessible tree (roles, names, states) and every object's text.
    const shows = (p, id) => p.evaluate((w) => [...document.querySelector(`[data-window="${w}"]`).querySelectorAll("[data-id]")]
      .map((e) => [e.dataset.id, e.closest("[hidden]") ? "hidden" : "shown", e.textContent, e.disabled ? "disabled" : "",
        e.getAttribute("aria-label") || "", e.getAttribute("aria-valuenow") || ""].join(" | ")).join("\n"), id);
    const pages = [];
    const contexts = [];
    try {
      for (const [query, idle] of [["", false], ["", true], ["?whole-tree", true]]) {
        const context = await browser.newContext({ ...phone, ...noWorker });
        contexts.push(context);
        if (!idle) await context.addInitScript(() => { window.requestIdleCallback = undefined; });
        const p = await context.newPage();
        errors.push(...watch(p, `windows ${query || (idle ? "built when idle" : "built when opened")}`));
        const own = await serve(pageDir, 0);
        context.on("close", () => own.close());
        await p.goto(`http://127.0.0.1:${own.address().port}/${query}`);
        await play(p);
        pages.push(p);
      }
      // The windows not opened yet: still empty on the first page, built on the idle one.
      const empty = (p) => p.$$eval("#windows > .window", (ws) => ws.filter((w) => !w.querySelector("[data-id] [data-id]")).length);
      expect(await empty(pages[0]) > 5, "the page without idle callbacks built its windows before they opened");
      expect(await empty(pages[1]) === 0, "the idle page left windows unbuilt");
      const opens = await pages[0].$$eval("#screen button[data-id^=btn]", (els) => els
        .filter((e) => !e.disabled && !e.closest("[hidden]") && e.getClientRects().length > 0)
        .map((e) => e.dataset.id).filter((id) => !["btnSaveAndLeave", "btnLeave", "btnBonus"].includes(id)));
      expect(opens.length >= 8, `main-screen buttons: ${opens}`);
      let compared = 0;
      for (const id of opens) {
        const seen = [];
        for (const p of pages) {
          await tap(p, id);
          // A button may open nothing yet (gambling wants respect): the same on both pages.
          const opened = await p.waitForFunction(() => document.querySelector("#windows > .window:not([hidden])"), null, { timeout: 3000 })
            .then(() => true, () => false);
          if (!opened) {
            seen.push({ w: null });
            continue;
          }
          const w = await p.$eval("#windows > .window:not([hidden])", (e) => e.dataset.window);
          seen.push({ w, tree: await p.locator(`[data-window="${w}"] [role=dialog]`).ariaSnapshot(), dom: await shows(p, w) });
        }
        const whole = seen[2];
        for (const [k, how] of [[0, "built when opened"], [1, "built when idle"]]) {
          expect(seen[k].w === whole.w, `${id} opened ${seen[k].w} (${how}) and ${whole.w}`);
          if (!whole.w) continue;
          expect(seen[k].tree === whole.tree, `${whole.w}, ${how}:\n${seen[k].tree}\nbuilt with the scene:\n${whole.tree}`);
          expect(seen[k].dom === whole.dom, `${whole.w}, ${how}: the objects differ`);
        }
        if (!whole.w) continue;
        compared += 1;
        for (const p of pages) {
          await p.keyboard.press("Escape");
          await p.waitForFunction(() => !document.querySelector("#windows > .window:not([hidden])"), null, { timeout: 5000 })
            .catch(async () => { throw new Error(`after ${id}, Escape left ${await p.$$eval("#windows > .window:not([hidden])", (ws) => ws.map((w) => w.dataset.window))}`); });
        }
      }
      expect(compared >= 8, `compared ${compared} windows of ${opens}`);
    } finally {
      for (const c of contexts) await c.close();
    }
  });

  await check("no errors in the browser's console", async () => {
    expect(errors.length === 0, errors.join("\n"));
  });
} finally {
  await browser.close();
  server.close();
}

console.log(results.join("\n"));
console.log(`screenshots: ${outDir}`);
process.exit(failures ? 1 : 0);
