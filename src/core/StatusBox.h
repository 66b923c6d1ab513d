// The status box: showing a message sets its text and restarts its "StatusText" animation.
#pragma once

#include <string>

#include "platform/Object.h"

namespace game {

inline void ShowStatus(platform::Object* statusBox, const std::string& message) {
  if (!statusBox) return;
  statusBox->SetText(message);
  statusBox->Play("StatusText");
}

}  // namespace game
