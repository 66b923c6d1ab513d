#include "platform/Reflect.h"

#include <cmath>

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

class Facet : public FieldRef {
 public:
  Facet(Object* o, std::string name) : o_(o), name_(std::move(name)) {}

  Json Get() const override {
    if (name_ == "shown") return o_->activeSelf();
    if (name_ == "shownInHierarchy") return o_->activeInHierarchy();
    if (name_ == "text") return o_->text();
    if (name_ == "fill") return JsonFromFloat(o_->fillAmount());
    if (name_ == "color") {
      const Color& c = o_->color();
      return Json::array(
          {JsonFromFloat(c.r), JsonFromFloat(c.g), JsonFromFloat(c.b), JsonFromFloat(c.a)});
    }
    if (name_ == "enabled") return o_->interactable();
    if (name_ == "x") return JsonFromFloat(o_->x());
    if (name_ == "y") return JsonFromFloat(o_->y());
    if (name_ == "angle") return JsonFromFloat(o_->eulerZ());
    if (name_ == "value") return JsonFromFloat(o_->value());
    return nullptr;
  }

  std::string Set(const Json& v, const ReadContext& ctx) override {
    std::vector<std::string> errors;
    ReadContext c = ctx;
    c.errors = &errors;
    auto fail = [&] { return errors.empty() ? std::string("bad value") : errors.front(); };
    if (name_ == "shown" || name_ == "enabled") {
      bool b = false;
      if (!ReadValue(b, v, c, name_)) return fail();
      name_ == "shown" ? o_->SetActive(b) : o_->SetInteractable(b);
    } else if (name_ == "text") {
      std::string s;
      if (!ReadValue(s, v, c, name_)) return fail();
      o_->SetText(s);
    } else if (name_ == "color") {
      std::vector<float> rgba;
      if (!ReadValue(rgba, v, c, name_)) return fail();
      if (rgba.size() != 4) return "color: expected [r, g, b, a]";
      o_->SetColor({rgba[0], rgba[1], rgba[2], rgba[3]});
    } else if (name_ == "shownInHierarchy") {
      return "shownInHierarchy is read-only";
    } else {
      float f = 0;
      if (!ReadValue(f, v, c, name_)) return fail();
      if (name_ == "fill")
        o_->SetFillAmount(f);
      else if (name_ == "x")
        o_->SetPosition(f, o_->y());
      else if (name_ == "y")
        o_->SetY(f);
      else if (name_ == "angle")
        o_->SetEulerZ(f);
      else if (name_ == "value")
        o_->SetValue(f);
    }
    return "";
  }

  Object* AsObject() const override { return nullptr; }

 private:
  Object* o_;
  std::string name_;
};

const char* const kFacets[] = {
    "shown", "shownInHierarchy", "text", "fill", "color", "enabled", "x", "y", "angle", "value"};

}  // namespace

std::unique_ptr<FieldRef> FacetRef(Object* object, const std::string& facet, std::string& error) {
  for (const char* f : kFacets)
    if (facet == f) return std::make_unique<Facet>(object, facet);
  error = "no facet \"" + facet +
          "\" (shown, shownInHierarchy, text, fill, color, enabled, x, y, angle, value)";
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
