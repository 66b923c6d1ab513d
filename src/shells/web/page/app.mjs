// The renderer: draws whatever object tree the game's scenes hold, knowing nothing of the game.
//
// The module (streetlife_web.mjs, the game's C++) answers each frame with a report: the whole
// tree after a scene change, else only the objects whose state changed, else nothing. The DOM is
// built from the tree once and then touched only where a value really changed, so a frame in
// which nothing happens writes nothing at all. A window that is not open comes as itself alone:
// what it holds is asked for and built, as it is then, while the page is idle or when it first
// opens, whichever comes first.
//
// How the scenes' hints are drawn (the terminal shell reads the same ones):
//   kind panel         a window over the main screen; windows stack in the order they opened,
//                      and only the top one takes input
//   kind button        a <button>; kind slider an <input type=range>; kind input a line to
//                      type in, its text the hint, sent with Enter or its button; kind text a paragraph
//                      with <b>…</b> drawn bold; kind image a bar (fill and percentage) unless
//                      it holds children (then it is only their container)
//   layout             column (default), row, grid
//   label              a caption before a text, bar or slider; a button's text when it has none
//   style status       the status box; its "StatusText" animation replays on every message
//   style title/close/banner/overlay/picture/decor, and reel, wheel, handle for the games
// Anything with an on-click binding answers taps, Enter and Space; Escape presses the close
// button of the top window.

import createApp from "./streetlife_web.mjs";
import {
  askFirst, entryLabel, keepHeaderInSight, keepStatusRoom, layTable, setRoom, showAlarm, showCells,
  showChange, showFacts,
} from "./screen.mjs";

const screen = document.getElementById("screen");
const windowsLayer = document.getElementById("windows");
const noticesLayer = document.getElementById("notices");
// The notices lie over the top of the page, which keeps their height free above its content.
new ResizeObserver(() => {
  setRoom("--notices-h", noticesLayer.children.length ? `${noticesLayer.offsetHeight}px` : "0px");
}).observe(noticesLayer);
const loading = document.getElementById("loading");

// The symbols drawn as small pictures of their own (constant markup, never game text), so that
// they look the same on every phone, with or without a colour emoji font.
const REEL_FACES = {
  Diamond: '<path d="M24 6 40 18 24 42 8 18Z" fill="#4fc3f7" stroke="#01579b" stroke-width="2"/><path d="M8 18h32M18 18l6 24 6-24M16 11l8 7 8-7" fill="none" stroke="#01579b" stroke-width="1.5"/>',
  Crown: '<path d="M8 36V15l9 10 7-13 7 13 9-10v21Z" fill="#f2c14e" stroke="#7a5600" stroke-width="2" stroke-linejoin="round"/><circle cx="24" cy="30" r="3" fill="#c62828"/>',
  Melon: '<ellipse cx="24" cy="26" rx="18" ry="13" fill="#aed581" stroke="#33691e" stroke-width="2"/><path d="M14 16q-3 10 0 20M24 13v26M34 16q3 10 0 20" fill="none" stroke="#558b2f" stroke-width="2"/>',
  Bar: '<rect x="3" y="15" width="42" height="18" rx="4" fill="#263238"/><text x="24" y="29" text-anchor="middle" font-size="13" font-weight="900" fill="#ffffff" font-family="system-ui, sans-serif">BAR</text>',
  Seven: '<text x="24" y="40" text-anchor="middle" font-size="40" font-weight="900" fill="#d32f2f" stroke="#7f0000" stroke-width="1.5" font-family="system-ui, sans-serif">7</text>',
  Cherry: '<path d="M17 26q3-12 13-18M31 28q-2-11-1-20" fill="none" stroke="#2e7d32" stroke-width="2.5" stroke-linecap="round"/><circle cx="16" cy="33" r="8" fill="#d32f2f"/><circle cx="32" cy="35" r="8" fill="#c62828"/>',
  Lemon: '<path d="M6 26q2-13 18-13t18 13q-2 13-18 13T6 26Z" fill="#fdd835" stroke="#9e7c00" stroke-width="2"/><circle cx="19" cy="22" r="2" fill="#fff59d"/>',
};

let game = null;
let generation = 0;
let views = [];           // by handle
let entries = new Set();  // catalogue rows, whose buttons are named after them
const dirtyEntries = new Set();
const dirtyTables = new Set(); // tables whose texts changed
let windows = [];         // views of kind panel
let windowCounter = 0;
let topWindow = null;
let lastTime = null;
let stopped = false;
let firstFrameMarked = false;
let texts = { dismiss: "OK", closed: "", again: "", update: "", reload: "", cancel: "Cancel" };
const notices = { save: null, error: null };

