#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "shells/tui/TuiFixture.h"
#include "shells/tui/View.h"

namespace {

using platform::Object;
using tuitest::Draw;
using tuitest::HintOf;
using tuitest::Tree;

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// The row of the canvas that holds `needle`, or -1.
int RowOf(const tui::View& v, const std::string& needle) {
  for (int y = 0; y < v.canvas.height(); ++y)
    if (Contains(v.canvas.Row(y), needle)) return y;
  return -1;
}

TEST(TuiPieces, BarShowsAnyTraceAndNeverFillsEarly) {
  auto text = [](float fill, int cells) {
    std::u32string s;
    for (const tui::Glyph& g : tui::BarLine(fill, cells)) s.push_back(g.ch);
    return tui::EncodeUtf8(s);
  };
  EXPECT_EQ(text(0, 4), "░░░░");
  EXPECT_EQ(text(1, 4), "████");
  EXPECT_EQ(text(0.5f, 4), "██░░");
  EXPECT_EQ(text(0.001f, 4), "▏░░░");
  EXPECT_EQ(text(0.999f, 4), "███▉");
  EXPECT_EQ(text(0.5f, 0), "");
}

TEST(TuiPieces, ReelShowsTheSymbolsTheGamePublishes) {
  const std::string names = "Diamond|Crown|Melon|Bar|Seven|Cherry|Lemon";
  auto reelAt = [&](const std::string& stop, const std::string& symbols) {
    Object reel("reel", "image");
    reel.SetData("symbols", symbols);
    reel.SetData("stop", stop);
    return tui::ReelAt(reel);
  };
  struct Case {
    const char* stop;
    const char* above;
    const char* center;
    const char* below;
    bool atStop;
  } cases[] = {
      // The strip runs down: above is the next symbol to arrive, below the one just gone.
      {"4", "Bar", "Seven", "Cherry", true},
      {"0", "Lemon", "Diamond", "Crown", true},
      {"6", "Cherry", "Lemon", "Diamond", true},
      // Between stops while turning: the nearest symbol, not marked as a stop; it wraps.
      {"0.333333333333333", "Lemon", "Diamond", "Crown", false},
      {"1.66666666666667", "Crown", "Melon", "Bar", false},
      {"6.66666666666667", "Lemon", "Diamond", "Crown", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stop);
    const tui::ReelView r = reelAt(c.stop, names);
    EXPECT_EQ(r.above, c.above);
    EXPECT_EQ(r.center, c.center);
    EXPECT_EQ(r.below, c.below);
    EXPECT_EQ(r.atStop, c.atStop);
  }
  EXPECT_EQ(reelAt("6", "💎|👑|🍈|BAR|7|🍒|🍋").center, "🍋");
  // Off the strip, or nothing published: a question mark, never a guess.
  for (const auto& [stop, symbols] :
       {std::pair<std::string, std::string>{"", names}, {"4", ""}, {"4x", names}, {"inf", names}}) {
    SCOPED_TRACE(stop + " / " + symbols);
    EXPECT_EQ(reelAt(stop, symbols).center, "?");
  }
  EXPECT_EQ(tui::SplitList("- 50%|+ 1,5 RUB"), (std::vector<std::string>{"- 50%", "+ 1,5 RUB"}));
}

TEST(TuiPieces, WheelAndHandleShowTheirAngles) {
  const std::string sectors =
      "-50 000 RUB,+ 100 RUB,+ 2 000 RUB,+ 100 000 RUB,- 20 000 RUB,- 50%,+ 10 000 RUB,+ 1 000 RUB";
  EXPECT_EQ(tui::WheelLine(0, sectors), "◯ ↑ 0°  -50 000 RUB");
  EXPECT_EQ(tui::WheelLine(135, sectors), "◯ ↘ 135°  + 100 000 RUB");
  EXPECT_EQ(tui::WheelLine(315, sectors), "◯ ↖ 315°  + 1 000 RUB");
  EXPECT_EQ(tui::WheelLine(22.5f, sectors), "◯ ↑ 22.5°");  // between sectors: no text
  EXPECT_EQ(tui::WheelLine(90, ""), "◯ → 90°");
  EXPECT_EQ(tui::HandleLine(0), "┃ 0°");
  EXPECT_EQ(tui::HandleLine(15), "╲ 15°");
  EXPECT_EQ(tui::HandleLine(355), "╱ -5°");
}

TEST(TuiWindows, TheNewestShownPanelIsOnTop) {
  Tree t;
  Object* a = t.Root("panelA", "panel");
  Object* b = t.Root("panelB", "panel");
  Object* c = t.Root("panelC", "panel");
  tui::WindowTracker w;
  using List = std::vector<Object*>;
  EXPECT_EQ(w.Update(t.Roots()), (List{a, b, c}));  // shown together: tree order
  a->SetActive(false);
  b->SetActive(false);
  c->SetActive(false);
  EXPECT_EQ(w.Update(t.Roots()), List{});
  c->SetActive(true);
  EXPECT_EQ(w.Update(t.Roots()), (List{c}));
  a->SetActive(true);
  EXPECT_EQ(w.Update(t.Roots()), (List{c, a}));
  c->SetActive(false);
  c->SetActive(true);  // hidden and shown again before the next look: still where it was
  EXPECT_EQ(w.Update(t.Roots()), (List{c, a}));
  c->SetActive(false);
  EXPECT_EQ(w.Update(t.Roots()), (List{a}));
  c->SetActive(true);
  EXPECT_EQ(w.Update(t.Roots()), (List{a, c}));
  // A panel inside another object is part of it, never a window of its own...
  Tree::Add(a, "sheet", "panel");
  EXPECT_EQ(w.Update(t.Roots()), (List{a, c}));
  // ...unless it is an overlay (the advert's lives in the advert layer's group).
  Object* layer = t.Root("adLayer", "group");
  Object* overlay = Tree::Add(layer, "adOverlay", "panel");
  overlay->style = "overlay";
  EXPECT_EQ(w.Update(t.Roots()), (List{a, c, overlay}));
  layer->SetActive(false);
  EXPECT_EQ(w.Update(t.Roots()), (List{a, c}));
}

TEST(TuiHighlights, APlayedAnimationHighlightsForAMoment) {
  Tree t;
  Object* box = t.Root("statusBox", "text", "Hello");
  tui::Highlights h;
  EXPECT_FALSE(h.Update(t.Roots(), 10.0));
  EXPECT_FALSE(h.Active(box));
  box->Play("StatusText");
  EXPECT_TRUE(h.Update(t.Roots(), 10.0));
  EXPECT_TRUE(h.Active(box));
  EXPECT_DOUBLE_EQ(h.NextEnd(), 10.0 + tui::Highlights::kSeconds);
  EXPECT_FALSE(h.Update(t.Roots(), 10.5));
  EXPECT_TRUE(h.Update(t.Roots(), 12.0));  // the highlight ended: redraw
  EXPECT_FALSE(h.Active(box));
  box->Play("StatusText");  // the same text shown again is highlighted again
  EXPECT_TRUE(h.Update(t.Roots(), 13.0));
  EXPECT_TRUE(h.Active(box));
}

TEST(TuiRender, HintsGoToVisibleEnabledButtonsOnly) {
  Tree t;
  Object* screen = t.Root("screen", "group");
  Object* open = Tree::Button(screen, "open", "Еда");
  Object* off = Tree::Button(screen, "off", "Продолжить");
  off->SetInteractable(false);
  Object* hidden = Tree::Button(screen, "hidden", "Магия");
  hidden->SetActive(false);
  Tree::Add(screen, "bonus", "button", "Бонус");  // no binding: nothing to press
  Object* last = Tree::Button(screen, "last", "Выход");
  tui::View v = Draw(t, 60, 20);
  ASSERT_FALSE(v.tooSmall);
  EXPECT_EQ(HintOf(v, open), U'1');
  EXPECT_EQ(HintOf(v, off), 0u);
  EXPECT_EQ(HintOf(v, last), U'2');
  EXPECT_EQ(v.Find(hidden), -1);
  const std::string text = v.canvas.Text();
  EXPECT_TRUE(Contains(text, "[1] Еда"));
  EXPECT_TRUE(Contains(text, "[-] Продолжить"));
  EXPECT_TRUE(Contains(text, "[2] Выход"));
  EXPECT_FALSE(Contains(text, "Магия"));
  EXPECT_TRUE(Contains(text, "Бонус"));
  EXPECT_FALSE(Contains(text, "] Бонус"));
  // A disabled button looks it: dim, on every cell it owns.
  int row = RowOf(v, "Продолжить");
  EXPECT_TRUE(v.canvas.at(0, row).style.attr & tui::kDim);
}

TEST(TuiRender, TheTopWindowCoversWhatLiesUnderIt) {
  Tree t;
  t.Root("spacer", "group")->height = 400;  // 8 rows: the buttons at the height of the window
  Object* screen = t.Root("screen", "group");
  screen->layout = "grid";
  std::vector<Object*> under;
  for (int i = 0; i < 12; ++i)
    under.push_back(Tree::Button(screen, "b" + std::to_string(i), "Кнопка " + std::to_string(i)));
  Object* shop = t.Root("shop", "panel");
  Tree::Add(shop, "title", "text", "Еда и напитки")->style = "title";
  Object* bread = Tree::Button(shop, "bread", "Батон хлеба  15 руб.");
  Object* close = Tree::Button(shop, "close", "Закрыть", shop, false);
  Object* pop = t.Root("popup", "panel");
  pop->SetActive(false);

  tui::View v = Draw(t, 80, 24, {shop});
  ASSERT_FALSE(v.tooSmall);
  // The window's own buttons come first in the hints, then what is still in sight beneath.
  EXPECT_EQ(HintOf(v, bread), U'1');
  EXPECT_EQ(HintOf(v, close), U'2');
  EXPECT_EQ(v.targets[v.reach[0]].object, bread);
  EXPECT_EQ(v.topLayer, 1);
  EXPECT_EQ(v.targets[v.CloseTarget()].object, close);
  int covered = 0;
  for (Object* b : under) {
    int i = v.Find(b);
    if (i < 0) {
      ++covered;
      continue;
    }
    EXPECT_NE(v.targets[i].hint, U'1');
    EXPECT_NE(v.targets[i].hint, U'2');
  }
  EXPECT_GT(covered, 0);   // the window sits over some of them...
  EXPECT_LT(covered, 12);  // ...and not over all
  int row = RowOf(v, "Батон хлеба");
  ASSERT_GE(row, 0);
  EXPECT_TRUE(Contains(v.canvas.Row(row), "│"));
  EXPECT_FALSE(Contains(v.canvas.Text(), "popup"));

  // A click lands on what is drawn on top.
  const tui::Target& b = v.targets[v.Find(bread)];
  EXPECT_EQ(v.At(b.rect.x + 5, b.rect.y), v.Find(bread));
  EXPECT_EQ(v.At(b.rect.x - 1, b.rect.y), -1);  // the window's border: nothing
}

TEST(TuiRender, WindowsStackInTheOrderGiven) {
  Tree t;
  Object* a = t.Root("a", "panel");
  Object* aClose = Tree::Button(a, "aClose", "Закрыть A", a, false);
  Object* b = t.Root("b", "panel");
  Object* bClose = Tree::Button(b, "bClose", "Закрыть B", b, false);
  tui::View ab = Draw(t, 80, 24, {a, b});
  EXPECT_EQ(ab.targets[ab.CloseTarget()].object, bClose);
  tui::View ba = Draw(t, 80, 24, {b, a});
  EXPECT_EQ(ba.targets[ba.CloseTarget()].object, aClose);
  // Same size and place but cascaded: the one on top covers the other's button.
  EXPECT_EQ(ba.Find(bClose), -1);
}

TEST(TuiRender, EscFindsTheCloseButtonOfTheTopWindow) {
  // By what it does (hides its window), by its style, or by its name (the advert's close button
  // runs the service's own code, which says nothing about the window).
  struct Case {
    const char* id;
    const char* style;
    bool hidesWindow;
    bool closes;
  } cases[] = {
      {"panelTradeClose", "button", true, true}, {"exit", "close", false, true},
      {"adClose", "button", false, true},        {"bonusCLOSE", "", false, true},
      {"btnBuy", "button", false, false},        {"closeout", "button", false, false},
  };
  for (const Case& c : cases) {
    Tree t;
    t.Root("screen", "group");
    Object* win = t.Root("win", "panel");
    Tree::Button(win, "buy", "Купить");
    Object* b = c.hidesWindow ? Tree::Button(win, c.id, "Закрыть", win, false)
                              : Tree::Button(win, c.id, "Закрыть");
    b->style = c.style;
    tui::View v = Draw(t, 80, 24, {win});
    int close = v.CloseTarget();
    EXPECT_EQ(close >= 0 && v.targets[close].object == b, c.closes) << c.id;
  }
}

TEST(TuiRender, EscFallsBackToTheMainScreensCloseButton) {
  Tree t;
  Object* screen = t.Root("screen", "group");
  Object* close = Tree::Button(screen, "close", "Закрыть");
  close->style = "close";
  Object* other = Tree::Button(screen, "other", "Другое");
  Object* shop = t.Root("shop", "panel");
  Tree::Button(shop, "buy", "Купить");
  tui::View v = Draw(t, 80, 24, {shop});
  ASSERT_GE(v.CloseTarget(), 0);
  EXPECT_EQ(v.targets[v.CloseTarget()].object, close);
  close->SetInteractable(false);
  v = Draw(t, 80, 24, {shop});
  EXPECT_EQ(v.CloseTarget(), -1);
  (void)other;
}

TEST(TuiRender, TooSmallSaysHowLargeItMustBe) {
  Tree t;
  Object* screen = t.Root("screen", "group");
  for (int i = 0; i < 30; ++i) Tree::Add(screen, "l" + std::to_string(i), "text", "строка");
  Tree::Button(screen, "b", "Кнопка");
  struct Case {
    int w, h;
    bool small;
    const char* need;
  } cases[] = {
      {80, 40, false, ""},
      {80, 31, true, "80×32"},  // 30 lines, a button, the help line
      {80, 32, false, ""},
      {30, 40, true, "40×32"},  // narrower than anything can be laid out in
  };
  for (const Case& c : cases) {
    tui::View v = Draw(t, c.w, c.h);
    EXPECT_EQ(v.tooSmall, c.small) << c.w << "x" << c.h;
    if (!c.small) continue;
    EXPECT_TRUE(v.reach.empty());
    EXPECT_TRUE(Contains(v.canvas.Text(), c.need)) << v.canvas.Text();
    EXPECT_TRUE(Contains(v.canvas.Text(), std::to_string(c.w) + "×" + std::to_string(c.h)));
  }
  tui::View ru = Draw(t, 80, 20, {}, nullptr, "Russian");
  EXPECT_TRUE(Contains(ru.canvas.Text(), "нужно не меньше 80×32, сейчас 80×20"));
  // A window taller than the screen counts as well.
  Tree w;
  w.Root("screen", "group");
  Object* tall = w.Root("tall", "panel");
  for (int i = 0; i < 20; ++i) Tree::Add(tall, "l" + std::to_string(i), "text", "строка");
  EXPECT_FALSE(Draw(w, 80, 24, {tall}).tooSmall);
  tui::View v = Draw(w, 80, 20, {tall});
  EXPECT_TRUE(v.tooSmall);
  EXPECT_EQ(v.needHeight, 23);  // 20 lines, the frame, the help line
}

TEST(TuiRender, MainScreenPieces) {
  Tree t;
  Object* screen = t.Root("screen", "group");
  Object* amounts = Tree::Add(screen, "amounts", "group");
  amounts->layout = "row";
  Tree::Add(amounts, "cap", "text", "Рубли");
  Tree::Add(amounts, "rublebar", "text", "1 234 567");
  Object* row = Tree::Add(screen, "healthRow", "group");
  row->layout = "row";
  Tree::Add(row, "cap2", "text", "Здоровье");
  Object* bar = Tree::Add(row, "imgHealthBar", "image");
  bar->style = "bar";
  bar->SetFillAmount(0.25f);
  Object* sheet = Tree::Add(screen, "characterSheet", "panel");
  Tree::Add(sheet, "line1", "text", "Илья");
  Object* status = Tree::Add(screen, "statusBox", "text", "- 15 RUB");
  status->style = "status";
  Object* slider = Tree::Add(screen, "age", "slider");
  slider->SetRange(18, 60, true);
  slider->SetValue(25);
  tui::View v = Draw(t, 60, 20);
  ASSERT_FALSE(v.tooSmall);
  EXPECT_EQ(v.canvas.Row(0), "Рубли  1 234 567");
  EXPECT_EQ(v.canvas.Row(1), "Здоровье  ▕█████░░░░░░░░░░░░░░░▏25%");
  // A panel inside the screen is a framed section of it.
  int r = RowOf(v, "Илья");
  EXPECT_EQ(v.canvas.Row(r), "│ Илья │");
  EXPECT_EQ(v.canvas.Row(r - 1), "┌──────┐");
  // The slider shows its value, and its track answers the mouse.
  int s = RowOf(v, "▶ 25");
  ASSERT_GE(s, 0);
  EXPECT_TRUE(Contains(v.canvas.Row(s), "[1] ◀"));
  EXPECT_EQ(v.targets[v.Find(slider)].track.w, 20);
  // The status line stays at the bottom, above the key help.
  EXPECT_EQ(v.canvas.Row(18), "- 15 RUB");
  EXPECT_TRUE(Contains(v.canvas.Row(19), "q quit  Esc close"));
}

TEST(TuiRender, TheKeyHelpFitsAnEightyColumnTerminal) {
  for (const char* language : {"Russian", "English"})
    EXPECT_LE(tui::LineWidth(tui::Styled(tui::Say(tui::Phrase::Help, language))), 80) << language;
}

TEST(TuiRender, StatusStaysInSightUnderAWindow) {
  Tree t;
  Object* screen = t.Root("screen", "group");
  Object* status = Tree::Add(screen, "statusBox", "text", "Денег не хватает.");
  status->style = "status";
  Object* tall = t.Root("tall", "panel");
  for (int i = 0; i < 15; ++i) Tree::Add(tall, "l" + std::to_string(i), "text", "строка");
  EXPECT_TRUE(Draw(t, 60, 18, {tall}).tooSmall);  // 17 rows of window, the status, the help
  tui::View v = Draw(t, 60, 20, {tall});
  ASSERT_FALSE(v.tooSmall);
  EXPECT_EQ(v.canvas.Row(18), "Денег не хватает.");
  EXPECT_TRUE(Contains(v.canvas.Row(16), "└"));
}

TEST(TuiRender, FocusAndHighlightMarkTheirCells) {
  Tree t;
  Object* screen = t.Root("screen", "group");
  Object* a = Tree::Button(screen, "a", "Первая");
  Tree::Button(screen, "b", "Вторая");
  Object* status = Tree::Add(screen, "statusBox", "text", "Куплено");
  status->style = "status";
  status->Play("StatusText");
  tui::Highlights h;
  h.Update(t.Roots(), 1.0);
  tui::ViewInput in;
  in.roots = t.Roots();
  in.focused = a;
  in.highlights = &h;
  tui::View v = tui::Render(in, 60, 12);
  int row = RowOf(v, "Первая");
  EXPECT_TRUE(v.canvas.at(0, row).style.attr & tui::kReverse);
  EXPECT_FALSE(v.canvas.at(0, RowOf(v, "Вторая")).style.attr & tui::kReverse);
  EXPECT_TRUE(v.canvas.at(0, RowOf(v, "Куплено")).style.attr & tui::kReverse);
}

TEST(TuiRender, WideAndHostileTextStaysInItsCells) {
  Tree t;
  Object* screen = t.Root("screen", "group");
  Tree::Add(screen, "name", "text", "Имя\x1b]0;pwned\x07 中文");
  Tree::Add(screen, "odd", "text", "\xff\xfe");
  tui::View v = Draw(t, 40, 12);
  EXPECT_EQ(v.canvas.Row(0), "Имя]0;pwned 中文");
  EXPECT_EQ(v.canvas.Row(1), "\uFFFD\uFFFD");
  // A wide character keeps its right half as an empty cell, which the terminal skips.
  int x = 0;
  while (v.canvas.at(x, 0).ch != U'中') ++x;
  EXPECT_EQ(v.canvas.at(x + 1, 0).ch, 0u);
}

}  // namespace

