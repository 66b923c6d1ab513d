#include "shells/tui/View.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/NumberText.h"
#include "platform/Object.h"
#include "shells/common/Screen.h"

namespace tui {

using platform::Object;

namespace {

constexpr int kGap = 2;        // columns between neighbours in a row or grid
constexpr int kHintWidth = 4;  // "[k] "
constexpr int kBarCells = 20;  // a bar's length when there is room
constexpr int kTrackCells = 20;
constexpr int kMaxNatural = 10000;

using shells::IsWindow;
// Any panel that is not a window is a framed section of whatever holds it (the character sheet on
// the main screen).
// The character sheet is one line of what the header does not show, not a framed section.
bool IsSheet(const Object& o) { return o.style == "sheet"; }
bool IsSection(const Object& o) { return o.kind() == "panel" && !IsWindow(o) && !IsSheet(o); }
std::string LayoutOf(const Object& o, const char* defaultLayout) {
  if (IsSheet(o)) return "row";
  return o.layout.empty() ? defaultLayout : o.layout;
}
// Of the sheet, its title and any line with nothing to say yet (no transport) are left out.
bool LeftOffTheSheet(const Object& o) {
  const Object* sheet = o.parent();
  if (!sheet || !IsSheet(*sheet)) return false;
  if (o.style == "title") return true;
  return !o.children().empty() && o.children().back()->kind() == "text" &&
         o.children().back()->text().empty();
}
bool IsTarget(const Object& o) {
  return o.kind() == "slider" || o.kind() == "input" || !o.onClick().empty();
}
// The runtime refuses only disabled buttons, sliders and inputs; other tappable objects always
// answer.
bool IsEnabled(const Object& o) {
  return (o.kind() == "button" || o.kind() == "slider" || o.kind() == "input") ? o.interactable()
                                                                               : true;
}
// The status line and the advert banner stay in sight below every window.
bool Pinned(const Object& o) { return o.style == "status" || o.style == "banner"; }
bool IsSpecial(const Object& o) {
  return o.style == "reel" || o.style == "wheel" || o.style == "handle";
}
std::string Caption(const Object& o) { return !o.text().empty() ? o.text() : o.label; }

// A text as a line of a table: what comes before its first ": ", then the rest cut at each ", "
// ("Cherry ×3: 0.34%, prize 1500"). A text without ": ", or of more than one line, is none.
std::vector<std::string> CellsOf(const Object& o) {
  if (o.kind() != "text" || o.style == "title") return {};
  const std::string& text = o.text();
  const size_t colon = text.find(": ");
  if (colon == std::string::npos || text.find('\n') != std::string::npos) return {};
  std::vector<std::string> cells{text.substr(0, colon)};
  for (size_t at = colon + 2;;) {
    const size_t comma = text.find(", ", at);
    cells.push_back(text.substr(at, comma == std::string::npos ? comma : comma - at));
    if (comma == std::string::npos) break;
    at = comma + 2;
  }
  return cells;
}
// A figure ("0.34%", "-50 000 RUB", "+ 100 RUB") keeps to the right of its column.
bool IsFigure(const std::string& cell) {
  if (cell.empty()) return false;
  const unsigned char c = static_cast<unsigned char>(cell[0]);
  return std::isdigit(c) || c == '+' || c == '-' || cell.rfind("\u2212", 0) == 0;
}

// The nearest of the six colours by hue; greys (and black, which the phone draws on white)
// stay the terminal's own colour so text is never drawn dark on dark.
Ink InkOf(const platform::Color& c) {
  float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  if (mx - mn < 0.25f || mx < 0.2f) return Ink::Default;
  float d = mx - mn, h;
  if (mx == c.r)
    h = 60 * std::fmod((c.g - c.b) / d + 6.0f, 6.0f);
  else if (mx == c.g)
    h = 60 * ((c.b - c.r) / d + 2);
  else
    h = 60 * ((c.r - c.g) / d + 4);
  if (h < 20 || h >= 330) return Ink::Red;
  if (h < 70) return Ink::Yellow;
  if (h < 160) return Ink::Green;
  if (h < 200) return Ink::Cyan;
  if (h < 260) return Ink::Blue;
  return Ink::Magenta;
}

Style StyleOf(const Object& o) {
  Style s;
  s.fg = InkOf(o.color());
  // The game marks what is out of reach by fading it (the menu's continue without a save).
  if (o.color().a < 0.6f) s.attr |= kDim;
  if (o.style == "title" || o.style == "money") s.attr |= kBold;
  if (s.fg == Ink::Default) {
    if (o.style == "danger" || o.style == "loss") s.fg = Ink::Red;
    if (o.style == "mark" || o.style == "bought" || o.style == "gain") s.fg = Ink::Green;
  }
  if (o.style == "hint") s.attr |= kDim;
  return s;
}

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

// `height` is in the phone layout's units, where a line of text takes about 50.
constexpr float kUnitsPerRow = 50;
int MinRows(const Object& o) {
  if (!(o.height > 0)) return 0;
  return Clamp(static_cast<int>(std::ceil(std::min(o.height, 1000.0f) / kUnitsPerRow)), 0, 20);
}

class Painter {
 public:
  Painter(const ViewInput& in, View& view, Canvas* canvas)
      : in_(in), view_(view), canvas_(canvas) {}

  int layer = 0;
  const Object* windowRoot = nullptr;
  bool pinnedPass = false;
  int headerBottom = 0;  // the first row below the header of the main screen
  // How many of the journal's last lines to draw, the newest first: as many as the screen has
  // rows to spare for.
  int recentLines = 0;
  std::vector<Object*> pinnedList;