// --- small helpers -------------------------------------------------------------------------

function el(tag, className) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  return e;
}

function token(s) {
  return String(s).toLowerCase().replace(/[^a-z0-9-]/g, "-");
}

// Text with the game's bold markup, built as nodes: a text never becomes HTML.
function setRichText(target, text) {
  if (text.indexOf("<b>") < 0) {
    target.textContent = text;
    return;
  }
  const parts = text.split(/(<b>|<\/b>)/);
  const frag = document.createDocumentFragment();
  let bold = false;
  for (const part of parts) {
    if (part === "<b>") bold = true;
    else if (part === "</b>") bold = false;
    else if (part) {
      if (bold) {
        const b = el("b");
        b.textContent = part;
        frag.appendChild(b);
      } else {
        frag.appendChild(document.createTextNode(part));
      }
    }
  }
  target.replaceChildren(frag);
}

// A list in a hint: "|" where the names may hold commas, "," otherwise.
function splitList(text) {
  if (!text) return [];
  const sep = text.includes("|") ? "|" : ",";
  if (!text.includes(sep)) return [];
  return text.split(sep).map((s) => s.trim());
}

// One of the page's own pictures, from the sprite (decoration: the text beside it says it all).
function icon(name) {
  const ns = "http://www.w3.org/2000/svg";
  const svg = document.createElementNS(ns, "svg");
  svg.setAttribute("class", "icon");
  svg.setAttribute("aria-hidden", "true");
  svg.setAttribute("focusable", "false");
  const use = document.createElementNS(ns, "use");
  use.setAttribute("href", `icons/sprite.svg#${token(name)}`);
  svg.appendChild(use);
  return svg;
}

function plainText(text) {
  return text.replace(/<\/?b>/g, "");
}

function isDefaultColor(c) {
  return !c || (c[0] === 1 && c[1] === 1 && c[2] === 1 && c[3] === 1);
}

function cssColor(c) {
  const ch = (v) => Math.round(Math.min(1, Math.max(0, Number(v) || 0)) * 255);
  return `rgb(${ch(c[0])} ${ch(c[1])} ${ch(c[2])} / ${Math.min(1, Math.max(0, Number(c[3]) || 0))})`;
}

function finite(v, fallback = 0) {
  return typeof v === "number" && Number.isFinite(v) ? v : fallback;
}

// --- building the DOM from the tree -----------------------------------------------------------

