#include "frontend/DeleteSaveButton.h"

#include "app/Registry.h"
#include "platform/PrefsStore.h"

namespace game {

STREETLIFE_COMPONENT(DeleteSaveButton)

void DeleteSaveButton::Update() {
  if (button) button->SetInteractable(platform::Prefs().HasKey(SaveName));
}

}  // namespace game
