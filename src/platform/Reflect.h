// Reflection by one visitor.
//
// A component or record lists its fields once, in declaration order, and its operations once:
//
//   template <class V> void visit(V& v) { v("MoneyValue", MoneyValue); v("Names", Names); }
//   template <class V> static void operations(V& v) {
//     v("BuyBtton", &MealDrinksController::BuyBtton);
//   }
//
// From those two lists come: configuring a component from a scene file, writing and reading a
// record as JSON with its members in order, and the console's get, set and call.
//
// The field list is walked once per type, into a table (name, place in the record, what its type
// can do); reading, writing and finding a member are loops over that table, compiled once, not
// once per record type and purpose: the code stays small, which is what a phone downloads.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Facets.h"
#include "platform/Json.h"
#include "platform/JsonText.h"
#include "platform/Object.h"
#include "platform/Result.h"

namespace platform {

// Where values read from outside come from, and where their faults go.
struct ReadContext {
  std::vector<std::string>* errors = nullptr;
  std::string file;                                                 // prefixed to every fault
  std::function<Object*(const std::string&)> findObject;            // "#id"; null: not allowed
  std::function<Component*(const std::string&)> findComponent;      // "@id"; null: not allowed
  std::function<bool(const std::string&, std::string&)> lookupKey;  // {"key": …}; null: not allowed
  bool rejectUnknownMembers = true;

  void Error(const std::string& path, const std::string& message) const {
    if (errors) errors->push_back((file.empty() ? "" : file + ": ") + path + ": " + message);
  }
};

// The values a number field may take, where its meaning has a domain: listed as a third argument
// beside the field, v("spinPrice", spinPrice, Domain::Above(0)), and enforced where a record is
// read (a scene, a save). A field listed without one takes any value of its type.
struct Domain {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  bool minIncluded = true;

  static Domain Above(double bound) {
    return {bound, std::numeric_limits<double>::infinity(), false};
  }
  static Domain AtLeast(double bound) {
    return {bound, std::numeric_limits<double>::infinity(), true};
  }
  bool Holds(double v) const { return (minIncluded ? v >= min : v > min) && v <= max; }
  std::string Describe() const;
};

template <class T, class = void>
struct IsRecord : std::false_type {};
struct NameProbe {
  template <class F>
  void operator()(const char*, F&, const Domain& = {}) {}
};
template <class T>
struct IsRecord<T, std::void_t<decltype(std::declval<T&>().visit(std::declval<NameProbe&>()))>>
    : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
constexpr bool IsComponentPtr =
    std::is_pointer_v<T>&& std::is_base_of_v<Component, std::remove_pointer_t<T>>;

std::string JsonTypeName(const Json& j);

// ---- Reading one value ------------------------------------------------------------------------

template <class T>
bool ReadValue(T& out, const Json& j, const ReadContext& ctx, const std::string& path);

// The pieces of ReadValue that are the same for every type, compiled once.
// "@id" as the component it names; null (with the fault in `ctx`) when there is none.
Component* FindComponentReference(const Json& j, const ReadContext& ctx, const std::string& path);
void WrongComponentType(const Json& j, const ReadContext& ctx, const std::string& path);
bool IsList(const Json& j, const ReadContext& ctx, const std::string& path);
// `path` with "[index]" after it, in `buffer`.
const std::string& ElementPath(std::string& buffer, const std::string& path, size_t index);

template <class T>
bool ReadInteger(T& out, const Json& j, const ReadContext& ctx, const std::string& path) {
  if (j.is_number_unsigned()) {
    uint64_t v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
      ctx.Error(path, "value " + j.dump() + " is out of range");
      return false;
    }
    out = static_cast<T>(v);
    return true;
  }
  if (j.is_number_integer()) {
    int64_t v = j.get<int64_t>();
    if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        v > static_cast<int64_t>(std::numeric_limits<T>::max())) {
      ctx.Error(path, "value " + j.dump() + " is out of range");
      return false;
    }
    out = static_cast<T>(v);
    return true;
  }
  ctx.Error(path, "expected a whole number, found " + JsonTypeName(j));
  return false;
}

// ---- The field table ---------------------------------------------------------------------------

class FieldRef;

