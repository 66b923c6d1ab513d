// The services of a game with nothing in it, for tests of engine pieces used without a game: an
// empty store and assets (or the assets given), seeded sources, a quiet log, the test adverts.
#pragma once

#include <cstdint>

#include "platform/AdService.h"
#include "platform/Assets.h"
#include "platform/DebugLog.h"
#include "platform/PrefsStore.h"
#include "platform/Random.h"
#include "platform/Services.h"

namespace probe {

struct TestServices {
  TestServices() : TestServices(nullptr) {}
  explicit TestServices(const platform::Assets* from)
      : services(from ? *from : assets, prefs, random, fresh, log) {
    log.SetStderr(false);
    services.SetAds(ads, {});
  }

  platform::MemoryAssets assets;
  platform::MemoryPrefsStore prefs;
  platform::MersenneRandom random{1};
  platform::ClockSeededRandom fresh{uint64_t{1}};
  platform::DebugLog log;
  platform::TestAdService ads;
  platform::Services services;
};

}  // namespace probe
