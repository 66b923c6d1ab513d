#include "platform/Json.h"

#include <cmath>

#include "platform/NumberText.h"

namespace platform {

Json JsonFromFloat(float value) {
  if (!std::isfinite(value)) return Json(nullptr);
  // nlohmann reads numbers without the C library, so no locale can change the digits.
  Json j = ParseJson(ToText(value));
  return j.is_number() ? j : Json(static_cast<double>(value));
}

}  // namespace platform