// What a field's type can do, through its address: one per type, shared by every field of it.
struct FieldKind {
  size_t size;
  // Reads `j` into the field; a refused value (or one outside `domain`) leaves it as it was.
  bool (*read)(void* field, const Json& j, const ReadContext& ctx, const std::string& path,
               const Domain& domain);
  Json (*write)(const void* field);
  std::unique_ptr<FieldRef> (*ref)(void* field);
  // The same as text: `scan` reads what the cursor holds next into the field, or answers false at
  // anything it leaves to `read`; `print` appends what dump() would write of `write`'s value.
  bool (*scan)(void* field, JsonCursor& in, const Domain& domain);
  void (*print)(const void* field, std::string& out);
};

// One field a record lists, where it lives in the record.
struct FieldEntry {
  const char* name;
  size_t offset;
  const FieldKind* kind;
  Domain domain;
  std::string member;  // "name": as a record's text has it
};

using FieldTable = std::vector<FieldEntry>;

template <class F>
const FieldKind& KindOf();

// Records each field the list names, by its offset from the record's start.
struct FieldTableBuilder {
  const char* base;
  size_t size;
  FieldTable& table;
  template <class F>
  void operator()(const char* name, F& field) {
    Add(name, std::addressof(field), KindOf<F>(), nullptr);
  }
  template <class F>
  void operator()(const char* name, F& field, const Domain& domain) {
    Add(name, std::addressof(field), KindOf<F>(), &domain);
  }
  void Add(const char* name, const void* field, const FieldKind& kind, const Domain* domain);
};

// The table of a record type, made from the first record of it seen (every record of a type
// has its fields at the same offsets; the list must name only the record's own fields).
template <class R>
const FieldTable& FieldsOf(R& record) {
  static const FieldTable table = [&record] {
    FieldTable t;
    FieldTableBuilder builder{reinterpret_cast<const char*>(std::addressof(record)), sizeof(R), t};
    record.visit(builder);
    return t;
  }();
  return table;
}

// The record's members in the table's order; members it does not list are faults unless the
// context allows them.
bool ReadFields(const FieldTable& fields, void* record, const Json& j, const ReadContext& ctx,
                const std::string& path);
Json WriteFields(const FieldTable& fields, const void* record);

template <class R>
bool ReadRecord(R& out, const Json& j, const ReadContext& ctx, const std::string& path) {
  return ReadFields(FieldsOf(out), std::addressof(out), j, ctx, path);
}

template <class T>
bool ReadValue(T& out, const Json& j, const ReadContext& ctx, const std::string& path) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) {
      ctx.Error(path, "expected true or false, found " + JsonTypeName(j));
      return false;
    }
    out = j.get<bool>();
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> v{};
    if (!ReadInteger(v, j, ctx, path)) return false;
    out = static_cast<T>(v);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return ReadInteger(out, j, ctx, path);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) {
      ctx.Error(path, "expected a number, found " + JsonTypeName(j));
      return false;
    }
    double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) {
      ctx.Error(path, "value " + j.dump() + " is out of range");
      return false;
    }
    out = static_cast<T>(v);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_string()) {
      out = j.get<std::string>();
      return true;
    }
    if (j.is_object() && j.size() == 1 && j.contains("key") && j["key"].is_string() &&
        ctx.lookupKey) {
      if (ctx.lookupKey(j["key"].get<std::string>(), out)) return true;
      ctx.Error(path, out);
      return false;
    }
    ctx.Error(path, "expected a string, found " + JsonTypeName(j));
    return false;
  } else if constexpr (std::is_same_v<T, Object*>) {
    if (j.is_null()) {
      out = nullptr;
      return true;
    }
    std::string s = j.is_string() ? j.get<std::string>() : "";
    if (s.size() < 2 || s[0] != '#' || !ctx.findObject) {
      ctx.Error(path, "expected an object reference \"#id\", found " + Excerpt(j));
      return false;
    }
    out = ctx.findObject(s.substr(1));
    if (!out) ctx.Error(path, "no object " + Excerpt(s));
    return out != nullptr;
  } else if constexpr (IsComponentPtr<T>) {
    if (j.is_null()) {
      out = nullptr;
      return true;
    }
    Component* c = FindComponentReference(j, ctx, path);
    if (!c) return false;
    out = dynamic_cast<T>(c);
    if (!out) WrongComponentType(j, ctx, path);
    return out != nullptr;
  } else if constexpr (IsVector<T>::value) {
    if (!IsList(j, ctx, path)) return false;
    T values(j.size());
    bool ok = true;
    std::string elementPath;
    for (size_t i = 0; i < j.size(); ++i)
      if (!ReadValue(values[i], j[i], ctx, ElementPath(elementPath, path, i))) ok = false;
    if (ok) out = std::move(values);
    return ok;
  } else if constexpr (IsRecord<T>::value) {
    return ReadRecord(out, j, ctx, path);
  } else {
    static_assert(sizeof(T) == 0, "a field of a type the engine cannot read");
  }
}

