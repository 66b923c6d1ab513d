// The page drawn around the player, in Debian's chromium: a new life played only by roles and
// accessible names, the questions before destructive presses, axe-core on the menu, the main
// screen and every panel in both colour schemes, and screenshots at four sizes in both schemes
// with what their element boxes must show: no action button alone on a line, no amount broken
// over two lines, the header in sight whatever is open, no button under the status box or the
// banner. The gambling panel (from 300 respect) is reached from a saved life with that respect.
//   node screens.test.mjs --page <build>/web --out <dir for screenshots>
// Exit status 0 passed, 1 failed, 77 skipped (no chromium, no playwright-core or axe-core).
import { mkdir } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launch, SKIP } from "./chromium.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const { serve } = await import(path.join(here, "../../../src/shells/web/serve.mjs"));
let AxeBuilder;
try {
  ({ default: AxeBuilder } = await import("@axe-core/playwright"));
} catch {
  console.error("skipped: @axe-core/playwright is not installed (run `npm ci` in tests/shells/web)");
  process.exit(SKIP);
}

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const pageDir = path.resolve(option("--page", "build/wasm/web"));
const outDir = path.resolve(option("--out", "build/wasm/test-output/web"), "screens");

let failures = 0;
const results = [];
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push(`ok    ${name} (${Date.now() - started} ms)`);
  } catch (e) {
    failures += 1;
    results.push(`FAIL  ${name}\n      ${String(e && e.stack ? e.stack : e).split("\n").slice(0, 8).join("\n      ")}`);
  }
}
function expect(cond, message) {
  if (!cond) throw new Error(message);
}

const SIZES = [[320, 568], [360, 640], [412, 915], [768, 1024]];
const SCHEMES = ["light", "dark"];

// --- what a screen must be ---------------------------------------------------------------------

// Windows sliding in and changes fading out are half transparent: measured then, their colours
// would not be the ones a player reads. (The status box's fade is seconds away and waits.)
async function settled(page) {
  await page.waitForFunction(() => document.getAnimations().every((a) =>
    a.playState !== "running" || a.effect?.target?.closest?.(".s-status")));
}

// axe-core's findings on what is on screen now, in both colour schemes.
async function noViolations(page, where) {
  await settled(page);
  const found = [];
  for (const scheme of SCHEMES) {
    await page.emulateMedia({ colorScheme: scheme });
    const { violations } = await new AxeBuilder({ page }).analyze();
    for (const v of violations)
      found.push(`${where} (${scheme}): ${v.id}: ${v.nodes.slice(0, 3).map((n) => n.target.join(" ")).join("; ")}`);
  }
  await page.emulateMedia({ colorScheme: "light" });
  expect(found.length === 0, found.join("\n"));
}

