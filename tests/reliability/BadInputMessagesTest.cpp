// What a message says about bad input: a short, escaped excerpt of it, never megabytes of it and
// never the JSON library's own exception text; and how many faults one message lists.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/SeededLife.h"
#include "platform/DebugLog.h"
#include "platform/Json.h"
#include "platform/Localization.h"
#include "platform/PrefsStore.h"
#include "platform/TempDir.h"
#include "support/GameConsole.h"

namespace {

using platform::Json;
using platform::TempDir;
using support::Cmd;

// Binary mode writes the bytes unchanged, so invalid ones such as 0xFF reach the file as given.
// The temporary stream closes at the end of the statement, so the text is in the file before a
// store opens the path.
void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Gives back the text of the LocalizationError that reading raises, or "" when the table is
// accepted. The table is passed from memory under the name x.csv, which is why the expected faults
// begin with "x.csv:" and a line number. An exception of another type is not caught and fails the
// calling test.
std::string ReadFaults(const std::string& csv) {
  platform::LocalizationTable table;
  try {
    table.ReadFiles({{"x.csv", csv}});
  } catch (const platform::LocalizationError& e) {
    return e.what();
  }
  return "";
}

TEST(BadInputMessages, ABrokenStoreIsDescribedInAFewWords) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"a truncated 10 MB store", "{\"SV\": \"" + std::string(10 * 1000 * 1000, 'x')},
      {"invalid UTF-8", "{\"SV\": \"\xff\xfe\"}"},
      {"a long key holding a number", "{\"" + std::string(100000, 'k') + "\": 5}"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // A new directory for each case keeps a store renamed by one case out of the next.
    TempDir dir;
    Write(dir / "prefs.json", k.text);
    // The constructor already reads the file, so lastError() can be checked without any further
    // call.
    platform::FilePrefsStore store(dir / "prefs.json");
    // The bound holds for inputs from a few bytes to 10 MB, so the message cannot carry the value
    // or key whole. The failure output is cut too, or a broken bound would print megabytes.
    EXPECT_LT(store.lastError().size(), 400u) << store.lastError().substr(0, 600);
    EXPECT_EQ(store.lastError().find("json.exception"), std::string::npos) << store.lastError();
    EXPECT_NE(store.lastError().find("renamed it to"), std::string::npos) << store.lastError();
  }
}

TEST(BadInputMessages, TheConsolesLogOfABrokenStoreIsJson) {
  TempDir dir;
  Write(dir / "prefs.json", "{\"SV\": \"\xff\xfe\"}");
  console::ConsoleOptions options;
  options.game.assetsDir = STREETLIFE_ASSETS_DIR;
  options.game.prefsFile = dir / "prefs.json";
  options.game.languageCode = "en";
  // The options are moved from here and must not be read afterwards.
  console::Console c(std::move(options));
  const std::string answer = Cmd(c, "log");
  EXPECT_EQ(answer.find("json.exception"), std::string::npos) << answer;
  // Refused text comes back as a discarded value, which is not an array, so the next check catches
  // both an answer that is not JSON and one of another shape.
  const Json log = platform::ParseJson(answer);
  ASSERT_TRUE(log.is_array()) << answer;
}

TEST(BadInputMessages, AValueThatIsNotUtf8IsShownNotThrown) {
  auto c = support::RealConsole("en");
  // The literal is split because a hex escape takes every hex digit that follows it: "\xffb" would
  // be read as one escape, not as the byte 0xFF and the letter b.
  EXPECT_EQ(Cmd(*c,
                "prefs set Note a\xff"
                "b"),
            "ok");
  // The bytes EF BF BD are U+FFFD, the replacement character. It stands in for the one bad byte,
  // and the letters on both sides survive.
  EXPECT_EQ(Cmd(*c, "prefs get Note"),
            "\"a\xEF\xBF\xBD"
            "b\"");
}

TEST(BadInputMessages, ATableThatIsNotUtf8IsRefusedWithFileAndLine) {
  EXPECT_EQ(ReadFaults("Key,Russian,English\nok,а,a\nk,\xff,b\n"),
            "x.csv:3: not UTF-8 text (byte 3 of the line)");
  EXPECT_EQ(ReadFaults("Key,English\nk,\xED\xA0\x80\n"),  // a surrogate, never UTF-8
            "x.csv:2: not UTF-8 text (byte 3 of the line)");
  EXPECT_EQ(ReadFaults("Key,English\nk,\xC0\xAF\n"),  // an overlong "/"
            "x.csv:2: not UTF-8 text (byte 3 of the line)");
  // Valid characters of two, three and four bytes pass, so the check refuses malformed sequences
  // and not merely text beyond ASCII.
  EXPECT_EQ(ReadFaults("Key,English\nk,ж€😀\n"), "");
}

