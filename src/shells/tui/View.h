// Draws the scene's object tree onto a canvas, knowing nothing of the game.
//
// What the scenes can say to the terminal (every hint is optional):
//   kind "panel"       at the root of the scene (or styled "overlay"): a window over the main
//                      screen, framed, titled by its text or `label`; open windows stack in the
//                      order they were opened. Inside another object: a framed section of it
//   layout             "column" (the default), "row" (side by side, wrapping when the width runs
//                      out; the default inside a button), "grid" (equal columns) or "table" (a
//                      column whose runs of texts shaped alike, "head: cell, cell", are drawn
//                      in aligned columns without their separators, figures to the right, when
//                      they fit)
//   label              a caption before a bar or slider; the text of a button, or the title of
//                      a window, that has no text of its own
//   height             the least height, in the phone layout's units (about 50 to a row)
//   style "bar"        an image drawn as a bar with its percentage (any image without children
//                      is; "picture" turns that off and shows only its caption)
//   style "status"     the status box: always one row, highlighted while its animation plays
//   style "title"      bold text ("money" too); "danger" red unless the object has a colour
//   style "close"      the button Esc presses in the window it belongs to (so is one that hides
//                      its window, or one whose id ends in "close"); on the main screen, the
//                      one Esc presses when the top window has none
//   style "banner"     pinned to the bottom of the main screen, above the key help
//   style "reel"       a reel drawn from the data the game publishes on it: its "symbols"
//                      from the bottom stop up, "|" between them, and its "stop" (see Row.h)
//   style "wheel"      a wheel shown by its angle; `label` may list the sectors from 0° on
//   style "hint"       dim text; "mark" and "bought" green
//   style "recent"     its lines drawn, the first first, as many as the main screen has rows
//                      to spare for (the journal's last lines)
//   style "handle"     a lever shown by its angle
//   style "decor"      not drawn at all
//   data "effects", "needs"  an entry's facts, drawn under its row (needs marked ✓ and ✗)
//   data "alarm"       a bar's alarm, drawn after its percentage; "change" beside a value
//   style "header"     the state the player must always see: windows open below it, never over
//                      it
//   confirm            a question asked (the shell's own window) before the press goes through
// A window taller than the room below the header scrolls (PgUp/PgDn, the mouse wheel) once the
// terminal has kScrollHeight rows; the buttons of the top window keep the keys of their places
// in it (the first target is [1], the second [2], …, counted whether shown, enabled or not), so
// buying an entry never moves another one's key.
// Everything with an on-click binding, and every slider, is a target: it gets a key hint, takes
// the focus and answers the mouse. A target drawn under a window is out of reach until that
// window closes.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "shells/tui/Canvas.h"

namespace platform {
class Object;
}

namespace tui {

// The panels shown now, bottom to top, in the order they were opened: a panel's place is the
// moment it last became shown, so the newest window is on top whatever its place in the tree.
class WindowTracker {
 public:
  void Reset();
  std::vector<platform::Object*> Update(const std::vector<platform::Object*>& roots);

 private:
  std::unordered_map<const platform::Object*, uint64_t> openedAt_;
  uint64_t next_ = 0;
};

// Objects whose animation has just been played ("StatusText" on the status box): shown
// highlighted for a moment, since a terminal has no animation of its own, and dimmed a few
// seconds later (the text stays). Objects whose published change ("change", counted by
// "changes") has just moved show it beside their value for a moment.
class Highlights {
 public:
  static constexpr double kSeconds = 1.2;
  static constexpr double kFadeSeconds = 6;
  static constexpr double kChangeSeconds = 2.5;
  void Reset();
  // Notes new plays; true when what is highlighted at `now` changed.
  bool Update(const std::vector<platform::Object*>& roots, double now);
  bool Active(const platform::Object* o) const;
  // Whether its last message is older than kFadeSeconds.
  bool Faded(const platform::Object* o) const;
  // The change to show beside the object now, or "".
  std::string Change(const platform::Object* o) const;
  // When the next highlight, fade or change ends; a large number when none runs.
  double NextEnd() const;

 private:
  struct Seen {
    uint64_t plays = 0;
    double until = 0;
    double fadeAt = 0;
    std::string changes;
    double changeUntil = 0;
  };
  std::unordered_map<const platform::Object*, Seen> seen_;
  bool primed_ = false;  // the first look taken since the scene began
  double now_ = 0;
};

struct Target {
  platform::Object* object = nullptr;
  Rect rect;
  int layer = 0;  // 0: the main screen; 1, 2, …: the windows, bottom to top
  int order = 0;  // drawing order, for the key hints
  bool reachable = false;
  bool enabled = true;
  bool slider = false;
  bool closes = false;  // Esc presses it when its window is on top
  Rect track;           // a slider's track
  char32_t hint = 0;    // its key; 0 when the alphabet ran out
};

struct ViewInput {
  std::vector<platform::Object*> roots;    // the scene's, those kept across scenes, the services'
  std::vector<platform::Object*> windows;  // open panels, bottom to top
  const platform::Object* focused = nullptr;
  const Highlights* highlights = nullptr;
  std::string language;  // "Russian" or anything else (English)
  std::string message;   // a line above everything (a broken scene, a store that failed)
  int scroll = 0;        // rows the top window is scrolled by (held to what it has)
};

struct View {
  Canvas canvas;
  std::vector<Target> targets;  // every target drawn, in drawing order
  std::vector<int> reach;       // those within reach: top window first, then reading order
  int topLayer = 0;
  bool tooSmall = false;
  int needWidth = 0, needHeight = 0;
  int scroll = 0, maxScroll = 0;  // the top window's, in rows
  int page = 1;                   // rows of the top window in sight
  // The top window's close button found in the tree, for Esc when it is out of sight (scrolled
  // away, or the screen too small to draw).
  platform::Object* escape = nullptr;

  // Indexes into `targets`, or -1; only targets within reach are found.
  int Find(const platform::Object* o) const;
  int At(int x, int y) const;
  int ByHint(char32_t key) const;
  // The target Esc presses: the close button of the top window, else one on the main screen.
  int CloseTarget() const;
};

inline constexpr int kMinWidth = 40;
inline constexpr int kMinHeight = 12;
// From this many rows on a window too tall for the screen scrolls instead of asking for more.
inline constexpr int kScrollHeight = 24;
// Hint keys in the order they are handed out; q stays free for quitting.
inline constexpr char32_t kHintKeys[] =
    U"1234567890abcdefghijklmnoprstuvwxyzABCDEFGHIJKLMNOPRSTUVWXYZ";

View Render(const ViewInput& in, int width, int height);

// The pieces, for tests and for the input side.
Line BarLine(float fill, int cells);
// The symbols in view of a reel, top to bottom, and whether it rests on a stop, from what the
// game publishes on it.
struct ReelView {
  std::string above, center, below;
  bool atStop = false;
};
ReelView ReelAt(const platform::Object& reel);
std::string WheelLine(float angle, const std::string& label);
std::string HandleLine(float angle);
// The shell's own words in the game's language.
enum class Phrase { Help, TooSmall, Quit, Typing };
std::string Say(Phrase p, const std::string& language);
std::vector<std::string> SplitList(const std::string& text);

}  // namespace tui
