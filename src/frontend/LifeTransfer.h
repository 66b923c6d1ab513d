// Moving a life between devices, from the main menu: "Export" shows the life as one code, which
// "Share" hands to the platform (the share sheet or the clipboard, a file in the terminal) and
// "Copy" puts on the clipboard (a file in the terminal); "Import" takes a code, checks it as a
// save is checked when it loads, keeps the current life aside and puts the code's in its place,
// or says exactly what was wrong with the code and changes nothing.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace game {

struct LifeCodeResult;

class LifeTransfer : public platform::Component {
 public:
  platform::Object* panel = nullptr;
  platform::Object* codeText = nullptr;     // the exported code
  platform::Object* messageText = nullptr;  // what happened last

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void OpenTransfer();
  void CloseTransfer();
  void ExportLife();
  // Hands the code to the platform: the share sheet or the clipboard, a file on a computer.
  void ShareCode();
  void CopyCode();
  void ImportLife(std::string code);

  static const std::vector<std::string>& TextKeys();
  // The player's words for what came of an import or an export.
  std::string Message(const LifeCodeResult& result);

 private:
  std::string Text(const std::string& key,
                   const std::vector<std::pair<std::string, std::string>>& values = {});
  void Say(const std::string& text);
  void HandOn(bool copy);
  std::string code_;  // the code exported last
};

}  // namespace game