  int Place(Object& o, int x, int y, int w);
  int PlaceChildren(Object& o, int x, int y, int w, const char* defaultLayout);
  // The columns a catalogue's entries share: name (and effects) | price | requirements | action.
  struct Columns {
    int price = 0, needs = 0, action = 0;
    int name = 0;  // the widest name, unwrapped
    // The room they all take beside a name of `nameW`.
    int Width(int nameW) const {
      return nameW + (price ? price + kGap : 0) + (needs ? needs + kGap : 0) + kGap + action;
    }
  };
  Columns ColumnsOf(const Object& list, int w) const;
  int PlaceEntry(Object& row, int x, int y, int w, const Columns& c);
  int PlaceList(const std::vector<Object*>& list, int x, int y, int w);
  // A column whose runs of texts of the same shape are drawn as tables (the odds).
  int PlaceTable(Object& o, int x, int y, int w);
  struct TableRun {
    size_t end = 0;  // one past its last child
    int lines = 0;
    std::vector<int> widths;  // of its columns
    int Width() const {
      int sum = 0;
      for (int cw : widths) sum += cw;
      return sum + kGap * std::max(0, static_cast<int>(widths.size()) - 1);
    }
  };
  // The run of texts with as many cells as the one at `from`, children left out skipped over.
  TableRun RunFrom(const Object& o, size_t from) const;
  int Natural(const Object& o) const;
  int ChildrenNatural(const Object& o, const char* defaultLayout) const;

 private:
  bool Skipped(const Object& o) const {
    // The journal's last lines show only where the screen has rows to spare for them; the
    // journal panel shows them anyway.
    if (!o.activeSelf() || o.style == "decor" || (o.style == "recent" && recentLines <= 0) ||
        LeftOffTheSheet(o))
      return true;
    if (IsWindow(o) && &o != windowRoot) return true;
    return Pinned(o) && layer == 0 && !pinnedPass;
  }
  int Content(Object& o, int x, int y, int w, Style s, int target);
  int Facts(const Object& o, int x, int y, int w) {
    int h = Effects(o, x, y, w);
    return h + Needs(o, x, y + h, w);
  }
  int Effects(const Object& o, int x, int y, int w);
  int Needs(const Object& o, int x, int y, int w);
  // A row of texts and buttons: an entry of a catalogue.
  bool IsEntry(const Object& o) const {
    if (o.layout != "row" || Skipped(o)) return false;
    bool texts = false, actions = false;
    for (const auto& c : o.children()) {
      if (Skipped(*c)) continue;
      (IsTarget(*c) ? actions : texts) = true;
    }
    return texts && actions;
  }
  // What a value shows after itself now: a bar's alarm, else its latest change.
  std::string Extra(const Object& o) const {
    if (const std::string& alarm = o.Data("alarm"); !alarm.empty()) return "⚠ " + alarm;
    return in_.highlights ? in_.highlights->Change(&o) : std::string();
  }
  int ContentNatural(const Object& o) const;
  int Text(const Line& text, int x, int y, int w, Style s);

