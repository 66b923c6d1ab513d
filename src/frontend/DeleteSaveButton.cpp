/*
 * Polls the store for the SaveName key, so the button follows saves made or deleted elsewhere.
 */
#include "frontend/DeleteSaveButton.h"

#include "platform/PrefsStore.h"
#include "platform/Registry.h"

namespace game {

STREETLIFE_COMPONENT(DeleteSaveButton)

void DeleteSaveButton::Update() {
  if (button) button->SetInteractable(services().prefs().HasKey(SaveName));
}

}  // namespace game
