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

// `name` says what the text is, in one fixed word of the game's ("summary", "life-code"); a file
// takes it as the start of its name.
class ShareTarget {
 public:
  virtual ~ShareTarget() = default;
  // Hands the text on: the phone's share sheet (else its clipboard), a file on a computer.
  virtual Shared Share(const std::string& text, const std::string& name) = 0;
  // Puts the text where the player can paste it. A platform without a clipboard of its own hands
  // it on as a share does (the terminal: a file).
  virtual Shared Copy(const std::string& text, const std::string& name) {
    return Share(text, name);
  }
};

// The headless one (console, tests): the text is kept as if on a clipboard.
class MemoryShare : public ShareTarget {
 public:
  Shared Share(const std::string& text, const std::string& /*name*/) override {
    clipboard = text;
    return {Shared::Where::Clipboard, "", ""};
  }
  std::string clipboard;
};

}  // namespace platform
