/*
 * Holds two process-wide lists, component makers by name and start-up checks, each in a
 * function-local static so that registrations made during static initialization find it
 * constructed.
 */
#include "platform/Registry.h"

namespace platform {

Registry& Registry::Global() {
  static Registry registry;
  return registry;
}

void Registry::Add(const std::string& name, Make make) {
  // A once_flag cannot be reset or assigned, so replacing a class means erasing its entry.
  types_.erase(name);
  types_[name].make = make;
}

const TypeInfo* Registry::Find(const std::string& name) const {
  auto it = types_.find(name);
  if (it == types_.end()) return nullptr;
  const Entry& entry = it->second;
  std::call_once(entry.made, [&] { entry.info = entry.make(it->first); });
  return &entry.info;
}

namespace {
std::vector<StartupCheck>& Checks() {
  static std::vector<StartupCheck> checks;
  return checks;
}
}  // namespace

void AddStartupCheck(StartupCheck check) { Checks().push_back(std::move(check)); }

const std::vector<StartupCheck>& StartupChecks() { return Checks(); }

}  // namespace platform
