// Handing a text to the player outside the game: the phone's share sheet or clipboard, or a file
// on a computer. What a platform can do is its own; the game only asks and says where it went.
#pragma once

#include <string>

namespace platform {

struct Shared {
  enum class Where { Nowhere, Sheet, Clipboard, File };
  Where where = Where::Nowhere;
  std::string path;   // the file's, for Where::File
  std::string error;  // why, for Where::Nowhere
};

class ShareTarget {
 public:
  virtual ~ShareTarget() = default;
  virtual Shared Share(const std::string& text) = 0;
};

// The headless one (console, tests): the text is kept as if on a clipboard.
class MemoryShare : public ShareTarget {
 public:
  Shared Share(const std::string& text) override {
    clipboard = text;
    return {Shared::Where::Clipboard, "", ""};
  }
  std::string clipboard;
};

}  // namespace platform
