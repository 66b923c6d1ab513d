/*
 * Loops over a record's field table to read, write, scan, print and find its members, adding each
 * entry's offset to the record's address and calling through its FieldKind. Nested records come
 * back into the same loops through their own kinds. Tree readers append faults to the ReadContext
 * and carry on, while text scanners just answer false so that the caller can turn to the tree. The
 * console's entry points swap in a fault list of their own and hand it back as a failed Result.
 */
#include "platform/Reflect.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Facets.h"
#include "platform/KeptText.h"
#include "platform/NumberText.h"

namespace platform {

std::string Domain::Describe() const {
  const auto bound = [](double v) {
    // Infinity equals its own trunc, so the size test is also what keeps it from the integer cast.
    // A bound of 5.0 goes out as the integer 5, while 0.5 goes through Json.
    if (std::trunc(v) == v && std::fabs(v) < 1e15) return ToText(static_cast<int64_t>(v));
    return Excerpt(Json(v));
  };
  // With no upper bound there is no range to show: Above(0) gives "above 0", AtLeast(1) gives "at
  // least 1".
  if (max == std::numeric_limits<double>::infinity())
    return std::string(minIncluded ? "its domain: at least " : "its domain: above ") + bound(min);
  return "its domain: " + bound(min) + ".." + bound(max);
}

std::string JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean " + Excerpt(j);
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "the whole number " + Excerpt(j);
    case Json::value_t::number_float:
      return "the number " + Excerpt(j);
    case Json::value_t::string:
      return "the string " + Excerpt(j);
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    // Reached by the types not listed above, such as binary and discarded values.
    default:
      return "an unreadable value";
  }
}

void FieldTableBuilder::Add(const char* name, const void* field, const FieldKind& kind,
                            const Domain* domain) {
  // Byte pointers, so that the bounds test and the offset count in bytes. In a 16-byte record a
  // 4-byte field at offset 12 ends exactly at the limit and passes; at offset 13 it would abort.
  const char* at = static_cast<const char*>(field);
  // A field outside the record would be read and written at the wrong place in every other one.
  if (at < base || at + kind.size > base + size) {
    std::fprintf(stderr, "field \"%s\" listed by a record is not one of its own\n", name);
    std::abort();
  }
  std::string member;
  // Quoted and escaped once, while the table is built, so that PrintFields can append the name and
  // colon ready-made.
  PrintString(name, member);
  // The entry keeps the `name` and `kind` pointers, so both must outlive the table. A null
  // `domain` becomes the default one, which is unbounded.
  table.push_back(
      {name, static_cast<size_t>(at - base), &kind, domain ? *domain : Domain{}, member + ":"});
}

Component* FindComponentReference(const Json& j, const ReadContext& ctx, const std::string& path) {
  const std::string* s = j.is_string() ? j.get_ptr<const std::string*>() : nullptr;
  // The size is tested before the first character is looked at, and a bare "@" is refused because
  // it names nothing.
  if (!s || s->size() < 2 || (*s)[0] != '@' || !ctx.findComponent) {
    ctx.Error(path, "expected a component reference \"@id\", found " + Excerpt(j));
    return nullptr;
  }
  Component* c = ctx.findComponent(s->substr(1));
  if (!c) ctx.Error(path, "no component " + Excerpt(*s));
  return c;
}

// Call only once `j` is known to be a string, as after FindComponentReference has found a
// component: get<std::string>() throws on other types.
void WrongComponentType(const Json& j, const ReadContext& ctx, const std::string& path) {
  ctx.Error(path, "component \"" + j.get<std::string>() + "\" is of the wrong type");
}

bool IsList(const Json& j, const ReadContext& ctx, const std::string& path) {
  if (j.is_array()) return true;
  ctx.Error(path, "expected a list, found " + JsonTypeName(j));
  return false;
}

// The result is `buffer` itself, good until its next use; a loop over a list thus reuses one
// allocation. Path "value" and index 2 give "value[2]".
const std::string& ElementPath(std::string& buffer, const std::string& path, size_t index) {
  return buffer.assign(path).append("[").append(std::to_string(index)).append("]");
}

bool InDomain(double value, const Domain& domain, const Json& j, const ReadContext& ctx,
              const std::string& path) {
  if (domain.Holds(value)) return true;
  // Quotes `j`, the value as it was given, not `value`, which has already been converted to the
  // field's type.
  ctx.Error(path, "value " + Excerpt(j) + " is outside " + domain.Describe());
  return false;
}

