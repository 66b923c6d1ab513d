// What components ask of the engine that runs them: scenes, quitting, the system language.
#pragma once

#include <string>

namespace platform {

class Object;

// Told around every press and slider change that reaches its bindings, so that what watches the
// life (the journal) needs no line in the code it watches.
class InputObserver {
 public:
  virtual ~InputObserver() = default;
  virtual void BeforeInput(const Object& source) = 0;
  virtual void AfterInput(const Object& source) = 0;
};

class Engine {
 public:
  virtual ~Engine() = default;
  // Takes effect at the end of the current frame.
  virtual void LoadScene(const std::string& name) = 0;
  virtual void Quit() = 0;
  // Keeps a root object (and its children) alive across scene changes.
  virtual void DontDestroyOnLoad(Object* object) = 0;
  // The device's language by name: "Russian", "English", "Ukrainian", "German", …
  virtual std::string SystemLanguage() const = 0;
  // An observer stays registered until removed; the engine never owns it.
  virtual void AddInputObserver(InputObserver* /*observer*/) {}
  virtual void RemoveInputObserver(InputObserver* /*observer*/) {}
};

// "ru_RU.UTF-8", "uk", "de-DE", "en" → "Russian", "Ukrainian", "German", "English"; an unknown
// code comes back as given, and an empty one as "Unknown".
std::string LanguageNameFromCode(const std::string& code);

}  // namespace platform
