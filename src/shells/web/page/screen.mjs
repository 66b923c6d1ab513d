// What the page adds around the game's own widgets, knowing nothing of the game either: the
// question before a destructive press, the fading change beside a value, a bar's alarm, the
// header kept in sight above every window.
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

// --- the header -------------------------------------------------------------------------------

// Windows open below the header: its height is kept in --header-h while it shows.
let headerObserver = null;
export function keepHeaderInSight(header) {
  if (headerObserver) headerObserver.disconnect();
  const root = document.documentElement;
  const set = () => {
    const h = header && header.isConnected && !header.closest("[hidden]")
      ? `${Math.ceil(header.getBoundingClientRect().height)}px` : "0px";
    if (root.style.getPropertyValue("--header-h") !== h) root.style.setProperty("--header-h", h);
  };
  if (!header) {
    set();
    return;
  }
  headerObserver = new ResizeObserver(set);
  headerObserver.observe(header);
  set();
}