  const ViewInput& in_;
  View& view_;
  Canvas* canvas_;  // null while measuring
};

int Painter::Text(const Line& text, int x, int y, int w, Style s) {
  std::vector<Line> lines = Wrap(text, w);
  if (canvas_)
    for (size_t i = 0; i < lines.size(); ++i)
      canvas_->Put(x, y + static_cast<int>(i), lines[i], s, w);
  return static_cast<int>(lines.size());
}

int Painter::Place(Object& o, int x, int y, int w) {
  if (w <= 0 || Skipped(o)) {
    if (o.activeSelf() && Pinned(o) && layer == 0 && !pinnedPass) pinnedList.push_back(&o);
    return 0;
  }
  Style s = StyleOf(o);
  if (in_.highlights && in_.highlights->Active(&o))
    s.attr |= kReverse | kBold;
  else if (o.style == "status" && in_.highlights && in_.highlights->Faded(&o))
    s.attr |= kDim;
  int target = -1;
  int cx = x, cw = w;
  if (IsTarget(o)) {
    if (canvas_) {
      Target t;
      t.object = &o;
      t.layer = layer;
      t.order = static_cast<int>(view_.targets.size());
      t.enabled = IsEnabled(o);
      t.slider = o.kind() == "slider";
      t.closes = shells::ClosesWindow(o);
      target = static_cast<int>(view_.targets.size());
      view_.targets.push_back(t);
      canvas_->Put(x, y, t.enabled ? "[ ]" : "[-]", s, w);
    }
    if (w > kHintWidth) {
      cx = x + kHintWidth;
      cw = w - kHintWidth;
    }
  }
  int h = 0;
  if (IsSection(o) && cw >= 6) {
    int fw = std::min(cw, std::max(Natural(o) - (target >= 0 ? kHintWidth : 0), 6));
    h = Content(o, cx + 2, y + 1, fw - 4, s, target);
    h += PlaceChildren(o, cx + 2, y + 1 + h, fw - 4, "column");
    h += 2;
    if (canvas_) canvas_->Frame({cx, y, fw, h}, s, {});
  } else {
    h = Content(o, cx, y, cw, s, target);
    if (!o.children().empty() && !IsSpecial(o))
      h += PlaceChildren(o, cx, y + h, cw, o.kind() == "button" ? "row" : "column");
    h += Facts(o, cx, y + h, cw);
  }
  if (target >= 0 || o.style == "status") h = std::max(h, 1);
  h = std::max(h, MinRows(o));
  if (o.style == "header" && layer == 0) headerBottom = std::max(headerBottom, y + h);
  if (target >= 0) {
    Target& t = view_.targets[target];
    t.rect = {x, y, std::min(w, std::max(Natural(o), kHintWidth - 1)), h};
    canvas_->Claim(t.rect, target);
  }
  return h;
}

// An entry's facts: what it does, dim; what it needs, each marked met (✓, green) or not (✗, red).
int Painter::Effects(const Object& o, int x, int y, int w) {
  const std::string& effects = o.Data("effects");
  if (effects.empty()) return 0;
  Style dim;
  dim.attr = kDim;
  // Lines break between effects only ("−2–4 % satiety" stays whole, its dot with it): the spaces
  // inside one are held together while wrapping and drawn as spaces.
  constexpr char32_t kHeld = U'\u00a0';
  Line line = Styled(effects);
  for (size_t i = 0; i < line.size(); ++i) {
    const bool between = i >= 1 && line[i - 1].ch == U'·';
    if (line[i].ch == U' ' && !between) line[i].ch = kHeld;
  }
  std::vector<Line> lines = Wrap(line, w);
  if (canvas_)
    for (size_t i = 0; i < lines.size(); ++i) {
      for (Glyph& c : lines[i])
        if (c.ch == kHeld) c.ch = U' ';
      canvas_->Put(x, y + static_cast<int>(i), lines[i], dim, w);
    }
  return static_cast<int>(lines.size());
}

int Painter::Needs(const Object& o, int x, int y, int w) {
  int h = 0;
  if (const std::string& needs = o.Data("needs"); !needs.empty()) {
    int cx = x;
    int row = y + h;
    for (const std::string& need : SplitList(needs + "|")) {
      if (need.empty()) continue;
      Line l = Styled(need);
      int lw = LineWidth(l);
      if (cx > x && cx + lw > x + w) {
        cx = x;
        ++row;
      }
      Style st;
      st.fg = need.rfind("✓", 0) == 0 ? Ink::Green : Ink::Red;
      if (canvas_) canvas_->Put(cx, row, l, st, x + w - cx);
      cx += lw + kGap;
    }
    h += row - (y + h) + 1;
  }
  return h;
}

int Painter::Content(Object& o, int x, int y, int w, Style s, int target) {
  const std::string& kind = o.kind();
  if (o.style == "reel") {
    ReelView r = ReelAt(o);
    if (canvas_) {
      Style dim = s;
      dim.attr |= kDim;
      Style center = s;
      if (r.atStop) center.attr |= kBold;
      canvas_->Put(x, y, "  " + r.above, dim, w);
      canvas_->Put(x, y + 1, (r.atStop ? "▸ " : "  ") + r.center + (r.atStop ? " ◂" : ""), center,
                   w);
      canvas_->Put(x, y + 2, "  " + r.below, dim, w);
    }
    return 3;
  }
  if (o.style == "wheel") return Text(Styled(WheelLine(o.eulerZ(), o.label)), x, y, w, s);
  if (o.style == "handle") {
    std::string caption = Caption(o);
    return Text(Styled((caption.empty() ? "" : caption + " ") + HandleLine(o.eulerZ())), x, y, w,
                s);
  }
  if (kind == "slider") {
    Line caption = Styled(Caption(o));
    std::string value = platform::ToText(o.value());
    int capW = std::min(LineWidth(caption), w / 2);
    int cells =
        Clamp(w - capW - (capW ? 1 : 0) - 3 - static_cast<int>(value.size()), 3, kTrackCells);
    if (canvas_) {
      int cx = x;
      if (capW) cx += canvas_->Put(cx, y, Ellipsize(caption, capW), s, capW) + 1;
      canvas_->Put(cx, y, "◀", s, 1);
      float range = o.maxValue() - o.minValue();
      float f = range > 0 ? (o.value() - o.minValue()) / range : 0;
      int knob =
          Clamp(static_cast<int>(std::lround(f * static_cast<float>(cells - 1))), 0, cells - 1);
      std::string track;
      for (int i = 0; i < cells; ++i) track += i < knob ? "━" : i == knob ? "●" : "─";
      canvas_->Put(cx + 1, y, track, s, cells);
      canvas_->Put(cx + 1 + cells, y, "▶ " + value, s, w - (cx + 1 + cells - x));
      if (target >= 0) view_.targets[target].track = {cx + 1, y, cells, 1};
    }
    return 1;
  }
  if (kind == "image" && o.style != "picture") {
    // A background: its caption, then its children are the content.
    if (!o.children().empty()) return Text(Styled(Caption(o)), x, y, w, s);
    Line caption = Styled(Caption(o));
    std::string pct = shells::PercentText(o.fillAmount());
    Line extra = Styled(Extra(o));
    int extraW = extra.empty() ? 0 : LineWidth(extra) + 1;
    int capW = LineWidth(caption);
    int rows = 1;
    int cells = w - capW - (capW ? 1 : 0) - 3 - 4 - extraW;
    int bx = x + capW + (capW ? 1 : 0), by = y;
    if (cells < 4 && capW) {  // no room beside the caption: the bar goes below it
      rows = Text(caption, x, y, w, s) + 1;
      bx = x;
      by = y + rows - 1;
      cells = w - 7;
      capW = 0;
    }
    cells = Clamp(cells, 1, kBarCells);
    if (canvas_) {
      if (capW) canvas_->Put(x, y, caption, s, capW);
      Line bar = BarLine(o.fillAmount(), cells);
      Style empty = s;
      empty.fg = Ink::Default;
      empty.attr |= kDim;
      canvas_->Put(bx, by, "▕", empty, 1);
      for (int i = 0; i < cells; ++i)
        canvas_->Put(bx + 1 + i, by, Line{bar[i]}, bar[i].ch == U'░' ? empty : s, 1);
      canvas_->Put(bx + 1 + cells, by, "▏" + pct, s, 5);
      if (extraW) {
        Style alarm = s;
        alarm.attr |= kBold;
        alarm.fg = !o.Data("alarm").empty() || extra[0].ch == U'−' ? Ink::Red : Ink::Green;
        // One cell clear of the percentage's slot ("▏100%"): the extras of all bars line up.
        int ex = bx + 1 + cells + 5 + 1;
        canvas_->Put(ex, by, extra, alarm, x + w - ex);
      }
    }
    return rows;
  }
  // A text shows its text alone: a label beside it may mean something else to another shell
  // (the advert banner's says where it goes).
  std::string text;
  if (kind == "text" && !Extra(o).empty())
    text = o.text() + "  " + Extra(o);
  else if (kind == "text")
    text = o.text();
  else if (kind == "group" || kind == "panel")
    text = &o == windowRoot ? "" : o.label;  // a window's label is its title
  else
    text = Caption(o);
  if (text.empty() && kind == "button" && o.children().empty()) text = o.id();
  bool heading = kind == "group" || kind == "panel";
  return Text(Styled(text, heading), x, y, w, s);
}

int Painter::ContentNatural(const Object& o) const {
  const std::string& kind = o.kind();
  auto widest = [](const std::string& text) {
    int best = 0;
    for (const Line& l : Wrap(Styled(text), kMaxNatural)) best = std::max(best, LineWidth(l));
    return best;
  };
  if (o.style == "reel") {
    ReelView r = ReelAt(o);
    int names = 0;
    for (const std::string& s : SplitList(o.Data("symbols"))) names = std::max(names, widest(s));
    names = std::max({names, widest(r.above), widest(r.center), widest(r.below)});
    return names + 4;
  }
  if (o.style == "wheel") return widest(WheelLine(o.eulerZ(), o.label));
  if (o.style == "handle") {
    std::string caption = Caption(o);
    return widest((caption.empty() ? "" : caption + " ") + HandleLine(o.eulerZ()));
  }
  if (kind == "slider") {
    int capW = widest(Caption(o));
    return capW + (capW ? 1 : 0) + 3 + kTrackCells +
           static_cast<int>(platform::ToText(o.value()).size());
  }
  if (kind == "image" && o.style != "picture") {
    if (!o.children().empty()) return widest(Caption(o));
    int capW = widest(Caption(o));
    std::string extra = Extra(o);
    return capW + (capW ? 1 : 0) + kBarCells + 7 + (extra.empty() ? 0 : widest(extra) + 1);
  }
  if (kind == "group" || kind == "panel") {
    if (&o == windowRoot) return 0;
    // An entry's effects ask for a line of their own width: a window wide enough for them.
    return std::max(widest(o.label), LineWidth(Styled(o.Data("effects"))));
  }
  std::string text = kind == "text" ? o.text() : Caption(o);
  if (kind == "text" && !Extra(o).empty()) text += "  " + Extra(o);
  if (text.empty() && kind == "button" && o.children().empty()) text = o.id();
  int w = widest(text);
  if (o.style == "status") w = std::max(w, 1);
  return w;
}

int Painter::Natural(const Object& o) const {
  if (Skipped(o)) return 0;
  int own = ContentNatural(o);
  int kids = !o.children().empty() && !IsSpecial(o)
                 ? ChildrenNatural(o, o.kind() == "button" ? "row" : "column")
                 : 0;
  int inner = std::max(own, kids) + (IsSection(o) ? 4 : 0);
  return std::min(kMaxNatural, (IsTarget(o) ? kHintWidth : 0) + inner);
}

int Painter::ChildrenNatural(const Object& o, const char* defaultLayout) const {
  std::string layout = LayoutOf(o, defaultLayout);
  int sum = 0, widest = 0, n = 0;
  for (const auto& c : o.children()) {
    int w = Natural(*c);
    if (w <= 0) continue;
    sum += w;
    widest = std::max(widest, w);
    ++n;
  }
  // A table asks for its columns side by side.
  if (layout == "table") {
    for (size_t i = 0; i < o.children().size(); ++i) {
      const TableRun run = RunFrom(o, i);
      if (run.lines >= 2) widest = std::max(widest, std::min(kMaxNatural, run.Width()));
      if (run.end > i) i = run.end - 1;
    }
    return widest;
  }
  // A catalogue asks for its columns side by side.
  if (layout == "column") {
    const Columns c = ColumnsOf(o, kMaxNatural);
    return c.action ? std::max(widest, std::min(kMaxNatural, c.Width(c.name))) : widest;
  }
  return std::min(kMaxNatural, sum + kGap * std::max(0, n - 1));
}

Painter::TableRun Painter::RunFrom(const Object& o, size_t from) const {
  const auto& kids = o.children();
  TableRun run;
  run.end = from;
  for (size_t i = from; i < kids.size(); ++i) {
    if (Skipped(*kids[i])) continue;
    const std::vector<std::string> cells = CellsOf(*kids[i]);
    if (cells.size() < 2 || (run.lines > 0 && cells.size() != run.widths.size())) break;
    run.widths.resize(cells.size());
    for (size_t k = 0; k < cells.size(); ++k)
      run.widths[k] = std::max(run.widths[k], LineWidth(Styled(cells[k])));
    ++run.lines;
    run.end = i + 1;
  }
  return run;
}

int Painter::PlaceTable(Object& o, int x, int y, int w) {
  const auto& kids = o.children();
  int h = 0;
  for (size_t i = 0; i < kids.size();) {
    const TableRun run = RunFrom(o, i);
    if (run.lines < 2 || run.Width() > w) {
      h += Place(*kids[i], x, y + h, w);
      ++i;
      continue;
    }
    for (; i < run.end; ++i) {
      if (Skipped(*kids[i])) {
        Place(*kids[i], x, y + h, w);  // notes the pinned ones
        continue;
      }
      const std::vector<std::string> cells = CellsOf(*kids[i]);
      int cx = x;
      for (size_t k = 0; k < cells.size(); ++k) {
        const Line cell = Styled(cells[k]);
        const int pad = IsFigure(cells[k]) ? run.widths[k] - LineWidth(cell) : 0;
        if (canvas_) canvas_->Put(cx + pad, y + h, cell, StyleOf(*kids[i]), run.widths[k] - pad);
        cx += run.widths[k] + kGap;
      }
      ++h;
    }
  }
  return h;
}

int Painter::PlaceList(const std::vector<Object*>& list, int x, int y, int w) {
  int h = 0;
  for (Object* o : list) h += Place(*o, x, y + h, w);
  return h;
}

int Painter::PlaceChildren(Object& o, int x, int y, int w, const char* defaultLayout) {
  std::string layout = LayoutOf(o, defaultLayout);
  if (layout == "row" || layout == "grid") {
    std::vector<Object*> kids;
    std::vector<int> widths;
    for (const auto& c : o.children()) {
      int nw = Natural(*c);
      if (Skipped(*c)) {
        Place(*c, x, y, w);  // notes the pinned ones
        continue;
      }
      if (nw <= 0) continue;
      kids.push_back(c.get());
      widths.push_back(std::min(nw, w));
    }
    if (kids.empty()) return 0;
    if (layout == "grid") {
      int widest = *std::max_element(widths.begin(), widths.end());
      int n = static_cast<int>(kids.size());
      int cols = Clamp((w + kGap) / (widest + kGap), 1, n);
      int cellW = std::max(1, (w - kGap * (cols - 1)) / cols);
      int h = 0;
      for (int row = 0; row * cols < n; ++row) {
        int rowH = 0;
        for (int col = 0; col < cols && row * cols + col < n; ++col)
          rowH = std::max(rowH,
                          Place(*kids[row * cols + col], x + col * (cellW + kGap), y + h, cellW));
        h += rowH;
      }
      return h;
    }
    int cx = x, lineY = y, lineH = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
      if (cx > x && cx + widths[i] > x + w) {
        lineY += lineH;
        cx = x;
        lineH = 0;
      }
      lineH = std::max(lineH, Place(*kids[i], cx, lineY, widths[i]));
      cx += widths[i] + kGap;
    }
    return lineY + lineH - y;
  }
  if (layout == "table") return PlaceTable(o, x, y, w);
  const Columns cols = ColumnsOf(o, w);
  int h = 0, lines = 0;
  for (const auto& c : o.children()) {
    if (o.style == "recent" && !Skipped(*c) && ++lines > recentLines) break;
    h += cols.action && IsEntry(*c) ? PlaceEntry(*c, x, y + h, w, cols) : Place(*c, x, y + h, w);
  }
  return h;
}

// The widths of the columns the entries of `list` share within `w`: each as wide as its widest
// cell; the requirements go under the name, and then everything into a plain row, when the name
// would be left too narrow.
Painter::Columns Painter::ColumnsOf(const Object& list, int w) const {
  constexpr int kMinName = 14, kMaxPrice = 24, kMaxNeeds = 22;
  Columns c;
  for (const auto& row : list.children()) {
    if (!IsEntry(*row)) continue;
    bool named = false;
    for (const auto& cell : row->children()) {
      if (Skipped(*cell)) continue;
      if (IsTarget(*cell))
        c.action = std::max(c.action, Natural(*cell));
      else if (!named && cell->kind() == "text") {
        named = true;
        c.name = std::max(c.name, Natural(*cell));
      } else
        c.price = std::max(c.price, std::min(Natural(*cell), kMaxPrice));
    }
    for (const std::string& need : SplitList(row->Data("needs") + "|"))
      c.needs = std::max(c.needs, std::min(LineWidth(Styled(need)), kMaxNeeds));
  }
  auto name = [&] { return w - c.Width(0); };
  if (name() < kMinName) c.needs = 0;
  if (name() < kMinName) c.action = 0;
  return c;
}

int Painter::PlaceEntry(Object& row, int x, int y, int w, const Columns& c) {
  const int nameW = w - c.Width(0);
  const int px = x + nameW + kGap;
  const int nx = px + (c.price ? c.price + kGap : 0);
  const int ax = x + w - c.action;
  int name = 0, price = 0, action = 0;
  bool named = false;
  for (const auto& cell : row.children()) {
    if (Skipped(*cell)) {
      Place(*cell, x, y, w);  // notes the pinned ones
    } else if (IsTarget(*cell)) {
      action += Place(*cell, ax, y + action, c.action);
    } else if (!named && cell->kind() == "text") {
      named = true;
      name += Place(*cell, x, y + name, nameW);
    } else {
      price += Place(*cell, px, y + price, c.price);
    }
  }
  const int needs = c.needs ? Needs(row, nx, y, c.needs) : 0;
  // The effects run on under the price and the requirements where those have ended (up to the
  // action's column), else they keep to the name's.
  const int effectsW = std::max(price, needs) <= name ? ax - kGap - x : nameW;
  name += Effects(row, x, y + name, effectsW);
  if (!c.needs) name += Needs(row, x, y + name, nameW);
  return std::max({name, price, needs, action});
}

void Centered(Canvas& c, int y, const std::string& text, Style s) {
  Line l = Styled(text);
  int w = LineWidth(l);
  c.Put(std::max(0, (c.width() - w) / 2), y, l, s, c.width());
}

}  // namespace

