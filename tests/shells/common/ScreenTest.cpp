#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "shells/common/Screen.h"

namespace {

using platform::Object;

TEST(ShellsScreen, PercentNeverClaimsEmptyOrFullWrongly) {
  struct Case {
    float fill;
    const char* text;
  } cases[] = {
      {0.0f, "0%"},
      {1.0f, "100%"},
      {0.62f, "62%"},
      {0.5f, "50%"},
      {0.001f, "1%"},
      {0.004f, "1%"},
      {0.999f, "99%"},
      {0.9951f, "99%"},
      {0.994f, "99%"},
      {0.25f, "25%"},
      {-0.0f, "0%"},
      {-1, "0%"},
      {2, "100%"},
      {0.135f, "14%"},
      {0.125f, "12%"},  // halves to even
      {std::numeric_limits<float>::quiet_NaN(), "0%"},
  };
  for (const Case& c : cases) EXPECT_EQ(shells::PercentText(c.fill), c.text) << c.fill;
}

TEST(ShellsScreen, EscPressesWhatClosesTheWindowItSitsIn) {
  Object root("screen", "group");
  Object* window = root.AddChild(std::make_unique<Object>("panelTrade", "panel"));
  Object* section = window->AddChild(std::make_unique<Object>("sheet", "panel"));
  Object* hides = section->AddChild(std::make_unique<Object>("back", "button"));
  Object* named = window->AddChild(std::make_unique<Object>("panelTradeClose", "button"));
  Object* other = window->AddChild(std::make_unique<Object>("buy", "button"));
  Object* styled = root.AddChild(std::make_unique<Object>("menu", "button"));
  Object* namedOutside = root.AddChild(std::make_unique<Object>("mainClose", "button"));
  styled->style = "close";
  auto hideBinding = [](Object* target, bool show) {
    platform::Binding b;
    b.object = target;
    b.operation = "SetActive";
    b.arg = std::make_shared<const nlohmann::ordered_json>(show);
    return b;
  };
  // Only a panel at the root is a window: `screen` is a group, so the trade panel is not one
  // until it stands alone.
  EXPECT_FALSE(shells::IsWindow(*window));
  EXPECT_FALSE(shells::ClosesWindow(*named));
  std::unique_ptr<Object> alone = root.DetachChild(window);
  EXPECT_TRUE(shells::IsWindow(*alone));
  EXPECT_FALSE(shells::IsWindow(*section));

  hides->onClick().push_back(hideBinding(alone.get(), false));
  other->onClick().push_back(hideBinding(alone.get(), true));  // shows it: not a close
  EXPECT_TRUE(shells::ClosesWindow(*hides));                   // from inside a section
  EXPECT_TRUE(shells::ClosesWindow(*named));
  EXPECT_FALSE(shells::ClosesWindow(*other));
  EXPECT_TRUE(shells::ClosesWindow(*styled));         // the main screen's own
  EXPECT_FALSE(shells::ClosesWindow(*namedOutside));  // a name counts only in a window
}

}  // namespace
