// What the page adds around the game's own widgets, knowing nothing of the game either: the
// question before a destructive press, the fading change beside a value, a bar's alarm, the
// header kept in sight above every window and the status box's room kept free below.
//
// The game publishes what these show as data of its objects (`confirm` on a button, `change`,
// `changes` and `alarm` in an object's data); the page only draws it.

function el(tag, className) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  return e;
}

// --- the question before a destructive press --------------------------------------------------

// Asks `question`; `yes` names the action (the button's own caption), `no` backs out. The dialog
// takes the focus, gives it back to `opener` when it closes, and Escape answers no.
export function askFirst({ question, yes, no, opener, layers, onYes }) {
  const back = el("div", "window s-confirm");
  back.dataset.window = "confirm";
  const box = el("section", "sheet confirm");
  box.setAttribute("role", "alertdialog");
  box.setAttribute("aria-modal", "true");
  const text = el("p", "k-text");
  text.id = "confirm-question";
  text.textContent = question;
  box.setAttribute("aria-labelledby", text.id);
  const row = el("div", "o l-row confirm-buttons");
  const yesButton = el("button", "s-danger");
  yesButton.type = "button";
  yesButton.dataset.id = "confirmYes";
  yesButton.textContent = yes;
  const noButton = el("button", "s-close");
  noButton.type = "button";
  noButton.dataset.id = "confirmNo";
  noButton.textContent = no;
  row.append(noButton, yesButton);
  box.append(text, row);
  back.appendChild(box);
  back.style.zIndex = "90000";

  const wasInert = layers.map((l) => l.inert);
  layers.forEach((l) => { l.inert = true; });
  document.body.appendChild(back);
  const onKey = (e) => {
    if (e.key !== "Escape") return;
    e.preventDefault();
    e.stopPropagation();
    close(false);
  };
  const close = (answer) => {
    document.removeEventListener("keydown", onKey, true);
    back.remove();
    layers.forEach((l, i) => { l.inert = wasInert[i]; });
    if (opener && opener.isConnected) opener.focus({ preventScroll: true });
    if (answer) onYes();
  };
  yesButton.addEventListener("click", (e) => { e.stopPropagation(); close(true); });
  noButton.addEventListener("click", (e) => { e.stopPropagation(); close(false); });
  document.addEventListener("keydown", onKey, true);
  // The safe answer takes the focus: a second tap in the same place must not end anything.
  noButton.focus({ preventScroll: true });
  return back;
}

// --- feedback beside a value -----------------------------------------------------------------

// Shows the object's latest change ("+35 ₽", "−10 %") just after it, fading. Screen readers
// hear the status box instead; this is for the eye.
export function showChange(v, change) {
  if (!change) return;
  let badge = v.changeBadge;
  if (!badge) {
    badge = el("span", "change");
    badge.setAttribute("aria-hidden", "true");
    v.changeBadge = badge;
    v.el.after(badge);
  }
  badge.textContent = change;
  badge.classList.toggle("down", /^[−-]/.test(change));
  // Two identical animations under two names: switching restarts it without a forced layout.
  const a = !badge.classList.contains("play-a");
  badge.classList.toggle("play-a", a);
  badge.classList.toggle("play-b", !a);
}

// A bar in alarm: marked (not by colour alone: the text says it), and the bar says it to
// screen readers as its value.
export function showAlarm(v, alarm) {
  v.el.classList.toggle("alarm", !!alarm);
  if (!v.alarmText) {
    v.alarmText = el("span", "alarm-text");
    v.el.appendChild(v.alarmText);
  }
  v.alarmText.textContent = alarm ? `⚠ ${alarm}` : "";
  if (v.pct) {
    const pct = v.pct.textContent;
    if (alarm) v.el.setAttribute("aria-valuetext", `${pct}, ${alarm}`);
    else v.el.removeAttribute("aria-valuetext");
  }
}

// --- the header and the status box ----------------------------------------------------------

// The rooms the page keeps free (--header-h above every window, --status-h below the screen and
// every window, --banner-h, --notices-h) are not inherited (style.css): each is set on the boxes
// it places, the screen, the windows' layer (its windows take it from there), the status box and
// the banner, so that the status box growing by a line restyles those few boxes, not the page.
// (A scene built anew sets them all again.)
function roomHolders() {
  const screen = document.getElementById("screen");
  return [screen, document.getElementById("windows"), ...screen.querySelectorAll(".s-status, .s-banner")];
}
export function setRoom(property, value) {
  for (const e of roomHolders()) {
    if (e.style.getPropertyValue(property) !== value) e.style.setProperty(property, value);
  }
}

// The room an element takes while it shows.
const rooms = new Map();
function keepRoom(property, element, extra = 0) {
  rooms.get(property)?.disconnect();
  rooms.delete(property);
  const set = () => {
    // The layout's height: the status box's flash scales it for a moment.
    const height = element && element.isConnected ? element.offsetHeight : 0;
    setRoom(property, height ? `${height + extra}px` : "0px");
  };
  if (element) {
    const observer = new ResizeObserver(set);
    observer.observe(element);
    rooms.set(property, observer);
  }
  set();
}

export function keepHeaderInSight(header) {
  keepRoom("--header-h", header);
}

