// The registry of component types, by the names scene files use, and the game's start-up checks.
//
// Each component's source file registers its class once:
//   STREETLIFE_COMPONENT(GameController)
// Both lists are filled while the program starts and only read afterwards, so every game of the
// process (on any thread) shares them. A class's type information (its fields, its operations)
// is made the first time a scene asks for the class, not as the program starts: a page that
// shows its menu first pays only for the menu's classes before its first frame.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Reflect.h"

namespace platform {

class Services;

class Registry {
 public:
  using Make = TypeInfo (*)(const std::string& name);

  static Registry& Global();
  // A later class of the same name replaces the earlier one.
  void Add(const std::string& name, Make make);
  // The class's information, made by its `make` on the first call (once, whichever thread asks).
  const TypeInfo* Find(const std::string& name) const;

 private:
  struct Entry {
    Make make = nullptr;
    mutable std::once_flag made;
    mutable TypeInfo info;
  };
  std::map<std::string, Entry> types_;
};

template <class T>
struct Registration {
  explicit Registration(const char* name) { Registry::Global().Add(name, &MakeTypeInfo<T>); }
};

// A check run once as each game starts, after its localization table is read; returns "" when all
// is well, else the message to stop with.
using StartupCheck = std::function<std::string(const Services&)>;
void AddStartupCheck(StartupCheck check);
const std::vector<StartupCheck>& StartupChecks();

}  // namespace platform

#define STREETLIFE_COMPONENT(Type) \
  static const ::platform::Registration<Type> streetlife_registration_##Type(#Type);
