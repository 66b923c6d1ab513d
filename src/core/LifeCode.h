// A whole life as one line of text, to carry it to another device: the save and the keys of the
// life that sit beside it, with a format version, the length of what it holds and a checksum, so
// that a code cut short, damaged, from a newer game or of something else is told apart and
// refused. Reading a code checks the record exactly as loading a save does.
//
//   SL2.<bytes>.<the keys as JSON, packed, base64url>.<CRC-32 of the JSON, 8 hex digits>
//
// The keys' JSON is packed (Pack below) because a life's journal repeats itself entry after entry:
// a life with its 500 entries is about 120 KB of JSON and a few KB as a code. Codes of version 1,
// whose body is the JSON itself, are still read.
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
  static constexpr int kVersion = 2;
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

  // A small LZ77 packing: sequences of a token (literal count << 4 | match length - 4, a 15 in
  // either half continued in the bytes after it, 255 meaning "and more"), the literals, then the
  // match as a 2-byte offset back into what is unpacked so far (little-endian). The last sequence
  // has literals only and ends the input.
  static std::string Pack(const std::string& bytes);
  enum class Unpacked { Ok, Damaged, TooLong };
  // Unpacks at most `limit` bytes; anything that is not a packing of at most that many is refused.
  static Unpacked Unpack(const std::string& packed, size_t limit, std::string& bytes);

  static std::string Base64(const std::string& bytes);
  static bool FromBase64(const std::string& text, std::string& bytes);
  static uint32_t Crc32(const std::string& bytes);
};

}  // namespace game
