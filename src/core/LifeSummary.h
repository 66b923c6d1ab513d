// The summary of a life on the end screen, from the running totals kept with it (never from the
// journal's last entries): age and cause, days lived, the life's code, the peak net worth and when,
// the best home, transport and job, what each source brought in and what each kind of spending
// took, the largest single gain and loss; the records it set; and a share action that hands it on
// as plain text (the phone's share sheet or clipboard, a file in the terminal).
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace game {

class GameController;
class Journal;
class SeededLife;

class LifeSummary : public platform::Component {
 public:
  GameController* gameController = nullptr;
  Journal* journal = nullptr;
  SeededLife* seededLife = nullptr;  // the life's code, among the first lines
  platform::Object* endScreen = nullptr;
  std::vector<platform::Object*> lines;
  std::vector<platform::Object*> recordLines;
  platform::Object* shareResult = nullptr;
  // The summary as the share action hands it on (also what the console reads).
  std::string text;

  template <class V>
  void visit(V& v);
  template <class V>
  static void operations(V& v);

  void Update() override;

  // Writes the summary and counts the life among the records; run when the end screen shows.
  void Compose();
  void Share();

  // Every localization key the summary may look up, the name of each source's line among them.
  static const std::vector<std::string>& TextKeys();

 private:
  bool shown_ = false;
};

}  // namespace game
