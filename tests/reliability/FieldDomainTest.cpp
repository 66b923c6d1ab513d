// A number whose meaning has a domain is refused by the scene loader outside it, with file and
// path: a negative price would make a spin pay the player.
#include <gtest/gtest.h>

#include <string>

#include "platform/Assets.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "support/TestServices.h"

namespace {

// Builds a scene that holds one component and no objects, and returns all its faults as one text,
// "" when it builds. `fields` is pasted in as it stands, so it has to be a complete JSON object.
std::string BuildFaults(const std::string& component, const std::string& fields) {
  platform::MemoryAssets assets;
  assets.Add("scenes/Fields.json", "{\"objects\": [], \"components\": [{\"type\": \"" + component +
                                       "\", \"fields\": " + fields + "}]}");
  probe::TestServices game;
  platform::SceneSource source;
  // The source keeps plain pointers to the assets and the services, so both must outlive the
  // BuildScene call.
  source.assets = &assets;
  source.services = &game.services;
  source.findType = [](const std::string& type) { return platform::Registry::Global().Find(type); };
  return platform::BuildScene("Fields", source).allErrors();
}

TEST(FieldDomain, ValuesOutsideAFieldsDomainAreRefusedWithFileAndPath) {
  // The cases sit on each side of a boundary. A price must be above 0, so 0 is refused and 1
  // accepted; an interval may be 0, so 0 is accepted and -0.5 refused.
  const struct {
    const char* component;
    const char* fields;
    const char* fault;  // "" when the scene builds
  } cases[] = {
      {"Wheel", R"({"wheelPrice": -5})",
       "Fields.json: components[0].fields.wheelPrice: value -5 is outside its domain: above 0"},
      {"Wheel", R"({"wheelPrice": 0})",
       "Fields.json: components[0].fields.wheelPrice: value 0 is outside its domain: above 0"},
      {"Wheel", R"({"wheelPrice": 1})", ""},
      {"GambleGame", R"({"spinPrice": -25})",
       "Fields.json: components[0].fields.spinPrice: value -25 is outside its domain: above 0"},
      {"GambleGame", R"({"spinPrice": 25})", ""},
      {"Row", R"({"timeInterval": -0.5})",
       "Fields.json: components[0].fields.timeInterval: value -0.5 is outside its domain: at "
       "least 0"},
      {"Row", R"({"timeInterval": 0})", ""},
      {"Wheel", R"({"timeInterval": -1})",
       "Fields.json: components[0].fields.timeInterval: value -1 is outside its domain: at least "
       "0"},
  };
  // The whole text is compared, so a second, unexpected fault fails the case as well.
  for (const auto& k : cases) EXPECT_EQ(BuildFaults(k.component, k.fields), k.fault) << k.fields;
}

}  // namespace
