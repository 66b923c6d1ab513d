/*
 * Checks how one input event becomes one action, given a drawn view and the object that has the
 * focus. Each test builds the same small screen, draws it at a chosen size and routes events
 * against the result; drawing comes first because the click positions and short keys come from the
 * view's targets. Routing only returns what should be done and to which object, so the same view
 * serves a whole table of cases.
 */
#include <gtest/gtest.h>

#include "shells/tui/Input.h"
#include "shells/tui/TuiFixture.h"

namespace {

using platform::Object;
using tui::Action;
using tui::Event;
using tuitest::Draw;
using tuitest::Tree;

// These two build events from a character or from a kind alone; clicks are written out in full
// because they also carry a position.
Event Key(char32_t ch) { return {Event::Char, ch}; }
Event Of(Event::Kind k) { return {k}; }

// A screen of three buttons in a row (the middle one disabled), a slider, and a shop window
// with two items and its close button.
struct Screen {
  // The pointers lead into this tree, so they are good only as long as the Screen that holds it.
  Tree t;
  Object *trade, *off, *job, *age, *shop, *bread, *pie, *close;
  Screen() {
    Object* screen = t.Root("screen", "group");
    Object* row = Tree::Add(screen, "row", "group");
    row->layout = "row";
    trade = Tree::Button(row, "trade", "Обменник");
    off = Tree::Button(row, "off", "Закрыто");
    off->SetInteractable(false);
    job = Tree::Button(row, "job", "Работа");
    age = Tree::Add(screen, "age", "slider");
    age->SetRange(18, 60, true);
    age->SetValue(20);
    shop = t.Root("shop", "panel");
    bread = Tree::Button(shop, "bread", "Батон");
    pie = Tree::Button(shop, "pie", "Пирожок");
    close = Tree::Button(shop, "close", "Закрыть", shop, false);
    // The shop starts hidden, so a test that does not show it sees only the main screen.
    shop->SetActive(false);
  }
};

// The letters are matched by their place on the keyboard and keep their case: Ф gives A, ф gives
// a. Latin letters and digits pass through, and so does ё, which has no Latin letter on its key.
TEST(TuiInput, KeysOfTheRussianLayoutAreTheirLatinKeys) {
  struct Case {
    char32_t in, out;
  } cases[] = {{U'й', U'q'}, {U'ф', U'a'}, {U'Ф', U'A'}, {U'ь', U'm'},
               {U'a', U'a'}, {U'7', U'7'}, {U'ё', U'ё'}};
  for (const Case& c : cases) EXPECT_EQ(tui::LatinKey(c.in), c.out);
}

// Short keys are numbered over the usable targets only, so with the middle button disabled the row
// and the slider get 1, 2 and 3, and 4 does nothing. The cases pass no focus, so the answer
// depends on the key alone.
TEST(TuiInput, KeysPressTheirTargets) {
  Screen s;
  tui::View v = Draw(s.t, 80, 24);
  struct Case {
    Event e;
    Action::Kind kind;
    Object* object;
  } cases[] = {
      {Key(U'1'), Action::Press, s.trade},
      {Key(U'2'), Action::Press, s.job},  // the disabled one has no key
      {Key(U'3'), Action::Focus, s.age},  // a slider's key only takes the focus
      {Key(U'4'), Action::None, nullptr},
      {Key(U'q'), Action::Quit, nullptr},
      {Key(U'й'), Action::Quit, nullptr},
      {Of(Event::Escape), Action::None, nullptr},  // no window open, nothing to close
  };
  for (const Case& c : cases) {
    Action a = tui::Route(v, nullptr, c.e);
    EXPECT_EQ(a.kind, c.kind) << static_cast<uint32_t>(c.e.ch);
    EXPECT_EQ(a.object, c.object) << static_cast<uint32_t>(c.e.ch);
  }
  // Enter and space press what has the focus.
  EXPECT_EQ(tui::Route(v, s.job, Of(Event::Enter)).object, s.job);
  EXPECT_EQ(tui::Route(v, s.job, Key(U' ')).kind, Action::Press);
  // A disabled button ignores everything, the focus and the mouse included.
  EXPECT_EQ(tui::Route(v, s.off, Of(Event::Enter)).kind, Action::None);
  // A disabled button still has a target in the view, which gives the place to click; four cells
  // in from its left edge is on the button.
  const tui::Target& off = v.targets[v.Find(s.off)];
  EXPECT_EQ(tui::Route(v, nullptr, {Event::Click, 0, off.rect.x + 4, off.rect.y}).kind,
            Action::None);
  const tui::Target& job = v.targets[v.Find(s.job)];
  Action click = tui::Route(v, nullptr, {Event::Click, 0, job.rect.x + 4, job.rect.y});
  EXPECT_EQ(click.kind, Action::Press);
  EXPECT_EQ(click.object, s.job);
}

// The numbering starts again inside the open window, so 1 and 2 are its goods and no longer the
// buttons behind it. Esc answers with a press of the window's own close button, where on the main
// screen it did nothing.
TEST(TuiInput, TheWindowOnTopTakesTheShortKeysAndEsc) {
  Screen s;
  s.shop->SetActive(true);
  tui::View v = Draw(s.t, 80, 24, {s.shop});
  EXPECT_EQ(tui::Route(v, nullptr, Key(U'1')).object, s.bread);
  EXPECT_EQ(tui::Route(v, nullptr, Key(U'2')).object, s.pie);
  Action esc = tui::Route(v, nullptr, Of(Event::Escape));
  EXPECT_EQ(esc.kind, Action::Press);
  EXPECT_EQ(esc.object, s.close);
}

// Tab runs through the trade button, the job button and the slider, then wraps, and back-tab goes
// the other way. Up and down move between the row and the slider: from the slider, up lands on the
// first button. With no focus yet, tab and down both take the first usable target.
TEST(TuiInput, FocusMovesOverUsableTargets) {
  Screen s;
  tui::View v = Draw(s.t, 80, 24);
  struct Case {
    Object* from;
    Event::Kind key;
    Object* to;
  } cases[] = {
      {nullptr, Event::Tab, s.trade},   {s.trade, Event::Tab, s.job},  // skips the disabled one
      {s.job, Event::Tab, s.age},       {s.age, Event::Tab, s.trade},  // wraps
      {s.trade, Event::BackTab, s.age}, {s.trade, Event::Right, s.job},
      {s.job, Event::Left, s.trade},    {s.trade, Event::Down, s.age},
      {s.age, Event::Up, s.trade},      {nullptr, Event::Down, s.trade},
  };
  for (const Case& c : cases) {
    Action a = tui::Route(v, c.from, Of(c.key));
    EXPECT_EQ(a.kind, Action::Focus) << (c.from ? c.from->id() : "none") << " " << c.key;
    EXPECT_EQ(a.object, c.to) << (c.from ? c.from->id() : "none") << " " << c.key;
  }
}

// Every row starts from 20, because routing leaves the slider itself alone: right gives 21 and the
// next row's left still gives 19. Page up adds 10, and home and end give the limits 18 and 60.
TEST(TuiInput, SliderKeysAndClicksSetItsValue) {
  Screen s;
  tui::View v = Draw(s.t, 80, 24);
  struct Case {
    Event e;
    float value;
  } cases[] = {
      {Of(Event::Right), 21},  {Of(Event::Left), 19}, {Key(U'+'), 21},      {Key(U'-'), 19},
      {Of(Event::PageUp), 30}, {Of(Event::Home), 18}, {Of(Event::End), 60},
  };
  for (const Case& c : cases) {
    Action a = tui::Route(v, s.age, c.e);
    EXPECT_EQ(a.kind, Action::Slide);
    EXPECT_EQ(a.object, s.age);
    EXPECT_FLOAT_EQ(a.value, c.value);
  }
  // The reference points into the view, so it must not be used once the view is drawn anew below.
  // The first cell of the track stands for 18, and the last, at x + w - 1, for 60.
  const tui::Rect& track = v.targets[v.Find(s.age)].track;
  Action left = tui::Route(v, nullptr, {Event::Click, 0, track.x, track.y});
  Action right = tui::Route(v, nullptr, {Event::Click, 0, track.x + track.w - 1, track.y});
  EXPECT_EQ(left.kind, Action::Slide);
  EXPECT_FLOAT_EQ(left.value, 18);
  EXPECT_FLOAT_EQ(right.value, 60);
  s.age->SetInteractable(false);
  v = Draw(s.t, 80, 24);
  // With the slider disabled, the right key falls back to its other meaning and moves the focus.
  EXPECT_EQ(tui::Route(v, s.age, Of(Event::Right)).kind, Action::Focus);  // moves on, no slide
}

// Twenty columns by five rows is too little to draw the screen, so short keys press nothing, but
// the player can still leave.
TEST(TuiInput, ATooSmallScreenOnlyQuits) {
  Screen s;
  tui::View v = Draw(s.t, 20, 5);
  ASSERT_TRUE(v.tooSmall);
  EXPECT_EQ(tui::Route(v, nullptr, Key(U'1')).kind, Action::None);
  EXPECT_EQ(tui::Route(v, nullptr, Key(U'q')).kind, Action::Quit);
}

}  // namespace
