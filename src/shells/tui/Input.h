// What a key or a click means on the screen drawn last: press a target, move a slider, move the
// focus, quit. Nothing here touches the game; the shell carries the action out.
#pragma once

#include "shells/tui/View.h"

namespace tui {

struct Event {
  enum Kind {
    None,
    Char,
    Up,
    Down,
    Left,
    Right,
    Tab,
    BackTab,
    Enter,
    Escape,
    PageUp,
    PageDown,
    Home,
    End,
    Click,
    WheelUp,
    WheelDown,
    Resize,
    FocusIn,
    FocusOut,
    Backspace,
  } kind = None;
  char32_t ch = 0;   // Char
  int x = 0, y = 0;  // Click
};

struct Action {
  enum Kind { None, Press, Slide, Focus, Quit, Scroll } kind = None;
  platform::Object* object = nullptr;
  float value = 0;  // Slide: the new value; Scroll: rows to move the top window by
};

// A letter typed with the Russian keyboard layout on is the Latin letter of the same key, so the
// hints work whichever layout is active.
char32_t LatinKey(char32_t ch);

Action Route(const View& view, const platform::Object* focused, const Event& event);

}  // namespace tui
