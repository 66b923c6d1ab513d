// The registry of component types, by the names scene files use.
//
// Each component's source file registers its class once:
//   STREETLIFE_COMPONENT(GameController)
#pragma once

#include <map>
#include <string>

#include "platform/Reflect.h"

namespace app {

class Registry {
 public:
  static Registry& Global();
  void Add(platform::TypeInfo info);
  const platform::TypeInfo* Find(const std::string& name) const;
  const std::map<std::string, platform::TypeInfo>& types() const { return types_; }

 private:
  std::map<std::string, platform::TypeInfo> types_;
};

template <class T>
struct Registration {
  explicit Registration(const char* name) {
    Registry::Global().Add(platform::MakeTypeInfo<T>(name));
  }
};

}  // namespace app

#define STREETLIFE_COMPONENT(Type) \
  static const ::app::Registration<Type> streetlife_registration_##Type(#Type);