function build(node, parentView, container) {
  const v = { h: node.h, id: node.id, kind: node.kind, style: node.style || "", parent: parentView, s: {} };
  views[node.h] = v;
  const special = v.style === "reel" || v.style === "wheel" || v.style === "handle";
  let root;
  switch (node.kind) {
    case "button":
      root = el("button");
      root.type = "button";
      v.content = el("span", "label");
      root.appendChild(v.content);
      break;
    case "slider": {
      root = el("label", "slider");
      v.caption = el("span", "caption");
      const row = el("span", "row");
      v.input = el("input");
      v.input.type = "range";
      v.output = el("output");
      row.append(v.input, v.output);
      root.append(v.caption, row);
      v.input.addEventListener("input", () => slide(v));
      break;
    }
    case "input": {
      root = el("form", "entry");
      v.input = el("input");
      v.input.type = "text";
      v.input.autocomplete = "off";
      v.input.spellcheck = false;
      v.input.maxLength = 65536;  // a life's code runs to a few kilobytes
      v.send = el("button");
      v.send.type = "submit";
      v.send.textContent = "↵";
      v.send.setAttribute("aria-label", "OK");
      root.append(v.input, v.send);
      root.addEventListener("submit", (e) => {
        e.preventDefault();
        enter(v);
      });
      break;
    }
    case "text":
      root = el(v.style === "title" ? "h2" : "p");
      if (v.style === "status") {
        // Every message is read out once, politely, wherever the focus is.
        root.setAttribute("role", "status");
        root.setAttribute("aria-live", "polite");
      }
      // A banner's label says where it goes, not what it is.
      if (node.label && v.style !== "banner") {
        v.caption = el("span", "caption");
        v.caption.textContent = node.label;
        v.content = el("span");
        root.append(v.caption, v.content);
      } else {
        v.content = root;
      }
      break;
    case "image":
      if (special || v.style === "picture" || node.children.length > 0) {
        root = el("div", "holder");
        if (v.style === "picture" && node.label) {
          root.classList.add("has-caption");
          root.textContent = node.label;
        } else if (!special) {
          // Its own text (a machine's "tap to play") comes before its children.
          v.caption = el("span", "caption");
          root.appendChild(v.caption);
        }
      } else {
        root = el("div", "bar");
        v.bar = true;
        root.setAttribute("role", "progressbar");
        root.setAttribute("aria-valuemin", "0");
        root.setAttribute("aria-valuemax", "100");
        if (node.label) root.setAttribute("aria-label", node.label);
        v.caption = el("span", "caption");
        v.caption.textContent = node.label || "";
        const track = el("span", "track");
        v.fill = el("span", "fill");
        track.appendChild(v.fill);
        v.pct = el("span", "pct");
        root.append(v.caption, track, v.pct);
      }
      break;
    default:
      root = el(node.kind === "panel" ? "section" : "div");
  }
  if (node.icon) root.prepend(icon(node.icon));
  root.classList.add("o", "k-" + token(node.kind));
  if (v.style) root.classList.add("s-" + token(v.style));
  if (node.layout) root.classList.add("l-" + token(node.layout));
  root.dataset.id = node.id;
  if (node.style === "title") root.id = `o${node.h}`;
  v.el = root;

  if (v.style === "reel") buildReel(v, node);
  if (v.style === "wheel") buildWheel(v, node);
  if (v.style === "handle") {
    v.arm = el("span", "arm");
    root.appendChild(v.arm);
    root.classList.add("handle");
    // Only the picture of the machine's arm: the machine itself says what a tap does.
    root.setAttribute("aria-hidden", "true");
  }
  if (node.height && v.style !== "banner") root.style.minHeight = `${finite(node.height) * 1.5}em`;

  if (node.tap && node.kind !== "button") {
    root.classList.add("tap");
    root.tabIndex = 0;
    root.setAttribute("role", "button");
    root.addEventListener("keydown", (e) => {
      if (e.key === "Enter" || e.key === " ") {
        e.preventDefault();
        press(v);
      }
    });
  }
  if (node.tap || node.kind === "button") {
    root.addEventListener("click", (e) => {
      e.stopPropagation();
      press(v);
    });
  }
  v.table = node.layout === "table";
  v.closes = !!node.closes;
  if (v.closes) root.classList.add("closes");
  v.label = node.label || "";
  // A change already made when the screen is built is old news, not feedback.
  v.s.changes = node.data?.changes || "";

  // A panel at the root of the scene is a window: it lives in the windows layer, above the main
  // screen. Inside another object it is a framed section of it; the advert's overlay is a
  // window wherever it sits.
  let host = root;
  if (node.kind === "panel" && !(parentView && v.style !== "overlay")) {
    v.window = el("div", "window");
    if (v.style) v.window.classList.add("s-" + token(v.style));
    v.window.dataset.window = node.id;
    root.classList.add("sheet");
    root.setAttribute("role", "dialog");
    root.setAttribute("aria-modal", "true");
    v.window.appendChild(root);
    v.window.hidden = true;
    v.visible = false;
    windowsLayer.appendChild(v.window);
    windows.push(v);
    host = null;
  }
  if (host) container.appendChild(host);
  // A bar or a slider without a label of its own is named by the caption before it.
  const named = v.bar ? root : node.kind === "slider" && !node.label && !node.text ? v.input : null;
  const before = named && !node.label && host ? host.previousElementSibling : null;
  const caption = before?.classList.contains("k-text") ? before : before?.querySelector(".k-text");
  if (caption) {
    caption.id ||= `o${node.h}c`;
    named.setAttribute("aria-labelledby", caption.id);
  }
  if (v.window) root.tabIndex = -1;
  // A window that is not open comes without its contents: they are built when it first opens.
  v.deferred = !!node.deferred;
  if (!v.deferred && !special) buildChildren(v, node);
  update(v, node);
  return v;
}

// A reel, a wheel or a handle is drawn whole: whatever it holds is part of the picture, and
// never comes here.
function buildChildren(v, node) {
  const root = v.el;
  const kids = node.children || [];
  if (v.window) {
    const title = kids.find((c) => c.style === "title");
    if (title) root.setAttribute("aria-labelledby", `o${title.h}`);
  }
  // A catalogue row (texts and buttons side by side): its texts in one column, its buttons in
  // another at the right, so that no button ever lands on a line of its own.
  if (node.layout === "row" && kids.some((k) => k.kind === "button") &&
      kids.some((k) => k.kind !== "button")) {
    root.classList.add("entry");
    v.entryText = el("div", "entry-text");
    v.entryActions = el("div", "entry-actions");
    root.append(v.entryText, v.entryActions);
  }
  for (const child of kids) {
    const into = v.entryText ? (child.kind === "button" ? v.entryActions : v.entryText) : root;
    build(child, v, into);
  }
  if (v.entryText) entries.add(v);
}

