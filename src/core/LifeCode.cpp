#include "core/LifeCode.h"

#include <cctype>

#include "core/GameController.h"
#include "core/Journal.h"
#include "core/LifeExtras.h"
#include "core/SavedLife.h"
#include "core/SeededLife.h"
#include "platform/Json.h"
#include "platform/NumberText.h"

namespace game {

namespace {

constexpr const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// A life is a few kilobytes; a "code" far beyond this is not one, and is not decoded.
constexpr size_t kLongestPayload = 1 << 20;

bool AllDigits(const std::string& s) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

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

const std::vector<std::string>& LifeCode::LifeKeys() {
  static const std::vector<std::string> keys = {"SV", SeededLife::kKey, LifeExtras::kKey,
                                                kJournalKey};
  return keys;
}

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
  if (count > 0) out += kBase64[(bits << (6 - count)) & 63];
  return out;
}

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
  for (int i = 7; i >= 0; --i, crc >>= 4) checksum[static_cast<size_t>(i)] = hex[crc & 15];
  code = "SL" + std::to_string(kVersion) + "." + std::to_string(payload.size()) + "." +
         Base64(payload) + "." + checksum;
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
  if (length > kLongestPayload || parts[2].size() > kLongestPayload * 4 / 3 + 4)
    return Fault(LifeCodeResult::NotALife, "it is longer than any life");
  std::string payload;
  if (!FromBase64(parts[2], payload))
    return Fault(LifeCodeResult::NotALife, "its body holds a character no code has");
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
  for (const auto& [key, value] : keys.items()) {
    bool known = false;
    for (const std::string& k : LifeKeys()) known = known || k == key;
    if (!known) return Fault(LifeCodeResult::NotALife, "a key no life has: " + key);
  }
  if (read.empty() || read.front().first != "SV")
    return Fault(LifeCodeResult::NotALife, "it holds no save");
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
  if (Export(prefs, current).ok()) {
    std::string aside = kAsideKey;
    for (int n = 2; prefs.HasKey(aside) && n < 1000000; ++n)
      aside = std::string(kAsideKey) + "." + std::to_string(n);
    prefs.SetString(aside, current);
  }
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
