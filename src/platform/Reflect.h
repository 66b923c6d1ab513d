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
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "platform/Component.h"
#include "platform/Facets.h"
#include "platform/Json.h"
#include "platform/Object.h"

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

template <class R>
struct RecordReader {
  const Json& j;
  const ReadContext& ctx;
  const std::string& path;
  // What we write lists its members in the order of the fields: each is looked for where the
  // last one was found before the whole object is searched.
  Json::const_iterator next;
  size_t found = 0;
  std::string memberPath;  // one buffer for every member's path
  bool ok = true;
  template <class F>
  void operator()(const char* name, F& field, const Domain& domain = {}) {
    auto it = next != j.end() && next.key() == name ? next : j.find(name);
    if (it == j.end()) return;
    next = std::next(it);
    ++found;
    memberPath.assign(path).append(".").append(name);
    if constexpr (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>) {
      // A refused value leaves the field as it was.
      F read = field;
      if (!ReadValue(read, *it, ctx, memberPath)) {
        ok = false;
      } else if (!domain.Holds(static_cast<double>(read))) {
        ctx.Error(memberPath, "value " + Excerpt(*it) + " is outside " + domain.Describe());
        ok = false;
      } else {
        field = read;
      }
    } else if (!ReadValue(field, *it, ctx, memberPath)) {
      ok = false;
    }
  }
};

// The names a record lists (only needed to name the members it does not know).
struct NameList {
  std::vector<const char*> names;
  template <class F>
  void operator()(const char* name, F&, const Domain& = {}) {
    names.push_back(name);
  }
  bool Has(const std::string& name) const {
    for (const char* n : names)
      if (name == n) return true;
    return false;
  }
};

template <class R>
bool ReadRecord(R& out, const Json& j, const ReadContext& ctx, const std::string& path) {
  if (!j.is_object()) {
    ctx.Error(path, "expected an object, found " + JsonTypeName(j));
    return false;
  }
  RecordReader<R> reader{j, ctx, path, j.begin(), 0, {}, true};
  out.visit(reader);
  if (ctx.rejectUnknownMembers && reader.found != j.size()) {
    NameList known;
    out.visit(known);
    // A record of a million made-up members is named by its first few, not a million lines.
    constexpr size_t kNamed = 20;
    size_t unknown = 0;
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!known.Has(it.key()) && ++unknown <= kNamed)
        ctx.Error(path + "." + MemberName(it.key()), "unknown field");
    if (unknown > kNamed)
      ctx.Error(path, "… and " + std::to_string(unknown - kNamed) + " more unknown fields");
    if (unknown > 0) reader.ok = false;
  }
  return reader.ok;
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
    std::string s = j.is_string() ? j.get<std::string>() : "";
    if (s.size() < 2 || s[0] != '@' || !ctx.findComponent) {
      ctx.Error(path, "expected a component reference \"@id\", found " + Excerpt(j));
      return false;
    }
    Component* c = ctx.findComponent(s.substr(1));
    if (!c) {
      ctx.Error(path, "no component " + Excerpt(s));
      return false;
    }
    out = dynamic_cast<T>(c);
    if (!out) ctx.Error(path, "component \"" + s + "\" is of the wrong type");
    return out != nullptr;
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) {
      ctx.Error(path, "expected a list, found " + JsonTypeName(j));
      return false;
    }
    T values(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i)
      if (!ReadValue(values[i], j[i], ctx, path + "[" + std::to_string(i) + "]")) ok = false;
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

struct FieldCount {
  size_t n = 0;
  template <class F>
  void operator()(const char*, F&, const Domain& = {}) {
    ++n;
  }
};

template <class R>
struct RecordWriter {
  Json& out;
  template <class F>
  void operator()(const char* name, F& field, const Domain& = {}) {
    // A record lists each field once: appended, not looked up among those before it.
    out.get_ref<Json::object_t&>().emplace_back(name, WriteValue(field));
  }
};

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
    Json out = Json::object();
    FieldCount count;
    const_cast<T&>(value).visit(count);
    out.get_ref<Json::object_t&>().reserve(count.n);
    RecordWriter<T> writer{out};
    const_cast<T&>(value).visit(writer);
    return out;
  } else {
    static_assert(sizeof(T) == 0, "a field of a type the engine cannot write");
  }
}

// ---- Paths: the console's view of a field ------------------------------------------------------

class FieldRef {
 public:
  virtual ~FieldRef() = default;
  virtual Json Get() const = 0;
  // Returns an empty string on success, else the fault.
  virtual std::string Set(const Json& value, const ReadContext& ctx) = 0;
  virtual std::unique_ptr<FieldRef> Member(const std::string& name, std::string& error);
  virtual std::unique_ptr<FieldRef> Index(size_t index, std::string& error);
  virtual Object* AsObject() const { return nullptr; }
  virtual Component* AsComponent() const { return nullptr; }
};

