// The base of every component: the lifecycle the engine calls, and routines by name.
#pragma once

#include <memory>
#include <string>

#include "platform/Routine.h"
#include "platform/Services.h"

namespace platform {

struct TypeInfo;

class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;

  // Lifecycle, in the order the engine calls it.
  virtual void Awake() {}   // created, fields configured
  virtual void Start() {}   // before its first frame
  virtual void Update() {}  // every frame
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDestroy() {}

  const std::string& id() const { return id_; }
  const TypeInfo* type() const { return type_; }
  // The services of the game this component belongs to.
  Services& services() const { return *services_; }

  void StartRoutine(const std::string& name, Routine routine) {
    services_->routines().Start(this, name, std::move(routine));
  }
  void StopRoutine(const std::string& name) { services_->routines().Stop(this, name); }
  void StopAllRoutines() { services_->routines().StopAll(this); }
  int RunningRoutines(const std::string& name) const {
    return services_->routines().Count(this, name);
  }

  // For the game's single instances, which may outlive their scene:
  // `services().SetInstance(Self<MenuController>());`
  template <class T>
  std::shared_ptr<T> Self() {
    return std::static_pointer_cast<T>(shared_from_this());
  }

  // Set once by the scene builder.
  void Bind(std::string id, const TypeInfo* type, Services& services) {
    id_ = std::move(id);
    type_ = type;
    services_ = &services;
  }

 private:
  std::string id_;
  const TypeInfo* type_ = nullptr;
  Services* services_ = nullptr;
};

}  // namespace platform
