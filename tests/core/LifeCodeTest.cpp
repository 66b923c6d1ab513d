/*
 * Checks the text code that carries a saved life from one console to another, both through
 * LifeCode's static functions and through the console and the menu. SavedLife plays and saves a
 * small life, Exported turns it into a code, and Prefs reads the stored keys back so that a test
 * can compare them before and after an import. A code reads as SL and a version, the body's size,
 * the body in Base64 and a checksum, parted by dots. Import works from the main menu, which is why
 * SavedLife ends there.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/LifeCode.h"
#include "platform/Json.h"
#include "platform/Share.h"
#include "support/GameConsole.h"

namespace {

using game::LifeCode;
using game::LifeCodeResult;
using support::Cmd;
using support::Ok;

// This is the URL alphabet without padding: the bytes fb ff split into 62, 63 and 60, which are
// '-', '_' and '8'. A trailing '=' is therefore refused on the way back. 0xCBF43926 is the
// well-known CRC-32 check value for "123456789".
TEST(LifeCode, Base64AndTheChecksumAreTheStandardOnes) {
  EXPECT_EQ(LifeCode::Base64(""), "");
  EXPECT_EQ(LifeCode::Base64("f"), "Zg");
  EXPECT_EQ(LifeCode::Base64("fo"), "Zm8");
  EXPECT_EQ(LifeCode::Base64("foo"), "Zm9v");
  EXPECT_EQ(LifeCode::Base64("\xfb\xff"), "-_8");
  std::string bytes;
  ASSERT_TRUE(LifeCode::FromBase64("Zm9vYg", bytes));
  EXPECT_EQ(bytes, "foob");
  EXPECT_FALSE(LifeCode::FromBase64("Zm9v=", bytes));
  EXPECT_EQ(LifeCode::Crc32("123456789"), 0xCBF43926u);
}

// A life of a few actions, saved, in a console on the main menu.
std::unique_ptr<console::Console> SavedLife(uint64_t runSeed = 1) {
  console::ConsoleOptions options;
  options.game.assetsDir = STREETLIFE_ASSETS_DIR;
  options.game.memoryPrefs = true;
  options.game.languageCode = "en";
  // Two lives built with different seeds must give different codes; the import tests rely on that.
  options.game.seed = runSeed;
  auto c = std::make_unique<console::Console>(std::move(options));
  support::NewLife(*c);
  Ok(*c, "press #btnStartLife");
  Ok(*c, "press #btnJob");
  for (int i = 0; i < 5; ++i) Ok(*c, "press #work0");
  Ok(*c, "press #btnSaveAndLeave");
  // Leaving takes a frame to reach the main menu, and an import is refused until then.
  Ok(*c, "frames 1");
  return c;
}

std::string Exported(console::Console& c) {
  // A successful export answers with a quoted JSON string, while a failure answers with bare
  // "error: ..." text that does not parse to a string. The empty result then lets the caller fail
  // on its own checks instead of throwing in get.
  const platform::Json code = platform::ParseJson(Cmd(c, "export"));
  EXPECT_TRUE(code.is_string()) << Cmd(c, "export");
  return code.is_string() ? code.get<std::string>() : "";
}

std::string Prefs(console::Console& c, const std::string& key) {
  // The answer is the JSON form of the value, quotes included, or null for a missing key, so
  // compare it with another such answer or with a dump().
  return Cmd(c, "prefs get " + key);
}

TEST(LifeCode, ALifeGoesOutAndComesBackExactly) {
  std::string code, save, seed, name;
  {
    // The first console is gone at the end of this block, so the import below has nothing but the
    // code to work from.
    auto from = SavedLife(1);
    code = Exported(*from);
    save = Prefs(*from, "SV");
    seed = Prefs(*from, "SV.seed");
    name = Cmd(*from, "prefs get SV");
    // rfind with position 0 can match only at the start, so this is a "begins with" test.
    ASSERT_EQ(code.rfind("SL" + std::to_string(LifeCode::kVersion) + ".", 0), 0u) << code;
    ASSERT_NE(seed, "null");
  }
  auto to = SavedLife(2);  // another life here, which the import keeps aside
  const std::string before = Exported(*to);
  // If both lives had the same code, the checks below would pass even for an import that did
  // nothing.
  ASSERT_NE(before, code);
  EXPECT_EQ(Cmd(*to, "import " + code), "ok");
  EXPECT_EQ(Prefs(*to, "SV"), save);
  EXPECT_EQ(Prefs(*to, "SV.seed"), seed);
  EXPECT_EQ(Exported(*to), code);
  // What is kept aside is the replaced life's whole code, not its separate keys, so it can be
  // imported again as it stands.
  EXPECT_EQ(Prefs(*to, "SV.aside"), platform::Json(before).dump());
  // The life goes on where it was, with its own seed.
  Ok(*to, "call MenuController.ContinueGame");
  Ok(*to, "frames 2");
  // The inner parse undoes the quoting of the console's answer and yields the stored string; the
  // outer one parses that string as the save record.
  const platform::Json record = platform::ParseJson(platform::ParseJson(save).get<std::string>());
  EXPECT_EQ(support::Get(*to, "GameController.BottlesValue"), record["sBottlesValue"]);
  EXPECT_EQ(support::Text(*to, "GameController.Name"), record["sName"].get<std::string>());
  EXPECT_EQ(
      Cmd(*to, "call SeededLife.LifeCode"),
      platform::Json(platform::ParseJson(platform::ParseJson(seed).get<std::string>())["code"])
          .dump());
  // And the life kept aside comes back the same way.
  Ok(*to, "press #btnSaveAndLeave");
  Ok(*to, "frames 1");
  EXPECT_EQ(Cmd(*to, "import " + before), "ok");
  EXPECT_EQ(Exported(*to), before);
  // SV.aside is already taken by the first import, so the second one must use a numbered key and
  // leave the earlier life where it is.
  EXPECT_EQ(Cmd(*to, "prefs has SV.aside.2"), "true");
}

TEST(LifeCode, EachKindOfBadCodeIsRefusedWithItsMessageAndChangesNothing) {
  auto c = SavedLife();
  const std::string code = Exported(*c);
  const std::string save = Prefs(*c, "SV"), seed = Prefs(*c, "SV.seed");
  const size_t lastDot = code.rfind('.');
  std::string damaged = code;
  // The swap keeps the length and stays inside the Base64 alphabet, so the code still decodes and
  // only the checksum can tell. Position 5 before the dot also avoids the body's last character,
  // which may hold spare bits.
  damaged[lastDot - 5] = damaged[lastDot - 5] == 'A' ? 'B' : 'A';
  std::string badSum = code;
  // Still a valid hex digit, but a different one: here the body is whole and the sum is wrong.
  badSum.back() = badSum.back() == '0' ? '1' : '0';
  // Builds a first-version code, whose body is not packed, with a true size and checksum. A bad
  // payload thus gets past the outer checks and is refused for its content: "[]" becomes
  // "SL1.2.W10." and eight hex digits.
  const auto encode = [](const std::string& payload) {
    return "SL1." + std::to_string(payload.size()) + "." + LifeCode::Base64(payload) + "." + [&] {
      // Eight digits and the terminating zero; %08x keeps the leading zeros.
      char hex[9];
      std::snprintf(hex, sizeof hex, "%08x", LifeCode::Crc32(payload));
      return std::string(hex);
    }();
  };
  // The cut codes lose half the text, three checksum digits, the whole checksum, or all but the
  // version. The newer-version case drops three characters, so it counts on a version of one
  // digit.
  struct Case {
    std::string code;
    const char* console;  // the start of the console's answer
    const char* shown;    // what the menu says
  } cases[] = {
      {code.substr(0, code.size() / 2), "error: truncated",
       "The code is cut short: copy all of it."},
      {code.substr(0, code.size() - 3), "error: truncated",
       "The code is cut short: copy all of it."},
      {code.substr(0, lastDot), "error: truncated", "The code is cut short: copy all of it."},
      {"SL1", "error: truncated", "The code is cut short: copy all of it."},
      {damaged, "error: wrong checksum", "The code is damaged: its checksum does not match."},
      {badSum, "error: wrong checksum", "The code is damaged: its checksum does not match."},
      {"SL" + std::to_string(LifeCode::kVersion + 1) + code.substr(3), "error: newer version",
       "The code comes from a newer version of the game: update the game."},
      {"hello", "error: not a life",
       "This is not a life's code (it does not begin with SL and a version)."},
      {encode("[]"), "error: not a life",
       "This is not a life's code (its body is not a set of keys)."},
      {encode(R"({"SV":"[1]"})"), "error: not a life", nullptr},
      {encode(R"({"SV":"{\"sMonth\":99}"})"), "error: not a life", nullptr},
      {encode(R"({"SV.seed":"{}"})"), "error: not a life",
       "This is not a life's code (it holds no save)."},
      {encode(R"({"SV":"{}","other":"1"})"), "error: not a life", nullptr},
      {encode(R"({"SV":"{}","SV.seed":"{}"})"), "error: not a life", nullptr},
  };
  // The cases share one console, so a refusal that changed a key would show up at once in the
  // checks that end each round.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code.substr(0, 60));
    const std::string answer = Cmd(*c, "import " + k.code);
    EXPECT_EQ(answer.rfind(k.console, 0), 0u) << answer;
    Ok(*c, "press #btnTransfer");
    // Typing the code is enough to start the import; no button is pressed before the message is
    // read.
    Ok(*c, "type #importCodeInput " + k.code);
    const std::string shown = support::Text(*c, "#transferMessage.text");
    // A null text stands for cases where only the opening of the message is fixed, the reason in
    // brackets being left open.
    if (k.shown)
      EXPECT_EQ(shown, k.shown);
    else
      EXPECT_EQ(shown.rfind("This is not a life's code (", 0), 0u) << shown;
    Ok(*c, "press #panelTransferClose");
    EXPECT_EQ(Prefs(*c, "SV"), save);
    EXPECT_EQ(Prefs(*c, "SV.seed"), seed);
    EXPECT_EQ(Cmd(*c, "prefs has SV.aside"), "false");
  }
}

TEST(LifeCode, TheMenuExportsAndImportsAndSaysWhatHappened) {
  auto c = SavedLife();
  Ok(*c, "press #btnTransfer");
  EXPECT_TRUE(support::Get(*c, "#panelTransfer.shownInHierarchy").get<bool>());
  Ok(*c, "press #btnExportLife");
  const std::string code = support::Text(*c, "#exportCodeText.text");
  EXPECT_EQ(code, Exported(*c));
  EXPECT_EQ(support::Text(*c, "#transferMessage.text"), "This is your life's code.");
  // The console keeps what is shared as a clipboard would.
  Ok(*c, "press #btnShareCode");
  EXPECT_EQ(support::Text(*c, "#transferMessage.text"), "The code is copied.");
  // The cast to a reference throws if the game uses another kind of share. Being a reference, it
  // also sees later copies, and clear() empties the real clipboard.
  std::string& clipboard = dynamic_cast<platform::MemoryShare&>(c->game().share()).clipboard;
  EXPECT_EQ(clipboard, code);
  // Without this the next check would pass on the text left by the share button.
  clipboard.clear();
  Ok(*c, "press #btnCopyCode");
  EXPECT_EQ(support::Text(*c, "#transferMessage.text"), "The code is copied.");
  EXPECT_EQ(clipboard, code);
  Ok(*c, "type #importCodeInput " + code);
  EXPECT_EQ(support::Text(*c, "#transferMessage.text"),
            "The life is in, and the one before is kept aside. Press Continue.");
  // Nothing to export once the save is gone; an import in the game itself is refused.
  Ok(*c, "call MenuController.DeleteSave");
  Ok(*c, "press #btnExportLife");
  EXPECT_EQ(support::Text(*c, "#transferMessage.text"), "There is no life to export.");
  EXPECT_EQ(Cmd(*c, "export"), "error: no life: there is no life to export");
  Ok(*c, "call MenuController.StartNewGame");
  Ok(*c, "frames 2");
  EXPECT_EQ(Cmd(*c, "import " + code).rfind("error: import from the main menu", 0), 0u);
}

TEST(LifeCode, TheBrowserTestsCodeIsOneTheConsoleReads) {
  // tests/fixtures/life/console-export.txt is what `streetlife console` answered to `export`
  // (see the fixture's README); the browser test imports it on the page.
  std::ifstream in(std::string(STREETLIFE_TEST_FIXTURES) + "/life/console-export.txt");
  std::stringstream text;
  text << in.rdbuf();
  // The file's closing line breaks must go, as they would otherwise become part of the import
  // command.
  std::string code = text.str();
  while (!code.empty() && (code.back() == '\n' || code.back() == '\r')) code.pop_back();
  ASSERT_FALSE(code.empty());
  auto c = SavedLife();
  EXPECT_EQ(Cmd(*c, "import " + code), "ok");
  // A code of the first version, whose body is not packed: exported again it is packed, and
  // holds the very same keys.
  ASSERT_EQ(code.rfind("SL1.", 0), 0u);
  std::vector<std::pair<std::string, std::string>> keys, again;
  ASSERT_TRUE(LifeCode::Read(code, keys).ok());
  const std::string exported = Exported(*c);
  ASSERT_TRUE(LifeCode::Read(exported, again).ok()) << exported;
  // Comparing the vectors checks the order of the keys as well as their names and values.
  EXPECT_EQ(again, keys);
  EXPECT_LT(exported.size(), code.size());
}

TEST(LifeCode, PackingGivesBackEveryByteAndRefusesWhatNoPackingIs) {
  std::string noise;
  uint32_t x = 12345;
  // The unsigned product wraps at 32 bits by definition, so the noise is the same on each run. The
  // top byte is taken because the low bits of such a generator repeat quickly.
  for (int i = 0; i < 5000; ++i) noise += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  std::string journal;
  for (int i = 0; i < 300; ++i)
    journal +=
        R"({"year":18,"day":)" + std::to_string(i % 30) + R"(,"what":"Jobs: Collect bottles"},)";
  // The run of 70000 needs long counts and exceeds what a two-byte distance can span; the last
  // input puts incompressible bytes after highly repetitive ones.
  for (const std::string& plain : {std::string(), std::string("a"), std::string("abcd"),
                                   std::string(70000, 'z'), noise, journal, journal + noise}) {
    SCOPED_TRACE(plain.size());
    const std::string packed = LifeCode::Pack(plain);
    std::string back;
    // A limit equal to the plain size must be enough.
    ASSERT_EQ(LifeCode::Unpack(packed, plain.size(), back), LifeCode::Unpacked::Ok);
    EXPECT_EQ(back, plain);
    // One byte fewer than it holds is too long for the limit.
    if (!plain.empty()) {
      EXPECT_EQ(LifeCode::Unpack(packed, plain.size() - 1, back), LifeCode::Unpacked::TooLong);
    }
  }
  EXPECT_LT(LifeCode::Pack(journal).size() * 10, journal.size());
  using U = LifeCode::Unpacked;
  // Built from ints because the samples contain zero bytes, at which a plain C string would end.
  const auto bytes = [](std::initializer_list<int> list) {
    std::string out;
    for (int b : list) out += static_cast<char>(b);
    return out;
  };
  // A sequence opens with a byte whose high half counts literals and whose low half is the match
  // length less 4; a half of 15 is extended by further bytes. The distance follows the literals,
  // low byte first. So 0x10 'a' 1 0 copies 4 bytes from 1 back, overlapping its own output, and
  // the closing 0 is an empty last sequence. In the TooLong case the match is 15 + 255 + 255 + 0 +
  // 4 = 529 bytes.
  struct Case {
    std::string packed;
    U result;
    const char* unpacked;
  } cases[] = {
      {"", U::Damaged, ""},                           // not even the last sequence
      {bytes({0x20, 'a', 'b'}), U::Ok, "ab"},         // two literals, the end
      {bytes({0x30, 'a', 'b'}), U::Damaged, ""},      // three literals promised, two there
      {bytes({0x21, 'a', 'b'}), U::Damaged, ""},      // a match promised at the end
      {bytes({0x10, 'a', 0, 0, 0}), U::Damaged, ""},  // a match 0 bytes back
      {bytes({0x10, 'a', 2, 0, 0}), U::Damaged, ""},  // further back than there is
      {bytes({0x10, 'a', 1, 0, 0}), U::Ok, "aaaaa"},  // "a" and 4 more of it
      {bytes({0x10, 'a', 1, 0}), U::Damaged, ""},     // no last sequence after the match
      {bytes({0xf0}), U::Damaged, ""},                // a count cut off
      {bytes({0xf0, 0x20}), U::Damaged, ""},          // 47 literals, none there
      {bytes({0x1f, 'a', 1, 0, 0xff, 0xff, 0, 0}), U::TooLong, ""},  // past the limit of 100
  };
  for (const Case& k : cases) {
    std::string out;
    // The samples hold unprintable bytes, so a failure is traced by the case's index.
    SCOPED_TRACE(std::to_string(&k - cases));
    EXPECT_EQ(LifeCode::Unpack(k.packed, 100, out), k.result);
    if (k.result == U::Ok) {
      EXPECT_EQ(out, k.unpacked);
    }
  }
}

TEST(LifeCode, ALongLifeIsAShortCodeThatComesBackExactly) {
  // More than the journal keeps: 500 entries, which the first codes carried as some 160 KB.
  auto c = SavedLife();
  Ok(*c, "call MenuController.ContinueGame");
  Ok(*c, "frames 2");
  Ok(*c, "press #btnJob");
  for (int i = 0; i < 520; ++i) {
    Ok(*c, "press #work0");
    Ok(*c, "frames 1");
    // Filling the bars each round keeps 520 rounds of work from adding up to an empty one.
    for (const char* bar : {"#imgSatietybar", "#imgHealthBar", "#imgMoodbar"})
      Ok(*c, std::string("set ") + bar + ".fill 1");
  }
  Ok(*c, "press #btnJob");
  // Without a full journal the size limit below would prove little.
  ASSERT_GE(support::Get(*c, "Journal.entries").size(), 500u);
  Ok(*c, "press #btnSaveAndLeave");
  Ok(*c, "frames 1");
  const std::string code = Exported(*c);
  const std::string journal = Prefs(*c, "Journal"), save = Prefs(*c, "SV");
  // Well within what the page's field takes (65 536 characters).
  EXPECT_LT(code.size(), 16000u);
  auto to = SavedLife(2);
  EXPECT_EQ(Cmd(*to, "import " + code), "ok");
  EXPECT_EQ(Prefs(*to, "Journal"), journal);
  EXPECT_EQ(Prefs(*to, "SV"), save);
}

}  // namespace