// --- windows and highlights -------------------------------------------------------------------

void WindowTracker::Reset() {
  openedAt_.clear();
  next_ = 0;
}

std::vector<Object*> WindowTracker::Update(const std::vector<Object*>& roots) {
  std::vector<Object*> shown;
  // Only shown subtrees can hold a shown window; tree order decides among windows shown together
  // (the first frame of a scene).
  for (Object* r : roots)
    r->ForEach([&](Object& o) {
      if (!o.activeSelf()) return false;
      if (IsWindow(o)) shown.push_back(&o);
      return true;
    });
  std::unordered_map<const Object*, uint64_t> still;
  for (Object* o : shown) {
    auto it = openedAt_.find(o);
    still[o] = it != openedAt_.end() ? it->second : ++next_;
  }
  openedAt_.swap(still);
  std::stable_sort(shown.begin(), shown.end(),
                   [&](Object* a, Object* b) { return openedAt_[a] < openedAt_[b]; });
  return shown;
}

void Highlights::Reset() {
  seen_.clear();
  primed_ = false;
}

bool Highlights::Update(const std::vector<Object*>& roots, double now) {
  bool changed = false;
  // Something that ends between the last frame and this one needs a redraw.
  auto endsNow = [&](double at) { return at > now_ && at <= now; };
  for (auto& [o, s] : seen_)
    if (endsNow(s.until) || endsNow(s.fadeAt) || endsNow(s.changeUntil)) changed = true;
  now_ = now;
  for (Object* r : roots)
    r->ForEach([&](Object& o) {
      if (o.playCount() > 0) {
        Seen& s = seen_[&o];
        if (s.plays != o.playCount()) {
          s.plays = o.playCount();
          s.until = now + kSeconds;
          s.fadeAt = now + kFadeSeconds;
          changed = true;
        }
      }
      if (const std::string& n = o.Data("changes"); !n.empty()) {
        Seen& s = seen_[&o];
        if (s.changes != n) {
          // A change made before the screen was first drawn is old news.
          if (primed_) s.changeUntil = now + kChangeSeconds;
          s.changes = n;
          changed = true;
        }
      }
    });
  primed_ = true;
  return changed;
}

