// A scene: the object tree and the components built from one scene file.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/Json.h"
#include "platform/Object.h"
#include "platform/Result.h"

namespace platform {

struct TypeInfo;
class Assets;
class Services;

// A scene the runtime cannot load, for the shells: one line per fault, each naming its file and
// path.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Scene {
 public:
  std::string name;
  std::vector<std::unique_ptr<Object>> roots;
  std::vector<std::shared_ptr<Component>> components;

  Object* FindObject(const std::string& id) const;
  // By id, or by class name where the scene has one component of that class.
  Component* FindComponent(const std::string& idOrClass) const;
  template <class T>
  T* Find() const {
    for (auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  void ForEachObject(const std::function<void(Object&)>& fn) const;

  // Indexes an object tree (called by the builder, and when objects move in or out).
  void Index(Object* root);
  void Unindex(Object* root);

 private:
  std::unordered_map<std::string, Object*> objects_;
};

// Scene files as parsed, kept for a game that builds the same scenes over and over (a fuzzer's
// target, one build per input): a file is parsed again only when its text changed. A player's
// game keeps none; the parsed values would outweigh the time they save.
class SceneDocuments {
 public:
  struct Document {
    std::string text;
    Json value;  // discarded when the text is not JSON, with `error` saying why
    std::string error;
  };
  // The parse of `text`, the file `file` holds now.
  std::shared_ptr<const Document> Parse(const std::string& file, const std::string& text);

 private:
  std::unordered_map<std::string, std::shared_ptr<const Document>> kept_;
};

struct SceneSource {
  const Assets* assets = nullptr;
  SceneDocuments* documents = nullptr;  // null: every build parses its files afresh
  Services* services = nullptr;         // the game the components belong to
  std::function<const TypeInfo*(const std::string&)> findType;
  // Looks up a localization key; on failure returns false and puts the reason into `out`.
  std::function<bool(const std::string& key, std::string& out)> lookupKey;
  // Objects that live outside the scene (kept across scene changes), for references.
  std::function<Object*(const std::string& id)> findPersistent;
};

// Builds "scenes/<name>.json" (and the files it includes); components are created and
// configured but not yet awake; or every fault, each naming its file and path.
Result<std::unique_ptr<Scene>> BuildScene(const std::string& name, const SceneSource& source);

}  // namespace platform
