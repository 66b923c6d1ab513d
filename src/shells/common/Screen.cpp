/*
 * Judges windows and their close buttons by an object's kind, style, parents and click bindings,
 * and words a bar's fill.
 */
#include "shells/common/Screen.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/NumberText.h"

namespace shells {

using platform::Object;

namespace {

// Compares the id's ending without regard to case: "adClose" matches, "closeAd" does not.
bool NamedClose(const Object& o) {
  static constexpr std::string_view kClose = "close";
  const std::string& id = o.id();
  if (id.size() < kClose.size()) return false;
  for (size_t i = 0; i < kClose.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(id[id.size() - kClose.size() + i])) != kClose[i])
      return false;
  return true;
}

}  // namespace

bool IsWindow(const Object& o) {
  return o.kind() == "panel" && (!o.parent() || o.style == "overlay");
}

bool ClosesWindow(const Object& o) {
  if (o.style == "close") return true;
  const Object* window = o.parent();
  while (window && !IsWindow(*window)) window = window->parent();
  if (!window) return false;
  if (NamedClose(o)) return true;
  // A binding hides the window when its target is that window and its argument is false.
  for (const platform::Binding& b : o.onClick())
    if (b.object == window && b.arg && b.arg->is_boolean() && !b.arg->get<bool>()) return true;
  return false;
}

std::string PercentText(float fill) {
  // The negated test also sends NaN to "0%".
  if (!(fill > 0)) return "0%";
  if (fill >= 1) return "100%";
  // 0.004 rounds to 0 and is raised to 1; 0.999 rounds to 100 and is lowered to 99.
  int32_t p = std::clamp(platform::RoundToInt(static_cast<double>(fill) * 100.0), 1, 99);
  return platform::ToText(p) + "%";
}

}  // namespace shells