// From the element boxes: every shown action button shares its line with something else of its
// row, every amount is one line, the header is in sight and on top, and neither the status box
// nor the banner lies over a button.
async function boxesHold(page, where) {
  const problems = await page.evaluate(() => {
    const out = [];
    const shown = (e) => !e.closest("[hidden]") && e.getClientRects().length > 0 &&
      getComputedStyle(e).visibility !== "hidden";
    const name = (e) => e.dataset.id || e.closest("[data-id]")?.dataset.id || e.className;
    const overlapV = (a, b) => a.top < b.bottom - 1 && b.top < a.bottom - 1;
    for (const b of document.querySelectorAll(".l-row button, .entry button")) {
      if (!shown(b) || b.closest(".s-header")) continue;
      const row = b.closest(".entry") || b.parentElement;
      const others = [...row.querySelectorAll(":scope > *, :scope > * > *")]
        .filter((o) => o !== b && !o.contains(b) && !b.contains(o) && shown(o));
      if (others.length === 0) continue;
      const r = b.getBoundingClientRect();
      if (!others.some((o) => overlapV(r, o.getBoundingClientRect())))
        out.push(`button ${name(b)} alone on its line`);
    }
    // An amount may wrap (a sentence styled as one, the odds' average return), but never inside a
    // digit group, nor run off the screen.
    for (const e of document.querySelectorAll(".k-text.s-money, .k-text.s-price")) {
      if (!shown(e)) continue;
      if (/\d \d/.test(e.textContent)) out.push(`amount ${name(e)} "${e.textContent}" breakable inside a digit group`);
      if (e.getBoundingClientRect().right > innerWidth + 1) out.push(`amount ${name(e)} "${e.textContent}" runs off the screen`);
    }
    // A value of the header, a change, a percentage, an effect: one line. An entry's price: at
    // most two ("100 000–200 000 ₽, 300–600 $ a shift" beside its button at 320 px).
    for (const e of document.querySelectorAll(".s-header .k-text.s-money, .entry .k-text.s-price, .change, .bar .pct, .fact")) {
      if (!shown(e) || !e.textContent.trim()) continue;
      const range = document.createRange();
      range.selectNodeContents(e);
      const tops = new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top)));
      if (tops.size > (e.matches(".entry .s-price") ? 2 : 1)) out.push(`amount ${name(e)} "${e.textContent}" wraps over ${tops.size} lines`);
    }
    // What shows of a box: its part inside every ancestor that clips it (a window, the screen).
    const seen = (e) => {
      let { top, bottom, left, right } = e.getBoundingClientRect();
      for (let a = e.parentElement; a; a = a.parentElement) {
        if (getComputedStyle(a).overflowY === "visible") continue;
        const c = a.getBoundingClientRect();
        top = Math.max(top, c.top); bottom = Math.min(bottom, c.bottom);
        left = Math.max(left, c.left); right = Math.min(right, c.right);
      }
      return bottom - top > 1 && right - left > 1 ? { top, bottom, left, right } : null;
    };
    const meets = (a, b) => a.top < b.bottom - 1 && b.top < a.bottom - 1 && a.left < b.right - 1 && b.left < a.right - 1;
    for (const cover of document.querySelectorAll(".s-status, .s-banner")) {
      if (!shown(cover)) continue;
      const c = cover.getBoundingClientRect();
      for (const b of document.querySelectorAll("button")) {
        if (!shown(b) || b.closest(".s-confirm, .s-overlay")) continue;
        const r = seen(b);
        if (r && meets(r, c)) out.push(`${name(cover)} covers button ${name(b)}`);
      }
    }
    const header = document.querySelector(".s-header");
    if (header) {
      const r = header.getBoundingClientRect();
      if (r.top < -1 || r.bottom > innerHeight) out.push(`header out of sight (${Math.round(r.top)}..${Math.round(r.bottom)})`);
      // (Under a window the screen is inert, which hit tests skip: the boxes decide.)
      for (const w of document.querySelectorAll(".window:not([hidden])")) {
        if (w.matches(".s-overlay, .s-confirm")) continue;
        const top = w.getBoundingClientRect().top;
        if (top < r.bottom - 1) out.push(`window ${w.dataset.window} covers the header (${Math.round(top)} < ${Math.round(r.bottom)})`);
      }
    }
    return out;
  });
  expect(problems.length === 0, `${where}: ${problems.join("; ")}`);
}

// On the smallest phone a panel opens with its first three entries in sight below the header and
// above the status box: the first `whole` of them wholly, the rest at least by their name's first
// line (the business and public services names run to two or three lines there: their third
// entry is whole only while the header is two lines, and the amounts a life has earned decide
// that).
async function firstEntriesInSight(page, sheet, where, whole = 3) {
  await page.setViewportSize({ width: 320, height: 568 });
  await settled(page);
  const problem = await sheet.evaluate((s, whole) => {
    const room = s.closest(".window").getBoundingClientRect();
    const entries = [...s.querySelectorAll(".entry")].filter((e) => e.getClientRects().length > 0);
    if (entries.length < 3) return `${entries.length} entries shown`;
    return entries.slice(0, 3).map((e, i) => {
      const line = document.createRange();
      line.selectNodeContents(e.querySelector(".k-text"));
      const r = i < whole ? e.getBoundingClientRect() : line.getClientRects()[0];
      return r.top < room.top - 1 || r.bottom > room.bottom + 1
        ? `entry ${e.dataset.id} out of sight (${Math.round(r.top)}..${Math.round(r.bottom)} outside ${Math.round(room.top)}..${Math.round(room.bottom)})`
        : "";
    }).filter((p) => p).join("; ");
  }, whole);
  await page.setViewportSize({ width: 393, height: 727 });
  expect(!problem, `${where} at 320×568: ${problem}`);
}

