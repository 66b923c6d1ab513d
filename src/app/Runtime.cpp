/*
 * Owns the current scene and drives it frame by frame. Frame ticks the adverts, starts or updates
 * the components, ticks the routines and last carries out a scene load that LoadScene has only
 * recorded. Input enters through Press, Slide and Enter, which pass a copy of the object's
 * bindings to Observed, and Invoke runs each one. Frame also compares the object revision and
 * routine activity with those it saw last; the count of quiet frames that results decides whether
 * updates can be skipped and how long NextFrameIn lets a shell sleep.
 */
#include "app/Runtime.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/AdService.h"
#include "platform/Assets.h"
#include "platform/DebugLog.h"
#include "platform/Localization.h"
#include "platform/Reflect.h"
#include "platform/Registry.h"
#include "platform/Services.h"

namespace app {

using platform::Json;
using platform::Object;

Runtime::Runtime(platform::Services& services, std::string systemLanguage)
    : services_(services), systemLanguage_(std::move(systemLanguage)) {
  services_.SetEngine(this);
  services_.localization().onLanguageChanged = [this] { RefreshLabels(); };
}

// The scene goes first, while the engine is still registered, so OnDestroy handlers can reach it.
// The callback and the engine pointer both refer to this object and must be cleared before it is
// gone.
Runtime::~Runtime() {
  Destroy();
  services_.localization().onLanguageChanged = nullptr;
  services_.SetEngine(nullptr);
}

void Runtime::Start(const std::string& sceneName) { Switch(sceneName); }

void Runtime::Switch(const std::string& name) {
  platform::SceneSource source;
  source.assets = &services_.assets();
  source.documents = documents_.get();
  source.services = &services_;
  source.findType = [](const std::string& type) { return platform::Registry::Global().Find(type); };
  source.lookupKey = [this](const std::string& key, std::string& out) {
    // A missing text becomes a false result with the message in `out`, so the exception does not
    // cross the scene builder.
    try {
      out = services_.localization().Get(key);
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
  platform::Result<std::unique_ptr<platform::Scene>> built = platform::BuildScene(name, source);
  if (!built) throw platform::SceneError(built.allErrors());
  std::unique_ptr<platform::Scene> next = std::move(*built);
  Destroy();
  // The scene is in place before any Awake runs, so FindObject already finds the new objects.
  // Start waits for the next Frame.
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
    services_.ads().RemoveHandlers(c.get());
  }
  // These are plain pointers to components the scene owns, so they are dropped before it. Kept
  // objects and layers are not touched.
  stepping_.clear();
  scene_.reset();
}

void Runtime::Frame(double realSeconds) {
  platform::Clock& clock = services_.clock();
  ++clock.frameCount;
  // In double: one frame that stands for many (a shell that slept) then adds what they would have.
  const double seconds = realSeconds * clock.timeScale;
  clock.deltaTime = static_cast<float>(seconds);
  clock.time += seconds;
  platform::AdService& ads = services_.ads();
  // A change falling exactly at the end of this frame counts as due: 0.5 s left and a frame of 0.5
  // s gives true. The negated form also treats a NaN as due.
  const bool adsDue = !(ads.SecondsToNextChange() > seconds);
  // Settled: the last frames changed nothing, nothing came in between and nothing is due before
  // the per-frame steps, which would then write only what is already there, so none runs.
  const bool settled = !everyStep_ && started_ && !adsDue && Unchanged();
  ads.Tick(seconds);
  if (scene_) {
    if (!started_) {
      started_ = true;
      // A component list cannot change during a frame: scenes switch at its end.
      for (auto& c : scene_->components) c->Start();
      stepping_.clear();
      // A component without type information is stepped too, as nothing says that its step is
      // empty.
      for (auto& c : scene_->components)
        if (!c->type() || c->type()->steps) stepping_.push_back(c.get());
    }
    if (!settled)
      for (platform::Component* c : stepping_) c->Update();
  }
  services_.routines().Tick();
  if (!pendingScene_.empty()) {
    std::string name;
    // Emptied before the switch, so a broken scene is not tried again every frame, and a load
    // requested by an Awake in the new scene survives until the next frame.
    name.swap(pendingScene_);
    Switch(name);
  }
  // Changes made between frames (a press) count for this frame.
  const uint64_t revision = Object::LatestRevision();
  const uint64_t activity = services_.routines().activity();
  const bool changed = adsDue || revision != seenRevision_ || activity != seenActivity_;
  seenRevision_ = revision;
  seenActivity_ = activity;
  // If frame 10 sees a change the count is 0; frames 11 and 12, both quiet, bring it to 2, and
  // frame 13 is the first that may skip the updates.
  quietFrames_ = changed ? 0 : quietFrames_ + 1;
}

bool Runtime::Unchanged() const {
  // One component's per-frame step may change a value that another one shows only in the next
  // frame (the counters' texts that the specifications sheet copies): two quiet frames in a row
  // say that the per-frame steps have settled.
  constexpr int kSettled = 2;
  // The count covers frames already run; the two comparisons catch what has changed since the last
  // one.
  return scene_ && quietFrames_ >= kSettled && pendingScene_.empty() &&
         Object::LatestRevision() == seenRevision_ &&
         services_.routines().activity() == seenActivity_;
}

double Runtime::NextFrameIn() const {
  if (!started_ || !Unchanged()) return 0;
  const platform::RoutineScheduler& routines = services_.routines();
  const double game = std::min(routines.SecondsToNextStep(), services_.ads().SecondsToNextChange());
  if (!(game > 0)) return 0;
  const double scale = services_.clock().timeScale;
  // Deadlines are in game time: 3 s at a time scale of 2 is 1.5 real seconds. At scale 0 game time
  // stands still, so the cap is used instead of a division by zero.
  const double real = std::isinf(game) || !(scale > 0) ? kLongestSleep : game / scale;
  return std::min(real, kLongestSleep);
}

std::string Runtime::Press(Object* object) {
  Wake();
  if (!object) return "not pressable: no object";
  if (!object->activeInHierarchy()) return "not pressable: " + object->id() + " is hidden";
  // Only buttons are refused for being disabled; an object of another kind with a binding can
  // still be pressed.
  if (object->kind() == "button" && !object->interactable())
    return "not pressable: " + object->id() + " is disabled";
  if (object->onClick().empty()) return "not pressable: " + object->id() + " has no binding";
  // Copy: a binding may load a scene or change the list.
  if (pressing_.size() <= pressDepth_) pressing_.emplace_back();
  // A nested press takes the next slot, so the outer list stays intact while it is being run.
  // Growing a deque at its end leaves this reference valid, which a vector would not.
  std::vector<platform::Binding>& bindings = pressing_[pressDepth_];
  bindings = object->onClick();
  struct Depth {
    size_t& depth;
    explicit Depth(size_t& d) : depth(d) { ++depth; }
    // Runs also when a binding throws, so the depth cannot stay raised.
    ~Depth() { --depth; }
  } nested(pressDepth_);
  Observed(*object, bindings, nullptr);
  return "";
}

// Unlike Press, a slider without bindings is no fault: the value is stored and "" returned.
std::string Runtime::Slide(Object* slider, float value) {
  Wake();
  if (!slider || slider->kind() != "slider") return "not a slider";
  if (!slider->activeInHierarchy()) return "not pressable: " + slider->id() + " is hidden";
  if (!slider->interactable()) return "not pressable: " + slider->id() + " is disabled";
  float stored = slider->SetValue(value);
  Json v = platform::JsonFromFloat(stored);
  std::vector<platform::Binding> bindings = slider->onValueChanged();
  Observed(*slider, bindings, &v);
  return "";
}

std::string Runtime::Enter(Object* input, const std::string& text) {
  Wake();
  if (!input || input->kind() != "input") return "not an input";
  if (!input->activeInHierarchy()) return "not pressable: " + input->id() + " is hidden";
  if (!input->interactable()) return "not pressable: " + input->id() + " is disabled";
  // Typed text is outside input: it reaches the game only as the argument of the binding.
  Json v = text;
  std::vector<platform::Binding> bindings = input->onValueChanged();
  Observed(*input, bindings, &v);
  return "";
}

void Runtime::Observed(const Object& source, const std::vector<platform::Binding>& bindings,
                       const Json* value) {
  // Copies: an observer may come or go (its scene ends) while the bindings run.
  std::vector<platform::InputObserver*> observers = inputObservers_;
  for (platform::InputObserver* o : observers) o->BeforeInput(source);
  for (const auto& b : bindings) Invoke(b, value);
  // Read again so that an observer removed by a binding is not called through a stale pointer. One
  // added meanwhile gets AfterInput without a BeforeInput.
  observers = inputObservers_;
  for (platform::InputObserver* o : observers) o->AfterInput(source);
}

void Runtime::AddInputObserver(platform::InputObserver* observer) {
  // Null and repeated observers are ignored, so each is called once per input.
  if (observer &&
      std::find(inputObservers_.begin(), inputObservers_.end(), observer) == inputObservers_.end())
    inputObservers_.push_back(observer);
}

void Runtime::RemoveInputObserver(platform::InputObserver* observer) {
  inputObservers_.erase(std::remove(inputObservers_.begin(), inputObservers_.end(), observer),
                        inputObservers_.end());
}

// Tries a direct action first, then showing or hiding an object, then a named component operation.
void Runtime::Invoke(const platform::Binding& b, const Json* value) {
  if (b.action) {
    b.action();
    return;
  }
  if (b.object) {
    // Without a boolean argument the object is hidden.
    b.object->SetActive(b.arg && b.arg->is_boolean() && b.arg->get<bool>());
    return;
  }
  const platform::OpInfo* op = b.component->type()->FindOperation(b.operation);
  // The control's value takes precedence over the argument stored in the binding; with neither,
  // the list stays empty. An integer parameter loses the fraction, so 2.7 arrives as 2.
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
  const platform::Result<Json> done = op->invoke(*b.component, args);
  // A failed operation is only logged: the remaining bindings still run and the press still
  // reports success.
  if (!done) services_.Log("binding " + b.describe + ": " + done.error());
}

void Runtime::Pause(bool paused) {
  Wake();
  if (!scene_) return;
  for (auto& c : scene_->components) c->OnApplicationPause(paused);
}

void Runtime::Focus(bool focused) {
  Wake();
  if (!scene_) return;
  for (auto& c : scene_->components) c->OnApplicationFocus(focused);
}

void Runtime::QuitApplication() {
  quitRequested_ = true;
  if (quitHandled_) return;
  // Set before the handlers run, so one that calls back into this method does not start the round
  // again. Quit leaves this flag alone, so the handlers still run when this is called after it.
  quitHandled_ = true;
  if (!scene_) return;
  for (auto& c : scene_->components) c->OnApplicationQuit();
}

// The scene is searched first, so its object wins over a kept or layer object with the same id.
Object* Runtime::FindObject(const std::string& id) const {
  if (scene_)
    if (Object* o = scene_->FindObject(id)) return o;
  for (auto& p : persistent_)
    if (Object* f = p->Find(id)) return f;
  for (auto& l : layers_)
    if (Object* f = l->Find(id)) return f;
  return nullptr;
}

void Runtime::ForEachObject(const std::function<void(Object&)>& fn) const {
  if (scene_) scene_->ForEachObject(fn);
  for (auto& p : persistent_) p->ForEach(fn);
  for (auto& l : layers_) l->ForEach(fn);
}

// Switching at once would destroy the component that may be calling. A second request before the
// frame ends replaces the first.
void Runtime::LoadScene(const std::string& name) { pendingScene_ = name; }

void Runtime::Quit() { quitRequested_ = true; }

void Runtime::DontDestroyOnLoad(Object* object) {
  // Only a root can be kept, since ownership moves out of the scene's list of roots.
  if (!object || !scene_ || object->parent()) return;
  for (auto& p : persistent_)
    if (p->id() == object->id()) return;  // the first one kept stays the one
  for (auto it = scene_->roots.begin(); it != scene_->roots.end(); ++it)
    if (it->get() == object) {
      scene_->Unindex(object);
      persistent_.push_back(std::move(*it));
      // The move left an empty pointer that later walks over the roots would meet. Erasing
      // invalidates the iterator, hence the immediate return.
      scene_->roots.erase(it);
      return;
    }
}

void Runtime::AdoptLayer(std::unique_ptr<Object> root) {
  if (root) layers_.push_back(std::move(root));
}

// Runs on each language change and covers kept objects and layers as well as the scene. A key that
// fails is logged and skips the rest of that object's texts, but the other objects are still
// refreshed.
void Runtime::RefreshLabels() {
  ForEachObject([this](Object& o) {
    try {
      if (!o.textKey().empty()) o.SetText(services_.localization().Get(o.textKey()));
      if (!o.labelKey.empty()) o.label = services_.localization().Get(o.labelKey);
      if (!o.confirmKey.empty()) o.confirm = services_.localization().Get(o.confirmKey);
    } catch (const std::exception& e) {
      services_.Log(std::string("label ") + o.id() + ": " + e.what());
    }
  });
}

}  // namespace app