bool Highlights::Active(const Object* o) const {
  auto it = seen_.find(o);
  return it != seen_.end() && it->second.until > now_;
}

bool Highlights::Faded(const Object* o) const {
  auto it = seen_.find(o);
  return it != seen_.end() && it->second.plays > 0 && it->second.fadeAt <= now_;
}

std::string Highlights::Change(const Object* o) const {
  auto it = seen_.find(o);
  return it != seen_.end() && it->second.changeUntil > now_ ? o->Data("change") : std::string();
}

double Highlights::NextEnd() const {
  double next = std::numeric_limits<double>::max();
  for (const auto& [o, s] : seen_)
    for (double t : {s.until, s.fadeAt, s.changeUntil})
      if (t > now_) next = std::min(next, t);
  return next;
}

// --- the view ---------------------------------------------------------------------------------

int View::Find(const Object* o) const {
  for (int i : reach)
    if (targets[i].object == o) return i;
  return -1;
}

int View::At(int x, int y) const {
  if (!canvas.Inside(x, y)) return -1;
  int owner = canvas.owner(x, y);
  return owner >= 0 && targets[owner].reachable ? owner : -1;
}

int View::ByHint(char32_t key) const {
  if (key == 0) return -1;
  for (int i : reach)
    if (targets[i].hint == key) return i;
  return -1;
}