namespace {

// A screen with a header and a panel of `rows` entries, each a name and a buy button.
struct Shop {
  Tree t;
  Object* header = nullptr;
  Object* panel = nullptr;
  Object* close = nullptr;
  std::vector<Object*> buy;
  explicit Shop(int rows) {
    Object* screen = t.Root("screen", "group");
    header = Tree::Add(screen, "header", "group");
    header->style = "header";
    Tree::Add(header, "money", "text", "Рубли 100");
    Tree::Add(header, "health", "text", "Здоровье 90%");
    for (int i = 0; i < 6; ++i) Tree::Button(screen, "act" + std::to_string(i), "Дело");
    panel = t.Root("panel", "panel");
    close = Tree::Button(panel, "close", "Закрыть", panel, false);
    for (int i = 0; i < rows; ++i) {
      Object* row = Tree::Add(panel, "row" + std::to_string(i), "group");
      row->layout = "row";
      Tree::Add(row, "name" + std::to_string(i), "text", "Товар " + std::to_string(i));
      buy.push_back(Tree::Button(row, "buy" + std::to_string(i), "Купить"));
    }
  }
  tui::View Draw(int w, int h, int scroll = 0) {
    tui::ViewInput in;
    in.roots = t.Roots();
    in.windows = {panel};
    in.language = "Russian";
    in.scroll = scroll;
    return tui::Render(in, w, h);
  }
};

TEST(TuiScroll, ATallWindowScrollsBelowTheHeaderFromEightyByTwentyFour) {
  Shop s(30);
  tui::View v = s.Draw(80, 24);
  ASSERT_FALSE(v.tooSmall);
  EXPECT_EQ(v.canvas.Row(0), "Рубли 100");  // the header is never covered
  EXPECT_EQ(v.canvas.Row(1), "Здоровье 90%");
  EXPECT_GT(v.maxScroll, 0);
  EXPECT_TRUE(Contains(v.canvas.Text(), "▼"));
  EXPECT_FALSE(Contains(v.canvas.Text(), "▲"));
  EXPECT_GE(v.Find(s.close), 0);
  EXPECT_EQ(v.Find(s.buy.back()), -1);  // out of sight, out of reach

  tui::View end = s.Draw(80, 24, 1000);  // held to what the window has
  EXPECT_EQ(end.scroll, end.maxScroll);
  EXPECT_TRUE(Contains(end.canvas.Text(), "▲"));
  EXPECT_TRUE(Contains(end.canvas.Text(), "Товар 29"));
  EXPECT_EQ(end.Find(s.close), -1);
  // Esc still finds the close button scrolled away, and keys keep their places.
  EXPECT_EQ(end.escape, s.close);
  EXPECT_EQ(HintOf(end, s.buy[29]), tui::kHintKeys[30]);
  // A click lands on the row drawn there, not on the one the layout put there before scrolling.
  const tui::Target& last = end.targets[end.Find(s.buy.back())];
  EXPECT_EQ(end.At(last.rect.x + 4, last.rect.y), end.Find(s.buy.back()));
  EXPECT_EQ(end.canvas.Row(0), "Рубли 100");
}

TEST(TuiScroll, KeysOfAWindowBelongToTheirPlaces) {
  Shop s(5);
  tui::View before = s.Draw(80, 24);
  EXPECT_EQ(HintOf(before, s.close), U'1');
  EXPECT_EQ(HintOf(before, s.buy[2]), U'4');
  // Bought, disabled or hidden: the others keep their keys.
  s.buy[0]->SetInteractable(false);
  s.buy[1]->SetActive(false);
  tui::View after = s.Draw(80, 24);
  EXPECT_EQ(HintOf(after, s.buy[0]), 0u);
  EXPECT_EQ(HintOf(after, s.buy[2]), U'4');
  EXPECT_EQ(HintOf(after, s.buy[4]), U'6');
}

// A catalogue in columns: name (and its effects under it) | price | requirements | action, the
// same columns for every entry, so prices, marks and keys line up down the list.
TEST(TuiRender, CatalogueEntriesShareTheirColumns) {
  Tree t;
  Object* panel = t.Root("panel", "panel");
  Tree::Button(panel, "close", "Закрыть", panel, false);
  struct Entry {
    const char* name;
    const char* price;
    const char* needs;
    const char* effects;
  } entries[] = {
      {"Батон хлеба", "15 руб.", "", "+10 % сытость · +1 % настроение"},
      {"Велосипед (нужна палатка, чтобы не увели)", "5 000 руб.", "✗ палатка", ""},
      {"Квартира", "1 500 000 руб. + 5 000 $", "✓ уважение 300", ""},
  };
  std::vector<Object*> buy;
  for (size_t i = 0; i < std::size(entries); ++i) {
    Object* row = Tree::Add(panel, "row" + std::to_string(i), "group");
    row->layout = "row";
    Tree::Add(row, "name" + std::to_string(i), "text", entries[i].name);
    Tree::Add(row, "price" + std::to_string(i), "text", entries[i].price)->style = "price";
    buy.push_back(Tree::Button(row, "buy" + std::to_string(i), "Купить"));
    row->SetData("needs", entries[i].needs);
    row->SetData("effects", entries[i].effects);
  }
  for (int width : {80, 120}) {
    tui::View v = Draw(t, width, 24, {panel});
    ASSERT_FALSE(v.tooSmall) << width;
    auto column = [&](const std::string& text) {
      int r = RowOf(v, text);
      return r < 0 ? -1
                   : static_cast<int>(tui::LineWidth(
                         tui::Styled(v.canvas.Row(r).substr(0, v.canvas.Row(r).find(text)))));
    };
    // Each key on the line of its entry's name, every key in one column.
    for (size_t i = 0; i < buy.size(); ++i) {
      const tui::Target& b = v.targets[v.Find(buy[i])];
      EXPECT_EQ(b.rect.x, v.targets[v.Find(buy[0])].rect.x) << width;
      EXPECT_EQ(b.rect.y, RowOf(v, std::string(entries[i].name).substr(0, 10))) << width;
    }
    EXPECT_EQ(column("15 руб."), column("5 000 руб.")) << width;
    EXPECT_EQ(column("✗ палатка"), column("✓ уважение 300")) << width;
    EXPECT_LT(column("5 000 руб."), column("✗ палатка")) << width;
    // An amount never breaks inside its digit groups; the effects go under the name.
    EXPECT_GE(RowOf(v, "1 500 000"), 0) << width;
    EXPECT_EQ(RowOf(v, "+10 % сытость"), RowOf(v, "Батон хлеба") + 1) << width;
  }
}

}  // namespace