FieldResult PastTheEnd(size_t index, size_t size) {
  return Fail("index " + std::to_string(index) + " is past the end (" + std::to_string(size) +
              " items)");
}

Result<> ReadForSet(const FieldKind& kind, void* into, const Json& value, const ReadContext& ctx) {
  CountFieldSetByPath();
  std::vector<std::string> errors;
  // The copy keeps the caller's lookups and file prefix while the faults go to a local list.
  ReadContext c = ctx;
  c.errors = &errors;
  // The domain passed is unbounded, as a kind is shared by every field of its type and knows no
  // single field's limits. Fields inside a record value are still held to their own domains by
  // ReadFields.
  if (kind.read(into, value, c, "value", Domain{})) return {};
  return errors.empty() ? Fail("bad value") : Fail(std::move(errors));
}

// A fault does not stop the loop, so one pass reports the faults of all the members. Fields that
// were read stay written even when the answer is false.
bool ReadFields(const FieldTable& fields, void* record, const Json& j, const ReadContext& ctx,
                const std::string& path) {
  if (!j.is_object()) {
    ctx.Error(path, "expected an object, found " + JsonTypeName(j));
    return false;
  }
  char* base = static_cast<char*>(record);
  bool ok = true;
  size_t found = 0;
  std::string memberPath;  // one buffer for every member's path
  // What we write lists its members in the order of the fields: each is looked for where the
  // last one was found before the whole object is searched.
  auto next = j.begin();
  for (const FieldEntry& f : fields) {
    // The end test must come before key(), which needs a real member. When the guess misses,
    // find() searches the whole object, so members may come in any order.
    auto it = next != j.end() && next.key() == f.name ? next : j.find(f.name);
    // A member that is absent is no fault: the field keeps the value it had.
    if (it == j.end()) continue;
    next = std::next(it);
    ++found;
    memberPath.assign(path).append(".").append(f.name);
    if (!f.kind->read(base + f.offset, *it, ctx, memberPath, f.domain)) ok = false;
  }
  // Equal counts mean that every member was matched, which spares well-formed input the nested
  // search below.
  if (ctx.rejectUnknownMembers && found != j.size()) {
    // A record of a million made-up members is named by its first few, not a million lines.
    constexpr size_t kNamed = 20;
    size_t unknown = 0;
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      for (const FieldEntry& f : fields)
        if (it.key() == f.name) known = true;
      // `unknown` goes on counting past the limit: with 25 unknown members, 20 are named and the
      // last line says 5 more.
      if (!known && ++unknown <= kNamed)
        ctx.Error(path + "." + MemberName(it.key()), "unknown field");
    }
    if (unknown > kNamed)
      ctx.Error(path, "… and " + std::to_string(unknown - kNamed) + " more unknown fields");
    if (unknown > 0) ok = false;
  }
  return ok;
}

Json WriteFields(const FieldTable& fields, const void* record) {
  const char* base = static_cast<const char*>(record);
  Json out = Json::object();
  auto& members = out.get_ref<Json::object_t&>();
  members.reserve(fields.size());
  // A record lists each field once: appended, not looked up among those before it.
  for (const FieldEntry& f : fields) members.emplace_back(f.name, f.kind->write(base + f.offset));
  return out;
}

bool ScanFields(const FieldTable& fields, void* record, JsonCursor& in) {
  if (!in.Take('{')) return false;
  // Taken apart because the loop below expects a name after the brace.
  if (in.Take('}')) return true;
  char* base = static_cast<char*>(record);
  // Members in the fields' order, each at most once: a member found only among the fields before
  // the last one read is a repeat or out of order, and left to the tree reader.
  size_t next = 0;
  do {
    std::string_view name;
    if (!in.Name(name) || !in.Take(':')) return false;
    while (next < fields.size() && name != fields[next].name) ++next;
    if (next == fields.size()) return false;
    // Stepping past the entry is what refuses repeats. With fields A, B, C and the text's members
    // A, C, `next` goes to 1, then over B to 3; a B after that finds the table used up.
    const FieldEntry& f = fields[next++];
    if (!f.kind->scan(base + f.offset, in, f.domain)) return false;
  } while (in.Take(','));
  return in.Take('}');
}

bool ScanRecordText(const FieldTable& fields, void* record, std::string_view text) {
  JsonCursor in(text);
  // AtEnd refuses a text with something left after the closing brace.
  return ScanFields(fields, record, in) && in.AtEnd();
}

