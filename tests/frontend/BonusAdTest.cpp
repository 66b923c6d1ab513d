// The bonus offer line, in both languages, as the game scene shows it every frame.
#include <gtest/gtest.h>

#include <string>

#include "frontend/BonusAd.h"
#include "support/GameConsole.h"

namespace {

using support::NewLife;
using support::Ok;
using support::Text;

// The amount is the money in whole hundreds, cut toward zero, times ten: 12345 gives 123 and so
// 1230, while 99 gives 0. Grouping counts the minus sign as a character, so -100 is shown as "-
// 100" but -1000 as "-1 000". An amount of eleven digits is still grouped, one of twelve is not.
TEST(BonusAd, TheOfferShowsTheBonusGroupedOrTheFixedLineForNoMoney) {
  const struct {
    const char* money;
    const char* russian;  // the currency word follows where the amount is computed
    const char* english;
  } cases[] = {
      {"12345", "<b>Получить: </b>+1 230 ", "<b> Receive: </b>+1 230 "},
      {"99", "<b>Получить: </b>+0 ", "<b> Receive: </b>+0 "},
      {"100", "<b>Получить: </b>+10 ", "<b> Receive: </b>+10 "},
      {"-500", "<b>Получить: </b>+-50 ", "<b> Receive: </b>+-50 "},
      {"-1000", "<b>Получить: </b>+- 100 ", "<b> Receive: </b>+- 100 "},
      {"-10000", "<b>Получить: </b>+-1 000 ", "<b> Receive: </b>+-1 000 "},
      {"99999999999", "<b>Получить: </b>+9 999 999 990 ", "<b> Receive: </b>+9 999 999 990 "},
      {"999999999999", "<b>Получить: </b>+99 999 999 990 ", "<b> Receive: </b>+99 999 999 990 "},
      {"1000000000000", "<b>Получить: </b>+100000000000 ", "<b> Receive: </b>+100000000000 "},
      {"0", "Получить: + 10 000 RUB", "Receive: + 10 000 RUB"},
  };
  for (const char* language : {"ru", "en"}) {
    auto c = support::RealConsole(language);
    NewLife(*c);
    const std::string currency = Text(*c, "GameController.CurrencyRUB");
    for (const auto& k : cases) {
      SCOPED_TRACE(std::string(language) + " " + k.money);
      Ok(*c, std::string("set GameController.MoneyValue ") + k.money);
      Ok(*c, "frames 1");
      // The std::string makes this compare the letters; two const char pointers would compare
      // addresses.
      std::string expected = language == std::string("ru") ? k.russian : k.english;
      // The line for no money already ends in RUB, so the scene's currency word belongs to the
      // other rows only.
      if (std::string(k.money) != "0") expected += currency;
      EXPECT_EQ(Text(*c, "#BonusPanelText.text"), expected);
    }
  }
}

TEST(BonusAd, TheShownPercentageIsItsOwnSetting) {
  auto c = support::RealConsole("en");
  NewLife(*c);
  // 12345 holds 123 whole hundreds, and 123 × 25 is 3075; a plain quarter would be 3086.
  Ok(*c, "set BonusAd.BonusValue 25");
  Ok(*c, "set GameController.MoneyValue 12345");
  Ok(*c, "frames 1");
  EXPECT_EQ(Text(*c, "#BonusPanelText.text"),
            "<b> Receive: </b>+3 075 " + Text(*c, "GameController.CurrencyRUB"));
}

}  // namespace
