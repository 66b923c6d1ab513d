#include "platform/Registry.h"

namespace platform {

Registry& Registry::Global() {
  static Registry registry;
  return registry;
}

void Registry::Add(TypeInfo info) {
  std::string name = info.name;
  types_[name] = std::move(info);
}

const TypeInfo* Registry::Find(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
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