int View::CloseTarget() const {
  for (int layer : {topLayer, 0})
    for (int i : reach)
      if (targets[i].layer == layer && targets[i].closes && targets[i].enabled &&
          (layer == topLayer || targets[i].object->style == "close"))
        return i;
  return -1;
}

namespace {

// The button Esc presses in `window`, looked up in the tree (for a screen too small to draw).
Object* FindClose(Object& window) {
  Object* found = nullptr;
  window.ForEach([&](Object& o) {
    if (found || !o.activeSelf() || (IsWindow(o) && &o != &window)) return false;
    if (IsTarget(o) && IsEnabled(o) && shells::ClosesWindow(o)) found = &o;
    return true;
  });
  return found;
}

// Each target of `window` by its place among all of the window's targets, shown or not.
std::unordered_map<const Object*, int> Places(const Object& window) {
  std::unordered_map<const Object*, int> places;
  auto walk = [&](auto& self, const Object& o) -> void {
    if (IsWindow(o) && &o != &window) return;
    if (IsTarget(o)) places.emplace(&o, static_cast<int>(places.size()));
    for (const auto& c : o.children()) self(self, *c);
  };
  walk(walk, window);
  return places;
}

}  // namespace

View Render(const ViewInput& in, int width, int height) {
  View v;
  width = std::max(0, width);
  height = std::max(0, height);
  const int lw = std::max(width, kMinWidth);
  const int top = in.message.empty() ? 0 : 1;
  const bool scrolls = height >= kScrollHeight;

  // Measure first: what the screen needs decides whether it can be drawn at all.
  struct Win {
    Object* o;
    Rect r;
    int content = 0;  // rows of content, unclipped
  };
  std::vector<Win> wins;
  int need = 0, header = 0;
  int recent = 0;
  {
    Painter m(in, v, nullptr);
    int base = m.PlaceList(in.roots, 0, top, lw);
    header = m.headerBottom;
    m.pinnedPass = true;
    int pinned = m.PlaceList(m.pinnedList, 0, 0, lw);
    need = top + base + pinned + 1;
    int journal = 0;  // the journal's lines there are to show
    for (Object* r : in.roots)
      r->ForEach([&](Object& o) {
        if (!o.activeSelf()) return false;
        if (o.style == "recent")
          for (const auto& line : o.children()) journal += line->activeSelf() ? 1 : 0;
        return true;
      });
    for (int n = journal; n > 0 && recent == 0; --n) {
      Painter withRecent(in, v, nullptr);
      withRecent.recentLines = n;
      if (top + withRecent.PlaceList(in.roots, 0, top, lw) + pinned + 1 <= height) recent = n;
    }
    m.pinnedPass = false;
    for (size_t i = 0; i < in.windows.size(); ++i) {
      Object* o = in.windows[i];
      m.layer = static_cast<int>(i) + 1;
      m.windowRoot = o;
      Line title = Styled(Caption(*o));
      int natural = std::max(m.ChildrenNatural(*o, "column"), LineWidth(title) + 4);
      int w = Clamp(natural + 4, std::min(28, lw - 2), lw - 2);
      int content = std::max(1, m.PlaceChildren(*o, 0, 0, w - 4, "column"));
      int h = content + 2;
      // A window that scrolls needs only room for a few rows below the header.
      int below = std::max(header, top);
      need = std::max(need, (scrolls ? below + std::min(h, 5) : top + h) + pinned + 1);
      wins.push_back({o, {0, 0, w, h}, content});
    }
  }
  v.needWidth = lw;
  v.needHeight = std::max(need, kMinHeight);
  v.canvas = Canvas(width, height);
  Canvas& c = v.canvas;
  if (width < kMinWidth || height < v.needHeight) {
    v.tooSmall = true;
    if (!in.windows.empty()) v.escape = FindClose(*in.windows.back());
    std::string msg = Say(Phrase::TooSmall, in.language);
    auto fill = [&](const std::string& key, int value) {
      size_t at = msg.find(key);
      if (at != std::string::npos) msg.replace(at, key.size(), platform::ToText(value));
    };
    fill("{W}", v.needWidth);
    fill("{H}", v.needHeight);
    fill("{w}", width);
    fill("{h}", height);
    Style s;
    s.attr = kBold;
    std::vector<Line> lines = Wrap(Styled(msg), std::max(1, width - 2));
    int y0 = std::max(0, height / 2 - static_cast<int>(lines.size()) / 2 - 1);
    for (size_t i = 0; i < lines.size(); ++i)
      c.Put(std::max(0, (width - LineWidth(lines[i])) / 2), y0 + static_cast<int>(i), lines[i], s,
            width);
    Centered(c, y0 + static_cast<int>(lines.size()) + 1, Say(Phrase::Quit, in.language), {});
    return v;
  }

  Painter p(in, v, &c);
  p.recentLines = recent;
  if (top) {
    Style s;
    s.attr = kBold;
    s.fg = Ink::Red;
    c.Put(0, 0, Ellipsize(Styled(in.message), width), s, width);
  }
  p.PlaceList(in.roots, 0, top, width);
  int pinned = 0;
  {
    std::vector<Object*> list = p.pinnedList;
    Painter measure(in, v, nullptr);
    measure.pinnedPass = true;
    pinned = measure.PlaceList(list, 0, 0, width);
    p.pinnedPass = true;
    p.PlaceList(list, 0, height - 1 - pinned, width);
    p.pinnedPass = false;
  }
  // Windows open below the header, which stays in sight whatever is open.
  const int availTop = std::max(top, p.headerBottom);
  const int availH = height - 1 - pinned - availTop;
  for (size_t i = 0; i < wins.size(); ++i) {
    Rect r = wins[i].r;
    int k = static_cast<int>(i);
    bool isTop = i + 1 == wins.size();
    r.w = std::min(r.w, width - 2);
    r.h = std::min(r.h, std::max(3, availH));
    r.x = Clamp((width - r.w) / 2 + 2 * k, 0, width - r.w);
    r.y = Clamp(availTop + (availH - r.h) / 2 + k, availTop,
                std::max(availTop, availTop + availH - r.h));
    const int inner = r.h - 2;
    const int maxScroll = std::max(0, wins[i].content - inner);
    const int scroll = isTop ? Clamp(in.scroll, 0, maxScroll) : 0;
    if (isTop) {
      v.scroll = scroll;
      v.maxScroll = maxScroll;
      v.page = std::max(1, inner);
    }
    Style frame;
    frame.fg = InkOf(wins[i].o->color());
    if (isTop) frame.attr |= kBold;
    c.Fill(r, U' ', {});
    c.Own(r, Canvas::kBackground);
    c.Frame(r, frame, Styled(Caption(*wins[i].o)));
    // The content is laid out whole on a canvas of its own; the rows in sight are copied in.
    Canvas sub(std::max(0, r.w - 4), wins[i].content);
    Painter wp(in, v, &sub);
    wp.layer = k + 1;
    wp.windowRoot = wins[i].o;
    size_t first = v.targets.size();
    wp.PlaceChildren(*wins[i].o, 0, 0, r.w - 4, "column");
    c.Blit(sub, scroll, inner, r.x + 2, r.y + 1, Canvas::kBackground);
    for (size_t t = first; t < v.targets.size(); ++t) {
      Target& tg = v.targets[t];
      tg.rect.x += r.x + 2;
      tg.rect.y += r.y + 1 - scroll;
      tg.track.x += r.x + 2;
      tg.track.y += r.y + 1 - scroll;
    }
    if (scroll > 0) c.Put(r.x + r.w - 1, r.y + 1, "▲", frame, 1);
    if (scroll < maxScroll) c.Put(r.x + r.w - 1, r.y + r.h - 2, "▼", frame, 1);
  }
  v.topLayer = static_cast<int>(wins.size());
  if (!wins.empty()) v.escape = FindClose(*wins.back().o);

  // Help along the bottom.
  {
    Style s;
    s.attr = kReverse;
    Rect row{0, height - 1, width, 1};
    c.Fill(row, U' ', s);
    c.Put(0, height - 1, Ellipsize(Styled(Say(Phrase::Help, in.language)), width), s, width);
    c.Own(row, Canvas::kBackground);
  }

  // What is still in sight after the windows were drawn is within reach; hints go to those,
  // the top window first, so its buttons get the short keys.
  for (size_t i = 0; i < v.targets.size(); ++i) {
    Target& t = v.targets[i];
    for (int y = std::max(0, t.rect.y); y < std::min(height, t.rect.y + t.rect.h) && !t.reachable;
         ++y)
      for (int x = std::max(0, t.rect.x); x < std::min(width, t.rect.x + t.rect.w); ++x)
        if (c.Inside(x, y) && c.owner(x, y) == static_cast<int>(i)) {
          t.reachable = true;
          break;
        }
    if (t.reachable) v.reach.push_back(static_cast<int>(i));
  }
  std::stable_sort(v.reach.begin(), v.reach.end(), [&](int a, int b) {
    return v.targets[a].layer != v.targets[b].layer ? v.targets[a].layer > v.targets[b].layer
                                                    : v.targets[a].order < v.targets[b].order;
  });
  // The top window's targets hold the keys of their places; the rest are dealt out after them.
  std::unordered_map<const Object*, int> places;
  if (!wins.empty()) places = Places(*wins.back().o);
  const size_t hintCount = sizeof(kHintKeys) / sizeof(kHintKeys[0]) - 1;
  size_t next = places.size();
  auto showHint = [&](Target& t, int i) {
    if (t.rect.w >= 3 && c.Inside(t.rect.x + 1, t.rect.y) && c.owner(t.rect.x + 1, t.rect.y) == i)
      c.Put(t.rect.x + 1, t.rect.y, EncodeUtf8(std::u32string(1, t.hint)),
            c.at(t.rect.x + 1, t.rect.y).style, 1);
  };
  for (int i : v.reach) {
    Target& t = v.targets[i];
    if (!t.enabled) {
      c.AddAttr(t.rect, i, kDim);
      continue;
    }
    auto place = t.layer == v.topLayer && v.topLayer > 0 ? places.find(t.object) : places.end();
    if (place != places.end()) {
      if (static_cast<size_t>(place->second) < hintCount) t.hint = kHintKeys[place->second];
    } else if (next < hintCount) {
      t.hint = kHintKeys[next++];
    }
    if (t.hint) showHint(t, i);
    if (in.focused && t.object == in.focused) c.AddAttr(t.rect, i, kReverse);
  }
  return v;
}