// The column a text starts at on its row, in cells; -1 when it is not on screen.
int ColumnOf(const tui::View& v, const std::string& text) {
  const int r = RowOf(v, text);
  if (r < 0) return -1;
  const std::string row = v.canvas.Row(r);
  return static_cast<int>(tui::LineWidth(tui::Styled(row.substr(0, row.find(text)))));
}
int EndOf(const tui::View& v, const std::string& text) {
  const int x = ColumnOf(v, text);
  return x < 0 ? -1 : x + static_cast<int>(tui::LineWidth(tui::Styled(text)));
}

TEST(TuiRender, AnEntrysEffectsRunOnUnderColumnsThatHaveEnded) {
  Tree t;
  Object* panel = t.Root("panel", "panel");
  Tree::Button(panel, "close", "Закрыть", panel, false);
  const std::string effects = "+10 % сытость · +1 % настроение · +3 бут.";
  Object* row = Tree::Add(panel, "row", "group");
  row->layout = "row";
  Tree::Add(row, "name", "text", "Хлеб");
  Tree::Add(row, "price", "text", "1 500 000 руб. + 5 000 $")->style = "price";
  Object* buy = Tree::Button(row, "buy", "Купить");
  row->SetData("needs", "✓ уважение 300");
  row->SetData("effects", effects);
  tui::View v = Draw(t, 80, 24, {panel});
  ASSERT_FALSE(v.tooSmall);
  // Wider than the name's column: on the line under the name, whole, from the name's column,
  // and clear of the key.
  const int name = RowOf(v, "Хлеб");
  EXPECT_EQ(RowOf(v, effects), name + 1);
  EXPECT_EQ(ColumnOf(v, effects), ColumnOf(v, "Хлеб"));
  const tui::Target& key = v.targets[v.Find(buy)];
  EXPECT_EQ(key.rect.y, name);
  EXPECT_LT(EndOf(v, effects), key.rect.x);
}

