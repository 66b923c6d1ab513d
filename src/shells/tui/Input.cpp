/*
 * Turns one input event into at most one action, without changing the view or any object itself.
 * Route finds the focused object among the view's targets, then picks a press, focus move, slider
 * change, scroll or quit. Tab walks the reach order through Cycle, arrows search by position
 * through Toward, and slider keys go through SlideBy. Only targets that are both reachable and
 * enabled can be focused or pressed through the target list.
 */
#include "shells/tui/Input.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/Object.h"

namespace tui {

using platform::Object;

// Pairs the two tables by position, so they must keep the same length and order: й gives q, and so
// quits in either layout. Other characters pass through unchanged.
char32_t LatinKey(char32_t ch) {
  // The ЙЦУКЕН layout over QWERTY, lower case; capitals map to capitals.
  static constexpr char32_t kRussian[] = U"йцукенгшщзфывапролдячсмитьЙЦУКЕНГШЩЗФЫВАПРОЛДЯЧСМИТЬ";
  static constexpr char kLatin[] = "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM";
  for (size_t i = 0; kRussian[i]; ++i)
    if (kRussian[i] == ch) return static_cast<char32_t>(kLatin[i]);
  return ch;
}

namespace {

bool Usable(const Target& t) { return t.reachable && t.enabled; }

// The next usable target in reach order, `step` = +1 or -1, wrapping; from nothing, the first.
int Cycle(const View& v, int current, int step) {
  int n = static_cast<int>(v.reach.size());
  if (n == 0) return -1;
  int pos = -1;
  for (int i = 0; i < n; ++i)
    if (v.reach[i] == current) pos = i;
  // With no current target, going forward starts at -1 so that index 0 is tried first, and going
  // back starts at 0 so that the last one is.
  if (pos < 0) pos = step > 0 ? -1 : 0;
  for (int k = 1; k <= n; ++k) {
    // The second modulo is needed because % keeps the sign in C++: with n = 4, stepping back from
    // 0 gives -1, then 3. At k = n the search returns to the current target, so a lone usable one
    // keeps the focus.
    int i = ((pos + step * k) % n + n) % n;
    if (Usable(v.targets[v.reach[i]])) return v.reach[i];
  }
  return -1;
}

// The nearest usable target in a direction, the same window first.
int Toward(const View& v, int current, Event::Kind dir) {
  const Rect& c = v.targets[current].rect;
  long best = std::numeric_limits<long>::max();
  int found = -1;
  for (int i : v.reach) {
    const Target& t = v.targets[i];
    if (i == current || !Usable(t)) continue;
    long dx = t.rect.x - c.x, dy = t.rect.y - c.y, score;
    switch (dir) {
      case Event::Down:
        if (dy <= 0) continue;
        // Rows outweigh columns: a target 1 row down and 30 columns aside scores 1030 and beats
        // one 2 rows straight down at 2000. Left and Right weigh rows the same way, to stay on the
        // current row where possible.
        score = dy * 1000 + std::labs(dx);
        break;
      case Event::Up:
        if (dy >= 0) continue;
        score = -dy * 1000 + std::labs(dx);
        break;
      case Event::Right:
        if (dx <= 0) continue;
        score = std::labs(dy) * 1000 + dx;
        break;
      case Event::Left:
        if (dx >= 0) continue;
        score = std::labs(dy) * 1000 - dx;
        break;
      default:
        continue;
    }
    if (t.layer != v.targets[current].layer) score += 1000000000L;
    if (score < best) {
      best = score;
      found = i;
    }
  }
  if (found >= 0) return found;
  return Cycle(v, current, dir == Event::Down || dir == Event::Right ? 1 : -1);
}

Action SlideBy(const Target& t, float steps) {
  const Object& o = *t.object;
  float range = o.maxValue() - o.minValue();
  // A range of 0 to 1 moves by 0.05 a step. An empty range would give a step of 0, so the next
  // line falls back to 1.
  float step = o.wholeNumbers() ? 1.0f : range / 20.0f;
  if (!(step > 0)) step = 1;
  return {Action::Slide, t.object, o.value() + steps * step};
}

}  // namespace

Action Route(const View& view, const Object* focused, const Event& e) {
  if (view.tooSmall) {
    if (e.kind == Event::Char && LatinKey(e.ch) == U'q') return {Action::Quit};
    // Esc still closes the window that did not fit, and with it the reason for the message.
    if (e.kind == Event::Escape && view.escape) return {Action::Press, view.escape};
    return {};
  }
  int cur = focused ? view.Find(focused) : -1;
  // A focused target that has become disabled or unreachable counts as no focus, so Enter does
  // nothing and arrows start again from the first usable target.
  if (cur >= 0 && !Usable(view.targets[cur])) cur = -1;
  const Target* ct = cur >= 0 ? &view.targets[cur] : nullptr;
  auto focus = [&](int i) -> Action {
    if (i < 0) return {};
    return {Action::Focus, view.targets[i].object};
  };
  auto press = [&](int i) -> Action {
    if (i < 0 || !Usable(view.targets[i])) return {};
    // A slider has nothing to press, so Enter, a hint or a click beside its track only focuses it,
    // ready for the slider keys.
    if (view.targets[i].slider) return focus(i);
    return {Action::Press, view.targets[i].object};
  };
  bool onSlider = ct && ct->slider;

  switch (e.kind) {
    case Event::Char: {
      char32_t k = LatinKey(e.ch);
      if (k == U'q') return {Action::Quit};
      if (k == U' ') return press(cur);
      if (onSlider && (k == U'+' || k == U'=')) return SlideBy(*ct, 1);
      if (onSlider && (k == U'-' || k == U'_')) return SlideBy(*ct, -1);
      return press(view.ByHint(k));
    }
    case Event::Enter:
      return press(cur);
    case Event::Escape: {
      // The close button may be scrolled out of sight: it still closes.
      int close = view.CloseTarget();
      if (close < 0 && view.escape) return {Action::Press, view.escape};
      return press(close);
    }
    case Event::Tab:
      return focus(Cycle(view, cur, 1));
    case Event::BackTab:
      return focus(Cycle(view, cur, -1));
    case Event::Left:
    case Event::Right:
      if (onSlider) return SlideBy(*ct, e.kind == Event::Right ? 1 : -1);
      [[fallthrough]];
    case Event::Up:
    case Event::Down:
      return focus(cur < 0 ? Cycle(view, -1, 1) : Toward(view, cur, e.kind));
    case Event::PageUp:
    case Event::PageDown:
      // Ten steps cover half the range of a fractional slider, or 10 units of a whole-number one.
      if (onSlider) return SlideBy(*ct, e.kind == Event::PageUp ? 10 : -10);
      return {Action::Scroll, nullptr,
              static_cast<float>(e.kind == Event::PageUp ? -view.page : view.page)};
    case Event::WheelUp:
    case Event::WheelDown:
      return {Action::Scroll, nullptr, e.kind == Event::WheelUp ? -3.0f : 3.0f};
    case Event::Home:
    case Event::End:
      if (onSlider)
        return {Action::Slide, ct->object,
                e.kind == Event::Home ? ct->object->minValue() : ct->object->maxValue()};
      return {};
    case Event::Click: {
      int i = view.At(e.x, e.y);
      if (i < 0 || !Usable(view.targets[i])) return {};
      const Target& t = view.targets[i];
      if (t.slider && t.track.Contains(e.x, e.y)) {
        const Object& o = *t.object;
        // Dividing by the width less one lets both ends of the track be reached: on a track 11
        // wide, a click 5 cells in gives 0.5, which is 50 on a range of 0 to 100. A track one cell
        // wide gives the minimum instead of dividing by zero.
        float f = t.track.w > 1
                      ? static_cast<float>(e.x - t.track.x) / static_cast<float>(t.track.w - 1)
                      : 0;
        return {Action::Slide, t.object, o.minValue() + f * (o.maxValue() - o.minValue())};
      }
      return press(i);
    }
    default:
      return {};
  }
}

}  // namespace tui
