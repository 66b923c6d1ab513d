// The services of one game: its store, texts, adverts, random sources, log, clock and routines,
// and its single instances. A game owns one; the runtime binds every component it builds to it,
// so several games can run side by side, each on its own thread, without sharing any of them.
#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/AdSettings.h"
#include "platform/DebugLog.h"
#include "platform/Localization.h"
#include "platform/Routine.h"

namespace platform {

class AdService;
class Assets;
class Engine;
class LifeSeed;
class PrefsStore;
class RandomSource;
class ShareTarget;

class Services {
 public:
  // The pieces a game brings; they must outlive the services.
  Services(const Assets& assets, PrefsStore& prefs, RandomSource& random, RandomSource& freshRandom,
           DebugLog& log);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  const Assets& assets() const { return *assets_; }
  PrefsStore& prefs() const { return *prefs_; }
  LocalizationTable& localization() { return localization_; }
  const LocalizationTable& localization() const { return localization_; }
  // The engine's source, seedable: the draws the rules make from "the random source".
  RandomSource& random() const { return *random_; }
  // A fresh generator for every draw.
  RandomSource& freshRandom() const { return *freshRandom_; }
  DebugLog& log() const { return *log_; }
  void Log(std::string line) const { log_->Write(std::move(line)); }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  RoutineScheduler& routines() { return routines_; }

  AdService& ads() const {
    assert(ads_);
    return *ads_;
  }
  const AdSettings& adSettings() const { return adSettings_; }
  void SetAds(AdService& ads, AdSettings settings) {
    ads_ = &ads;
    adSettings_ = std::move(settings);
  }

  // The seeded-life service between the base sources and the scripted ones.
  LifeSeed* lifeSeed() const { return lifeSeed_; }
  void SetLifeSeed(LifeSeed& seed) { lifeSeed_ = &seed; }

  // Where a text the player shares goes (the share sheet, the clipboard, a file).
  ShareTarget& share() const {
    assert(share_);
    return *share_;
  }
  void SetShare(ShareTarget& share) { share_ = &share; }

  // The runtime running this game: scenes, quitting, the device's language.
  Engine& engine() const {
    assert(engine_);
    return *engine_;
  }
  void SetEngine(Engine* engine) { engine_ = engine; }

  // The game's one object of a class (its GameController, MenuController, …), or nullptr. The
  // services hold it, so it may outlive the scene that made it; it lives as long as the game.
  template <class T>
  T* Instance() const {
    const std::shared_ptr<void>* slot = Find(&kInstanceKey<T>);
    return slot ? static_cast<T*>(slot->get()) : nullptr;
  }
  template <class T>
  void SetInstance(std::shared_ptr<T> instance) {
    Slot(&kInstanceKey<T>) = std::move(instance);
  }
  // The game's one T that no scene owns (an event its components share), made on first use.
  template <class T>
  T& Single() {
    std::shared_ptr<void>& slot = Slot(&kInstanceKey<T>);
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }
  // Forgets the instance of T if it is still `self`.
  template <class T>
  void ReleaseInstance(const T* self) {
    if (const std::shared_ptr<void>* slot = Find(&kInstanceKey<T>); slot && slot->get() == self)
      Slot(&kInstanceKey<T>).reset();
  }

 private:
  const Assets* assets_;
  PrefsStore* prefs_;
  RandomSource* random_;
  RandomSource* freshRandom_;
  DebugLog* log_;
  AdService* ads_ = nullptr;
  AdSettings adSettings_;
  ShareTarget* share_ = nullptr;
  LifeSeed* lifeSeed_ = nullptr;
  Engine* engine_ = nullptr;
  LocalizationTable localization_;
  Clock clock_;
  RoutineScheduler routines_{clock_};
  // Looked up many times a frame (whose language is it?), among a handful of classes: a short list
  // searched by the address of a variable of each class's own, not a hash of its type's name.
  template <class T>
  static constexpr char kInstanceKey = 0;
  const std::shared_ptr<void>* Find(const void* key) const {
    for (const auto& [k, instance] : instances_)
      if (k == key) return &instance;
    return nullptr;
  }
  std::shared_ptr<void>& Slot(const void* key) {
    for (auto& [k, instance] : instances_)
      if (k == key) return instance;
    return instances_.emplace_back(key, nullptr).second;
  }
  std::vector<std::pair<const void*, std::shared_ptr<void>>> instances_;
};

}  // namespace platform