// A window's contents as they are now, the first time it opens or the page is idle (its rows are
// named, as every row whose texts were just written, once the report is applied).
function expandWindow(w) {
  w.deferred = false;
  const text = game.expand(generation, w.h);
  if (!text) return;
  const node = JSON.parse(text);
  buildChildren(w, node);
  update(w, node);
}

function buildReel(v, node) {
  // The game publishes the strip's names, from the bottom stop up, and where the strip stands.
  const names = splitList(node.data?.symbols);
  v.el.classList.add("reel");
  v.el.setAttribute("role", "img");
  v.reelNames = names;
  v.strip = el("div", "strip");
  // Top to bottom: the strip runs down through the window as the reel's y falls, so the cell
  // above the one in view is the next to come. Nothing published: an empty window.
  for (let i = names.length; names.length > 0 && i >= 0; --i) {
    const name = names[i % names.length];
    const cell = el("div", "cell");
    cell.setAttribute("aria-hidden", "true");
    if (Object.hasOwn(REEL_FACES, name)) {
      cell.innerHTML = `<svg viewBox="0 0 48 48" width="48" height="48">${REEL_FACES[name]}</svg>`;
    } else {
      cell.classList.add("word");
      cell.textContent = name;
    }
    v.strip.appendChild(cell);
  }
  v.el.appendChild(v.strip);
}

function buildWheel(v, node) {
  v.el.classList.add("wheel");
  v.el.setAttribute("role", "img");
  v.disk = el("div", "disk");
  const names = splitList(node.label);
  v.wheelNames = names.length === 8 ? names : null;
  if (v.wheelNames) {
    // The sector that the wheel's angle a names sits a degrees clockwise from the top, so that
    // turning the wheel by a (counter-clockwise, as the game's angles go) brings it under the
    // pointer.
    v.wheelNames.forEach((name, k) => {
      const sector = el("div", "sector");
      sector.style.transform = `rotate(${k * 45}deg)`;
      const span = el("span");
      span.textContent = name;
      sector.appendChild(span);
      v.disk.appendChild(sector);
    });
  }
  const pointer = el("div", "pointer");
  pointer.setAttribute("aria-hidden", "true");
  v.el.append(v.disk, pointer);
}

// --- applying state (only what differs from what is on screen) ---------------------------------

function put(v, key, value, apply) {
  if (v.s[key] === value) return false;
  v.s[key] = value;
  apply(value);
  return true;
}