// The open window's tables at every size: each run of texts shaped alike either lines its cells
// up in columns inside the window or reads as the sentences it is; the slot's symbols, whose
// columns fit even at 320 px, are a table.
async function tablesHold(page, where) {
  const problems = [];
  for (const [w, h] of SIZES) {
    await page.setViewportSize({ width: w, height: h });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    problems.push(...await page.evaluate((size) => {
      const out = [];
      const table = [...document.querySelectorAll(".window:not([hidden]) .l-table")].pop();
      const right = table.getBoundingClientRect().right - parseFloat(getComputedStyle(table).paddingRight);
      const lefts = (row) => [...row.querySelectorAll(".cell")].map((c) => Math.round(c.getBoundingClientRect().left)).join();
      let run = [];
      const check = () => {
        for (const row of run) {
          if (lefts(row) !== lefts(run[0])) out.push(`${size}: ${row.dataset.id}'s cells out of their columns`);
          if (row.getBoundingClientRect().right > right + 1) out.push(`${size}: ${row.dataset.id} runs out of the window`);
        }
        run = [];
      };
      for (const row of table.children) {
        if (row.hidden) continue;
        const tabled = row.classList.contains("row") && !row.classList.contains("sentences");
        if (!tabled || (run.length && row.cells !== run[0].cells)) check();
        if (tabled) run.push(row);
      }
      check();
      const slot = table.querySelector("[data-id=oddsSlot0]");
      if (!slot?.classList.contains("row") || slot.classList.contains("sentences")) out.push(`${size}: the slot's symbols are no table`);
      return out;
    }, `${w}×${h}`));
  }
  await page.setViewportSize({ width: 393, height: 727 });
  expect(problems.length === 0, `${where}: ${problems.join("; ")}`);
}

// Screenshots of what is on screen at every size and in both schemes, each checked by its boxes;
// `prepare` brings what is to be seen into view at each size.
async function shoot(page, name, prepare = async () => {}) {
  const problems = [];
  for (const [w, h] of SIZES) {
    await page.setViewportSize({ width: w, height: h });
    await prepare();
    for (const scheme of SCHEMES) {
      await page.emulateMedia({ colorScheme: scheme });
      await settled(page);
      await page.screenshot({ path: path.join(outDir, `${name}-${w}x${h}-${scheme}.png`) });
      try {
        await boxesHold(page, `${name} at ${w}×${h} (${scheme})`);
      } catch (e) {
        problems.push(e.message);
      }
    }
  }
  await page.setViewportSize({ width: 393, height: 727 });
  await page.emulateMedia({ colorScheme: "light" });
  expect(problems.length === 0, problems.join("\n"));
}

// --- playing by roles and names ---------------------------------------------------------------

const button = (page, name) => page.getByRole("button", { name, exact: true });
async function press(page, name) {
  const b = typeof name === "string" ? button(page, name) : page.getByRole("button", { name });
  await b.first().waitFor({ state: "visible" });
  await b.first().click();
}
async function dialog(page, name) {
  const d = page.getByRole("dialog", { name, exact: true });
  await d.waitFor({ state: "visible" });
  return d;
}
async function closeDialog(page, name) {
  const d = await dialog(page, name);
  await d.getByRole("button", { name: "Close", exact: true }).click();
  await d.waitFor({ state: "hidden" });
}
async function money(page) {
  return Number((await page.locator("[data-id=rublebar]").textContent()).replace(/[^\d-]/g, ""));
}
async function bar(page, name) {
  return Number(await page.getByRole("progressbar", { name, exact: true }).getAttribute("aria-valuenow"));
}

// --- the run -----------------------------------------------------------------------------------

