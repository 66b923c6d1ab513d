/*
 * Exercises the reading of ad settings from JSON into an AdSettings, with faults gathered as lines
 * in a vector of strings. ParseAdSettings is given text directly, while LoadAdSettings takes it
 * from an asset store, either the shipped folder or one held in memory. A refusal must name the
 * faulty member and leave the settings as they were. The last test goes through app::Game, whose
 * constructor turns the same kind of fault into a StartupError.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/AdSettings.h"
#include "platform/Assets.h"

namespace platform {
namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  // The separator is chosen while out still lacks the current line, so none leads the result: "a"
  // and "b" give "a | b".
  for (const auto& l : lines) out += (out.empty() ? "" : " | ") + l;
  return out;
}

TEST(AdSettings, ReadsEveryMemberAndKeepsDefaultsForTheRest) {
  AdSettings s;
  std::vector<std::string> errors;
  // A loadSeconds of 0 is accepted, being the bottom of its range, whereas videoSeconds must be
  // above 0.
  ASSERT_TRUE(ParseAdSettings(R"({"applicationId": "app-1", "bannerId": "b", "bonusVideoId": "v",
                                  "restoreVideoId": "r", "videoSeconds": 2.5, "loadSeconds": 0})",
                              s, errors))
      << Joined(errors);
  EXPECT_EQ(s.applicationId, "app-1");
  EXPECT_EQ(s.bannerId, "b");
  EXPECT_EQ(s.bonusVideoId, "v");
  EXPECT_EQ(s.restoreVideoId, "r");
  EXPECT_EQ(s.videoSeconds, 2.5f);
  EXPECT_EQ(s.loadSeconds, 0.0f);

  AdSettings d;
  ASSERT_TRUE(ParseAdSettings("{}", d, errors));
  EXPECT_EQ(d.applicationId, "");
  EXPECT_EQ(d.videoSeconds, 5.0f);
  EXPECT_EQ(d.loadSeconds, 1.0f);
}

TEST(AdSettings, RefusesABrokenFileNamingTheFault) {
  const struct {
    const char* text;
    const char* fault;
  } cases[] = {
      {"{", "settings/ads.json: not valid JSON"},
      {"[]", "settings/ads.json: settings: expected an object, found a list"},
      {R"({"bannerID": "x"})", "settings/ads.json: settings.bannerID: unknown field"},
      {R"({"applicationId": 7})", "settings/ads.json: settings.applicationId: expected a string"},
      {R"({"videoSeconds": "5"})", "settings/ads.json: settings.videoSeconds: expected a number"},
      {R"({"videoSeconds": 0})",
       "settings/ads.json: settings.videoSeconds: expected more than 0 to 3600 seconds, found 0"},
      {R"({"videoSeconds": -5})", "settings.videoSeconds: expected more than 0 to 3600"},
      {R"({"videoSeconds": 1e9})", "settings.videoSeconds: expected more than 0 to 3600"},
      {R"({"videoSeconds": 1e300})", "settings.videoSeconds: value 1e+300 is out of range"},
      {R"({"loadSeconds": -0.5})",
       "settings/ads.json: settings.loadSeconds: expected 0 to 3600 seconds, found -0.5"},
  };
  for (const auto& k : cases) {
    AdSettings s;
    // A value set beforehand shows whether a refusal leaves the settings untouched; a fresh struct
    // could not tell that from a reset to the defaults.
    s.bannerId = "kept";
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseAdSettings(k.text, s, errors)) << k.text;
    // A substring search lets a case give only part of the message, and does not mind other faults
    // joined to it.
    EXPECT_NE(Joined(errors).find(k.fault), std::string::npos) << k.text << " → " << Joined(errors);
    EXPECT_EQ(s.bannerId, "kept") << "a refused file changes nothing: " << k.text;
  }
}

TEST(AdSettings, TheShippedFileHasNoIdentifiersAndAFiveSecondVideo) {
  DirAssets assets(STREETLIFE_ASSETS_DIR);
  AdSettings s;
  std::vector<std::string> errors;
  ASSERT_TRUE(LoadAdSettings(assets, s, errors)) << Joined(errors);
  EXPECT_EQ(s.applicationId + s.bannerId + s.bonusVideoId + s.restoreVideoId, "");
  EXPECT_EQ(s.videoSeconds, 5.0f);

  MemoryAssets none;
  ASSERT_TRUE(LoadAdSettings(none, s, errors)) << "no file: the defaults";
  EXPECT_EQ(s.videoSeconds, 5.0f);
}

TEST(AdSettings, ABrokenFileStopsTheGameAtStartWithItsFault) {
  app::GameOptions options;
  auto assets = std::make_unique<MemoryAssets>();
  // The files are added before the move below, which leaves this pointer null.
  assets->Add("scenes/Empty.json", R"({"objects": []})");
  assets->Add("settings/ads.json", R"({"videoSeconds": "long"})");
  options.assets = std::move(assets);
  options.memoryPrefs = true;
  options.firstScene = "Empty";
  options.startupChecks = false;
  try {
    app::Game game(std::move(options));
    // Reached only if the constructor returns, since a throw leaves the block at once.
    ADD_FAILURE() << "the game started with a broken settings file";
  } catch (const app::StartupError& e) {
    EXPECT_NE(std::string(e.what()).find("settings/ads.json: settings.videoSeconds"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace platform