function update(v, o) {
  const e = v.el;
  let shownChanged = put(v, "shown", !!o.shown, (shown) => {
    if (!v.window) e.hidden = !shown;
    if (v.parent?.table) dirtyTables.add(v.parent);
  });
  if (v.style === "decor") return shownChanged;

  switch (v.kind) {
    case "button": {
      const caption = o.text !== "" ? o.text : v.label || (e.childElementCount > 1 ? "" : v.id);
      put(v, "text", caption, (t) => setRichText(v.content, t));
      put(v, "enabled", !!o.enabled, (on) => { e.disabled = !on; });
      break;
    }
    case "slider": {
      put(v, "caption", o.text !== "" ? o.text : v.label, (t) => setRichText(v.caption, t));
      put(v, "range", `${o.min}:${o.max}:${o.whole}`, () => {
        v.input.min = String(finite(o.min));
        v.input.max = String(finite(o.max, 1));
        v.input.step = o.whole ? "1" : "any";
      });
      put(v, "value", finite(o.value), (x) => { v.input.value = String(x); });
      put(v, "valueText", o.valueText || "", (t) => { v.output.textContent = t; });
      put(v, "enabled", !!o.enabled, (on) => { v.input.disabled = !on; });
      break;
    }
    case "input":
      put(v, "text", plainText(o.text), (t) => {
        v.input.placeholder = t;
        v.input.setAttribute("aria-label", t);
      });
      put(v, "enabled", !!o.enabled, (on) => { v.input.disabled = !on; v.send.disabled = !on; });
      break;
    case "text":
      if (v.parent?.table && v.style !== "title") {
        put(v, "text", o.text, (t) => showCells(v, plainText(t)));
        dirtyTables.add(v.parent);
        break;
      }
      // An amount never breaks inside its digit groups ("1 500 000"), wherever its line wraps.
      put(v, "text", o.text, (t) => setRichText(v.content, v.style === "money" || v.style === "price"
        ? t.replace(/(\d) (?=\d)/g, "$1\u00a0") : t));
      break;
    case "image":
      if (!v.fill && v.caption) {
        put(v, "text", o.text, (t) => {
          setRichText(v.caption, t);
          if (e.getAttribute("role") === "button") e.setAttribute("aria-label", plainText(t));
        });
      }
      if (v.fill) {
        put(v, "fill", finite(o.fill), (f) => { v.fill.style.transform = `scaleX(${f})`; });
        put(v, "pct", o.percent || "", (p) => {
          v.pct.textContent = p;
          e.setAttribute("aria-valuenow", String(parseInt(p, 10) || 0));
        });
        put(v, "color", JSON.stringify(o.color), () => {
          v.fill.style.background = isDefaultColor(o.color) ? "" : cssColor(o.color);
        });
        if (o.text !== "" || v.s.text !== undefined) {
          put(v, "text", o.text, (t) => { v.caption.textContent = plainText(t) || v.label; });
        }
      }
      break;
    default:
      break;
  }

  v.confirm = o.confirm || "";
  const data = o.data || {};
  put(v, "changes", data.changes || "", (n) => { if (n) showChange(v, data.change); });
  if (v.fill) put(v, "alarm", data.alarm || "", (a) => showAlarm(v, a));
  if (data.effects || data.needs || v.facts) {
    put(v, "facts", `${data.effects || ""}\n${data.needs || ""}`, () => showFacts(v, data.effects, data.needs));
  }
  // The row's buttons are named after its texts and facts, its own facts included.
  for (let p = v; p; p = p.parent) {
    if (p.entryText) {
      dirtyEntries.add(p);
      break;
    }
  }

  if (v.style === "status" && o.plays) {
    // Each message replays the animation: two identical animations under two class names, so
    // switching between them restarts it without forcing a layout.
    put(v, "plays", o.plays, (n) => {
      e.classList.toggle("play-a", n % 2 === 1);
      e.classList.toggle("play-b", n % 2 === 0);
    });
  }
  if (v.style === "reel") {
    put(v, "stop", data.stop || "", (stop) => {
      const index = Number.parseFloat(stop); // cells up from the bottom one
      if (!Number.isFinite(index)) return;
      // The strip's last cell is the bottom stop; each stop up moves it one cell.
      const fromTop = v.reelNames.length - index;
      v.strip.style.transform = `translateY(calc(var(--cell) * ${-fromTop}))`;
    });
    put(v, "symbol", data.symbol || "", (symbol) => e.setAttribute("aria-label", symbol));
  }
  if (v.style === "wheel") {
    put(v, "angle", finite(o.angle), (a) => {
      v.disk.style.transform = `rotate(${-a}deg)`;
      const k = Math.round(a / 45) % 8;
      if (v.wheelNames && Math.abs(a / 45 - Math.round(a / 45)) < 1e-4) {
        e.setAttribute("aria-label", v.wheelNames[k]);
      }
    });
  }
  if (v.style === "handle") {
    put(v, "angle", finite(o.angle), (a) => { v.arm.style.transform = `rotate(${-a}deg)`; });
  }
  if (v.style === "banner") {
    put(v, "bannerAt", o.label === "top" ? "top" : "bottom", (at) => e.classList.toggle("at-top", at === "top"));
    // The banner's height is the room the screen keeps for it (refreshWindows sets it).
    if (put(v, "height", finite(o.height, 50), () => {})) shownChanged = true;
  }
  return shownChanged;
}

// A window shows when it and all its ancestors are shown; it goes on top when it opens.
function refreshWindows() {
  for (const w of windows) {
    let visible = true;
    for (let p = w; p; p = p.parent) {
      if (!p.s.shown) {
        visible = false;
        break;
      }
    }
    if (visible === w.visible) continue;
    if (visible && w.deferred) expandWindow(w);
    w.visible = visible;
    w.window.hidden = !visible;
    if (visible) {
      w.order = ++windowCounter;
      w.window.style.zIndex = String(1000 + w.order);
      w.opener = document.activeElement;
      if (w.table) layTable(w.el); // its columns measured as it is shown
    }
  }
  let top = null;
  for (const w of windows) if (w.visible && (!top || w.order > top.order)) top = w;
  if (top !== topWindow) {
    const previous = topWindow;
    topWindow = top;
    // Everything under the top window is out of reach until it closes, as on the phone's
    // own dialogs.
    screen.inert = !!top;
    for (const w of windows) w.window.inert = w.visible && w !== top;
    // A window takes the focus as it opens (a keyboard player's on its first button, a
    // finger's on the window itself, with no ring to confuse), and gives it back to what opened
    // it when it closes.
    if (top && !top.el.contains(document.activeElement)) {
      const first = usingKeyboard && top.el.querySelector("button:not(:disabled), input, [tabindex='0']");
      (first || top.el).focus({ preventScroll: true });
    } else if (!top && previous) {
      const back = previous.opener;
      if (back && back.isConnected && back.getClientRects().length > 0 && !back.disabled) {
        back.focus({ preventScroll: true });
      } else if (usingKeyboard) {
        screen.querySelector("button:not(:disabled)")?.focus({ preventScroll: true });
      }
    }
  }
  // The banner's height keeps windows and the screen clear of it.
  const banner = views.find((v) => v && v.style === "banner");
  const bannerShown = banner && banner.s.bannerAt !== "top" && isShownInTree(banner);
  setRoom("--banner-h", bannerShown ? `${finite(banner.s.height, 50)}px` : "0px");
}