await mkdir(outDir, { recursive: true });
const server = await serve(pageDir, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const { browser, devices } = await launch();
const errors = [];

try {
  const context = await browser.newContext({ ...devices["Pixel 5"], locale: "en-US", serviceWorkers: "block" });
  const page = await context.newPage();
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(url);

  await check("the menu: no save, nothing to delete; no accessibility violation", async () => {
    await button(page, "New life").waitFor();
    expect(await button(page, "Delete save").isDisabled(), "Delete save answers with no save");
    expect(await button(page, "Continue").isDisabled(), "Continue answers with no save");
    await noViolations(page, "menu");
  });

  await check("a new life played by roles and names: a job, food, the exchange, a purchase", async () => {
    await press(page, "New life");
    await dialog(page, "A new life");
    await noViolations(page, "new-life panel");
    await press(page, "Begin");
    await page.getByRole("dialog").waitFor({ state: "hidden" });
    expect(await bar(page, "Health") === 100, "a new life starts at full health");
    await noViolations(page, "main screen");
    await shoot(page, "main");

    await press(page, "Jobs");
    await firstEntriesInSight(page, await dialog(page, "Jobs"), "jobs panel");
    await noViolations(page, "jobs panel");
    await shoot(page, "jobs");
    // A button says what it does and what it pays before it is pressed.
    const wagons = page.getByRole("button", { name: /^Work: Unload wagons, .*60–120 (RUB|₽) a shift/ });
    expect(await wagons.count() === 1, "no button named for unloading wagons and its pay");
    await wagons.click();
    await page.getByRole("status").filter({ hasText: "+" }).waitFor();
    expect(await money(page) >= 60, `a shift paid ${await money(page)}`);
    await page.getByRole("button", { name: /^Work: Collect bottles/ }).click();
    await closeDialog(page, "Jobs");

    await press(page, "Food and drink");
    await firstEntriesInSight(page, await dialog(page, "Food and drink"), "food panel");
    await noViolations(page, "food panel");
    await shoot(page, "food");
    // The end of the list: the theft and its odds, side by side.
    await shoot(page, "food-end", () => page.locator("[data-id=stealMeal]").scrollIntoViewIfNeeded());
    const before = await money(page);
    const satiety = await bar(page, "Satiety");
    await page.getByRole("button", { name: /^Buy: Cabbage pies, .*satiety/ }).click();
    await page.waitForFunction((m) => Number(document.querySelector("[data-id=rublebar]").textContent.replace(/[^\d-]/g, "")) < m, before);
    expect(await bar(page, "Satiety") > satiety, "the pies did not feed the hero");
    await closeDialog(page, "Food and drink");

    await press(page, "Exchange");
    await dialog(page, "Exchange");
    await noViolations(page, "exchange panel");
    const cash = await money(page);
    await press(page, "Sell all");
    await page.waitForFunction((m) => Number(document.querySelector("[data-id=rublebar]").textContent.replace(/[^\d-]/g, "")) > m, cash);
    await closeDialog(page, "Exchange");

    // The box costs 50: shifts until there is enough (pay and prices are drawn at random).
    await press(page, "Jobs");
    await dialog(page, "Jobs");
    for (let i = 0; i < 10 && (await money(page)) < 100; ++i) {
      const m = await money(page);
      await page.getByRole("button", { name: /^Work: Unload wagons/ }).click();
      await page.waitForFunction((was) => Number(document.querySelector("[data-id=rublebar]").textContent.replace(/[^\d-]/g, "")) !== was, m);
    }
    await closeDialog(page, "Jobs");

    await press(page, "Property");
    await firstEntriesInSight(page, await dialog(page, "Property"), "property panel");
    await noViolations(page, "property panel");
    await shoot(page, "property");
    const box = page.getByRole("button", { name: /^Buy: A fridge box/ });
    await box.click();
    await page.waitForFunction(() => document.querySelector("[data-id=rublebar]") &&
      [...document.querySelectorAll("button")].some((b) => /fridge box/.test(b.getAttribute("aria-label") || "") && b.disabled));
    await closeDialog(page, "Property");
  });

  await check("every other panel: no accessibility violation", async () => {
    for (const [name, whole] of [["Health", 3], ["Transport", 3], ["Study", 3], ["Business", 2], ["Public services", 2]]) {
      await press(page, name);
      await firstEntriesInSight(page, await dialog(page, name), `${name} panel`, whole);
      await noViolations(page, `${name} panel`);
      await closeDialog(page, name);
    }
  });

  // The status box fades a few seconds after a message; the next message must be seen again,
  // with motion and without.
  await check("a message after a faded one is seen again", async () => {
    for (const reducedMotion of ["no-preference", "reduce"]) {
      await page.emulateMedia({ reducedMotion });
      const status = page.getByRole("status").first();
      const faded = () => status.evaluate((e) => {
        for (const a of e.getAnimations()) a.finish();
        return getComputedStyle(e).opacity;
      });
      const played = await status.evaluate((e) => e.className);
      expect(await faded() === "0", `${reducedMotion}: the message never fades`);
      await press(page, "Collect bottles");
      await page.waitForFunction((c) => document.querySelector(".s-status").className !== c, played);
      const opacity = await status.evaluate((e) => getComputedStyle(e).opacity);
      expect(opacity === "1", `${reducedMotion}: the next message shows at opacity ${opacity}`);
    }
    await page.emulateMedia({ reducedMotion: "no-preference" });
  });

  await check("\"Leave without saving\" asks first, takes the focus and gives it back", async () => {
    const leave = button(page, "Leave without saving");
    await leave.focus();
    await leave.click();
    const ask = page.getByRole("alertdialog");
    await ask.waitFor();
    await noViolations(page, "the question");
    expect(await page.evaluate(() => document.activeElement?.dataset.id) === "confirmNo",
      "the question does not hold the focus on its safe answer");
    await page.keyboard.press("Escape");
    await ask.waitFor({ state: "hidden" });
    expect(await page.evaluate(() => document.activeElement?.dataset.id) === "btnLeave",
      "the focus did not come back to the button");
    await button(page, "Jobs").waitFor(); // still playing
  });

  await check("an empty bar raises the alarm with the seconds left, then the end screen", async () => {
    await press(page, "Jobs");
    await dialog(page, "Jobs");
    const wagons = page.getByRole("button", { name: /^Work: Unload wagons/ });
    for (let i = 0; i < 60 && (await bar(page, "Mood")) > 0; ++i) await wagons.click();
    expect(await bar(page, "Mood") === 0, "sixty shifts left mood above zero");
    const alarm = page.getByRole("progressbar", { name: "Mood", exact: true });
    await page.waitForFunction(() => /s to the end/.test(document.querySelector("[data-id=imgMoodbar]")?.getAttribute("aria-valuetext") || ""));
    expect(/s to the end/.test(await alarm.getAttribute("aria-valuetext")), "no alarm on the empty bar");
    await boxesHold(page, "jobs panel in alarm");
    await closeDialog(page, "Jobs");
    await (await page.getByRole("dialog", { name: "Life over" })).waitFor({ timeout: 120000 }); // ≈19 s at 60 frames a second, longer on a slow machine
    await noViolations(page, "end screen");
    await shoot(page, "end");
  });

  await check("\"End this life\" asks first; the answer ends it, and \"Delete save\" has nothing left", async () => {
    await press(page, "End this life");
    const ask = page.getByRole("alertdialog");
    await ask.waitFor();
    await ask.getByRole("button", { name: "End this life" }).click();
    await button(page, "New life").waitFor();
    expect(await button(page, "Delete save").isDisabled(), "Delete save answers with no save");
  });

  // The gambling games open from 300 respect, more than a test can earn by playing: the page
  // starts from a life saved with it, written into the store before the page loads it.
  await check("the gambling panel, from a saved life with the respect for it", async () => {
    await press(page, "New life");
    await dialog(page, "A new life");
    await press(page, "Begin");
    await page.getByRole("dialog").waitFor({ state: "hidden" });
    await press(page, "Save and leave");
    await button(page, "Continue").waitFor();
    // Written as the next page starts, before the game reads the store (the page going away may
    // still write what it holds). The life's seed key beside the save names the save it belongs
    // to by its FNV-1a: the key is marked anew for the edited save, or the game would rightly
    // set it aside and say the life code could not be read. (Both are edited as text: the key's
    // states are 64-bit words, which JSON.parse would round.)
    await page.addInitScript(() => {
      const key = "streetlife:SV";
      if (!localStorage.getItem(key)) return;
      // Edited as text too, so that nothing else in it changes by a digit.
      const save = localStorage.getItem(key)
        .replace(/"sRespectValue":\s*-?\d+/, '"sRespectValue":400')
        .replace(/"sMoneyValue":\s*-?\d+/, '"sMoneyValue":5000');
      let h = 0xcbf29ce484222325n;
      for (const byte of new TextEncoder().encode(save)) h = ((h ^ BigInt(byte)) * 0x100000001b3n) & 0xffffffffffffffffn;
      const seed = localStorage.getItem(`${key}.seed`);
      localStorage.setItem(key, save);
      if (seed) localStorage.setItem(`${key}.seed`, seed.replace(/"save":"[0-9a-f]{16}"/, `"save":"${h.toString(16).padStart(16, "0")}"`));
    });
    await page.reload();
    await press(page, "Continue");
    await page.waitForFunction(() => document.querySelector("[data-id=headerRespect]")?.textContent === "400");
    // The life goes on from its seed: nothing was set aside.
    expect(await page.evaluate(() => localStorage.getItem("streetlife:SV.seed.corrupt")) === null,
      `the seed key was set aside: ${await page.getByRole("status").first().textContent()}`);
    await press(page, "Gambling");
    const gambling = await dialog(page, "Gambling");
    await noViolations(page, "gambling panel");
    await shoot(page, "gamble");
    await gambling.getByRole("button", { name: /^The odds/ }).click();
    await dialog(page, "The odds");
    await noViolations(page, "odds panel");
    await shoot(page, "odds");
    await tablesHold(page, "odds panel");
  });

  await check("no errors in the browser's console", async () => {
    expect(errors.length === 0, errors.join("\n"));
  });
  await context.close();
} finally {
  await browser.close();
  server.close();
}

console.log(results.join("\n"));
console.log(`screenshots: ${outDir}`);
process.exit(failures ? 1 : 0);
