/*
 * Turns the saved keys of a life into one line of text, and such a line back into keys. Export
 * gathers the keys present into a JSON object, packs it, writes it in base64 and puts the format
 * version, the unpacked length and a checksum around it. Read undoes those steps in reverse,
 * checks each layer before relying on it, and hands out keys only when all of them passed. Import
 * runs Read first, so a refused code leaves the store as it was. LifeKeys is the shared list that
 * decides what is exported, accepted and replaced.
 */
#include "core/LifeCode.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/GameController.h"
#include "core/Journal.h"
#include "core/LifeExtras.h"
#include "core/SavedLife.h"
#include "core/SeededLife.h"
#include "platform/Json.h"
#include "platform/NumberText.h"

namespace game {

namespace {

// None of these characters is the '.' that separates the parts of a code, so a body never splits
// in two.
constexpr const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// A life is a few kilobytes; a "code" far beyond this is not one, and is not decoded.
constexpr size_t kLongestPayload = 1 << 20;

// Nine digits at most, so that 999999999 still fits an int and the std::stoi and std::stoul calls
// in Read cannot throw.
bool AllDigits(const std::string& s) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Keeps empty pieces and returns at least one part, even for an empty string, so Read may look at
// parts[0] before counting.
std::vector<std::string> Split(const std::string& s, char by) {
  std::vector<std::string> parts(1);
  for (char c : s)
    if (c == by)
      parts.emplace_back();
    else
      parts.back() += c;
  return parts;
}

LifeCodeResult Fault(LifeCodeResult::Kind kind, std::string detail) {
  return {kind, std::move(detail)};
}

}  // namespace

// The order matters: Read collects keys in this order and expects the save, "SV", to come first.
const std::vector<std::string>& LifeCode::LifeKeys() {
  static const std::vector<std::string> keys = {"SV", SeededLife::kKey, LifeExtras::kKey,
                                                kJournalKey};
  return keys;
}

namespace {

// A match is stored as its length less this, so Pack and Unpack must agree on it.
constexpr size_t kMinMatch = 4;
// The farthest offset that fits the two bytes PutSequence writes.
constexpr size_t kWindow = 65535;
constexpr int kHashBits = 14;

// Reads four bytes, so `at + 4` must not pass the end of `s`; both callers check this. The top 14
// bits of the product index the table of last places.
uint32_t HashAt(const std::string& s, size_t at) {
  uint32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return (v * 2654435761u) >> (32 - kHashBits);
}

// Writes bytes of 255 and then one smaller byte that ends the run: 300 becomes 255, 45. An exact
// 255 becomes 255, 0, since the reader goes on until it meets a byte below 255.
void PutLength(std::string& out, size_t rest) {
  for (; rest >= 255; rest -= 255) out += static_cast<char>(255);
  out += static_cast<char>(rest);
}

// Writes a token, the literals, then the match. The token's high half is the literal count and its
// low half the match length less 4, with 15 meaning that more bytes follow. For 20 literals and a
// match of 10 at offset 300: token 0xF6, byte 5, the 20 literals, then 0x2C 0x01. A match of 0
// ends the sequence after its literals.
void PutSequence(std::string& out, const std::string& in, size_t from, size_t literals,
                 size_t match, size_t offset) {
  const size_t m = match ? match - kMinMatch : 0;
  out += static_cast<char>((std::min<size_t>(literals, 15) << 4) | std::min<size_t>(m, 15));
  if (literals >= 15) PutLength(out, literals - 15);
  out.append(in, from, literals);
  if (!match) return;
  out += static_cast<char>(offset & 0xFF);
  out += static_cast<char>(offset >> 8);
  if (m >= 15) PutLength(out, m - 15);
}

}  // namespace

std::string LifeCode::Pack(const std::string& in) {
  std::string out;
  // For each hash of 4 bytes the last place it was seen, and from each place the one before with
  // the same hash: the longest of the last few matches is taken.
  std::vector<int64_t> last(size_t{1} << kHashBits, -1), before(in.size(), -1);
  const auto see = [&](size_t p) {
    const uint32_t h = HashAt(in, p);
    before[p] = last[h];
    last[h] = static_cast<int64_t>(p);
  };
  size_t literalsFrom = 0, at = 0;
  while (at + kMinMatch <= in.size()) {
    size_t best = 0, bestFrom = 0;
    // Bounds the work on repetitive text, where a chain of equal hashes can be very long.
    int tries = 32;
    for (int64_t seen = last[HashAt(in, at)];
         seen >= 0 && at - static_cast<size_t>(seen) <= kWindow && tries-- > 0;
         seen = before[static_cast<size_t>(seen)]) {
      const size_t from = static_cast<size_t>(seen);
      size_t length = 0;
      while (at + length < in.size() && in[from + length] == in[at + length]) ++length;
      // Candidates come nearest first, so of equally long matches the nearest is kept. Places that
      // only share a hash fall short of kMinMatch and are dropped below.
      if (length > best) best = length, bestFrom = from;
    }
    // Entered only after the search; otherwise the place would find itself, at offset 0.
    see(at);
    if (best < kMinMatch) {
      ++at;
      continue;
    }
    PutSequence(out, in, literalsFrom, at - literalsFrom, best, at - bestFrom);
    // Places inside the match are entered too, so that later text can match from the middle of it.
    for (size_t p = at + 1; p < at + best && p + kMinMatch <= in.size(); ++p) see(p);
    at += best;
    literalsFrom = at;
  }
  // Written even when no literals are left, because Unpack accepts only input that ends in a
  // sequence without a match. Empty input packs to a single zero byte.
  PutSequence(out, in, literalsFrom, in.size() - literalsFrom, 0, 0);
  return out;
}

// `out` never grows past `limit`, which keeps `limit - out.size()` from wrapping below zero. After
// a failure `out` may hold a part of the text.
LifeCode::Unpacked LifeCode::Unpack(const std::string& in, size_t limit, std::string& out) {
  out.clear();
  size_t p = 0;
  // A length's continuation bytes: Damaged when the input ends first, TooLong past `limit`.
  const auto more = [&](size_t& length) {
    // Only 15 is continued: 15 followed by bytes 255 and 30 makes 300.
    if (length != 15) return Unpacked::Ok;
    for (;;) {
      if (p >= in.size()) return Unpacked::Damaged;
      const unsigned char b = static_cast<unsigned char>(in[p++]);
      length += b;
      if (length > limit) return Unpacked::TooLong;
      if (b != 255) return Unpacked::Ok;
    }
  };
  while (p < in.size()) {
    const unsigned char token = static_cast<unsigned char>(in[p++]);
    size_t literals = token >> 4;
    if (const Unpacked read = more(literals); read != Unpacked::Ok) return read;
    if (literals > in.size() - p) return Unpacked::Damaged;
    if (literals > limit - out.size()) return Unpacked::TooLong;
    out.append(in, p, literals);
    p += literals;
    // Input that ends right after the literals is the last sequence, so its token must not
    // announce a match.
    if (p == in.size()) return (token & 15) == 0 ? Unpacked::Ok : Unpacked::Damaged;
    if (in.size() - p < 2) return Unpacked::Damaged;
    const size_t offset = static_cast<unsigned char>(in[p]) |
                          static_cast<size_t>(static_cast<unsigned char>(in[p + 1])) << 8;
    p += 2;
    // An offset counts back from the end of what is already unpacked; beyond that there is nothing
    // to copy.
    if (offset == 0 || offset > out.size()) return Unpacked::Damaged;
    size_t length = token & 15;
    if (const Unpacked read = more(length); read != Unpacked::Ok) return read;
    length += kMinMatch;
    if (length > limit - out.size()) return Unpacked::TooLong;
    // The match may overlap what it copies (a run of one byte is an offset of 1).
    const size_t from = out.size() - offset;
    for (size_t k = 0; k < length; ++k) out += out[from + k];
  }
  return Unpacked::Damaged;  // no last sequence
}

// Writes no padding characters: three bytes give four characters, and a single byte 0xFF gives
// two, "_w". Bits already written stay above `count` until they are shifted out, and the mask
// hides them.
std::string LifeCode::Base64(const std::string& bytes) {
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (unsigned char c : bytes) {
    bits = bits << 8 | c;
    count += 8;
    while (count >= 6) {
      count -= 6;
      out += kBase64[(bits >> count) & 63];
    }
  }
  // The last two or four bits are filled up with zeros on the right.
  if (count > 0) out += kBase64[(bits << (6 - count)) & 63];
  return out;
}

// Bits left over at the end, fewer than eight, are the filling Base64 added and yield no byte.
bool LifeCode::FromBase64(const std::string& text, std::string& bytes) {
  bytes.clear();
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    const char* at = nullptr;
    for (const char* p = kBase64; *p; ++p)
      if (*p == c) at = p;
    if (!at) return false;
    bits = (bits << 6 | static_cast<uint32_t>(at - kBase64)) & 0xFFFFFF;
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return true;
}

uint32_t LifeCode::Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so the
    // polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

LifeCodeResult LifeCode::Export(const platform::PrefsStore& prefs, std::string& code) {
  if (!prefs.HasKey("SV")) return Fault(LifeCodeResult::NoLife, "there is no life to export");
  platform::Json keys = platform::Json::object();
  for (const std::string& key : LifeKeys())
    if (std::optional<std::string> text = prefs.GetString(key)) keys[key] = *text;
  const std::string payload = keys.dump();
  static const char* const hex = "0123456789abcdef";
  std::string checksum(8, '0');
  uint32_t crc = Crc32(payload);
  // Filled from the right over zeros, so a small value keeps its eight digits: 0x1A becomes
  // 0000001a. Read refuses any other count.
  for (int i = 7; i >= 0; --i, crc >>= 4) checksum[static_cast<size_t>(i)] = hex[crc & 15];
  // The length is that of the JSON before packing; Read uses it as the limit for unpacking.
  code = "SL" + std::to_string(kVersion) + "." + std::to_string(payload.size()) + "." +
         Base64(Pack(payload)) + "." + checksum;
  return {};
}

LifeCodeResult LifeCode::Read(const std::string& typed,
                              std::vector<std::pair<std::string, std::string>>& out) {
  // A code broken over lines, or pasted with spaces around it, is the same code.
  std::string code;
  for (char c : typed)
    if (!std::isspace(static_cast<unsigned char>(c))) code += c;
  if (code.rfind("SL", 0) != 0)
    return Fault(LifeCodeResult::NotALife, "it does not begin with SL and a version");
  std::vector<std::string> parts = Split(code.substr(2), '.');
  if (!AllDigits(parts[0]))
    return Fault(LifeCodeResult::NotALife, "it does not begin with SL and a version");
  const int version = std::stoi(parts[0]);
  // Tested before the parts are counted, so a newer format is reported as newer even if its layout
  // differs.
  if (version > kVersion)
    return Fault(LifeCodeResult::NewerVersion, "format version " + std::to_string(version) +
                                                   ", this game reads up to " +
                                                   std::to_string(kVersion));
  if (version < 1) return Fault(LifeCodeResult::NotALife, "format version 0");
  if (parts.size() < 4)
    return Fault(LifeCodeResult::Truncated,
                 "it ends after " + std::to_string(parts.size()) + " of its 4 parts");
  if (parts.size() > 4) return Fault(LifeCodeResult::NotALife, "it has more than 4 parts");
  if (!AllDigits(parts[1])) return Fault(LifeCodeResult::NotALife, "its length is not a number");
  const size_t length = std::stoul(parts[1]);
  // Base64 turns three bytes into four characters, hence the 4 / 3. Both sizes are known here
  // before anything is decoded.
  if (length > kLongestPayload || parts[2].size() > kLongestPayload * 4 / 3 + 4)
    return Fault(LifeCodeResult::NotALife, "it is longer than any life");
  std::string payload;
  if (!FromBase64(parts[2], payload))
    return Fault(LifeCodeResult::NotALife, "its body holds a character no code has");
  if (version >= 2) {
    // With its four parts and a whole checksum the code was not cut short at its end: a body
    // that does not unpack to its length was changed on the way.
    std::string packed = std::move(payload);
    if (Unpack(packed, length, payload) != Unpacked::Ok || payload.size() != length)
      return Fault(LifeCodeResult::WrongChecksum, "its body does not unpack to its length");
  }
  // Version 1 carries the JSON unpacked, so its length is compared here; a version 2 body has
  // already passed the same test.
  if (payload.size() < length)
    return Fault(LifeCodeResult::Truncated, "its body has " + std::to_string(payload.size()) +
                                                " of " + std::to_string(length) + " bytes");
  if (payload.size() > length)
    return Fault(LifeCodeResult::NotALife, "its body is longer than it says");
  const std::string& checksum = parts[3];
  if (checksum.size() < 8)
    return Fault(LifeCodeResult::Truncated,
                 "its checksum has " + std::to_string(checksum.size()) + " of 8 digits");
  if (checksum.size() > 8 ||
      checksum.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return Fault(LifeCodeResult::NotALife, "its checksum is not 8 hexadecimal digits");
  if (std::stoul(checksum, nullptr, 16) != Crc32(payload))
    return Fault(LifeCodeResult::WrongChecksum, "the checksum does not match its body");

  const platform::Json keys = platform::ParseJson(payload);
  if (!keys.is_object()) return Fault(LifeCodeResult::NotALife, "its body is not a set of keys");
  std::vector<std::pair<std::string, std::string>> read;
  for (const std::string& key : LifeKeys()) {
    const auto it = keys.find(key);
    if (it == keys.end()) continue;
    if (!it->is_string()) return Fault(LifeCodeResult::NotALife, key + ": not a text");
    read.emplace_back(key, it->get<std::string>());
  }
  // An unknown key refuses the whole code instead of being dropped silently.
  for (const auto& [key, value] : keys.items()) {
    bool known = false;
    for (const std::string& k : LifeKeys()) known = known || k == key;
    if (!known) return Fault(LifeCodeResult::NotALife, "a key no life has: " + key);
  }
  if (read.empty() || read.front().first != "SV")
    return Fault(LifeCodeResult::NotALife, "it holds no save");
  // The record is thrown away, as are the ones below: they are read only to learn their faults.
  GameController::Save record;
  const std::vector<std::string> faults = GameController::ReadSave(read.front().second, record);
  if (!faults.empty()) return Fault(LifeCodeResult::NotALife, "the save: " + faults.front());
  // The keys beside the save, each as it is read when the life loads.
  for (const auto& [key, text] : read) {
    std::vector<std::string> keyFaults;
    if (key == SeededLife::kKey) {
      platform::LifePosition position;
      keyFaults = SeededLife::ReadKey(text, read.front().second, position);
    } else if (key == LifeExtras::kKey) {
      LifeExtras extras;
      keyFaults = LifeExtras::Read(text, extras);
    } else if (key == kJournalKey) {
      JournalRecord journal;
      keyFaults = Journal::ReadRecord(text, journal);
    }
    if (!keyFaults.empty()) return Fault(LifeCodeResult::NotALife, key + ": " + keyFaults.front());
  }
  out = std::move(read);
  return {};
}

LifeCodeResult LifeCode::Import(platform::PrefsStore& prefs, const std::string& code) {
  std::vector<std::pair<std::string, std::string>> keys;
  LifeCodeResult result = Read(code, keys);
  if (!result.ok()) return result;
  std::string current;
  // Export fails when the store holds no life, and then there is nothing to set aside. Otherwise
  // the present life is kept as a code under the first free name: kAsideKey, then the same with
  // ".2", ".3" and so on, so earlier ones are not overwritten.
  if (Export(prefs, current).ok()) {
    std::string aside = kAsideKey;
    for (int n = 2; prefs.HasKey(aside) && n < 1000000; ++n)
      aside = std::string(kAsideKey) + "." + std::to_string(n);
    prefs.SetString(aside, current);
  }
  // All keys go first, so one the code lacks, such as a journal, does not linger from the old life
  // beside the new save.
  for (const std::string& key : LifeKeys()) prefs.DeleteKey(key);
  for (const auto& [key, text] : keys) prefs.SetString(key, text);
  if (!prefs.Save()) return Fault(LifeCodeResult::NotSaved, prefs.lastError());
  return {};
}

std::string LifeCode::Describe(const LifeCodeResult& r) {
  switch (r.kind) {
    case LifeCodeResult::Ok:
      return "ok";
    case LifeCodeResult::Truncated:
      return "truncated: " + r.detail;
    case LifeCodeResult::WrongChecksum:
      return "wrong checksum: " + r.detail;
    case LifeCodeResult::NewerVersion:
      return "newer version: " + r.detail;
    case LifeCodeResult::NotALife:
      return "not a life: " + r.detail;
    case LifeCodeResult::NoLife:
      return "no life: " + r.detail;
    case LifeCodeResult::NotSaved:
      return "not saved: " + r.detail;
  }
  return r.detail;
}

}  // namespace game