// ---- Writing one value ------------------------------------------------------------------------

template <class T>
Json WriteValue(const T& value);

template <class T>
Json WriteValue(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return Json(value);
  } else if constexpr (std::is_enum_v<T>) {
    return Json(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return Json(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return JsonFromFloat(value);
  } else if constexpr (std::is_same_v<T, double>) {
    return std::isfinite(value) ? Json(value) : Json(nullptr);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return Json(value);
  } else if constexpr (std::is_same_v<T, Object*>) {
    return value ? Json("#" + value->id()) : Json(nullptr);
  } else if constexpr (IsComponentPtr<T>) {
    return value ? Json("@" + value->id()) : Json(nullptr);
  } else if constexpr (IsVector<T>::value) {
    Json a = Json::array();
    for (const auto& v : value) a.push_back(WriteValue(v));
    return a;
  } else if constexpr (IsRecord<T>::value) {
    return WriteFields(FieldsOf(const_cast<T&>(value)), std::addressof(value));
  } else {
    static_assert(sizeof(T) == 0, "a field of a type the engine cannot write");
  }
}

// ---- A record as text, without the tree ------------------------------------------------------
//
// What the game writes and reads back most (its saves) goes straight between the record and its
// text. The text is what WriteValue(value).dump() writes, to the byte. The reader takes only a text
// of the shape the writer makes (members in the record's order, each at most once, no member it
// does not know, no \u escape, every value of its field's type and domain) and gives the record
// the tree reader would; anything else it leaves to the tree reader, which names the faults.

bool ScanFields(const FieldTable& fields, void* record, JsonCursor& in);
void PrintFields(const FieldTable& fields, const void* record, std::string& out);
// `value` as a JSON string; a text that is not UTF-8 is refused as dump() refuses it.
void PrintString(const std::string& value, std::string& out);

// A whole number the cursor read, as the tree reader would put it in a T; false when it would not.
template <class T>
bool WholeInto(const JsonCursor::Number& n, T& out) {
  if (!n.negative) {  // read as unsigned
    if (n.magnitude > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(n.magnitude);
    return true;
  }
  const int64_t v = n.magnitude == uint64_t{1} << 63 ? std::numeric_limits<int64_t>::min()
                                                     : -static_cast<int64_t>(n.magnitude);
  if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
      v > static_cast<int64_t>(std::numeric_limits<T>::max()))
    return false;
  out = static_cast<T>(v);
  return true;
}

template <class T>
bool ScanValue(T& out, JsonCursor& in) {
  if constexpr (std::is_same_v<T, bool>) {
    return in.Boolean(out);
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> v{};
    if (!ScanValue(v, in)) return false;
    out = static_cast<T>(v);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    JsonCursor::Number n;
    return in.ReadNumber(n) && n.whole && WholeInto(n, out);
  } else if constexpr (std::is_floating_point_v<T>) {
    JsonCursor::Number n;
    if (!in.ReadNumber(n)) return false;
    // A whole number is converted from the word the tree reader keeps it in.
    double v = n.real;
    int64_t negative = 0;
    if (n.whole)
      v = n.negative && WholeInto(n, negative) ? static_cast<double>(negative)
                                               : static_cast<double>(n.magnitude);
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
      return false;
    out = static_cast<T>(v);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return in.String(out);
  } else if constexpr (std::is_same_v<T, Object*> || IsComponentPtr<T>) {
    return false;  // references are the scenes' business, read through the tree
  } else if constexpr (IsVector<T>::value) {
    if (!in.Take('[')) return false;
    T values;
    if (!in.Take(']')) {
      do {
        values.emplace_back();
        if (!ScanValue(values.back(), in)) return false;
      } while (in.Take(','));
      if (!in.Take(']')) return false;
    }
    out = std::move(values);
    return true;
  } else if constexpr (IsRecord<T>::value) {
    return ScanFields(FieldsOf(out), std::addressof(out), in);
  } else {
    static_assert(sizeof(T) == 0, "a field of a type the engine cannot read");
  }
}

template <class T>
void PrintValue(const T& value, std::string& out) {
  if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_enum_v<T>) {
    PrintValue(static_cast<std::underlying_type_t<T>>(value), out);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    AppendJsonNumber(out, static_cast<int64_t>(value));
  } else if constexpr (std::is_integral_v<T>) {
    AppendJsonNumber(out, static_cast<uint64_t>(value));
  } else if constexpr (std::is_floating_point_v<T>) {
    AppendJsonNumber(out, value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    PrintString(value, out);
  } else if constexpr (std::is_same_v<T, Object*>) {
    if (value)
      PrintString("#" + value->id(), out);
    else
      out += "null";
  } else if constexpr (IsComponentPtr<T>) {
    if (value)
      PrintString("@" + value->id(), out);
    else
      out += "null";
  } else if constexpr (IsVector<T>::value) {
    out += '[';
    bool first = true;
    for (const auto& v : value) {
      if (!first) out += ',';
      first = false;
      PrintValue(v, out);
    }
    out += ']';
  } else if constexpr (IsRecord<T>::value) {
    PrintFields(FieldsOf(const_cast<T&>(value)), std::addressof(value), out);
  } else {
    static_assert(sizeof(T) == 0, "a field of a type the engine cannot write");
  }
}

// The value's JSON text: WriteValue(value).dump(), without building the tree.
template <class T>
std::string WriteText(const T& value) {
  std::string out;
  PrintValue(value, out);
  return out;
}

// Reads `text` into `out` when it is a text of the writer's shape, as the tree reader would; false
// (with `out` partly read) leaves it to the tree reader.
bool ScanRecordText(const FieldTable& fields, void* record, std::string_view text);
template <class R>
bool ReadPlainText(R& out, std::string_view text) {
  return ScanRecordText(FieldsOf(out), std::addressof(out), text);
}

// ParseJson(text) and then ReadRecord, but straight from the text when it is plain. `out` is a new
// record (as R{} makes it). A text that is not JSON reads nothing and says why in `notJson`
// (which is left empty otherwise).
template <class R>
bool ReadRecordText(R& out, const std::string& text, const ReadContext& ctx,
                    const std::string& path, std::string& notJson) {
  notJson.clear();
  if (ReadPlainText(out, text)) return true;
  out = R{};
  const Json json = ParseJson(text, &notJson);
  if (json.is_discarded()) return false;
  return ReadRecord(out, json, ctx, path);
}

// ---- Paths: the console's view of a field ------------------------------------------------------

class FieldRef;
// A field found by name or index, or why there is none.
using FieldResult = Result<std::unique_ptr<FieldRef>>;

class FieldRef {
 public:
  virtual ~FieldRef() = default;
  virtual Json Get() const = 0;
  virtual Result<> Set(const Json& value, const ReadContext& ctx) = 0;
  virtual FieldResult Member(const std::string& name);
  virtual FieldResult Index(size_t index);
  virtual Object* AsObject() const { return nullptr; }
  virtual Component* AsComponent() const { return nullptr; }
};

// The facets of a screen object, as the console names them.
FieldResult FacetRef(Object* object, const std::string& facet);
FieldResult ComponentMember(Component* component, const std::string& name);
Json ComponentDump(const Component& component);

template <class T>
std::unique_ptr<FieldRef> MakeRef(T* field);

FieldResult FindField(const FieldTable& fields, void* record, const std::string& name);

template <class R>
FieldResult FindMember(R& record, const std::string& name) {
  return FindField(FieldsOf(record), std::addressof(record), name);
}

FieldResult PastTheEnd(size_t index, size_t size);
// Reads `value` into `into` for the console's set.
Result<> ReadForSet(const FieldKind& kind, void* into, const Json& value, const ReadContext& ctx);

template <class T>
class ValueRef : public FieldRef {
 public:
  explicit ValueRef(T* field) : field_(field) {}

  Json Get() const override {
    if constexpr (std::is_same_v<T, Object*>) {
      return *field_ ? FacetReport(**field_) : Json(nullptr);
    } else if constexpr (IsComponentPtr<T>) {
      return *field_ ? Json((*field_)->id()) : Json(nullptr);
    } else {
      return WriteValue(*field_);
    }
  }

  Result<> Set(const Json& value, const ReadContext& ctx) override {
    T v{};
    if constexpr (IsRecord<T>::value) v = *field_;
    Result<> read = ReadForSet(KindOf<T>(), &v, value, ctx);
    if (read) *field_ = std::move(v);
    return read;
  }

  FieldResult Member(const std::string& name) override {
    if constexpr (std::is_same_v<T, Object*>) {
      if (!*field_) return Fail("null object");
      return FacetRef(*field_, name);
    } else if constexpr (IsComponentPtr<T>) {
      if (!*field_) return Fail("null component");
      return ComponentMember(*field_, name);
    } else if constexpr (IsRecord<T>::value) {
      return FindMember(*field_, name);
    } else {
      return FieldRef::Member(name);
    }
  }

  FieldResult Index(size_t index) override {
    if constexpr (IsVector<T>::value) {
      if (index >= field_->size()) return PastTheEnd(index, field_->size());
      return MakeRef(&(*field_)[index]);
    } else {
      return FieldRef::Index(index);
    }
  }

  Object* AsObject() const override {
    if constexpr (std::is_same_v<T, Object*>) return *field_;
    return nullptr;
  }
  Component* AsComponent() const override {
    if constexpr (IsComponentPtr<T>) return *field_;
    return nullptr;
  }

 private:
  T* field_;
};

template <class T>
std::unique_ptr<FieldRef> MakeRef(T* field) {
  if constexpr (std::is_same_v<T, std::vector<bool>>) {
    static_assert(sizeof(T) == 0, "use std::vector<char> or a record, not std::vector<bool>");
  }
  return std::make_unique<ValueRef<T>>(field);
}

// Whether a value read from `j` is in the field's domain; the fault goes to `ctx` when it is not.
bool InDomain(double value, const Domain& domain, const Json& j, const ReadContext& ctx,
              const std::string& path);

template <class F>
bool ReadField(void* at, const Json& j, const ReadContext& ctx, const std::string& path,
               const Domain& domain) {
  F& field = *static_cast<F*>(at);
  if constexpr (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>) {
    F read = field;
    if (!ReadValue(read, j, ctx, path)) return false;
    if (!InDomain(static_cast<double>(read), domain, j, ctx, path)) return false;
    field = read;
    return true;
  } else {
    return ReadValue(field, j, ctx, path);
  }
}

template <class F>
Json WriteField(const void* at) {
  return WriteValue(*static_cast<const F*>(at));
}

template <class F>
std::unique_ptr<FieldRef> RefField(void* at) {
  return MakeRef(static_cast<F*>(at));
}

template <class F>
bool ScanField(void* at, JsonCursor& in, const Domain& domain) {
  F& field = *static_cast<F*>(at);
  if constexpr (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>) {
    F read = field;
    if (!ScanValue(read, in) || !domain.Holds(static_cast<double>(read))) return false;
    field = read;
    return true;
  } else {
    return ScanValue(field, in);
  }
}

template <class F>
void PrintField(const void* at, std::string& out) {
  PrintValue(*static_cast<const F*>(at), out);
}

template <class F>
const FieldKind& KindOf() {
  static constexpr FieldKind kind{sizeof(F),    &ReadField<F>, &WriteField<F>,
                                  &RefField<F>, &ScanField<F>, &PrintField<F>};
  return kind;
}

// ---- Operations -------------------------------------------------------------------------------

enum class ArgKind { Bool, Int, Float, String };

struct OpInfo {
  std::string name;
  std::vector<ArgKind> params;
  // Runs the operation on a component of its class; `args` is an array with one value a
  // parameter. Its result is null for an operation that returns nothing.
  Result<Json> invoke(Component& c, const Json& args) const { return call(*this, c, args); }

  // The member function's bytes, and the one function per class and signature that reads
  // them back as what they are and calls it.
  alignas(void*) unsigned char method[2 * sizeof(void*)] = {};
  Result<Json> (*call)(const OpInfo&, Component&, const Json&) = nullptr;
};

void AddOperation(std::vector<OpInfo>& ops, const char* name, std::initializer_list<ArgKind> params,
                  const void* method, size_t size,
                  Result<Json> (*call)(const OpInfo&, Component&, const Json&));

// Where one argument of an operation is read to, and as what.
struct ArgSlot {
  void* at;
  const FieldKind* kind;
};
// Reads `args` (an array of exactly `count` values) into the slots, stopping at the first fault.
Result<> ReadArguments(const Json& args, const ArgSlot* slots, size_t count);

std::string ArgKindName(ArgKind kind);
// Whether a JSON value can stand for a parameter of that kind.
bool ArgFits(ArgKind kind, const Json& value);

template <class A>
constexpr ArgKind ArgKindOf() {
  if constexpr (std::is_same_v<A, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>)
    return ArgKind::Int;
  else if constexpr (std::is_floating_point_v<A>)
    return ArgKind::Float;
  else {
    static_assert(std::is_same_v<A, std::string>, "an operation parameter of an unknown type");
    return ArgKind::String;
  }
}

template <class T>
struct OpCollector {
  std::vector<OpInfo>& ops;

  template <class R, class... A>
  void operator()(const char* name, R (T::*fn)(A...)) {
    static_assert(sizeof(fn) <= sizeof(OpInfo::method));
    AddOperation(ops, name, {ArgKindOf<std::decay_t<A>>()...}, &fn, sizeof(fn), &Call<R, A...>);
  }

  template <class R, class... A>
  static Result<Json> Call(const OpInfo& op, Component& c, const Json& args) {
    R (T::*fn)(A...);
    std::memcpy(&fn, op.method, sizeof(fn));
    return Invoke<R, std::decay_t<A>...>(static_cast<T&>(c), fn, args,
                                         std::index_sequence_for<A...>{});
  }

  template <class R, class... A, class F, size_t... I>
  static Result<Json> Invoke(T& target, F fn, const Json& args, std::index_sequence<I...>) {
    std::tuple<A...> values{};
    const std::array<ArgSlot, sizeof...(A)> slots{ArgSlot{&std::get<I>(values), &KindOf<A>()}...};
    if (Result<> read = ReadArguments(args, slots.data(), slots.size()); !read)
      return read.failure();
    if constexpr (std::is_void_v<R>) {
      (target.*fn)(std::get<I>(values)...);
      return Json(nullptr);
    } else {
      return WriteValue((target.*fn)(std::get<I>(values)...));
    }
  }
};

// ---- Type information -------------------------------------------------------------------------

struct TypeInfo {
  std::string name;
  std::shared_ptr<Component> (*create)() = nullptr;
  // The component as its own class (where its fields are measured from), and that class's table.
  void* (*self)(Component&) = nullptr;
  const FieldTable& (*fields)(Component&) = nullptr;
  std::vector<OpInfo> operations;
  // Whether the class has a per-frame step of its own (the engine's does nothing).
  bool steps = true;

  bool configure(Component& c, const Json& j, const ReadContext& ctx,
                 const std::string& path) const {
    return ReadFields(fields(c), self(c), j, ctx, path);
  }
  Json dump(const Component& c) const {
    Component& any = const_cast<Component&>(c);
    return WriteFields(fields(any), self(any));
  }
  FieldResult member(Component& c, const std::string& name) const {
    return FindField(fields(c), self(c), name);
  }

  const OpInfo* FindOperation(const std::string& op) const {
    for (const auto& o : operations)
      if (o.name == op) return &o;
    return nullptr;
  }
};

template <class T, class = void>
struct HasOperations : std::false_type {};
template <class T>
struct HasOperations<T, std::void_t<decltype(T::operations(std::declval<OpCollector<T>&>()))>>
    : std::true_type {};

template <class T>
TypeInfo MakeTypeInfo(const std::string& name) {
  TypeInfo info;
  info.name = name;
  info.create = []() -> std::shared_ptr<Component> { return std::make_shared<T>(); };
  info.self = [](Component& c) -> void* { return &static_cast<T&>(c); };
  info.fields = [](Component& c) -> const FieldTable& { return FieldsOf(static_cast<T&>(c)); };
  info.steps = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  if constexpr (HasOperations<T>::value) {
    OpCollector<T> collector{info.operations};
    T::operations(collector);
  }
  return info;
}

}  // namespace platform
