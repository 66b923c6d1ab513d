#include "app/Runtime.h"

#include "app/Registry.h"
#include "platform/AdService.h"
#include "platform/Assets.h"
#include "platform/DebugLog.h"
#include "platform/Localization.h"
#include "platform/Reflect.h"

namespace app {

using platform::Json;
using platform::Object;

Runtime::Runtime(const platform::Assets& assets, std::string systemLanguage)
    : assets_(assets), systemLanguage_(std::move(systemLanguage)) {
  platform::SetEngine(this);
  platform::Localization().onLanguageChanged = [this] { RefreshLabels(); };
}

Runtime::~Runtime() {
  Destroy();
  platform::Localization().onLanguageChanged = nullptr;
  platform::SetEngine(nullptr);
}

void Runtime::Start(const std::string& sceneName) { Switch(sceneName); }

void Runtime::Switch(const std::string& name) {
  platform::SceneSource source;
  source.assets = &assets_;
  source.findType = [](const std::string& type) { return Registry::Global().Find(type); };
  source.lookupKey = [](const std::string& key, std::string& out) {
    try {
      out = platform::Localization().Get(key);
      return true;
    } catch (const std::exception& e) {
      out = e.what();
      return false;
    }
  };
  source.findPersistent = [this](const std::string& id) -> Object* {
    for (auto& p : persistent_)
      if (p->id() == id) return p.get();
    return nullptr;
  };
  // Build first: a broken file leaves the running scene untouched.
  std::unique_ptr<platform::Scene> next = platform::BuildScene(name, source);
  Destroy();
  scene_ = std::move(next);
  started_ = false;
  for (auto& c : scene_->components) c->Awake();
  if (onSceneChanged) onSceneChanged();
}

void Runtime::Destroy() {
  if (!scene_) return;
  for (auto& c : scene_->components) {
    c->OnDestroy();
    c->StopAllRoutines();
    platform::Ads().RemoveHandlers(c.get());
  }
  scene_.reset();
}

void Runtime::Frame(float realSeconds) {
  using platform::Clock;
  ++Clock::frameCount;
  Clock::deltaTime = realSeconds * Clock::timeScale;
  Clock::time += Clock::deltaTime;
  platform::Ads().Tick(Clock::deltaTime);
  if (scene_) {
    if (!started_) {
      started_ = true;
      // A component list cannot change during a frame: scenes switch at its end.
      for (auto& c : scene_->components) c->Start();
    }
    for (auto& c : scene_->components) c->Update();
  }
  platform::RoutineScheduler::Current().Tick();
  if (!pendingScene_.empty()) {
    std::string name;
    name.swap(pendingScene_);
    Switch(name);
  }
}

std::string Runtime::Press(Object* object) {
  if (!object) return "not pressable: no object";
  if (!object->activeInHierarchy()) return "not pressable: " + object->id() + " is hidden";
  if (object->kind() == "button" && !object->interactable())
    return "not pressable: " + object->id() + " is disabled";
  if (object->onClick().empty()) return "not pressable: " + object->id() + " has no binding";
  // Copy: a binding may load a scene or change the list.
  std::vector<platform::Binding> bindings = object->onClick();
  for (const auto& b : bindings) Invoke(b, nullptr);
  return "";
}

std::string Runtime::Slide(Object* slider, float value) {
  if (!slider || slider->kind() != "slider") return "not a slider";
  if (!slider->activeInHierarchy()) return "not pressable: " + slider->id() + " is hidden";
  if (!slider->interactable()) return "not pressable: " + slider->id() + " is disabled";
  float stored = slider->SetValue(value);
  Json v = platform::JsonFromFloat(stored);
  std::vector<platform::Binding> bindings = slider->onValueChanged();
  for (const auto& b : bindings) Invoke(b, &v);
  return "";
}

void Runtime::Invoke(const platform::Binding& b, const Json* value) {
  if (b.action) {
    b.action();
    return;
  }
  if (b.object) {
    b.object->SetActive(b.arg && b.arg->is_boolean() && b.arg->get<bool>());
    return;
  }
  const platform::OpInfo* op = b.component->type()->FindOperation(b.operation);
  Json args = Json::array();
  if (value) {
    // Whole-number parameters get the slider's whole value.
    if (!op->params.empty() && op->params[0] == platform::ArgKind::Int)
      args.push_back(static_cast<int32_t>(value->get<double>()));
    else
      args.push_back(*value);
  } else if (b.arg) {
    args.push_back(*b.arg);
  }
  std::string error;
  op->invoke(*b.component, args, error);
  if (!error.empty()) platform::Log("binding " + b.describe + ": " + error);
}

void Runtime::Pause(bool paused) {
  if (!scene_) return;
  for (auto& c : scene_->components) c->OnApplicationPause(paused);
}

void Runtime::Focus(bool focused) {
  if (!scene_) return;
  for (auto& c : scene_->components) c->OnApplicationFocus(focused);
}

void Runtime::QuitApplication() {
  quitRequested_ = true;
  if (quitHandled_) return;
  quitHandled_ = true;
  if (!scene_) return;
  for (auto& c : scene_->components) c->OnApplicationQuit();
}

Object* Runtime::FindObject(const std::string& id) const {
  if (scene_)
    if (Object* o = scene_->FindObject(id)) return o;
  std::function<Object*(Object*)> walk = [&](Object* o) -> Object* {
    if (o->id() == id) return o;
    for (auto& c : o->children())
      if (Object* f = walk(c.get())) return f;
    return nullptr;
  };
  for (auto& p : persistent_)
    if (Object* f = walk(p.get())) return f;
  for (auto& l : layers_)
    if (Object* f = walk(l.get())) return f;
  return nullptr;
}

void Runtime::ForEachObject(const std::function<void(Object&)>& fn) const {
  if (scene_) scene_->ForEachObject(fn);
  std::function<void(Object&)> walk = [&](Object& o) {
    fn(o);
    for (auto& c : o.children()) walk(*c);
  };
  for (auto& p : persistent_) walk(*p);
  for (auto& l : layers_) walk(*l);
}

void Runtime::LoadScene(const std::string& name) { pendingScene_ = name; }

void Runtime::Quit() { quitRequested_ = true; }

void Runtime::DontDestroyOnLoad(Object* object) {
  if (!object || !scene_ || object->parent()) return;
  for (auto& p : persistent_)
    if (p->id() == object->id()) return;  // the first one kept stays the one
  for (auto it = scene_->roots.begin(); it != scene_->roots.end(); ++it)
    if (it->get() == object) {
      scene_->Unindex(object);
      persistent_.push_back(std::move(*it));
      scene_->roots.erase(it);
      return;
    }
}

void Runtime::AdoptLayer(std::unique_ptr<Object> root) {
  if (root) layers_.push_back(std::move(root));
}

void Runtime::RefreshLabels() {
  ForEachObject([](Object& o) {
    try {
      if (!o.textKey().empty()) o.SetText(platform::Localization().Get(o.textKey()));
      if (!o.labelKey.empty()) o.label = platform::Localization().Get(o.labelKey);
      if (!o.confirmKey.empty()) o.confirm = platform::Localization().Get(o.confirmKey);
    } catch (const std::exception& e) {
      platform::Log(std::string("label ") + o.id() + ": " + e.what());
    }
  });
}

}  // namespace app