// The status box floats 8 px clear of what is below it, and the same above.
export function keepStatusRoom(status) {
  keepRoom("--status-h", status, 16);
}

// --- what an entry does --------------------------------------------------------------------

// An entry's facts under its name: its effects, then each requirement with its mark (✓ met,
// ✗ not: the mark says it, the colour only repeats it).
export function showFacts(v, effects, needs) {
  const host = v.entryText || v.el;
  if (!v.facts) {
    v.facts = el("div", "facts");
    v.effects = el("p", "effects");
    v.needs = el("ul", "needs");
    v.facts.append(v.effects, v.needs);
    const name = host.firstElementChild;
    if (name) name.after(v.facts);
    else host.appendChild(v.facts);
  }
  // Each effect whole on its line: "−2–4 % satiety" never breaks inside, and the dot after it
  // stays with it (a line never starts with one).
  const parts = (effects || "").split(" · ").filter((t) => t);
  v.effects.replaceChildren(...parts.flatMap((text, i) => {
    const span = el("span", "fact");
    span.textContent = text;
    return i ? [document.createTextNode("\u00a0· "), span] : [span];
  }));
  const items = (needs || "").split("|").filter((s) => s.trim());
  v.needs.replaceChildren(...items.map((text) => {
    const li = el("li", text.startsWith("✓") ? "met" : "unmet");
    li.textContent = text;
    return li;
  }));
}

// A catalogue row's buttons say what they do and what it costs: "Buy: Bread, 15 RUB, +10 %
// satiety". The row's own texts, in order, after the button's caption.
export function entryLabel(v) {
  const parts = [];
  for (const node of v.entryText.querySelectorAll(".k-text, .facts p, .facts li")) {
    // Hidden within the row (a price once bought), not the row's window, closed for now.
    const hidden = node.closest("[hidden]");
    if (hidden && v.el.contains(hidden)) continue;
    const t = node.textContent.trim();
    if (t) parts.push(t);
  }
  const about = parts.join(", ");
  for (const b of v.entryActions.querySelectorAll("button")) {
    const caption = b.textContent.trim();
    const name = about ? `${caption}: ${about}` : caption;
    if (b.getAttribute("aria-label") !== name) b.setAttribute("aria-label", name);
  }
}
// --- a table: texts shaped alike, in aligned columns -----------------------------------------

// The cells of a text shaped "head: cell, cell" (none for any other).
function cellsOf(text) {
  const colon = text.indexOf(": ");
  if (colon < 0 || text.includes("\n")) return [];
  return [text.slice(0, colon), ...text.slice(colon + 2).split(", ")];
}
// A figure ("0.34%", "-50 000 RUB", "+ 100 RUB") keeps to the right of its column.
const FIGURE = /^[\d+\-\u2212]/;

// A text of a table, as cells when it is shaped like one: the separators stay for screen readers
// and for when it is drawn as the sentence it is.
export function showCells(v, text) {
  const cells = cellsOf(text);
  v.el.cells = cells.length;
  if (cells.length < 2) {
    v.content.textContent = text;
    return;
  }
  v.content.replaceChildren(...cells.flatMap((c, i) => {
    const cell = el("span", FIGURE.test(c) ? "cell figure" : "cell");
    cell.textContent = c;
    if (!i) return [cell];
    const sep = el("span", "sep");
    sep.textContent = i === 1 ? ": " : ", ";
    return [sep, cell];
  }));
}

// Runs of two or more shown texts with as many cells each are drawn as tables, each column as
// wide as its widest cell; a run whose columns do not fit the width stays sentences.
const fitting = new ResizeObserver((seen) => {
  for (const { target } of seen) fitRuns(target.closest(".l-table"));
});
export function layTable(table) {
  let run = [];
  const close = () => {
    for (const row of run) row.classList.toggle("row", run.length >= 2);
    run = [];
  };
  for (const child of table.children) {
    if (child.hidden) continue;
    if (!(child.cells >= 2) || (run.length && child.cells !== run[0].cells)) close();
    if (child.cells >= 2) run.push(child);
    else child.classList.remove("row");
  }
  close();
  fitting.observe(table);
  fitRuns(table);
}
function fitRuns(table) {
  if (!table) return;
  const room = table.clientWidth - parseFloat(getComputedStyle(table).paddingLeft) -
    parseFloat(getComputedStyle(table).paddingRight);
  const range = document.createRange();
  let run = [];
  const fit = () => {
    const widths = [];
    for (const row of run) {
      row.querySelectorAll(".cell").forEach((cell, k) => {
        range.selectNodeContents(cell);
        widths[k] = Math.max(widths[k] || 0, range.getBoundingClientRect().width);
      });
    }
    // Each cell keeps 12 px to the next: the gap of the table's columns.
    const wide = widths.reduce((a, b) => a + b + 12, 0) > room;
    for (const row of run) row.classList.toggle("sentences", wide);
    run = [];
  };
  for (const child of table.children) {
    if (!child.classList.contains("row") || child.hidden) {
      if (run.length) fit();
      continue;
    }
    if (run.length && child.cells !== run[0].cells) fit();
    run.push(child);
  }
  if (run.length) fit();
}
