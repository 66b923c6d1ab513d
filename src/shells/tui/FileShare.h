// The terminal's way of sharing: a text file the player can open, copy or send.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Share.h"

namespace tui {

// A new file in `folder` on every share, NAME-<date>-<time>.txt: named from the kind of text and
// the clock (never from anything the game or a save holds), so no earlier one is written over. A
// copy is a file too: a terminal has no clipboard the game could reach. What was written is kept,
// so the shell can print it once the game has given the screen back.
class FileShare : public platform::ShareTarget {
 public:
  explicit FileShare(std::string folder) : folder_(std::move(folder)) {}
  platform::Shared Share(const std::string& text, const std::string& name) override;

  struct Written {
    std::string path, text;
  };
  const std::vector<Written>& written() const { return written_; }

 private:
  std::string folder_;
  std::vector<Written> written_;
};

}  // namespace tui
