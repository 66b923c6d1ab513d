#include "core/VitalBar.h"

#include "core/GameController.h"
#include "core/StatusBox.h"

namespace game {

void VitalBarUpdate(platform::Object* image, GameController* gameController,
                    platform::Object* statusBox, bool& textAttention,
                    const VitalBarMessages& messages) {
  if (!image || !gameController || image->fillAmount() > 0) return;
  gameController->StartLoseTime();
  // The texts come from the published instance; the scene's reference is the same object, and
  // falls in for it when a bar is driven on its own.
  const GameController* published = gameController->services().Instance<GameController>();
  const GameController& table = published ? *published : *gameController;
  if (gameController->textEndReason)
    gameController->textEndReason->SetText(table.*messages.endReason);
  if (textAttention) {
    ShowStatus(statusBox, table.*messages.attention);
    textAttention = false;
  }
}

}  // namespace game
