/*
 * Maps component names to type information in one registry built on first use, so static
 * registrations may run in any order.
 */
#include "app/Registry.h"

namespace app {

Registry& Registry::Global() {
  static Registry registry;
  return registry;
}

void Registry::Add(platform::TypeInfo info) {
  std::string name = info.name;
  types_[name] = std::move(info);
}

const platform::TypeInfo* Registry::Find(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

}  // namespace app
