#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/SeededLife.h"
#include "platform/Json.h"
#include "platform/LifeSeed.h"
#include "platform/NumberText.h"
#include "support/GameConsole.h"

namespace {

using game::SeededLife;
using support::Cmd;
using support::Ok;

// ---- Codes
// ----------------------------------------------------------------------------------------

TEST(SeededLife, CodesReadAsTheyAreWrittenAndTypedLoosely) {
  for (uint64_t seed : {uint64_t{0}, uint64_t{1}, uint64_t{0x123456789A}, SeededLife::kSeedMask}) {
    const std::string code = SeededLife::CodeOf(seed);
    ASSERT_EQ(code.size(), 9u);
    EXPECT_EQ(code[4], '-');
    EXPECT_EQ(SeededLife::SeedOfCode(code), seed) << code;
  }
  EXPECT_EQ(SeededLife::CodeOf(0), "0000-0000");
  EXPECT_EQ(SeededLife::CodeOf(SeededLife::kSeedMask), "ZZZZ-ZZZZ");
  struct Case {
    const char* typed;
    std::optional<uint64_t> seed;
  } cases[] = {
      {"0000-0001", 1},
      {"  000 0000 1 ", 1},
      {"oooo-ooo1", 1},  // O is 0
      {"0000-000l", 1},  // so are I and L 1
      {"0000-000I", 1},
      {"zzzzzzzz", SeededLife::kSeedMask},
      {"", std::nullopt},
      {"0000-000", std::nullopt},
      {"0000-00000", std::nullopt},
      {"0000-000U", std::nullopt},
      {"0000-000!", std::nullopt},
      {"ЖИЗНЬ-123", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SeededLife::SeedOfCode(c.typed), c.seed) << c.typed;
}

TEST(SeededLife, EverySeedDrawsTheSameNumbersInEveryBuild) {
  // The web build runs this test too, against the same figures.
  platform::MersenneRandom unseededEngine(7);
  platform::ClockSeededRandom unseededFresh(uint64_t{7});
  platform::LifeSeed life(unseededEngine, unseededFresh);
  life.Begin(*SeededLife::SeedOfCode("K7M2-QX9A"));
  std::vector<int32_t> whole;
  for (int i = 0; i < 6; ++i) whole.push_back(life.engine().Range(int32_t{1}, int32_t{100}));
  for (int i = 0; i < 3; ++i) whole.push_back(life.fresh().Range(int32_t{71}, int32_t{100}));
  const float real = life.engine().Range(0.05f, 0.35f);
  EXPECT_EQ(whole, (std::vector<int32_t>{34, 25, 42, 39, 98, 31, 79, 83, 89}));
  EXPECT_EQ(platform::ToText(real), "0.32983768");  // the shortest text that reads back exactly
  EXPECT_EQ(life.position()->engine, uint64_t{8326342795674641301u});
  EXPECT_EQ(SeededLife::DaySeed(20445), uint64_t{147054324573});  // 2025-12-23
}

TEST(SeededLife, APlaceInTheStreamsIsTakenUpAgainExactly) {
  platform::MersenneRandom unseededEngine(7);
  platform::ClockSeededRandom unseededFresh(uint64_t{7});
  platform::LifeSeed a(unseededEngine, unseededFresh), b(unseededEngine, unseededFresh);
  a.Begin(12345);
  for (int i = 0; i < 50; ++i) a.engine().Range(int32_t{0}, int32_t{1000});
  for (int i = 0; i < 20; ++i) a.fresh().Range(-1.0f, 1.0f);
  b.Resume(*a.position());
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(a.engine().Range(int32_t{0}, int32_t{7}), b.engine().Range(int32_t{0}, int32_t{7}));
    EXPECT_EQ(a.fresh().Range(int32_t{0}, int32_t{1 << 30}),
              b.fresh().Range(int32_t{0}, int32_t{1 << 30}));
  }
  // Unseeded again: the draws go back to the sources the game was given.
  a.End();
  EXPECT_FALSE(a.position());
  platform::MersenneRandom same(7);
  EXPECT_EQ(a.engine().Range(int32_t{0}, int32_t{1000000}),
            same.Range(int32_t{0}, int32_t{1000000}));
}

TEST(SeededLife, TheKeyIsReadAsCarefullyAsTheSave) {
  const platform::LifePosition p{SeededLife::kSeedMask, 17, UINT64_MAX};
  const std::string save = R"({"BottlesValue":1})";
  platform::LifePosition out;
  EXPECT_TRUE(SeededLife::ReadKey(SeededLife::WriteKey(p, save), save, out).empty());
  EXPECT_EQ(out, p);
  struct Case {
    const char* text;
    const char* fault;
  } cases[] = {
      {"", "not a JSON object"},
      {"[1]", "not a JSON object"},
      {R"({"version":2,"code":"ZZZZ-ZZZZ","engine":1,"fresh":1,"save":"x"})", "version 2"},
      {R"({"version":1,"code":"ZZZZ-ZZZU","engine":1,"fresh":1})", "code: not a life code"},
      {R"({"version":1,"code":"ZZZZ-ZZZZ","engine":-1,"fresh":1})", "engine: not the state"},
      {R"({"version":1,"code":"ZZZZ-ZZZZ","engine":1,"fresh":1e30})", "fresh: not the state"},
      {R"({"version":1,"code":"ZZZZ-ZZZZ","engine":1,"fresh":"1"})", "fresh: not the state"},
      {R"({"version":1,"code":"ZZZZ-ZZZZ","engine":1,"fresh":1,"save":"0"})", "save: written"},
      {R"({"version":1,"code":"ZZZZ-ZZZZ","engine":1,"fresh":1,"x":1})", "unknown member"},
  };
  for (const Case& c : cases) {
    out = {};
    const std::vector<std::string> faults = SeededLife::ReadKey(c.text, save, out);
    ASSERT_FALSE(faults.empty()) << c.text;
    std::string all;
    for (const auto& f : faults) all += f + "; ";
    EXPECT_NE(all.find(c.fault), std::string::npos) << c.text << " -> " << all;
    EXPECT_EQ(out, platform::LifePosition{}) << c.text;
  }
}

// ---- Lives --------------------------------------------------------------------------------------

// A console whose own draws (and new lives' seeds) differ from another's by its run seed.
std::unique_ptr<console::Console> Console(uint64_t runSeed, const std::string& language = "en") {
  console::ConsoleOptions options;
  options.game.assetsDir = STREETLIFE_ASSETS_DIR;
  options.game.memoryPrefs = true;
  options.game.languageCode = language;
  options.game.seed = runSeed;
  options.fps = 40;
  return std::make_unique<console::Console>(std::move(options));
}

std::string LifeCode(console::Console& c) {
  const std::string answer = Cmd(c, "call SeededLife.LifeCode");
  const platform::Json j = platform::ParseJson(answer);
  return j.is_string() ? j.get<std::string>() : "<" + answer + ">";
}

// What the draws decided after an action: amounts, bars, prices, reels and wheel.
std::string Draws(console::Console& c) {
  std::string s;
  for (const char* path :
       {"GameController.MoneyValue", "GameController.BottlesValue", "GameController.DollarsValue",
        "GameController.dayToDie", "GameController.Name", "GameController.sDay",
        "#imgHealthBar.fill", "#imgSatietybar.fill", "#imgMoodbar.fill",
        "TradeController.randomBottlePrice", "TradeController.randomDollarPrice",
        "Row0.randomValue", "Row1.randomValue", "Row2.randomValue", "Wheel.randomValue"})
    s += Cmd(c, "get " + std::string(path)) + " ";
  return s;
}

// A day of a life: meals with random effects, shifts, the exchange, a theft with its arrest
// roll, a pull and a spin.
const std::vector<std::string> kFirstHalf = {"press #btnMealandDrinks",
                                             "press #buyMeal0",
                                             "press #buyMeal0",
                                             "press #btnMealandDrinks",
                                             "press #btnJob",
                                             "press #work0",
                                             "press #work0",
                                             "press #work0",
                                             "press #work0",
                                             "press #work0",
                                             "press #btnJob",
                                             "press #btnTrade",
                                             "press #btnTrade"};
const std::vector<std::string> kSecondHalf = {"set GameController.RespectValue 301",
                                              "set GameController.MoneyValue 100000",
                                              "press #btnMealandDrinks",
                                              "press #stealMeal",
                                              "press #btnMealandDrinks",
                                              "press #btnGambleGames",
                                              "press #slotMachineBody",
                                              "frames 400",
                                              "press #btnWheelSpin",
                                              "frames 400",
                                              "press #btnTrade"};

std::vector<std::string> Play(console::Console& c, const std::vector<std::string>& actions) {
  std::vector<std::string> journal;
  for (const std::string& a : actions) {
    Ok(c, a);
    journal.push_back(a + " -> " + Draws(c));
  }
  return journal;
}

void Continue(console::Console& c) {
  Ok(c, "press #btnSaveAndLeave");
  Ok(c, "frames 1");
  Ok(c, "call MenuController.ContinueGame");
  Ok(c, "frames 2");
}

// Saves and leaves, puts `key` in place of the life's seed key, and continues the life.
void ContinueWithKey(console::Console& c, const std::string& key) {
  Continue(c);
  ASSERT_EQ(Cmd(c, "prefs has SV.seed"), "true");
  Ok(c, "call GameController.panelLevelMainMenu");
  Ok(c, "frames 1");
  Ok(c, "prefs set SV.seed " + key);
  Ok(c, "call MenuController.ContinueGame");
  Ok(c, "frames 2");
}

// One console at a time: the services of a game are still the process's (the last game made
// draws for all, and its reels answer every machine's pull).
TEST(SeededLife, ALifeReplayedFromItsCodeDrawsTheSameBeforeAndAfterContinue) {
  auto a = Console(1);
  support::NewLife(*a);
  const std::string code = LifeCode(*a);
  ASSERT_TRUE(SeededLife::SeedOfCode(code)) << code;
  EXPECT_EQ(support::Text(*a, "#seedCodeText.text"), "Life code: " + code);
  const std::string name = support::Text(*a, "GameController.Name");
  const int64_t fated = support::Get(*a, "GameController.dayToDie").get<int64_t>();
  Ok(*a, "press #btnStartLife");
  std::vector<std::string> journal = Play(*a, kFirstHalf);
  Continue(*a);
  EXPECT_EQ(LifeCode(*a), code);
  for (std::string& line : Play(*a, kSecondHalf)) journal.push_back(line);
  const std::string reels = Cmd(*a, "get Row0.randomValue") + Cmd(*a, "get Row2.randomValue");
  const std::string wheel = Cmd(*a, "get Wheel.randomValue");
  a.reset();

  // Another run, another life: until the code is typed.
  auto b = Console(2);
  support::NewLife(*b);
  ASSERT_NE(LifeCode(*b), code);
  Ok(*b, "type #seedCodeInput " + code);
  EXPECT_EQ(LifeCode(*b), code);
  EXPECT_EQ(support::Text(*b, "GameController.Name"), name);
  EXPECT_EQ(support::Get(*b, "GameController.dayToDie"), fated);
  Ok(*b, "press #btnStartLife");
  std::vector<std::string> replay = Play(*b, kFirstHalf);
  Continue(*b);
  for (std::string& line : Play(*b, kSecondHalf)) replay.push_back(line);
  EXPECT_EQ(replay, journal);
  b.reset();

  // Played straight through, without leaving, the draws are the same ones too.
  auto c = Console(3);
  support::NewLife(*c);
  Ok(*c, "type #seedCodeInput " + code);
  Ok(*c, "press #btnStartLife");
  std::vector<std::string> straight = Play(*c, kFirstHalf);
  for (std::string& line : Play(*c, kSecondHalf)) straight.push_back(line);
  ASSERT_EQ(straight.size(), journal.size());
  for (size_t i = 0; i < kFirstHalf.size(); ++i) EXPECT_EQ(straight[i], journal[i]);
  // After Continue the reels and the wheel start again from the scene's positions, so only
  // what was drawn, not where it landed, can be compared.
  EXPECT_EQ(Cmd(*c, "get Row0.randomValue") + Cmd(*c, "get Row2.randomValue"), reels);
  EXPECT_EQ(Cmd(*c, "get Wheel.randomValue"), wheel);
}

// The native console wrote down its answers to a script of a seeded life (the fixture's README);
// every build replays it from another run seed and must answer the same, line for line: the
// name, the fated age, the effects of meals and medicine, bottles, rates, arrest rolls, reels,
// wheel and the days the magic shop opens, across a Continue.
TEST(SeededLife, EveryBuildDrawsTheLifeTheNativeConsoleWroteDown) {
  const auto lines = [](const std::string& name) {
    std::ifstream in(std::string(STREETLIFE_TEST_FIXTURES) + "/life/" + name);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) out.push_back(line);
    return out;
  };
  const std::vector<std::string> script = lines("seeded-draws-script.txt");
  const std::vector<std::string> written = lines("seeded-draws.txt");
  ASSERT_GT(script.size(), 300u);
  ASSERT_EQ(script.size(), written.size());
  console::ConsoleOptions options;
  options.game.assetsDir = STREETLIFE_ASSETS_DIR;
  options.game.memoryPrefs = true;
  options.game.languageCode = "en";
  options.game.seed = 7;  // the fixture's run had 1: only the life's code may decide the draws
  options.fps = 60;
  console::Console c(std::move(options));
  for (size_t i = 0; i < script.size(); ++i)
    EXPECT_EQ(Cmd(c, script[i]), written[i]) << "line " << i + 1 << ": " << script[i];
}

