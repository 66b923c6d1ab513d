#include "platform/Share.h"

namespace platform {

namespace {
ShareTarget* gTarget = nullptr;
}

void SetShareTarget(ShareTarget* target) { gTarget = target; }

ShareTarget& Sharing() {
  static MemoryShare fallback;
  return gTarget ? *gTarget : fallback;
}

}  // namespace platform
