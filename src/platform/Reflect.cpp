#include "platform/Reflect.h"

#include <cmath>

#include "platform/Facets.h"
#include "platform/NumberText.h"

namespace platform {

std::string Domain::Describe() const {
  const auto bound = [](double v) {
    if (std::trunc(v) == v && std::fabs(v) < 1e15) return ToText(static_cast<int64_t>(v));
    return Excerpt(Json(v));
  };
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
    default:
      return "an unreadable value";
  }
}

std::unique_ptr<FieldRef> FieldRef::Member(const std::string& name, std::string& error) {
  error = "no field \"" + name + "\" in a value of this type";
  return nullptr;
}

std::unique_ptr<FieldRef> FieldRef::Index(size_t, std::string& error) {
  error = "not a list";
  return nullptr;
}

namespace {

// A facet of one object, reached by the console.
class FacetField : public FieldRef {
 public:
  FacetField(Object* o, const Facet& facet) : o_(o), facet_(facet) {}

  Json Get() const override { return facet_.get(*o_); }

  std::string Set(const Json& v, const ReadContext& ctx) override {
    std::vector<std::string> errors;
    ReadContext c = ctx;
    c.errors = &errors;
    if (WriteFacet(*o_, facet_, v, c, facet_.name)) return "";
    return errors.empty() ? std::string("bad value") : errors.front();
  }

  Object* AsObject() const override { return nullptr; }

 private:
  Object* o_;
  const Facet& facet_;
};

}  // namespace

std::unique_ptr<FieldRef> FacetRef(Object* object, const std::string& facet, std::string& error) {
  if (const Facet* f = FindFacet(facet)) return std::make_unique<FacetField>(object, *f);
  error = "no facet \"" + facet + "\" (" + FacetNames() + ")";
  return nullptr;
}

std::unique_ptr<FieldRef> ComponentMember(Component* component, const std::string& name,
                                          std::string& error) {
  if (!component->type()) return error = "component without a type", nullptr;
  return component->type()->member(*component, name, error);
}

Json ComponentDump(const Component& component) {
  return component.type() ? component.type()->dump(component) : Json::object();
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
      return v.is_number_integer();
    case ArgKind::Float:
      return v.is_number();
    case ArgKind::String:
      return v.is_string();
  }
  return false;
}

}  // namespace platform