TEST(SeededLife, TheLifeOfTheDayIsTheSameForEveryPlayerInEitherLanguage) {
  const std::string today = SeededLife::CodeOf(SeededLife::DaySeed(SeededLife::TodayUtc()));
  struct Life {
    std::string code, shown, name;
    platform::Json fated, names;
  };
  const auto play = [&](uint64_t runSeed, const std::string& language, const char* names) {
    auto c = Console(runSeed, language);
    support::NewLife(*c);
    Ok(*c, "press #btnLifeOfTheDay");
    Life l{LifeCode(*c), support::Text(*c, "#seedCodeText.text"),
           support::Text(*c, "GameController.Name"), support::Get(*c, "GameController.dayToDie"),
           support::Get(*c, std::string("GameController.") + names)};
    // Once the life has begun its seed is settled.
    Ok(*c, "press #btnStartLife");
    Ok(*c, "call SeededLife.ReplayCode \"0000-0001\"");
    EXPECT_EQ(LifeCode(*c), today);
    return l;
  };
  const Life en = play(1, "en", "NamesEN");
  const Life ru = play(2, "ru", "Names");
  EXPECT_EQ(en.code, today);
  EXPECT_EQ(ru.code, today);
  EXPECT_EQ(ru.shown, "Код жизни: " + today);
  EXPECT_EQ(en.fated, ru.fated);
  // The same place in either language's list of names.
  size_t at = 0;
  while (at < en.names.size() && en.names[at] != en.name) ++at;
  ASSERT_LT(at, en.names.size());
  EXPECT_EQ(ru.names[at], ru.name);
}

