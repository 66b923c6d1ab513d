// The runtime: builds scenes, runs the frame, routes presses to their bindings, and passes the
// application's pause, focus and quit to every component. It runs one game: the components it
// builds are bound to that game's services.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/Scene.h"

namespace platform {
class Services;
}

namespace app {

class Runtime : public platform::Engine {
 public:
  // `systemLanguage` is the device's language by name ("Russian", "English", …).
  Runtime(platform::Services& services, std::string systemLanguage);
  ~Runtime() override;
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Builds the first scene and creates its components. Throws platform::SceneError.
  void Start(const std::string& sceneName);
  // From now on the scene files are parsed once and kept (platform::SceneDocuments): for a
  // harness that builds the game scene once per input.
  void KeepParsedScenes() { documents_ = std::make_unique<platform::SceneDocuments>(); }

  // One frame: ad events → before-first-frame steps → per-frame steps → due routine steps → a
  // pending scene load. Throws platform::SceneError when the scene to load is broken (the
  // current scene then stays). A settled frame (see NextFrameIn) skips the per-frame steps, which
  // would change nothing.
  void Frame(double realSeconds);

  // Real seconds until the game next needs a frame, for a shell that sleeps between frames: 0 when
  // it needs the next one (input came, something changed in the last frames, a routine or the
  // advertising service is due), else the time to the next deadline, and never more than
  // kLongestSleep: what the game reads from outside itself (the store, which another process or
  // tab may write; a module that has stopped answering) shows within that. A shell that wakes
  // early, for input, first runs a frame of the time slept, so that what the input starts waits
  // from the moment it came.
  double NextFrameIn() const;
  static constexpr double kLongestSleep = 5;
  // Something outside a frame and outside Press/Slide changed the game (a console's `set`, the
  // application's pause): the next frames run whatever NextFrameIn said before.
  void Wake() { quietFrames_ = 0; }
  // Every frame runs every per-frame step, settled or not (for tests that compare the two, and
  // for benchmarks of the steps themselves).
  void RunEveryStep(bool on) { everyStep_ = on; }

  // Runs an object's on-click bindings; returns the reason when it cannot be pressed.
  std::string Press(platform::Object* object);
  // Sets a slider's value and runs its binding with the value stored.
  std::string Slide(platform::Object* slider, float value);
  // What the player typed into an input, entered; "" or why it was refused, as Press.
  std::string Enter(platform::Object* input, const std::string& text);

  void Pause(bool paused);
  void Focus(bool focused);
  // Runs every component's quit handling (once).
  void QuitApplication();

  platform::Scene* scene() const { return scene_.get(); }
  platform::Services& services() const { return services_; }
  bool quitRequested() const { return quitRequested_; }
  // An object of the scene, or one kept across scene changes.
  platform::Object* FindObject(const std::string& id) const;
  void ForEachObject(const std::function<void(platform::Object&)>& fn) const;
  const std::vector<std::unique_ptr<platform::Object>>& persistent() const { return persistent_; }
  // Trees that belong to no scene but to an engine service (the advertising service's banner and
  // video), shown beside every scene and above it: shells draw them after the scene's roots and
  // the kept objects, FindObject and ForEachObject reach them, so the console can press them.
  // Their owner may go on holding pointers into them: they live as long as the runtime.
  void AdoptLayer(std::unique_ptr<platform::Object> root);
  const std::vector<std::unique_ptr<platform::Object>>& layers() const { return layers_; }

  // platform::Engine
  void LoadScene(const std::string& name) override;
  void Quit() override;
  void DontDestroyOnLoad(platform::Object* object) override;
  std::string SystemLanguage() const override { return systemLanguage_; }
  void AddInputObserver(platform::InputObserver* observer) override;
  void RemoveInputObserver(platform::InputObserver* observer) override;

  // Told after every scene change (shells rebuild their view of the tree).
  std::function<void()> onSceneChanged;

 private:
  void Invoke(const platform::Binding& binding, const platform::Json* value);
  // Nothing changed in the last frames nor since the last one.
  bool Unchanged() const;
  void Switch(const std::string& name);
  void Destroy();
  void RefreshLabels();
  // Runs `bindings` between the observers' before and after calls.
  void Observed(const platform::Object& source, const std::vector<platform::Binding>& bindings,
                const platform::Json* value);

  platform::Services& services_;
  std::string systemLanguage_;
  std::unique_ptr<platform::Scene> scene_;
  std::unique_ptr<platform::SceneDocuments> documents_;
  std::vector<std::unique_ptr<platform::Object>> persistent_;
  std::vector<std::unique_ptr<platform::Object>> layers_;
  std::vector<platform::InputObserver*> inputObservers_;
  // The bindings of each press under way (a binding may press again), copied before they run
  // because a binding may change the list. Kept from press to press: a copy into the last one
  // reuses its strings instead of making and freeing them at every press.
  std::deque<std::vector<platform::Binding>> pressing_;
  size_t pressDepth_ = 0;
  std::string pendingScene_;
  bool started_ = false;
  // The scene's components that have a per-frame step of their own, in its order: the others'
  // steps do nothing, and calling each through its table of virtual functions every frame was a
  // good part of a frame in the web build. Made when the scene starts.
  std::vector<platform::Component*> stepping_;
  // Frames in a row that changed no object and ran, started or stopped no routine.
  int quietFrames_ = 0;
  uint64_t seenRevision_ = 0, seenActivity_ = 0;
  bool everyStep_ = false;
  bool quitRequested_ = false;
  bool quitHandled_ = false;
};

}  // namespace app
