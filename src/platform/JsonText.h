// JSON text written and read without building a tree: the pieces the records' own writer and
// reader (Reflect.h) are made of. A record's text is what Json's dump() of its tree would be, to
// the byte; reading is left to the tree (ParseJson) whenever a text is anything but plain.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// ---- Writing ----------------------------------------------------------------------------------

// Appends `text` as a JSON string, escaped as dump() escapes it (UTF-8 kept as it is). A text that
// is not UTF-8 appends nothing and answers false: dump() refuses it, and so must the caller.
bool AppendJsonString(std::string& out, std::string_view text);
void AppendJsonNumber(std::string& out, int64_t value);
void AppendJsonNumber(std::string& out, uint64_t value);
// The shortest text that reads back as the same double, as dump() writes it ("0.5", "1.0",
// "1e-07"); null when it is not finite.
void AppendJsonNumber(std::string& out, double value);

// How a float is kept in JSON: the number its shortest text (NumberText's ToText) reads as, the
// way the JSON reader reads a number — whole when the text has neither point nor exponent (and
// then unsigned unless it is negative), else the nearest double. Null for what is not finite.
struct FloatNumber {
  enum class Kind { Null, Unsigned, Integer, Real } kind = Kind::Null;
  uint64_t unsignedValue = 0;
  int64_t integerValue = 0;
  double realValue = 0;
};
FloatNumber FloatAsNumber(float value);
void AppendJsonNumber(std::string& out, float value);

// ---- Reading ----------------------------------------------------------------------------------

// A cursor over JSON text that reads only what is plain: each call answers false, having read
// who knows how far, at anything else (an escape \u, a number too long for a word, a fault), and
// the caller then leaves the whole text to the tree reader, which says what is wrong if anything
// is. Whatever it does read is read as the tree reader reads it.
class JsonCursor {
 public:
  explicit JsonCursor(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  // Skips white space, then takes `c` if it is next.
  bool Take(char c);
  // Whether only white space is left.
  bool AtEnd();
  bool Boolean(bool& out);
  // A member's name of printable ASCII without escapes, as a view of the text.
  bool Name(std::string_view& out);
  bool String(std::string& out);

  // A number: whole (negative, or not, with its magnitude) or real.
  struct Number {
    bool whole = false;
    bool negative = false;
    uint64_t magnitude = 0;  // when whole
    double real = 0;         // when not
  };
  bool ReadNumber(Number& out);

 private:
  void SkipSpace();

  const char* at_;
  const char* end_;
};

}  // namespace platform