// --- pieces -----------------------------------------------------------------------------------

Line BarLine(float fill, int cells) {
  static constexpr char32_t kEighths[] = U" ▏▎▍▌▋▊▉█";
  Line out;
  if (cells <= 0) return out;
  int total = cells * 8;
  int filled = 0;
  if (fill >= 1)
    filled = total;
  else if (fill > 0)
    filled =
        std::clamp(static_cast<int>(std::floor(static_cast<double>(fill) * total)), 1, total - 1);
  for (int i = 0; i < cells; ++i) {
    int part = std::clamp(filled - i * 8, 0, 8);
    out.push_back({part == 0 ? U'░' : kEighths[part], false});
  }
  return out;
}

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    size_t b = cur.find_first_not_of(' '), e = cur.find_last_not_of(' ');
    out.push_back(b == std::string::npos ? "" : cur.substr(b, e - b + 1));
    cur.clear();
  };
  // "|" where the names may hold commas; "," otherwise.
  char sep = text.find('|') != std::string::npos ? '|' : ',';
  if (text.find(sep) == std::string::npos) return out;
  for (char ch : text) {
    if (ch == sep)
      flush();
    else
      cur += ch;
  }
  flush();
  return out;
}

ReelView ReelAt(const Object& reel) {
  // The game publishes the strip's names and where it stands; the strip wraps around them.
  const std::vector<std::string> names = SplitList(reel.Data("symbols"));
  const std::string& stop = reel.Data("stop");
  ReelView r;
  // Read as the game writes it, whatever the terminal's locale says a decimal point is.
  double at = std::numeric_limits<double>::quiet_NaN();
  const auto read = std::from_chars(stop.data(), stop.data() + stop.size(), at);
  if (names.empty() || read.ec != std::errc() || read.ptr != stop.data() + stop.size() ||
      !std::isfinite(at)) {
    r.center = "?";
    return r;
  }
  const double k = std::nearbyint(at);
  r.atStop = at == k;
  const long n = static_cast<long>(names.size());
  const long ki = static_cast<long>(std::fmod(k, static_cast<double>(n)));
  auto name = [&](long i) { return names[static_cast<size_t>(((i % n) + n) % n)]; };
  // The strip runs down through the window: the symbol above is the next to come into view.
  r.above = name(ki - 1);
  r.center = name(ki);
  r.below = name(ki + 1);
  return r;
}

