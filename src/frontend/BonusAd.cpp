/*
 * Keeps the bonus offer's line in step with the hero's money. The component has no Update of its
 * own: it publishes itself in Start, and AdBanner finds it there and calls TextUpdate. The amount
 * comes from AdBanner::BonusFor but uses this component's own BonusValue, so the offer matches the
 * payment only while both components hold the same percentage.
 */
#include "frontend/BonusAd.h"

#include "core/DigitGrouping.h"
#include "core/GameController.h"
#include "frontend/AdBanner.h"
#include "frontend/MenuController.h"
#include "platform/Registry.h"

namespace game {

template <class V>
void BonusAd::visit(V& v) {
  v("gameController", gameController);
  v("BonusValue", BonusValue);
  v("BonusPanel", BonusPanel);
  v("BonusPanelText", BonusPanelText);
}

template <class V>
void BonusAd::operations(V& v) {
  v("TextUpdate", &BonusAd::TextUpdate);
}

STREETLIFE_COMPONENT(BonusAd)

void BonusAd::Start() { services().SetInstance(Self<BonusAd>()); }

void BonusAd::OnDestroy() { services().ReleaseInstance(this); }

void BonusAd::TextUpdate() {
  if (!gameController || !BonusPanelText) return;
  const int64_t money = gameController->MoneyValue;
  // The offer shows the bonus, not the money: it is made again only when the bonus changes.
  const bool broke = money == 0;
  // The bonus alone cannot tell the two wordings apart: money of 50 also gives 0, yet is not
  // broke. Hence both are passed as keys below. At 10 percent, going from 1,000 to 1,050 leaves
  // the bonus at 100 and the line as it is.
  const int64_t bonus = AdBanner::BonusFor(BonusValue, money);
  text_.Run(
      [&] {
        if (!broke) {
          // The same figure a completed video adds, grouped like the money on screen.
          const std::string amount = GroupDigits(bonus);
          if (RULang(services()))
            BonusPanelText->SetText("<b>Получить: </b>+" + amount + " " +
                                    gameController->CurrencyRUB);
          if (ENLang(services()))
            BonusPanelText->SetText("<b> Receive: </b>+" + amount + " " +
                                    gameController->CurrencyRUB);
        } else {
          if (RULang(services())) BonusPanelText->SetText("Получить: + 10 000 RUB");
          if (ENLang(services())) BonusPanelText->SetText("Receive: + 10 000 RUB");
        }
      },
      [this](auto& keep) { keep(BonusPanelText); }, broke, bonus, gameController->CurrencyRUB,
      RULang(services()), ENLang(services()));
}

}  // namespace game
