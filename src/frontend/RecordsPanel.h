// The main menu's "Records": the best of every life played, from the records kept across lives.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace game {

class RecordsPanel : public platform::Component {
 public:
  platform::Object* panel = nullptr;
  std::vector<platform::Object*> lines;
  // Says so when the stored records could not be read and were kept aside.
  platform::Object* notice = nullptr;

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void Open();
  void Close();

  // The localization keys of the panel's texts.
  static const std::vector<std::string>& TextKeys();
};

}  // namespace game