TEST(SeededLife, ABadCodeIsRefusedAndChangesNothing) {
  auto c = Console(1);
  support::NewLife(*c);
  const std::string code = LifeCode(*c);
  const std::string name = support::Text(*c, "GameController.Name");
  Ok(*c, "type #seedCodeInput 1234-567U");
  EXPECT_EQ(support::Text(*c, "#statusBox.text"),
            "A life code is 8 characters: digits and Latin letters except I, L, O, U");
  EXPECT_EQ(LifeCode(*c), code);
  EXPECT_EQ(support::Text(*c, "GameController.Name"), name);
}

TEST(SeededLife, AKeyThatCannotBeReadIsSetAsideAndTheLifeGoesOnUnseeded) {
  for (const char* key : {"{broken", R"({"version":1,"code":"ZZZZ-ZZZZ","engine":1,"fresh":1})"}) {
    SCOPED_TRACE(key);
    auto c = Console(1);
    support::NewLife(*c);
    Ok(*c, "press #btnStartLife");
    ContinueWithKey(*c, key);
    EXPECT_EQ(LifeCode(*c), "");
    EXPECT_EQ(support::Text(*c, "#seedCodeText.text"),
              "Life code: none (this life began without one)");
    EXPECT_EQ(support::Text(*c, "#statusBox.text"),
              "The life code could not be read: the life goes on without it");
    EXPECT_EQ(support::Get(*c, "GameController.MoneyValue"), 0);
    EXPECT_EQ(Cmd(*c, "prefs get SV.seed.corrupt"), platform::Json(key).dump());
    // Saved again without a seed, the life leaves no key behind.
    Continue(*c);
    EXPECT_EQ(Cmd(*c, "prefs has SV.seed"), "false");
  }
}

