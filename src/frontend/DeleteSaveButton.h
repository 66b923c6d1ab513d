// The menu's "Delete save" answers only while there is a save to delete, as "Continue" does.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

namespace game {

class DeleteSaveButton : public platform::Component {
 public:
  platform::Object* button = nullptr;
  std::string SaveName = "SV";

  template <class V>
  void visit(V& v) {
    v("button", button);
    v("SaveName", SaveName);
  }
  template <class V>
  static void operations(V&) {}

  void Update() override;
};

}  // namespace game
