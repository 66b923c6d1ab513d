/*
 * Holds the parts of Probe that need the engine's headers, plus a static list of destroyed ids
 * that outlives the probes themselves.
 */
#include "support/Probe.h"

#include "platform/Engine.h"
#include "platform/Registry.h"

namespace probe {

std::vector<std::string>& Destroyed() {
  static std::vector<std::string> list;
  return list;
}

void Probe::Go(std::string scene) { services().engine().LoadScene(scene); }
void Probe::OnDestroy() { Destroyed().push_back(id()); }

using ProbeType = Probe;
STREETLIFE_COMPONENT(Probe)

}  // namespace probe