// The store as a process killed right after the event would leave it: nothing torn down, no
// scene left. The key there must be the one of the save there.
TEST(SeededLife, EverySaveWritesTheKeyThatBelongsToIt) {
  for (const char* event : {"event pause", "event blur", "call GameController.mainMenu"}) {
    SCOPED_TRACE(event);
    auto c = Console(1);
    support::NewLife(*c);
    Ok(*c, "press #btnStartLife");
    const std::string code = LifeCode(*c);
    for (int money : {5, 6}) {
      Ok(*c, "set GameController.MoneyValue " + std::to_string(money));
      Ok(*c, event);
      const platform::Json save = platform::ParseJson(Cmd(*c, "prefs get SV"));
      const platform::Json key = platform::ParseJson(Cmd(*c, "prefs get SV.seed"));
      ASSERT_TRUE(save.is_string() && key.is_string()) << money;
      platform::LifePosition position;
      EXPECT_EQ(SeededLife::ReadKey(key.get<std::string>(), save.get<std::string>(), position),
                std::vector<std::string>{})
          << money;
      EXPECT_EQ(SeededLife::CodeOf(position.seed), code);
      if (std::string(event).find("mainMenu") != std::string::npos) break;  // the life is left
    }
  }
}

TEST(SeededLife, TheCodeStandsAtTheHeadOfTheJournalAndInTheSummary) {
  // A seeded life, and one that goes on unseeded because its key could not be read.
  for (const bool seeded : {true, false}) {
    SCOPED_TRACE(seeded ? "seeded" : "unseeded");
    auto c = Console(1);
    support::NewLife(*c);
    Ok(*c, "press #btnStartLife");
    if (!seeded) ContinueWithKey(*c, "{broken");
    const std::string code = LifeCode(*c);
    ASSERT_EQ(code.empty(), !seeded);
    const std::string line =
        seeded ? "Life code: " + code : "Life code: none (this life began without one)";
    Ok(*c, "press #btnJournal");
    EXPECT_TRUE(support::Get(*c, "#journalLifeCode.shownInHierarchy").get<bool>());
    EXPECT_EQ(support::Text(*c, "#journalLifeCode.text"), line);
    Ok(*c, "press #panelJournalClose");
    // The fated age reached.
    Ok(*c, "set GameController._year " + Cmd(*c, "get GameController.dayToDie"));
    Ok(*c, "frames 2");
    ASSERT_TRUE(support::Get(*c, "#restoreGameEnd.shown").get<bool>());
    // Third after the age and the days lived, on the end screen and in what is shared.
    EXPECT_EQ(support::Text(*c, "#summaryLine2.text"), line);
    const std::string text = support::Text(*c, "LifeSummary.text");
    EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << text;
  }
}

TEST(SeededLife, ALifeThatEndsTakesItsKeyWithIt) {
  auto c = Console(1);
  support::NewLife(*c);
  Ok(*c, "press #btnStartLife");
  Continue(*c);
  ASSERT_EQ(Cmd(*c, "prefs has SV.seed"), "true");
  Ok(*c, "call GameController.LoseGame");
  Ok(*c, "frames 2");
  EXPECT_EQ(Cmd(*c, "prefs has SV"), "false");
  EXPECT_EQ(Cmd(*c, "prefs has SV.seed"), "false");
}

}  // namespace
