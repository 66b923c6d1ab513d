// The terminal's way of sharing: a text file the player can open, copy or send.
#pragma once

#include <string>

#include "platform/Share.h"

namespace tui {

// A new file in `folder` on every share, named from the clock (never from anything the game or a
// save holds), so no earlier one is written over.
class FileShare : public platform::ShareTarget {
 public:
  explicit FileShare(std::string folder) : folder_(std::move(folder)) {}
  platform::Shared Share(const std::string& text) override;

 private:
  std::string folder_;
};

}  // namespace tui