TEST(BadInputMessages, AMessageListsTwentyFaultsAndCountsTheRest) {
  std::string csv = "Key,English\n";
  for (int k = 0; k < 1001; ++k) csv += "k,a\n";
  const std::string faults = ReadFaults(csv);
  std::vector<std::string> lines;
  // Splits at line breaks. The condition is <= so that an empty last piece counts as a line: a
  // message ending in a line break would give 22 lines and fail the check below.
  for (size_t at = 0, next; at <= faults.size(); at = next + 1) {
    next = faults.find('\n', at);
    if (next == std::string::npos) next = faults.size();
    lines.push_back(faults.substr(at, next - at));
  }
  // This must be an ASSERT, because lines[0] and lines[20] are indexed right after it.
  ASSERT_EQ(lines.size(), 21u) << faults;
  EXPECT_EQ(lines[0], "x.csv:3: key \"k\" is already defined at x.csv:2");
  EXPECT_EQ(lines[20], "… and 980 more");
}

// A save and the seed kept beside it refuse members they do not know, naming them: a made-up key
// is outside input like any value.
TEST(BadInputMessages, UnknownMembersAreNamedShortAndCounted) {
  auto joined = [](const std::vector<std::string>& faults) {
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    return all;
  };
  std::string many = "{";
  for (int k = 0; k < 100000; ++k) many += "\"k" + std::to_string(k) + "\": 1,";
  // The last comma becomes the closing brace, since JSON allows no trailing comma.
  many.back() = '}';
  const struct {
    const char* name;
    std::string record;
    const char* saveNames;  // what the save's message says of it
    const char* seedNames;  // and the seed's
  } cases[] = {
      {"a plain name", R"({"later": 1})", "SV.later: unknown field", "unknown member \"later\""},
      {"a megabyte-long key", "{\"" + std::string(1000000, 'k') + "\": 1}",
       "SV.\"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk…\": unknown field",
       "unknown member \"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk…\""},
      {"a key with a line break and a control character", R"({"a\nb\u0001": 1})",
       R"(SV."a\nb\u0001": unknown field)", R"(unknown member "a\nb\u0001")"},
      {"100 000 keys", many, "SV: … and 99980 more unknown fields",
       "unknown member \"k0\" and 99999 more"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    game::GameController::Save save;
    const std::string saveFaults = joined(game::GameController::ReadSave(k.record, save));
    EXPECT_NE(saveFaults.find(k.saveNames), std::string::npos) << saveFaults.substr(0, 600);
    // The longest records here are about a megabyte or more, so this bound fails if a key or the
    // list of keys is copied whole.
    EXPECT_LT(saveFaults.size(), 2000u) << saveFaults.substr(0, 600);
    platform::LifePosition position;
    const std::string seedFaults = joined(game::SeededLife::ReadKey(k.record, "", position));
    EXPECT_NE(seedFaults.find(k.seedNames), std::string::npos) << seedFaults.substr(0, 600);
    EXPECT_LT(seedFaults.size(), 2000u) << seedFaults.substr(0, 600);
  }
}

TEST(BadInputMessages, LargeTablesAndStoresAreReadWhole) {
  // Each of these took quadratic time: a header of many languages, a store of many keys.
  std::string header = "Key";
  for (int k = 0; k < 100000; ++k) header += ",L" + std::to_string(k);
  platform::LocalizationTable table;
  table.ReadFiles({{"x.csv", header + "\n"}});
  EXPECT_EQ(table.languages().size(), 100000u);

  TempDir dir;
  std::string store = "{";
  for (int k = 0; k < 100000; ++k)
    store += "\"k" + std::to_string(k) + "\": \"" + std::to_string(k) + "\",";
  // Repeats a key from the middle of the store. The later value must win, and the repetition must
  // not count as a fault.
  store += "\"k5\": \"again\"}";
  Write(dir / "prefs.json", store);
  platform::FilePrefsStore opened(dir / "prefs.json");
  EXPECT_EQ(opened.lastError(), "");
  EXPECT_EQ(opened.GetString("k99999"), "99999");
  EXPECT_EQ(opened.GetString("k5"), "again");
  // Deleting the first key is the case in which the others could shift, so k1 is looked up
  // afterwards to show that its neighbour is still found under its own name.
  opened.DeleteKey("k0");
  EXPECT_EQ(opened.GetString("k1"), "1");
  EXPECT_FALSE(opened.HasKey("k0"));
}

}  // namespace
