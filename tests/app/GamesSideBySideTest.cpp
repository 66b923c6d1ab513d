// Several games in one process: each has its own store, texts, random sources, clock and single
// instances, so neither sees the other, and games stepping on threads at once play as alone.
#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/GameController.h"
#include "frontend/MenuController.h"
#include "support/GameConsole.h"

namespace {

using support::Cmd;
using support::Get;
using support::NewLife;
using support::Ok;

std::unique_ptr<console::Console> SeededConsole(uint64_t seed, const std::string& language) {
  console::ConsoleOptions options;
  options.game.assetsDir = STREETLIFE_ASSETS_DIR;
  options.game.memoryPrefs = true;
  options.game.languageCode = language;
  options.game.seed = seed;
  return std::make_unique<console::Console>(std::move(options));
}

platform::Services& ServicesOf(console::Console& c) { return c.game().services(); }

TEST(GamesSideBySide, APauseSavesIntoItsOwnGamesStoreOnly) {
  auto a = support::RealConsole("ru");
  auto b = support::RealConsole("en");
  NewLife(*a);
  Ok(*a, "press #btnStartLife");
  NewLife(*b);
  Ok(*a, "event pause");
  EXPECT_EQ(Cmd(*a, "prefs has SV"), "true");
  EXPECT_EQ(Cmd(*b, "prefs has SV"), "false") << "the other game's store is untouched";
  Ok(*b, "event pause");
  EXPECT_EQ(Cmd(*b, "prefs has SV"), "true");
  EXPECT_NE(Cmd(*a, "prefs get SV"), Cmd(*b, "prefs get SV"));
}

TEST(GamesSideBySide, EachGameKeepsItsOwnTextsInstancesClockAndSources) {
  auto a = support::RealConsole("ru");
  NewLife(*a);
  const std::string russian = Cmd(*a, "get #btnJob.text");
  auto b = support::RealConsole("en");
  NewLife(*b);
  // A second game reads its own table in its own language; the first keeps its own.
  EXPECT_EQ(Cmd(*a, "get #btnJob.text"), russian);
  EXPECT_NE(Cmd(*b, "get #btnJob.text"), russian);
  EXPECT_TRUE(game::RULang(ServicesOf(*a)));
  EXPECT_TRUE(game::ENLang(ServicesOf(*b)));

  game::GameController* gameA = ServicesOf(*a).Instance<game::GameController>();
  game::GameController* gameB = ServicesOf(*b).Instance<game::GameController>();
  ASSERT_NE(gameA, nullptr);
  ASSERT_NE(gameB, nullptr);
  EXPECT_NE(gameA, gameB);
  Ok(*a, "set GameController.MoneyValue 777");
  EXPECT_EQ(gameA->MoneyValue, 777);
  EXPECT_NE(gameB->MoneyValue, 777);

  const uint64_t framesB = ServicesOf(*b).clock().frameCount;
  Ok(*a, "frames 30");
  EXPECT_EQ(ServicesOf(*b).clock().frameCount, framesB) << "the other game's clock stands";

  // A value scripted for one game's draw is drawn by that game only.
  Ok(*a, "rng engine 3");
  EXPECT_EQ(b->game().engineRandom().pending(), 0u);
  EXPECT_EQ(ServicesOf(*a).random().Range(0, 10), 3);

  // The second game ending leaves the first one running on its own services.
  b.reset();
  Ok(*a, "frames 2");
  EXPECT_EQ(Cmd(*a, "get #btnJob.text"), russian);
  EXPECT_EQ(Get(*a, "GameController.MoneyValue"), 777);
  Ok(*a, "event pause");
  EXPECT_EQ(Cmd(*a, "prefs has SV"), "true");
}

// A life driven the same way for every seed: work, eat, trade, let time pass; then its state.
std::string PlayLife(uint64_t seed) {
  auto c = SeededConsole(seed, seed % 2 ? "ru" : "en");
  std::string out;
  auto run = [&](const std::string& command) { out += Cmd(*c, command) + "\n"; };
  run("call MenuController.StartNewGame");
  run("frames 2");
  run("press #btnStartLife");
  for (int i = 0; i < 25; ++i) {
    run("call JobController.BuyBttn 0");
    run("call MealDrinksController.BuyBttn 0");
    run("call TradeController.RandomDollarPrice 7");
    run("seconds 0.5");
  }
  run("event pause");
  run("prefs get SV");
  run("dump");
  return out;
}

TEST(GamesSideBySide, GamesSteppingOnThreadsAtOncePlayAsAlone) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the web build runs on one thread";
#endif
  constexpr int kGames = 6;
  std::vector<std::string> alone(kGames);
  for (int i = 0; i < kGames; ++i) alone[i] = PlayLife(static_cast<uint64_t>(i + 1));
  // The seed matters, so equal results below are not equal by chance.
  EXPECT_NE(alone[0], alone[1]);
  EXPECT_NE(alone[1], alone[3]);

  std::vector<std::string> together(kGames);
  std::latch start(kGames);
  std::vector<std::thread> threads;
  for (int i = 0; i < kGames; ++i)
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      together[i] = PlayLife(static_cast<uint64_t>(i + 1));
    });
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < kGames; ++i) EXPECT_EQ(together[i], alone[i]) << "seed " << i + 1;
}

}  // namespace