TEST(TuiRender, ABarsExtrasStandClearOfItsPercentage) {
  Tree t;
  Object* screen = t.Root("screen", "group");
  struct Case {
    const char* id;
    float fill;
    const char* pct;
  };
  const Case cases[] = {{"full", 1.0f, "100%"}, {"almost", 0.99f, "99%"}, {"empty", 0.0f, "0%"}};
  for (const Case& c : cases) {
    Object* bar = Tree::Add(screen, c.id, "image");
    bar->style = "bar";
    bar->SetFillAmount(c.fill);
    bar->SetData("alarm", "12 s to the end");
  }
  tui::View v = Draw(t, 60, 12);
  ASSERT_FALSE(v.tooSmall);
  for (const Case& c : cases) {
    const int r = RowOf(v, std::string("▏") + c.pct);
    ASSERT_GE(r, 0) << c.id;
    const std::string row = v.canvas.Row(r);
    EXPECT_NE(row.find(std::string(c.pct) + " "), std::string::npos) << row;  // never "99%⚠"
    EXPECT_EQ(ColumnOf(v, std::string("▏") + c.pct) + 6,
              static_cast<int>(tui::LineWidth(tui::Styled(row.substr(0, row.find("⚠"))))))
        << row;
  }
}

TEST(TuiRender, ATableLinesUpTheCellsOfTextsShapedAlike) {
  Tree t;
  Object* panel = t.Root("odds", "panel");
  panel->layout = "table";
  Tree::Add(panel, "title", "text", "One-armed bandit")->style = "title";
  for (const char* line : {"Diamond ×3: 0.34%, prize 200", "Seven ×3: 0.22%, prize 1000",
                           "Cherry ×3: 10.34%, prize 1500"})
    Tree::Add(panel, line, "text", line);
  Tree::Add(panel, "hidden", "text", "Melon ×3: 0.22%, prize 600")->SetActive(false);
  Tree::Add(panel, "return", "text", "A pull at 25 RUB brings -6.10 RUB on average");
  // One line of a shape is no table: it stays as written.
  Tree::Add(panel, "net", "text", "This life so far: 0 pulls, +0 RUB");
  Tree::Add(panel, "wheel", "text", "Wheel of fortune")->style = "title";
  for (const char* line : {"-50 000 RUB: 13.33%", "+ 100 RUB: 10.00%"})
    Tree::Add(panel, line, "text", line);
  // Lines too wide together for the window stay as written until it is wide enough.
  for (const char* line :
       {"Theft (A loaf of bread): a fine with a chance of 15.15%, fine 1250 RUB, "
        "568.18 RUB on average",
        "Pick pockets: a fine with a chance of 20.00%, fine 2 000 RUB, 400 RUB on "
        "average"})
    Tree::Add(panel, line, "text", line);
  Tree::Button(panel, "close", "Close", panel, false);

  for (int width : {80, 160}) {
    tui::View v = Draw(t, width, 40, {panel});
    ASSERT_FALSE(v.tooSmall) << width;
    // Names to the left, figures to the right, the cells after them in one column; the
    // separators go.
    EXPECT_EQ(ColumnOf(v, "Diamond ×3"), ColumnOf(v, "Cherry ×3")) << width;
    EXPECT_EQ(EndOf(v, "0.34%"), EndOf(v, "10.34%")) << width;
    EXPECT_EQ(EndOf(v, "0.22%"), EndOf(v, "10.34%")) << width;
    EXPECT_EQ(ColumnOf(v, "prize 200"), ColumnOf(v, "prize 1500")) << width;
    EXPECT_LT(EndOf(v, "Diamond ×3"), ColumnOf(v, "0.34%")) << width;
    EXPECT_FALSE(Contains(v.canvas.Row(RowOf(v, "Diamond ×3")), ":")) << width;
    EXPECT_EQ(RowOf(v, "prize 600"), -1) << width;  // what is hidden takes no line
    EXPECT_EQ(RowOf(v, "Cherry ×3"), RowOf(v, "Diamond ×3") + 2) << width;
    EXPECT_EQ(EndOf(v, "-50 000 RUB"), EndOf(v, "+ 100 RUB")) << width;
    EXPECT_EQ(EndOf(v, "13.33%"), EndOf(v, "10.00%")) << width;
    EXPECT_GE(RowOf(v, "This life so far: 0 pulls, +0 RUB"), 0) << width;
    EXPECT_GE(RowOf(v, "A pull at 25 RUB brings -6.10 RUB on average"), 0) << width;
    EXPECT_EQ(RowOf(v, "Pick pockets: a fine") >= 0, width == 80) << width;
    if (width == 160) {
      EXPECT_EQ(ColumnOf(v, "fine 1250 RUB"), ColumnOf(v, "fine 2 000 RUB"));
    }
  }
}