function isShownInTree(v) {
  for (let p = v; p; p = p.parent) if (!p.s.shown) return false;
  return true;
}

function applyReport(text) {
  const report = JSON.parse(text);
  let shownChanged = false;
  if (report.full) {
    generation = report.gen;
    views = [];
    windows = [];
    entries = new Set();
    topWindow = null;
    screen.replaceChildren();
    windowsLayer.replaceChildren();
    screen.inert = false;
    for (const root of report.roots) build(root, null, screen);
    keepHeaderInSight(screen.querySelector(".s-header"));
    keepStatusRoom(screen.querySelector(".s-status"));
    shownChanged = true;
  } else {
    for (const o of report.objects) {
      const v = views[o.h];
      if (v && update(v, o)) shownChanged = true;
    }
  }
  if (shownChanged) refreshWindows();
  if (report.notice) applyNotice(report.notice);
  if (report.full) for (const v of entries) dirtyEntries.add(v);
  nameEntries();
  if (report.full) buildWhenIdle();
}

function nameEntries() {
  for (const v of dirtyEntries) entryLabel(v);
  dirtyEntries.clear();
  for (const v of dirtyTables) layTable(v.el);
  dirtyTables.clear();
}

// Once a scene is on screen, the windows it has not opened yet are built one at a time while
// the page has nothing else to do, so that opening one later only has to show it. (A browser
// without idle callbacks builds each as it opens.)
let idleBuildAsked = false;
function buildWhenIdle() {
  if (idleBuildAsked || typeof requestIdleCallback !== "function") return;
  idleBuildAsked = true;
  requestIdleCallback(() => {
    idleBuildAsked = false;
    const next = !stopped && windows.find((w) => w.deferred);
    if (!next) return;
    try {
      expandWindow(next);
      nameEntries();
    } catch (e) {
      fail(e);
      return;
    }
    buildWhenIdle();
  });
}

// --- input ---------------------------------------------------------------------------------

function press(v) {
  if (!game || stopped) return;
  if (v.confirm) {
    askFirst({
      question: v.confirm,
      yes: plainText(v.s.text || v.label || v.id),
      no: texts.cancel || "Cancel",
      opener: v.el,
      layers: [screen, windowsLayer],
      onYes: () => pressNow(v),
    });
    return;
  }
  pressNow(v);
}

function pressNow(v) {
  if (!game || stopped) return;
  try {
    catchUp();
    const why = game.press(generation, v.h);
    if (why) console.info(`Streetlife: ${v.id}: ${why}`);
    // What the press did is on the page before the handler returns (a window it opens is
    // built now), and the paint that follows the tap shows it.
    else step(performance.now());
  } catch (e) {
    fail(e);
    return;
  }
  requestFrame();
}

function slide(v) {
  if (!game || stopped) return;
  try {
    catchUp();
    const why = game.slide(generation, v.h, Number(v.input.value));
    if (why) console.info(`Streetlife: ${v.id}: ${why}`);
  } catch (e) {
    fail(e);
    return;
  }
  requestFrame();
}

function enter(v) {
  if (!game || stopped) return;
  try {
    catchUp();
    const why = game.enter(generation, v.h, v.input.value);
    if (why) console.info(`Streetlife: ${v.id}: ${why}`);
    else v.input.value = "";
  } catch (e) {
    fail(e);
    return;
  }
  requestFrame();
}

let usingKeyboard = false;
document.addEventListener("pointerdown", () => { usingKeyboard = false; }, true);
document.addEventListener("keydown", (e) => {
  if (e.key === "Tab" || e.key === "Escape" || e.key === "Enter" || e.key === " ") usingKeyboard = true;
  if (e.key !== "Escape" || !topWindow || document.querySelector("[data-window=confirm]")) return;
  const close = [...topWindow.el.querySelectorAll("button")].find((b) => {
    const v = views.find((x) => x && x.el === b);
    return v && v.closes && !b.disabled && b.closest(".window") === topWindow.window;
  });
  if (close) {
    e.preventDefault();
    close.click();
  }
});

