// Nesting thousands of levels deep, in every JSON the game reads: each is refused with a message
// while it is read, and nothing crashes (walking such a value would exhaust the stack).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Json.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "support/GameConsole.h"

namespace {

using platform::Json;
using platform::ParseJson;
using support::Cmd;
using support::Get;
using support::Ok;

// Puts `inner` inside `depth` lists: Nested(2) is "[[0]]", and a depth of 0 gives `inner` alone.
std::string Nested(size_t depth, const std::string& inner = "0") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(DeepInput, ParsingStopsPastTheDepthLimit) {
  std::string error;
  // The limit is inclusive: a text of exactly kJsonMaxDepth levels is read, and one more level is
  // refused. dump() without arguments writes no spaces, so the accepted value must give back the
  // input text itself.
  EXPECT_EQ(ParseJson(Nested(platform::kJsonMaxDepth), &error).dump(),
            Nested(platform::kJsonMaxDepth));
  for (size_t depth : {platform::kJsonMaxDepth + 1, size_t{100000}}) {
    // Cleared so that the message checked below comes from this parse and not from the one before.
    error.clear();
    EXPECT_TRUE(ParseJson(Nested(depth), &error).is_discarded()) << depth;
    EXPECT_EQ(error, platform::kJsonTooDeep);
  }
  // Objects count as lists do, and an unclosed text is refused at the limit too.
  std::string objects;
  // 300 opened objects and no closing brace. The expected error is the depth one, so the parser
  // has to stop at the limit before it meets the end of the text.
  for (int k = 0; k < 300; ++k) objects += "{\"a\":";
  EXPECT_TRUE(ParseJson(objects, &error).is_discarded());
  EXPECT_EQ(error, platform::kJsonTooDeep);
}

TEST(DeepInput, ObjectsKeepTheirOrderAndTheLastOfARepeatedMember) {
  // Both sides of the size at which an object starts to index its keys.
  for (int size : {3, 40}) {
    std::string text = "{";
    // The keys go in from highest to lowest, so sorting by name would show. For size 3 the text
    // holds k2, k1, k0 and then k1 again, and the result must be k2, k1 (now "again"), k0.
    for (int k = size - 1; k >= 0; --k)
      text += "\"k" + std::to_string(k) + "\":" + std::to_string(k) + ",";
    text += "\"k1\":\"again\"}";
    Json j = ParseJson(text);
    ASSERT_TRUE(j.is_object()) << text;
    EXPECT_EQ(j.size(), static_cast<size_t>(size));
    EXPECT_EQ(j.begin().key(), "k" + std::to_string(size - 1));
    EXPECT_EQ(j["k1"], "again");
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // k0 is written last among the distinct keys, so k1 stands second from the end. Had the
    // repetition moved it, it would be last.
    EXPECT_EQ(keys[keys.size() - 2], "k1") << "a repeated member stays where it first was";
    EXPECT_EQ(Json::parse(text), j) << "the same value as nlohmann's own parser";
  }
}

TEST(DeepInput, ParseErrorsQuoteOnlyAnExcerpt) {
  std::string error;
  const std::string tail(1000000, 'x');
  EXPECT_TRUE(ParseJson("{\"SV\": \"" + tail, &error).is_discarded());
  EXPECT_LT(error.size(), 200u) << error.substr(0, 300);
  EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
  EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  EXPECT_EQ(platform::Excerpt(std::string("ab\xff") + "c"),
            "\"ab\xEF\xBF\xBD"
            "c\"");
  // The limit counts bytes of the text, without the quotes and the ellipsis. In the case below,
  // nine letters and a two-byte character make 11 bytes; a cut at 10 would fall inside the
  // character, so it is dropped whole.
  EXPECT_EQ(platform::Excerpt(std::string(50, 'y'), 10), "\"yyyyyyyyyy…\"");
  // A cut never splits a character.
  EXPECT_EQ(platform::Excerpt(std::string("aaaaaaaaa") + "ж", 10), "\"aaaaaaaaa…\"");
}

TEST(DeepInput, ADeepSaveIsSetAsideAndTheNextStartStillContinues) {
  auto c = support::RealConsole("en");
  // Only sName is too deep and sYear is a good value, yet the record is refused as a whole and
  // nothing of it is used.
  Ok(*c, "prefs set SV {\"sName\": " + Nested(100000, "\"x\"") + ", \"sYear\": 30}");
  Ok(*c, "call MenuController.ContinueGame");
  // The call only asks for the game scene; frames have to run before it is loaded and the save is
  // read.
  Ok(*c, "frames 2");
  EXPECT_EQ(Cmd(*c, "prefs has SV"), "false");
  // The unreadable text is moved to another key, not deleted, and with SV gone the start panel of
  // a new life is shown.
  EXPECT_EQ(Cmd(*c, "prefs has SV.corrupt"), "true");
  EXPECT_EQ(Get(*c, "#StartGamePanel.shown"), true);
  EXPECT_FALSE(c->failed());
}

TEST(DeepInput, ADeepConsoleArgumentIsAnError) {
  auto c = support::RealConsole("en");
  support::NewLife(*c);
  for (const std::string& command :
       {"set GameController.Name " + Nested(100000), "seconds " + Nested(100000),
        "call GameController.DayLive " + Nested(100000)}) {
    const std::string answer = Cmd(*c, command);
    // rfind with position 0 can match only at the very start, so this is a "begins with" test that
    // does not search the whole answer.
    EXPECT_EQ(answer.rfind("error: ", 0), 0u) << answer.substr(0, 200);
    EXPECT_NE(answer.find(platform::kJsonTooDeep), std::string::npos) << answer.substr(0, 200);
    EXPECT_LT(answer.size(), 300u) << "the argument is quoted as an excerpt";
  }
  // After three refused commands the console still answers and is in the same scene.
  EXPECT_EQ(Cmd(*c, "scene"), "\"GameScene\"");
}

TEST(DeepInput, ADeepSceneIsRefusedWithItsFile) {
  std::string children;
  // Each panel opens an object and a list, so 14000 panels are 28000 levels. The ids differ, so
  // that a repeated id cannot be the reason for the refusal.
  for (int k = 0; k < 14000; ++k)
    children += "{\"id\": \"o" + std::to_string(k) + "\", \"kind\": \"panel\", \"children\": [";
  children += "{\"id\": \"leaf\", \"kind\": \"panel\"}";
  for (int k = 0; k < 14000; ++k) children += "]}";
  // The depth sits once in the object tree and once in a component's field. Both must give the
  // same message, because the text is refused before either part is interpreted.
  const std::string scenes[] = {
      "{\"objects\": [" + children + "], \"components\": []}",
      "{\"objects\": [], \"components\": [{\"type\": \"Probe\", \"fields\": {\"buttons\": " +
          Nested(65000, "\"#x\"") + "}}]}",
  };
  for (const std::string& text : scenes) {
    platform::MemoryAssets assets;
    assets.Add("scenes/Deep.json", text);
    platform::SceneSource source;
    source.assets = &assets;
    source.findType = [](const std::string& type) {
      return platform::Registry::Global().Find(type);
    };
    const auto built = platform::BuildScene("Deep", source);
    EXPECT_FALSE(built.ok()) << "a scene nested this deep was built";
    EXPECT_EQ(built.allErrors(), "Deep.json: not valid JSON (nested deeper than 256 levels)");
  }
}

}  // namespace
