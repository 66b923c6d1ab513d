#include "platform/Json.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/JsonText.h"

namespace platform {

namespace {

// Builds the value as nlohmann's own DOM parser does, with two differences: a nesting limit, and
// members appended through an index of their keys (an ordered object finds a key by walking its
// members, which makes a large object quadratic to build).
class Builder : public nlohmann::json_sax<Json> {
 public:
  explicit Builder(Json& root) : root_(root) {}

  std::string fault;

  bool null() override { return Put(nullptr); }
  bool boolean(bool v) override { return Put(v); }
  bool number_integer(number_integer_t v) override { return Put(v); }
  bool number_unsigned(number_unsigned_t v) override { return Put(v); }
  bool number_float(number_float_t v, const string_t&) override { return Put(v); }
  bool string(string_t& v) override { return Put(std::move(v)); }
  bool binary(binary_t& v) override { return Put(Json::binary(std::move(v))); }
  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& key) override {
    key_ = std::move(key);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    fault = DescribeParseError(e.what());
    return false;
  }

 private:
  // A small object is searched member by member; a larger one gets an index of its keys.
  static constexpr size_t kIndexFrom = 16;

  struct Open_ {
    Json* value;
    // An object's members while it is open: the object's own list holds its keys const, so each
    // time it grew it copied every member with all it holds; this one moves them.
    std::vector<std::pair<std::string, Json>> members;
    std::unordered_map<std::string, size_t> keys;  // the members by key, once indexed
  };

  bool Open(Json container) {
    if (open_.size() >= kJsonMaxDepth) {
      fault = kJsonTooDeep;
      return false;
    }
    open_.push_back({Place(std::move(container)), {}, {}});
    return true;
  }

  bool Close() {
    Open_& closing = open_.back();
    if (closing.value->is_object()) {
      Json::object_t::Container& members = closing.value->get_ref<Json::object_t&>();
      members.reserve(closing.members.size());
      for (auto& [key, value] : closing.members)
        members.emplace_back(std::move(key), std::move(value));
    }
    open_.pop_back();
    return true;
  }

  template <class V>
  bool Put(V&& v) {
    Place(Json(std::forward<V>(v)));
    return true;
  }

  // Puts a value where the text has it; the pointer stays good while the value is open, since no
  // sibling is added to its parent before it closes.
  Json* Place(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Open_& parent = open_.back();
    if (parent.value->is_array()) {
      auto& items = parent.value->get_ref<Json::array_t&>();
      items.push_back(std::move(value));
      return &items.back();
    }
    auto& members = parent.members;
    size_t at = members.size();
    if (members.size() < kIndexFrom) {
      for (size_t k = 0; k < members.size(); ++k)
        if (members[k].first == key_) at = k;
    } else {
      if (parent.keys.empty())
        for (size_t k = 0; k < members.size(); ++k) parent.keys.emplace(members[k].first, k);
      at = parent.keys.try_emplace(key_, members.size()).first->second;
    }
    if (at < members.size()) {
      members[at].second = std::move(value);
      return &members[at].second;
    }
    members.emplace_back(std::move(key_), std::move(value));
    return &members.back().second;
  }

  Json& root_;
  std::vector<Open_> open_;
  std::string key_;
};

// The length of the longest prefix of `text` no longer than `limit` that ends on a character.
size_t CutAt(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text.size();
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

}  // namespace

Json ParseJson(const std::string& text, std::string* error) {
  Json root;
  Builder builder(root);
  if (Json::sax_parse(text, &builder)) return root;
  if (error) *error = builder.fault.empty() ? "not valid JSON" : builder.fault;
  return Json(Json::value_t::discarded);
}

std::string Excerpt(const std::string& text, size_t limit) {
  const size_t cut = CutAt(text, limit);
  std::string quoted =
      Json(text.substr(0, cut)).dump(-1, ' ', false, Json::error_handler_t::replace);
  if (cut < text.size()) quoted.insert(quoted.size() - 1, "…");
  return quoted;
}

std::string Excerpt(const Json& value, size_t limit) {
  const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  const size_t cut = CutAt(text, limit);
  return cut < text.size() ? text.substr(0, cut) + "…" : text;
}

std::string MemberName(const std::string& name) {
  const bool plain =
      !name.empty() && name.size() <= 40 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
      });
  return plain ? name : Excerpt(name);
}

std::string DescribeParseError(const std::string& what) {
  std::string message = what;
  // "[json.exception.parse_error.101] parse error at line 1, column 3: ...; last read: '...'"
  if (message.rfind("[json.exception.", 0) == 0) {
    const auto bracket = message.find("] ");
    if (bracket != std::string::npos) message.erase(0, bracket + 2);
  }
  const std::string lastRead = "; last read: '";
  if (const auto at = message.find(lastRead); at != std::string::npos) {
    std::string token = message.substr(at + lastRead.size());
    if (!token.empty() && token.back() == '\'') token.pop_back();
    message = message.substr(0, at) + "; last read: " + Excerpt(token);
  }
  return message;
}

Json JsonFromFloat(float value) {
  // The number its shortest text reads as, made as the JSON reader makes a number it reads.
  const FloatNumber n = FloatAsNumber(value);
  switch (n.kind) {
    case FloatNumber::Kind::Unsigned:
      return Json(n.unsignedValue);
    case FloatNumber::Kind::Integer:
      return Json(n.integerValue);
    case FloatNumber::Kind::Real:
      return Json(n.realValue);
    case FloatNumber::Kind::Null:
      break;
  }
  return Json(nullptr);
}

}  // namespace platform
