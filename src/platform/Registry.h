// The registry of component types, by the names scene files use, and the game's start-up checks.
//
// Each component's source file registers its class once:
//   STREETLIFE_COMPONENT(GameController)
// Both lists are filled while the program starts and only read afterwards, so every game of the
// process (on any thread) shares them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Reflect.h"

namespace platform {

class Services;

class Registry {
 public:
  static Registry& Global();
  void Add(TypeInfo info);
  const TypeInfo* Find(const std::string& name) const;
  const std::map<std::string, TypeInfo>& types() const { return types_; }

 private:
  std::map<std::string, TypeInfo> types_;
};

template <class T>
struct Registration {
  explicit Registration(const char* name) { Registry::Global().Add(MakeTypeInfo<T>(name)); }
};

// A check run once as each game starts, after its localization table is read; returns "" when all
// is well, else the message to stop with.
using StartupCheck = std::function<std::string(const Services&)>;
void AddStartupCheck(StartupCheck check);
const std::vector<StartupCheck>& StartupChecks();

}  // namespace platform

#define STREETLIFE_COMPONENT(Type) \
  static const ::platform::Registration<Type> streetlife_registration_##Type(#Type);