// The facets of a screen object, as the console names them.
std::unique_ptr<FieldRef> FacetRef(Object* object, const std::string& facet, std::string& error);
std::unique_ptr<FieldRef> ComponentMember(Component* component, const std::string& name,
                                          std::string& error);
Json ComponentDump(const Component& component);

template <class T>
std::unique_ptr<FieldRef> MakeRef(T* field);

template <class R>
struct MemberFinder {
  const std::string& name;
  std::unique_ptr<FieldRef> found;
  template <class F>
  void operator()(const char* n, F& field, const Domain& = {}) {
    if (!found && name == n) found = MakeRef(&field);
  }
};

template <class R>
std::unique_ptr<FieldRef> FindMember(R& record, const std::string& name, std::string& error) {
  MemberFinder<R> finder{name, nullptr};
  record.visit(finder);
  if (!finder.found) error = "no field \"" + name + "\"";
  return std::move(finder.found);
}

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

  std::string Set(const Json& value, const ReadContext& ctx) override {
    std::vector<std::string> errors;
    ReadContext c = ctx;
    c.errors = &errors;
    T v{};
    if constexpr (IsRecord<T>::value) v = *field_;
    if (!ReadValue(v, value, c, "value")) return errors.empty() ? "bad value" : errors.front();
    *field_ = std::move(v);
    return "";
  }

  std::unique_ptr<FieldRef> Member(const std::string& name, std::string& error) override {
    if constexpr (std::is_same_v<T, Object*>) {
      if (!*field_) return error = "null object", nullptr;
      return FacetRef(*field_, name, error);
    } else if constexpr (IsComponentPtr<T>) {
      if (!*field_) return error = "null component", nullptr;
      return ComponentMember(*field_, name, error);
    } else if constexpr (IsRecord<T>::value) {
      return FindMember(*field_, name, error);
    } else {
      return FieldRef::Member(name, error);
    }
  }

  std::unique_ptr<FieldRef> Index(size_t index, std::string& error) override {
    if constexpr (IsVector<T>::value) {
      if (index >= field_->size())
        return error = "index " + std::to_string(index) + " is past the end (" +
                       std::to_string(field_->size()) + " items)",
               nullptr;
      return MakeRef(&(*field_)[index]);
    } else {
      return FieldRef::Index(index, error);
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

// ---- Operations -------------------------------------------------------------------------------

enum class ArgKind { Bool, Int, Float, String };

struct OpInfo {
  std::string name;
  std::vector<ArgKind> params;
  // Runs the operation on a component of its class; `args` is an array with one value a
  // parameter. Returns the result (null for none), or sets `error`.
  std::function<Json(Component&, const Json& args, std::string& error)> invoke;
};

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
    OpInfo op;
    op.name = name;
    op.params = {ArgKindOf<std::decay_t<A>>()...};
    op.invoke = [fn](Component& c, const Json& args, std::string& error) -> Json {
      return Invoke<R, std::decay_t<A>...>(static_cast<T&>(c), fn, args, error,
                                           std::index_sequence_for<A...>{});
    };
    ops.push_back(std::move(op));
  }

  template <class R, class... A, class F, size_t... I>
  static Json Invoke(T& target, F fn, const Json& args, std::string& error,
                     std::index_sequence<I...>) {
    if (!args.is_array() || args.size() != sizeof...(A)) {
      error = "expects " + std::to_string(sizeof...(A)) + " argument(s)";
      return nullptr;
    }
    std::vector<std::string> errors;
    ReadContext ctx;
    ctx.errors = &errors;
    std::tuple<A...> values{};
    bool ok = (ReadValue(std::get<I>(values), args[I], ctx, "argument " + std::to_string(I + 1)) &&
               ... && true);
    if (!ok) {
      error = errors.empty() ? "bad argument" : errors.front();
      return nullptr;
    }
    if constexpr (std::is_void_v<R>) {
      (target.*fn)(std::get<I>(values)...);
      return nullptr;
    } else {
      return WriteValue((target.*fn)(std::get<I>(values)...));
    }
  }
};

// ---- Type information -------------------------------------------------------------------------

struct TypeInfo {
  std::string name;
  std::function<std::shared_ptr<Component>()> create;
  std::function<bool(Component&, const Json&, const ReadContext&, const std::string&)> configure;
  std::function<Json(const Component&)> dump;
  std::function<std::unique_ptr<FieldRef>(Component&, const std::string&, std::string&)> member;
  std::vector<OpInfo> operations;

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
  info.create = [] { return std::make_shared<T>(); };
  info.configure = [](Component& c, const Json& j, const ReadContext& ctx,
                      const std::string& path) {
    return ReadRecord(static_cast<T&>(c), j, ctx, path);
  };
  info.dump = [](const Component& c) { return WriteValue(static_cast<const T&>(c)); };
  info.member = [](Component& c, const std::string& n, std::string& error) {
    return FindMember(static_cast<T&>(c), n, error);
  };
  if constexpr (HasOperations<T>::value) {
    OpCollector<T> collector{info.operations};
    T::operations(collector);
  }
  return info;
}

}  // namespace platform
