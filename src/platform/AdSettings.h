// The advertising settings of a deployment, read from "settings/ads.json": the identifiers the
// game has at the advertising network, and how the local provider paces its own adverts.
//
//   {"applicationId": "", "bannerId": "", "bonusVideoId": "", "restoreVideoId": "",
//    "videoSeconds": 5, "loadSeconds": 1}
//
// Every member may be left out (it keeps its default). The identifiers stay empty until the game
// is registered with a network; they are never written into the code.
#pragma once

#include <string>
#include <vector>

namespace platform {

class Assets;

struct AdSettings {
  std::string applicationId;
  std::string bannerId;
  std::string bonusVideoId;
  std::string restoreVideoId;
  // The length of a local rewarded video, in game seconds (more than 0, at most kMaxSeconds).
  float videoSeconds = 5;
  // How long the local provider takes to load an advert, in game seconds (0 to kMaxSeconds).
  float loadSeconds = 1;

  static constexpr float kMaxSeconds = 3600;

  template <class V>
  void visit(V& v) {
    v("applicationId", applicationId);
    v("bannerId", bannerId);
    v("bonusVideoId", bonusVideoId);
    v("restoreVideoId", restoreVideoId);
    v("videoSeconds", videoSeconds);
    v("loadSeconds", loadSeconds);
  }
};

inline constexpr const char* kAdSettingsFile = "settings/ads.json";

// Reads the settings from a text. On a fault returns false with one line per fault in `errors`
// ("settings/ads.json: videoSeconds: ...") and leaves `out` as it was.
bool ParseAdSettings(const std::string& text, AdSettings& out, std::vector<std::string>& errors);
// Reads kAdSettingsFile from the assets; a deployment without the file gets the defaults.
bool LoadAdSettings(const Assets& assets, AdSettings& out, std::vector<std::string>& errors);

}  // namespace platform