std::string WheelLine(float angle, const std::string& label) {
  static const char* kArrows[] = {"↑", "↗", "→", "↘", "↓", "↙", "←", "↖"};
  if (!std::isfinite(angle)) return "◯ ?";
  double a = std::fmod(static_cast<double>(angle), 360.0);
  if (a < 0) a += 360;
  long sector = static_cast<long>(std::nearbyint(a / 45.0)) % 8;
  std::string out = std::string("◯ ") + kArrows[sector] + " " + platform::ToText(angle) + "°";
  std::vector<std::string> names = SplitList(label);
  bool onSector = std::fabs(a / 45.0 - std::nearbyint(a / 45.0)) < 1e-4;
  if (names.size() == 8 && onSector) out += "  " + names[static_cast<size_t>(sector)];
  return out;
}

std::string HandleLine(float angle) {
  if (!std::isfinite(angle)) return "? ?";
  double a = std::fmod(static_cast<double>(angle), 360.0);
  if (a > 180) a -= 360;  // eulerZ reads back in [0, 360): -5° is 355°
  if (a < -180) a += 360;
  const char* glyph = a == 0 ? "┃" : a > 0 ? "╲" : "╱";
  return std::string(glyph) + " " + platform::ToText(static_cast<float>(a)) + "°";
}

std::string Say(Phrase p, const std::string& language) {
  bool ru = language == "Russian";
  switch (p) {
    case Phrase::Help:
      // The keys that end and close come first: a narrow terminal cuts the line from the right.
      return ru ? " q выход  Esc закрыть  [1] нажать  ↑↓←→ Tab выбор  Enter нажать  ←→ ± ползунок"
                : " q quit  Esc close  [1] press  ↑↓←→ Tab move  Enter press  ←→ ± slider";
    case Phrase::Typing:
      return ru ? "{hint}: {text}▏  (Enter — готово, Esc — отмена)"
                : "{hint}: {text}▏  (Enter done, Esc cancel)";
    case Phrase::TooSmall:
      return ru ? "Окно терминала слишком мало: нужно не меньше {W}×{H}, сейчас {w}×{h}."
                : "The terminal is too small: it needs at least {W}×{H}, it is {w}×{h}.";
    case Phrase::Quit:
      return ru ? "q — выход" : "q quits";
  }
  return "";
}

}  // namespace tui
