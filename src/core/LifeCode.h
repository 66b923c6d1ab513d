// A whole life as one line of text, to carry it to another device: the save and the keys of the
// life that sit beside it, with a format version, the length of what it holds and a checksum, so
// that a code cut short, damaged, from a newer game or of something else is told apart and
// refused. Reading a code checks the record exactly as loading a save does.
//
//   SL<version>.<bytes>.<the keys as JSON, base64url>.<CRC-32 of those bytes, 8 hex digits>
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/PrefsStore.h"

namespace game {

struct LifeCodeResult {
  enum Kind { Ok, Truncated, WrongChecksum, NewerVersion, NotALife, NoLife, NotSaved } kind = Ok;
  std::string detail;  // what exactly, in the log's words (a fault of the record, a version)
  bool ok() const { return kind == Ok; }
};

class LifeCode {
 public:
  static constexpr int kVersion = 1;
  // Where Import keeps the life it replaces, as a code of its own (then .2, .3, …).
  static constexpr const char* kAsideKey = "SV.aside";

  // The keys that make up a life, the save first.
  static const std::vector<std::string>& LifeKeys();

  // The code of the life in `prefs`; NoLife when there is none.
  static LifeCodeResult Export(const platform::PrefsStore& prefs, std::string& code);
  // Reads a code into the texts of its keys, checked as a save is when it loads.
  static LifeCodeResult Read(const std::string& code,
                             std::vector<std::pair<std::string, std::string>>& keys);
  // Replaces the life in `prefs` by the code's, the current one kept aside first; a code that
  // cannot be read changes nothing.
  static LifeCodeResult Import(platform::PrefsStore& prefs, const std::string& code);

  // The result in the log's words.
  static std::string Describe(const LifeCodeResult& result);

  static std::string Base64(const std::string& bytes);
  static bool FromBase64(const std::string& text, std::string& bytes);
  static uint32_t Crc32(const std::string& bytes);
};

}  // namespace game
