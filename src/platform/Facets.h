// The facets of a screen object, listed once. The scene loader reads them from scene files, the
// console gets and sets them by name, and the shells' reports (the console's view of an object,
// the web page's tree) write them out, all from the one table: adding a facet is one row.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/Json.h"
#include "platform/Object.h"

namespace platform {

struct ReadContext;

// Data: named texts the game publishes for the shells (read only).
enum class FacetType { Boolean, Number, Text, Color, Count, Data };

// A value of any facet type, as written (only the member of the facet's type is used).
struct FacetValue {
  bool boolean = false;
  float number = 0;
  std::string text;
  Color color;
};

struct Facet {
  const char* name;
  FacetType type;
  Json (*get)(const Object&);
  // Stores a value of the facet's type; null for a facet that is only read.
  void (*set)(Object&, const FacetValue&);
  // Whether a report carries the facet for this object (a slider's range, say); null: always.
  bool (*carried)(const Object&);
  // A key of an object in a scene file, read through `set` (the range is read as one, and
  // `id` and `kind` make the object; the loader reads those itself).
  bool inScene;
  const char* pageName;  // its name in the web page's report; null: not sent there
};

inline constexpr size_t kFacetCount = 24;
std::span<const Facet, kFacetCount> Facets();
const Facet* FindFacet(std::string_view name);
// "shown, shownInHierarchy, …", for messages.
std::string FacetNames();

// Checks `value` against the facet's type and stores it; a fault goes to `ctx` at `path`.
bool WriteFacet(Object& object, const Facet& facet, const Json& value, const ReadContext& ctx,
                const std::string& path);

// Every facet the object carries, by name: the console's view of an object.
Json FacetReport(const Object& object);

}  // namespace platform
