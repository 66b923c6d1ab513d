/*
 * Holds one table whose rows pair a name with the functions that read and write one property of an
 * Object, and serves lookup, checked writes and reports from it. A write goes from JSON through
 * ReadValue into the FacetValue member for the row's type, and only then to the row's setter, so a
 * value that fails to read leaves the object untouched. A report walks the rows in order, asks
 * each row's condition and calls its getter. The table is constant and static, so the pointers and
 * the span handed out stay valid while the program runs.
 */
#include "platform/Facets.h"

#include <array>

#include "platform/Reflect.h"

namespace platform {

namespace {

using T = FacetType;

// A report condition, as is HasPlayed: it decides what FacetReport includes, and WriteFacet does
// not consult it.
bool IsSlider(const Object& o) { return o.kind() == "slider"; }
bool HasPlayed(const Object& o) { return o.playCount() > 0; }

// The fields of a row are name, type, getter, setter, report condition, scene flag and page name.
// Row order is also the order of FacetNames() and of a report's members. The size is fixed by
// kFacetCount: a 25th row does not compile until it is raised, while raising it without adding a
// row leaves one with a null name and getter, which the loops below would use. Setters for x, min,
// max and wholeNumbers pass the object's other current values along, because SetPosition and
// SetRange take them together.
const std::array<Facet, kFacetCount> kFacets = {{
    {"id", T::Text, [](const Object& o) { return Json(o.id()); }, nullptr, nullptr, false, "id"},
    {"kind", T::Text, [](const Object& o) { return Json(o.kind()); }, nullptr, nullptr, false,
     "kind"},
    {"shown", T::Boolean, [](const Object& o) { return Json(o.activeSelf()); },
     [](Object& o, const FacetValue& v) { o.SetActive(v.boolean); }, nullptr, true, "shown"},
    // Follows the ancestors, which change no revision of this object: never sent to the page,
    // which works it out from its own tree.
    {"shownInHierarchy", T::Boolean, [](const Object& o) { return Json(o.activeInHierarchy()); },
     nullptr, nullptr, false, nullptr},
    {"text", T::Text, [](const Object& o) { return Json(o.text()); },
     [](Object& o, const FacetValue& v) { o.SetText(v.text); }, nullptr, true, "text"},
    {"fill", T::Number, [](const Object& o) { return JsonFromFloat(o.fillAmount()); },
     [](Object& o, const FacetValue& v) { o.SetFillAmount(v.number); }, nullptr, true, "fill"},
    {"color", T::Color,
     [](const Object& o) {
       // Written in the order r, g, b, a, the same four-number list that WriteFacet takes back.
       const Color& c = o.color();
       return Json::array(
           {JsonFromFloat(c.r), JsonFromFloat(c.g), JsonFromFloat(c.b), JsonFromFloat(c.a)});
     },
     [](Object& o, const FacetValue& v) { o.SetColor(v.color); }, nullptr, true, "color"},
    {"enabled", T::Boolean, [](const Object& o) { return Json(o.interactable()); },
     [](Object& o, const FacetValue& v) { o.SetInteractable(v.boolean); }, nullptr, true,
     "enabled"},
    {"x", T::Number, [](const Object& o) { return JsonFromFloat(o.x()); },
     [](Object& o, const FacetValue& v) { o.SetPosition(v.number, o.y()); }, nullptr, true, "x"},
    {"y", T::Number, [](const Object& o) { return JsonFromFloat(o.y()); },
     [](Object& o, const FacetValue& v) { o.SetY(v.number); }, nullptr, true, "y"},
    {"angle", T::Number, [](const Object& o) { return JsonFromFloat(o.eulerZ()); },
     [](Object& o, const FacetValue& v) { o.SetEulerZ(v.number); }, nullptr, true, "angle"},
    // Read after the range, which holds it.
    {"value", T::Number, [](const Object& o) { return JsonFromFloat(o.value()); },
     [](Object& o, const FacetValue& v) { o.SetValue(v.number); }, IsSlider, true, "value"},
    {"min", T::Number, [](const Object& o) { return JsonFromFloat(o.minValue()); },
     [](Object& o, const FacetValue& v) { o.SetRange(v.number, o.maxValue(), o.wholeNumbers()); },
     IsSlider, false, "min"},
    {"max", T::Number, [](const Object& o) { return JsonFromFloat(o.maxValue()); },
     [](Object& o, const FacetValue& v) { o.SetRange(o.minValue(), v.number, o.wholeNumbers()); },
     IsSlider, false, "max"},
    {"wholeNumbers", T::Boolean, [](const Object& o) { return Json(o.wholeNumbers()); },
     [](Object& o, const FacetValue& v) { o.SetRange(o.minValue(), o.maxValue(), v.boolean); },
     IsSlider, false, "whole"},
    {"animation", T::Text, [](const Object& o) { return Json(o.animation()); }, nullptr, HasPlayed,
     false, "animation"},
    {"plays", T::Count, [](const Object& o) { return Json(o.playCount()); }, nullptr, HasPlayed,
     false, "plays"},
    {"data", T::Data,
     [](const Object& o) {
       Json d = Json::object();
       for (const auto& [key, value] : o.data()) d[key] = value;
       return d;
     },
     nullptr, [](const Object& o) { return !o.data().empty(); }, false, "data"},
    // Layout hints: the game never reads them; a report carries them when they are given.
    {"style", T::Text, [](const Object& o) { return Json(o.style); },
     [](Object& o, const FacetValue& v) { o.style = v.text; },
     [](const Object& o) { return !o.style.empty(); }, true, "style"},
    {"layout", T::Text, [](const Object& o) { return Json(o.layout); },
     [](Object& o, const FacetValue& v) { o.layout = v.text; },
     [](const Object& o) { return !o.layout.empty(); }, true, "layout"},
    {"label", T::Text, [](const Object& o) { return Json(o.label); },
     [](Object& o, const FacetValue& v) { o.label = v.text; },
     [](const Object& o) { return !o.label.empty(); }, true, "label"},
    {"icon", T::Text, [](const Object& o) { return Json(o.icon); },
     [](Object& o, const FacetValue& v) { o.icon = v.text; },
     [](const Object& o) { return !o.icon.empty(); }, true, "icon"},
    // Set through its key (confirmKey), in the player's language.
    {"confirm", T::Text, [](const Object& o) { return Json(o.confirm); },
     [](Object& o, const FacetValue& v) { o.confirm = v.text; },
     [](const Object& o) { return !o.confirm.empty(); }, false, "confirm"},
    {"height", T::Number, [](const Object& o) { return JsonFromFloat(o.height); },
     [](Object& o, const FacetValue& v) { o.height = v.number; },
     [](const Object& o) { return o.height != 0; }, true, "height"},
}};

}  // namespace

std::span<const Facet, kFacetCount> Facets() { return kFacets; }

// An exact, case-sensitive match by a walk over the rows. The result points into the table, so the
// caller does not own it; an unknown name gives null.
const Facet* FindFacet(std::string_view name) {
  for (const Facet& f : kFacets)
    if (name == f.name) return &f;
  return nullptr;
}

std::string FacetNames() {
  std::string names;
  // The separator is added once there is something before it, so the text starts "id, kind, shown"
  // with no leading comma. Read-only facets are listed too.
  for (const Facet& f : kFacets) names += (names.empty() ? "" : ", ") + std::string(f.name);
  return names;
}

bool WriteFacet(Object& object, const Facet& facet, const Json& value, const ReadContext& ctx,
                const std::string& path) {
  // Comes first because the call at the end goes through this pointer; it turns away rows such as
  // id, plays and data before their value is looked at.
  if (!facet.set) {
    ctx.Error(path, "read-only");
    return false;
  }
  // Just the member for the facet's type gets filled below; the others keep their defaults, so a
  // row's setter must read the member that its type names.
  FacetValue v;
  switch (facet.type) {
    case T::Boolean:
      if (!ReadValue(v.boolean, value, ctx, path)) return false;
      break;
    case T::Number:
      if (!ReadValue(v.number, value, ctx, path)) return false;
      break;
    case T::Text:
      if (!ReadValue(v.text, value, ctx, path)) return false;
      break;
    case T::Color: {
      std::vector<float> rgba;
      if (!ReadValue(rgba, value, ctx, path)) return false;
      // The list is read at whatever length it has, so the count must be checked before the four
      // elements are indexed: [1, 0, 0] is refused for its missing alpha.
      if (rgba.size() != 4) {
        ctx.Error(path, "expected [r, g, b, a]");
        return false;
      }
      v.color = {rgba[0], rgba[1], rgba[2], rgba[3]};
      break;
    }
    // Rows of these types have no setter and were turned away above; the cases keep the switch
    // complete.
    case T::Count:
    case T::Data:
      return false;  // only read
  }
  facet.set(object, v);
  return true;
}

Json FacetReport(const Object& object) {
  Json j = Json::object();
  // A row without a condition is included for every object. A slider that has never played an
  // animation gets value, min, max and wholeNumbers but neither animation nor plays.
  for (const Facet& f : kFacets)
    if (!f.carried || f.carried(object)) j[f.name] = f.get(object);
  return j;
}

}  // namespace platform
