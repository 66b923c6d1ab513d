// The bonus offer: one line telling how much the next bonus video pays, kept up to date every
// frame by AdBanner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/KeptText.h"
#include "platform/Object.h"

namespace game {

class GameController;

// The game's one offer (services().Instance<BonusAd>()): set before the first frame; cleared when
// this one goes with its scene, since the offer's widgets and game state go with it.
class BonusAd : public platform::Component {
 public:
  GameController* gameController = nullptr;
  int32_t BonusValue = 0;
  platform::Object* BonusPanel = nullptr;
  platform::Object* BonusPanelText = nullptr;

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void Start() override;
  void OnDestroy() override;

  void TextUpdate();

 private:
  // The offer's text, made again only when the bonus shown, the currency or the language changed
  // or the text no longer reads what it last wrote.
  platform::KeptStep<bool, int64_t, std::string, bool, bool> text_;
};

}  // namespace game
