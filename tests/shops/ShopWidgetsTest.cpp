// Every shop of the real scenes draws one row per catalogue entry: each of its widget arrays (the
// entries' buttons, texts and prices) is exactly as long as its catalogue, and no slot is empty.
// A scene edit that adds an entry without its row (or a row without its entry) fails here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Json.h"
#include "support/GameConsole.h"

namespace {

using platform::Json;

// A list of screen objects is dumped as their references ("#buyHealth0"), an empty slot as null.
bool IsObjectReference(const Json& j) {
  return j.is_string() && j.get<std::string>().rfind('#', 0) == 0;
}

TEST(Shops, EveryWidgetArrayMatchesItsCatalogue) {
  auto c = support::RealConsole();
  support::NewLife(*c);
  Json all = platform::ParseJson(support::Cmd(*c, "dump"));
  ASSERT_TRUE(all.is_object());
  int shops = 0;
  for (auto& [id, fields] : all.items()) {
    if (!fields.contains("shopBttns")) continue;
    ++shops;
    std::string catalogue;
    std::vector<std::string> widgets;
    for (auto& [name, value] : fields.items()) {
      if (name.rfind("shop", 0) != 0 || !value.is_array()) continue;
      const bool records = !value.empty() && value[0].is_object();
      if (!records) {
        widgets.push_back(name);
      } else {
        EXPECT_TRUE(catalogue.empty())
            << id << ": two catalogues, " << catalogue << " and " << name;
        catalogue = name;
      }
    }
    ASSERT_FALSE(catalogue.empty()) << id << " has no catalogue";
    EXPECT_GE(widgets.size(), 2u) << id;
    const size_t entries = fields[catalogue].size();
    EXPECT_GT(entries, 0u) << id;
    for (const std::string& w : widgets) {
      EXPECT_EQ(fields[w].size(), entries) << id << "." << w << " against " << catalogue;
      for (size_t i = 0; i < fields[w].size(); ++i)
        EXPECT_TRUE(IsObjectReference(fields[w][i]))
            << id << "." << w << "[" << i << "] is " << fields[w][i].dump();
    }
  }
  // Meal and drinks, health, jobs, study, property, transport, business, government, magic.
  EXPECT_EQ(shops, 9);
}

}  // namespace