void PrintString(const std::string& value, std::string& out) {
  // dump() throws at a text that is not UTF-8; so does this, with the same exception.
  if (!AppendJsonString(out, value)) out += Json(value).dump();
}

void PrintFields(const FieldTable& fields, const void* record, std::string& out) {
  const char* base = static_cast<const char*>(record);
  out += '{';
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += fields[i].member;
    fields[i].kind->print(base + fields[i].offset, out);
  }
  out += '}';
}

// The reference returned points into `record`, which must outlive it.
FieldResult FindField(const FieldTable& fields, void* record, const std::string& name) {
  for (const FieldEntry& f : fields)
    if (name == f.name) return f.kind->ref(static_cast<char*>(record) + f.offset);
  return Fail("no field \"" + name + "\"");
}

// The answer for kinds without members; ValueRef falls back to it for numbers, strings and lists.
FieldResult FieldRef::Member(const std::string& name) {
  return Fail("no field \"" + name + "\" in a value of this type");
}

FieldResult FieldRef::Index(size_t) { return Fail("not a list"); }

namespace {

// A facet of one object, reached by the console.
class FacetField : public FieldRef {
 public:
  FacetField(Object* o, const Facet& facet) : o_(o), facet_(facet) {}

  Json Get() const override { return facet_.get(*o_); }

  Result<> Set(const Json& v, const ReadContext& ctx) override {
    std::vector<std::string> errors;
    ReadContext c = ctx;
    c.errors = &errors;
    if (WriteFacet(*o_, facet_, v, c, facet_.name)) return {};
    return errors.empty() ? Fail("bad value") : Fail(std::move(errors));
  }

  Object* AsObject() const override { return nullptr; }

 private:
  Object* o_;
  // Held by reference, so the facet must outlive this object, as must the object behind `o_`.
  const Facet& facet_;
};

}  // namespace

FieldResult FacetRef(Object* object, const std::string& facet) {
  if (const Facet* f = FindFacet(facet)) return std::make_unique<FacetField>(object, *f);
  return Fail("no facet \"" + facet + "\" (" + FacetNames() + ")");
}

FieldResult ComponentMember(Component* component, const std::string& name) {
  if (!component->type()) return Fail("component without a type");
  return component->type()->member(*component, name);
}

Json ComponentDump(const Component& component) {
  // A Json result has no room for a failure, so a component without a type gives an empty object,
  // where ComponentMember fails.
  return component.type() ? component.type()->dump(component) : Json::object();
}

void AddOperation(std::vector<OpInfo>& ops, const char* name, std::initializer_list<ArgKind> params,
                  const void* method, size_t size,
                  Result<Json> (*call)(const OpInfo&, Component&, const Json&)) {
  OpInfo& op = ops.emplace_back();
  op.name = name;
  op.params = params;
  // `method` points at the caller's local member pointer, so its bytes are copied out before the
  // caller returns. `size` must fit OpInfo::method, which OpCollector asserts at compile time; its
  // Call copies the same bytes back.
  std::memcpy(op.method, method, size);
  op.call = call;
}

Result<> ReadArguments(const Json& args, const ArgSlot* slots, size_t count) {
  // A lone argument still needs its list: [5], not 5.
  if (!args.is_array() || args.size() != count)
    return Fail("expects " + std::to_string(count) + " argument(s)");
  std::vector<std::string> errors;
  ReadContext ctx;
  ctx.errors = &errors;
  for (size_t i = 0; i < count; ++i) {
    // Slots already filled keep their values when a later one fails; OpCollector then returns
    // before calling the operation. Arguments are numbered from one in the faults.
    if (!slots[i].kind->read(slots[i].at, args[i], ctx, "argument " + std::to_string(i + 1),
                             Domain{}))
      return errors.empty() ? Fail("bad argument") : Fail(std::move(errors));
  }
  return {};
}

std::string ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::Bool:
      return "a boolean";
    case ArgKind::Int:
      return "a whole number";
    case ArgKind::Float:
      return "a number";
    case ArgKind::String:
      return "a string";
  }
  return "?";
}

bool ArgFits(ArgKind kind, const Json& v) {
  switch (kind) {
    case ArgKind::Bool:
      return v.is_boolean();
    case ArgKind::Int:
      // True for signed and unsigned whole numbers but not for 3.0, while a Float parameter takes
      // both 3 and 3.0. Only the type is tested here; range is checked when ReadArguments reads
      // the value.
      return v.is_number_integer();
    case ArgKind::Float:
      return v.is_number();
    case ArgKind::String:
      return v.is_string();
  }
  return false;
}

}  // namespace platform