// --- the application's life ------------------------------------------------------------------

document.addEventListener("visibilitychange", () => {
  if (!game) return;
  if (document.visibilityState === "hidden") {
    game.pause(true);
  } else {
    game.pause(false);
    lastTime = null; // the time away is not game time
    requestFrame();
  }
});
window.addEventListener("pagehide", (e) => {
  if (!game) return;
  // Kept in the back-forward cache the page may come back: that is a pause, not a quit.
  if (e.persisted) game.pause(true);
  else game.quit();
});
window.addEventListener("pageshow", (e) => {
  if (game && e.persisted) {
    game.pause(false);
    lastTime = null;
    requestFrame();
  }
});
function focus(focused) {
  if (!game || stopped) return;
  game.focus(focused);
  requestFrame();
}
window.addEventListener("blur", () => focus(false));
window.addEventListener("focus", () => focus(true));

// --- notices ---------------------------------------------------------------------------------

function showNotice(kind, text, className, button) {
  if (notices[kind]) {
    notices[kind].remove();
    notices[kind] = null;
  }
  if (!text) return;
  const box = el("div", "notice" + (className ? " " + className : ""));
  box.dataset.notice = kind;
  const p = el("p");
  p.textContent = text;
  const b = el("button");
  b.type = "button";
  b.textContent = button ? button.text : texts.dismiss;
  b.addEventListener("click", button ? button.action : () => showNotice(kind, ""));
  box.append(p, b);
  noticesLayer.appendChild(box);
  notices[kind] = box;
}

function applyNotice(n) {
  texts = { ...texts, ...n };
  if (n.lang && document.documentElement.lang !== n.lang) document.documentElement.lang = n.lang;
  showNotice("save", n.save);
  showNotice("error", n.error);
  if (n.quit) showClosed();
}

function showClosed() {
  if (stopped) return;
  stopped = true;
  const box = el("div", "fullscreen");
  box.dataset.screen = "closed";
  const p = el("p");
  p.textContent = texts.closed;
  const again = el("button");
  again.type = "button";
  again.textContent = texts.again;
  again.addEventListener("click", () => location.reload());
  box.append(p, again);
  document.body.appendChild(box);
  screen.inert = true;
  windowsLayer.inert = true;
  again.focus();
}

// The page's last words, before or after the game started. The localization table may be what
// failed, so these few words are the page's own.
function showFatal(message) {
  loading.hidden = true;
  const ru = (document.documentElement.lang || navigator.language || "").startsWith("ru");
  const box = el("div", "fullscreen");
  box.dataset.screen = "error";
  const h = el("h1");
  h.textContent = "Streetlife";
  const p = el("p");
  if (game) p.textContent = ru ? "Игра остановилась из-за ошибки:" : "The game stopped on an error:";
  else p.textContent = ru ? "Игра не может начаться:" : "The game cannot start:";
  const pre = el("pre");
  pre.textContent = message;
  const again = el("button");
  again.type = "button";
  again.textContent = ru ? "Загрузить заново" : "Load again";
  again.addEventListener("click", () => location.reload());
  box.append(h, p, pre, again);
  document.body.appendChild(box);
  screen.inert = true;
  windowsLayer.inert = true;
  console.error("Streetlife: " + message);
}

// --- the frame loop --------------------------------------------------------------------------

// A fault that reaches the page (the module trapped, a report the renderer could not apply) ends
// the game on a screen that says so, rather than a page that silently stops answering.
function fail(e) {
  stopped = true;
  showFatal(String(e && e.stack ? e.stack : e));
}

// Frames run while the game has something to do and at the deadlines it names; in between the
// page requests none, so an idle game costs the phone nothing. Input, the page coming back into
// view and focus wake it.
let frameRequested = false;
let wakeTimer = null;

function requestFrame() {
  if (wakeTimer !== null) {
    clearTimeout(wakeTimer);
    wakeTimer = null;
  }
  if (frameRequested || stopped) return;
  frameRequested = true;
  requestAnimationFrame(frame);
}

function step(now) {
  const seconds = lastTime === null ? 0 : (now - lastTime) / 1000;
  lastTime = now;
  const report = game.frame(seconds);
  if (report) applyReport(report);
}

