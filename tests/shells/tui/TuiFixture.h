// A hand-built object tree for the terminal shell's tests: no scene file, no game, just the
// widgets the view and the input routing read.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "shells/tui/View.h"

namespace tuitest {

using platform::Object;

struct Tree {
  std::vector<std::unique_ptr<Object>> roots;

  Object* Root(const std::string& id, const std::string& kind, const std::string& text = "") {
    roots.push_back(std::make_unique<Object>(id, kind));
    roots.back()->SetText(text);
    return roots.back().get();
  }
  static Object* Add(Object* parent, const std::string& id, const std::string& kind,
                     const std::string& text = "") {
    Object* o = parent->AddChild(std::make_unique<Object>(id, kind));
    o->SetText(text);
    return o;
  }
  // A button that shows or hides `panel` when pressed (what the scenes' close buttons do).
  static Object* Button(Object* parent, const std::string& id, const std::string& text,
                        Object* panel = nullptr, bool show = true) {
    Object* b = Add(parent, id, "button", text);
    platform::Binding bind;
    bind.object = panel ? panel : b;
    bind.operation = "SetActive";
    bind.arg = std::make_shared<const nlohmann::ordered_json>(show);
    b->onClick().push_back(bind);
    return b;
  }
  std::vector<Object*> Roots() const {
    std::vector<Object*> out;
    for (auto& r : roots) out.push_back(r.get());
    return out;
  }
};

inline tui::View Draw(const Tree& t, int w, int h, std::vector<Object*> windows = {},
                      const Object* focused = nullptr, const std::string& language = "English") {
  tui::ViewInput in;
  in.roots = t.Roots();
  in.windows = std::move(windows);
  in.focused = focused;
  in.language = language;
  return tui::Render(in, w, h);
}

// The hint key shown for an object, or 0.
inline char32_t HintOf(const tui::View& v, const Object* o) {
  int i = v.Find(o);
  return i < 0 ? 0 : v.targets[i].hint;
}

}  // namespace tuitest
