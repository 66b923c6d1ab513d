/*
 * Reads the advertising settings from JSON text or from the assets, and checks the ranges of the
 * two durations. LoadAdSettings fetches the text and passes it to ParseAdSettings, which fills a
 * local record and hands it over only when every check has passed.
 */
#include "platform/AdSettings.h"

#include "platform/Assets.h"
#include "platform/Json.h"
#include "platform/NumberText.h"
#include "platform/Reflect.h"

namespace platform {

namespace {

// ReadValue already refuses non-numbers, NaN and the infinities; this adds the sensible range.
void CheckSeconds(float value, bool zeroAllowed, const char* name, const ReadContext& ctx,
                  bool& ok) {
  // Zero passes for loadSeconds but not for videoSeconds; 3600 itself is accepted for both.
  if ((zeroAllowed ? value >= 0 : value > 0) && value <= AdSettings::kMaxSeconds) return;
  ctx.Error(name, "expected " + std::string(zeroAllowed ? "0" : "more than 0") + " to " +
                      ToText(AdSettings::kMaxSeconds) + " seconds, found " + ToText(value));
  // Only ever cleared, so a later valid value cannot hide an earlier fault.
  ok = false;
}

}  // namespace

bool ParseAdSettings(const std::string& text, AdSettings& out, std::vector<std::string>& errors) {
  ReadContext ctx;
  ctx.errors = &errors;
  ctx.file = kAdSettingsFile;
  std::string error;
  Json j = ParseJson(text, &error);
  if (j.is_discarded()) {
    errors.push_back(std::string(kAdSettingsFile) + ": not valid JSON" +
                     (error == kJsonTooDeep ? std::string(" (") + kJsonTooDeep + ")" : ""));
    return false;
  }
  AdSettings read;
  bool ok = ReadRecord(read, j, ctx, "settings");
  if (ok) {
    CheckSeconds(read.videoSeconds, false, "settings.videoSeconds", ctx, ok);
    CheckSeconds(read.loadSeconds, true, "settings.loadSeconds", ctx, ok);
  }
  if (ok) out = std::move(read);
  return ok;
}

bool LoadAdSettings(const Assets& assets, AdSettings& out, std::vector<std::string>& errors) {
  std::optional<std::string> text = assets.Read(kAdSettingsFile);
  if (!text) {
    // A missing file counts as success, and out is reset so that no earlier settings survive.
    out = AdSettings();
    return true;
  }
  return ParseAdSettings(*text, out, errors);
}

}  // namespace platform