function frame(now) {
  frameRequested = false;
  if (stopped) return;
  try {
    step(now);
  } catch (e) {
    fail(e);
    return;
  }
  if (!firstFrameMarked) {
    firstFrameMarked = true;
    loading.hidden = true;
    performance.mark("streetlife:first-frame");
    registerWorker();
  }
  const wait = game.nextFrameIn();
  if (!(wait > 0)) requestFrame();
  else if (Number.isFinite(wait)) wakeTimer = setTimeout(requestFrame, wait * 1000);
}

// Before input: a game that slept gets the time it slept first, so that what the input starts
// waits from the moment it came.
function catchUp() {
  if (frameRequested || lastTime === null) return;
  step(performance.now());
}

// --- offline: the service worker ------------------------------------------------------------

function registerWorker() {
  if (!("serviceWorker" in navigator) || new URLSearchParams(location.search).has("no-worker")) return;
  navigator.serviceWorker.register("sw.js").then((registration) => {
    const offer = (worker) => {
      if (!worker || !navigator.serviceWorker.controller) return; // the first install needs no reload
      showNotice("update", texts.update, "info", {
        text: texts.reload,
        action: () => worker.postMessage("activate"),
      });
    };
    if (registration.waiting) offer(registration.waiting);
    registration.addEventListener("updatefound", () => {
      const worker = registration.installing;
      worker?.addEventListener("statechange", () => {
        if (worker.state === "installed") offer(worker);
      });
    });
  }).catch((e) => console.warn("Streetlife: no offline copy:", e));
  let reloading = false;
  navigator.serviceWorker.addEventListener("controllerchange", () => {
    // A page that asked for the new build reloads into it; the first install changes nothing.
    if (reloading || !notices.update) return;
    reloading = true;
    if (game) game.pause(true);
    location.reload();
  });
}
notices.update = null;

// --- start -------------------------------------------------------------------------------------

// The module's calls (Main.cpp): text goes in as UTF-8 in the buffer streetlife_input gives, and
// a call that answers with text returns its length, the bytes at streetlife_reply.
const encoder = new TextEncoder();
const decoder = new TextDecoder();

function moduleCalls(Module) {
  const put = (text) => {
    const bytes = encoder.encode(text);
    Module.HEAPU8.set(bytes, Module._streetlife_input(bytes.length));
  };
  const reply = (length) => (length ? decoder.decode(Module.HEAPU8.subarray(
    Module._streetlife_reply(), Module._streetlife_reply() + length)) : "");
  return {
    start(language) {
      put(language);
      return reply(Module._streetlife_start());
    },
    benchmarkFrames: (frames) => reply(Module._streetlife_benchmark_frames(frames)),
    game: {
      frame: (seconds) => reply(Module._streetlife_frame(seconds)),
      nextFrameIn: () => Module._streetlife_next_frame_in(),
      press: (gen, handle) => reply(Module._streetlife_press(gen, handle)),
      slide: (gen, handle, value) => reply(Module._streetlife_slide(gen, handle, value)),
      enter(gen, handle, text) {
        put(text);
        return reply(Module._streetlife_enter(gen, handle));
      },
      expand: (gen, handle) => reply(Module._streetlife_expand(gen, handle)),
      pause: (paused) => Module._streetlife_pause(paused ? 1 : 0),
      focus: (focused) => Module._streetlife_focus(focused ? 1 : 0),
      quit: () => Module._streetlife_quit(),
      deferHiddenWindows: (defer) => Module._streetlife_defer_hidden_windows(defer ? 1 : 0),
    },
  };
}

async function main() {
  let calls;
  try {
    calls = moduleCalls(await new Promise((resolve, reject) => {
      createApp({
        print: (line) => console.info(line),
        printErr: (line) => console.info(line),
        // The code index.html began compiling as the page arrived.
        instantiateWasm(imports, done) {
          window.streetlifeCode.then((code) => WebAssembly.instantiate(code, imports))
            .then((instance) => done(instance), reject);
          return {};
        },
      }).then(resolve, reject);
    }));
  } catch (e) {
    showFatal(String(e && e.message ? e.message : e));
    return;
  }
  window.streetlife = { module: calls };
  if (new URLSearchParams(location.search).has("bench")) {
    // The benchmark page: the module only, no game on screen (both would own the engine).
    loading.hidden = true;
    window.streetlife.ready = true;
    return;
  }
  const fault = calls.start(navigator.language || "");
  if (fault) {
    showFatal(fault);
    return;
  }
  game = calls.game;
  // Windows that are not open are built when they first open; ?whole-tree builds every one
  // with the scene, as a check that both show the same.
  game.deferHiddenWindows(!new URLSearchParams(location.search).has("whole-tree"));
  window.streetlife.game = game;
  requestFrame();
}

main();