TEST(TuiRender, TheJournalsLastLinesShowWhereTheScreenHasRowsForThem) {
  Tree t;
  Object* screen = t.Root("screen", "group");
  for (int i = 0; i < 10; ++i)
    Tree::Button(screen, "b" + std::to_string(i), "Shop " + std::to_string(i));
  Object* recent = Tree::Add(screen, "recent", "group");
  recent->style = "recent";
  for (const char* line : {"Food: bread −15 RUB", "Jobs: wagons +80 RUB", "Exchange: +30 RUB"})
    Tree::Add(recent, line, "text", line);
  // Ten buttons and the key help take eleven rows; each line wants one more, and as many show
  // as there are rows for, the newest (the first) first.
  struct Case {
    int height;
    bool bread, wagons, exchange;
  };
  for (const Case c : {Case{12, true, false, false}, Case{13, true, true, false},
                       Case{14, true, true, true}, Case{24, true, true, true}}) {
    tui::View v = Draw(t, 80, c.height);
    ASSERT_FALSE(v.tooSmall) << c.height;
    EXPECT_EQ(RowOf(v, "Food: bread") >= 0, c.bread) << c.height;
    EXPECT_EQ(RowOf(v, "Jobs: wagons +80 RUB") >= 0, c.wagons) << c.height;
    EXPECT_EQ(RowOf(v, "Exchange: +30 RUB") >= 0, c.exchange) << c.height;
    EXPECT_GE(RowOf(v, "Shop 9"), 0) << c.height;
  }
}
