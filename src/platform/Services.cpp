#include "platform/Services.h"

namespace platform {

Services::Services(const Assets& assets, PrefsStore& prefs, RandomSource& random,
                   RandomSource& freshRandom, DebugLog& log)
    : assets_(&assets), prefs_(&prefs), random_(&random), freshRandom_(&freshRandom), log_(&log) {}

Services::~Services() {
  // The instances go first: their routines and handlers may still point into the rest.
  instances_.clear();
}

}  // namespace platform
