// Builds a scene from its file, refusing a broken one whole: every fault is reported with the
// file and the path inside it, and nothing of a faulty scene is ever run.
#include <array>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "platform/Assets.h"
#include "platform/Facets.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"

namespace platform {

Object* Scene::FindObject(const std::string& id) const {
  auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : it->second;
}

Component* Scene::FindComponent(const std::string& idOrClass) const {
  // Ids are tried over the whole list before any class name, so a component whose id equals
  // another one's class name is the one found.
  for (auto& c : components)
    if (c->id() == idOrClass) return c.get();
  Component* found = nullptr;
  for (auto& c : components)
    if (c->type() && c->type()->name == idOrClass) {
      if (found) return nullptr;  // ambiguous: the caller must name the id
      found = c.get();
    }
  return found;
}

void Scene::ForEachObject(const std::function<void(Object&)>& fn) const {
  for (auto& r : roots) r->ForEach(fn);
}

// The walk stores raw pointers under the objects' ids, so a tree must be unindexed while it still
// exists.
void Scene::Index(Object* root) {
  root->ForEach([this](Object& o) { objects_[o.id()] = &o; });
}

void Scene::Unindex(Object* root) {
  root->ForEach([this](Object& o) { objects_.erase(o.id()); });
}

namespace {

// An input is a line the player types; its text is the hint shown while it is empty, and what
// the player enters goes to its onChange binding.
const std::set<std::string> kKinds = {"panel",  "text",  "image", "button",
                                      "slider", "input", "group"};

// The members of an object in a scene file, found in one pass over them (an object's members are
// an ordered list: looking each possible key up in turn walked it once per facet).
struct ObjectMembers {
  // The keys that are not facets read through the table: what makes the object, its range (read
  // as one), its bindings and its place in the tree.
  enum Key {
    // The values index `keys`, and the constructor's `names` list must follow the same order. A
    // new key goes before kKeys and needs its name at the same position there, or later names land
    // on the wrong key.
    Id,
    Kind,
    TextKey,
    LabelKey,
    ConfirmKey,
    Min,
    Max,
    WholeNumbers,
    OnClick,
    OnChange,
    Children,
    Parent,
    kKeys
  };
  // Value-initialized, so a null pointer means that the file does not give that member.
  std::array<const Json*, kKeys> keys{};
  std::array<const Json*, kFacetCount> facets{};  // by place in the facet table
  std::vector<const std::string*> unknown;        // as the file lists them

  // `object` must be a JSON object, which BuildObject checks first. The table keeps pointers into
  // it and copies nothing, so it has to outlive this struct.
  explicit ObjectMembers(const Json& object) {
    // A name's place: one of the keys above, or kKeys + the facet's place in the table.
    static const std::unordered_map<std::string_view, size_t> kPlaces = [] {
      std::unordered_map<std::string_view, size_t> places;
      // Places from kKeys up are facets: with 12 keys, the facet at index 3 gets place 15, and the
      // loop below turns it back into 15 - 12 = 3. A facet not marked inScene gets no place, so a
      // file that uses its name is told the key is unknown.
      for (size_t f = 0; f < Facets().size(); ++f)
        if (Facets()[f].inScene) places[Facets()[f].name] = kKeys + f;
      const char* names[kKeys] = {"id",         "kind",     "textKey",  "labelKey",
                                  "confirmKey", "min",      "max",      "wholeNumbers",
                                  "onClick",    "onChange", "children", "parent"};
      for (size_t k = 0; k < kKeys; ++k) places[names[k]] = k;
      return places;
    }();
    for (const auto& [name, value] : object.get_ref<const Json::object_t&>()) {
      auto place = kPlaces.find(name);
      if (place == kPlaces.end())
        unknown.push_back(&name);
      else if (place->second < kKeys)
        keys[place->second] = &value;
      else
        facets[place->second - kKeys] = &value;
    }
  }

  const Json* operator[](Key key) const { return keys[key]; }
};

// An onClick or onChange put aside until all components exist. `slider` is true for onChange, so
// for an input too; Resolve tells the two apart by the object's kind. The object pointer stays
// good when the object is attached to a parent, because only its unique_ptr moves.
struct PendingBinding {
  Object* object;
  bool slider;
  const Json* json;
  std::string file, path;
};

// Builds one scene and is then spent, as Build moves its results out. Faults are gathered in
// errors_ and the passes carry on after them, so one run can report many.
class Builder {
 public:
  Builder(const std::string& name, const SceneSource& source) : name_(name), source_(source) {}

  // The passes depend on their order. Reading creates objects and components but sets no component
  // fields; attaching completes the trees; indexing makes ids findable; only then can fields and
  // bindings refer to things from whichever file defined them.
  Result<std::unique_ptr<Scene>> Build() {
    scene_ = std::make_unique<Scene>();
    scene_->name = name_;
    ReadFile(name_ + ".json");
    AttachChildren();
    // Indexing waits for the attaching, since the walk starts at the roots and reaches a
    // fragment's objects only through their parent.
    for (auto& root : scene_->roots) scene_->Index(root.get());
    Configure();
    ResolveBindings();
    // One fault is enough to withhold the scene; the half-built one is destroyed with the builder.
    if (!errors_.empty()) return Fail(std::move(errors_));
    return std::move(scene_);
  }

 private:
  // Gives one line such as "shop.json: objects[2].kind: message"; with an empty path the middle
  // part is left out.
  void Error(const std::string& file, const std::string& path, const std::string& message) {
    errors_.push_back(file + ": " + (path.empty() ? "" : path + ": ") + message);
  }

  void ReadFile(const std::string& file) {
    // The name is noted before the file is read, so files that include each other end here instead
    // of recursing forever. A file reached by two different includes is refused as well.
    if (!included_.insert(file).second) {
      Error(file, "", "included twice");
      return;
    }
    std::optional<std::string> text =
        source_.assets ? source_.assets->Read("scenes/" + file) : std::nullopt;
    if (!text) {
      Error(file, "", "scene file not found");
      return;
    }
    // Either way the parse goes into docs_, because bindings, fields and patches point into it
    // until the build is over.
    if (source_.documents) {
      docs_.push_back(source_.documents->Parse(file, *text));
    } else {
      auto parsed = std::make_shared<SceneDocuments::Document>();
      parsed->value = ParseJson(*text, &parsed->error);
      docs_.push_back(std::move(parsed));
    }
    // Both references point into the shared document and not into the vector, so they stay valid
    // when an include further down makes docs_ grow.
    const Json& doc = docs_.back()->value;
    const std::string& error = docs_.back()->error;
    if (doc.is_discarded()) {
      // Only the depth limit is named as the reason; other parse errors are reported without the
      // parser's detail.
      Error(
          file, "",
          "not valid JSON" + (error == kJsonTooDeep ? std::string(" (") + kJsonTooDeep + ")" : ""));
      return;
    }
    if (!doc.is_object()) {
      Error(file, "", "expected an object with \"objects\" and \"components\"");
      return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects" && it.key() != "components" && it.key() != "include" &&
          it.key() != "configure")
        Error(file, it.key(), "unknown key");
    // A file may set fields of components defined in other files (the shop fragments hand the
    // game controller its references to them).
    if (auto it = doc.find("configure"); it != doc.end()) {
      // Patches are only noted here, since the component they name may come from a file not yet
      // read.
      if (!it->is_object())
        Error(file, "configure", "expected {\"componentId\": {fields}}");
      else
        for (auto c = it->begin(); c != it->end(); ++c)
          patches_.push_back({c.key(), &c.value(), file, "configure." + c.key()});
    }
    if (auto it = doc.find("objects"); it != doc.end()) {
      if (!it->is_array())
        Error(file, "objects", "expected a list");
      else
        for (size_t i = 0; i < it->size(); ++i)
          BuildRoot((*it)[i], file, "objects[" + std::to_string(i) + "]");
    }
    if (auto it = doc.find("components"); it != doc.end()) {
      if (!it->is_array())
        Error(file, "components", "expected a list");
      else
        for (size_t i = 0; i < it->size(); ++i)
          CreateComponent((*it)[i], file, "components[" + std::to_string(i) + "]");
    }
    // Includes come last and are followed depth first, so this file's own components stand before
    // those of its includes in the scene's list, which is the order Scene::Find searches.
    if (auto it = doc.find("include"); it != doc.end()) {
      if (!it->is_array())
        Error(file, "include", "expected a list of file names");
      else
        for (size_t i = 0; i < it->size(); ++i) {
          const Json& f = (*it)[i];
          std::string p = "include[" + std::to_string(i) + "]";
          if (!f.is_string())
            Error(file, p, "expected a file name");
          else
            ReadFile(f.get<std::string>());
        }
    }
  }

  void BuildRoot(const Json& j, const std::string& file, const std::string& path) {
    // A null result means the object could not be built, and there is nothing to place. Otherwise
    // `j` is known to be a JSON object, so looking up "parent" in it is valid.
    std::unique_ptr<Object> o = BuildObject(j, file, path);
    if (!o) return;
    if (auto it = j.find("parent"); it != j.end()) {
      if (!it->is_string())
        Error(file, path + ".parent", "expected an object id");
      else {
        // The parent may be in a file still to be read, so the object waits in orphans_ even if
        // its parent already exists.
        orphans_.push_back({std::move(o), it->get<std::string>(), file, path});
        return;
      }
    }
    scene_->roots.push_back(std::move(o));
  }

  template <class T>
  bool Read(T& out, const Json& j, const std::string& file, const std::string& path) {
    // This context has no lookups for objects, components or text keys: it serves a component's
    // type and id, read before anything can be referred to.
    ReadContext ctx;
    ctx.errors = &errors_;
    ctx.file = file;
    return ReadValue(out, j, ctx, path);
  }

  // Builds an object with its whole subtree. Most faults are recorded while building goes on, so
  // that faults further inside are found in the same run; null comes back when there is no usable
  // id to build under.
  std::unique_ptr<Object> BuildObject(const Json& j, const std::string& file,
                                      const std::string& path) {
    if (!j.is_object()) {
      Error(file, path, "expected an object");
      return nullptr;
    }
    using M = ObjectMembers;
    const ObjectMembers m(j);
    for (const std::string* key : m.unknown) Error(file, path + "." + *key, "unknown key");
    ReadContext ctx;
    ctx.errors = &errors_;
    ctx.file = file;
    std::string memberPath;  // one buffer for the members' paths
    // The returned reference is to the shared buffer and holds only until the next call, so each
    // path is used at once and never kept.
    const auto at = [&](const char* key) -> const std::string& {
      return memberPath.assign(path).append(".").append(key);
    };
    std::string id, kind = "group";
    if (!m[M::Id] || !ReadValue(id, *m[M::Id], ctx, at("id")) || id.empty()) {
      if (!m[M::Id]) Error(file, path, "object without an id");
      return nullptr;
    }
    if (m[M::Kind] && ReadValue(kind, *m[M::Kind], ctx, at("kind")) && !kKinds.count(kind))
      Error(file, path + ".kind",
            "unknown kind \"" + kind + "\" (panel, text, image, button, slider, group)");
    // The duplicate is still built, so its members and children are checked too; the recorded
    // fault already keeps the scene from being returned.
    if (!ids_.insert(id).second) Error(file, path + ".id", "duplicate object id \"" + id + "\"");
    auto o = std::make_unique<Object>(id, kind);
    // The range first: it holds the value.
    if (kind == "slider" || m[M::Min] || m[M::Max]) {
      // Missing ends take these defaults: a slider with neither end runs from 0 to 1, and one with
      // only "max": 10 runs from 0 to 10. The value starts at the lower end, here 0.
      float mn = 0, mx = 1;
      bool whole = false;
      if (m[M::Min]) ReadValue(mn, *m[M::Min], ctx, at("min"));
      if (m[M::Max]) ReadValue(mx, *m[M::Max], ctx, at("max"));
      if (m[M::WholeNumbers]) ReadValue(whole, *m[M::WholeNumbers], ctx, at("wholeNumbers"));
      o->SetRange(mn, mx, whole);
      o->SetValue(mn);
    }
    // Facets are applied in the order of the table, so the order of keys in the file makes no
    // difference.
    for (size_t f = 0; f < kFacetCount; ++f)
      if (m.facets[f]) WriteFacet(*o, Facets()[f], *m.facets[f], ctx, at(Facets()[f].name));
    // After the text: a label bound to a key shows the key's text.
    if (std::string s; m[M::TextKey] && ReadValue(s, *m[M::TextKey], ctx, at("textKey"))) {
      o->SetTextKey(s);
      std::string text;
      if (!source_.lookupKey)
        Error(file, path + ".textKey", "no localization table");
      else if (source_.lookupKey(s, text))
        o->SetText(text);
      else
        Error(file, path + ".textKey", text);
    }
    // Hints in the player's language: a reel's symbol names, the question before a destructive
    // press.
    for (auto [key, member, hintKey, hint] :
         {std::tuple{"labelKey", M::LabelKey, &o->labelKey, &o->label},
          std::tuple{"confirmKey", M::ConfirmKey, &o->confirmKey, &o->confirm}}) {
      // The key is read straight into the object, and the lookup then writes the hint beside it.
      // When the lookup fails, the hint receives the reason instead, which the error line below
      // passes on.
      if (!m[member] || !ReadValue(*hintKey, *m[member], ctx, at(key))) continue;
      if (!source_.lookupKey)
        Error(file, path + "." + key, "no localization table");
      else if (!source_.lookupKey(*hintKey, *hint))
        Error(file, path + "." + key, *hint);
    }
    if (m[M::OnClick])
      bindings_.push_back({o.get(), false, m[M::OnClick], file, path + ".onClick"});
    if (m[M::OnChange]) {
      if (kind != "slider" && kind != "input")
        Error(file, path + ".onChange", "only a slider or an input has onChange");
      // Queued even after the fault above, so that mistakes in the binding itself are reported as
      // well.
      bindings_.push_back({o.get(), true, m[M::OnChange], file, path + ".onChange"});
    }
    // A child that comes back null is left out, while its siblings are still built and checked.
    if (const Json* children = m[M::Children]) {
      if (!children->is_array())
        Error(file, path + ".children", "expected a list");
      else
        for (size_t i = 0; i < children->size(); ++i)
          if (auto child =
                  BuildObject((*children)[i], file, path + ".children[" + std::to_string(i) + "]"))
            o->AddChild(std::move(child));
    }
    return o;
  }

  void AttachChildren() {
    // Fragments hang their objects under objects of other files; attach in file order, retrying
    // while some parent is itself still waiting.
    bool progress = true;
    // Say A waits for B, and B for a root object. The first pass cannot place A but attaches B;
    // that counts as progress, so a second pass finds B and attaches A. Two objects that name each
    // other never become reachable from a root, so a pass without progress ends the loop and both
    // are reported.
    while (!orphans_.empty() && progress) {
      progress = false;
      for (auto it = orphans_.begin(); it != orphans_.end();) {
        Object* parent = FindBuilt(it->parentId);
        if (parent) {
          parent->AddChild(std::move(it->object));
          // erase returns the element after the removed one, so the iterator must not be advanced
          // as well.
          it = orphans_.erase(it);
          progress = true;
        } else {
          ++it;
        }
      }
    }
    for (auto& o : orphans_) Error(o.file, o.path + ".parent", "no object \"" + o.parentId + "\"");
  }

  // Searches the trees themselves, as the index is still empty at this point. Objects below a
  // waiting orphan are not found until that orphan has been attached.
  Object* FindBuilt(const std::string& id) {
    for (auto& r : scene_->roots)
      if (Object* found = r->Find(id)) return found;
    return nullptr;
  }

  // Creates and binds the component but leaves its fields for Configure, since they may refer to
  // objects and components that later files define.
  void CreateComponent(const Json& j, const std::string& file, const std::string& path) {
    if (!j.is_object()) {
      Error(file, path, "expected an object");
      return;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "type" && it.key() != "id" && it.key() != "fields")
        Error(file, path + "." + it.key(), "unknown key");
    std::string type, id;
    // `j` is const, and reading a key through the const operator[] requires that it exists, hence
    // the contains checks here and below.
    if (!j.contains("type")) {
      Error(file, path, "component without a type");
      return;
    }
    if (!Read(type, j["type"], file, path + ".type")) return;
    const TypeInfo* info = source_.findType ? source_.findType(type) : nullptr;
    if (!info) {
      Error(file, path + ".type", "unknown component type \"" + type + "\"");
      return;
    }
    // Without an "id" the class name serves as one. Two GameController entries without ids
    // therefore clash, and the second is reported as a duplicate.
    id = type;
    if (j.contains("id") && !Read(id, j["id"], file, path + ".id")) return;
    if (!componentIds_.insert(id).second) {
      Error(file, path + ".id", "duplicate component id \"" + id + "\"");
      return;
    }
    // Checked last, so a build without a game still reports faults in types and ids. Bind takes
    // the game by dereferencing this pointer, so it cannot be null past here.
    if (!source_.services) {
      Error(file, path,
            "a component needs a game to belong to, and this scene is built without one");
      return;
    }
    std::shared_ptr<Component> c = info->create();
    c->Bind(id, info, *source_.services);
    scene_->components.push_back(c);
    // A component without "fields" is configured all the same, with this empty object. It is
    // static because the config keeps its address after this function returns.
    static const Json kEmpty = Json::object();
    configs_.push_back({c.get(), j.contains("fields") ? &j["fields"] : &kEmpty, file, path});
  }

  ReadContext Context(const std::string& file) {
    ReadContext ctx;
    ctx.errors = &errors_;
    ctx.file = file;
    // An object of this scene takes precedence over a persistent one with the same id. The lookups
    // capture the builder, so the context must not outlive it.
    ctx.findObject = [this](const std::string& id) -> Object* {
      if (Object* o = scene_->FindObject(id)) return o;
      return source_.findPersistent ? source_.findPersistent(id) : nullptr;
    };
    ctx.findComponent = [this](const std::string& id) { return scene_->FindComponent(id); };
    ctx.lookupKey = source_.lookupKey;
    return ctx;
  }

  // Runs once all objects are indexed and all components created, so fields may refer forwards and
  // across files.
  void Configure() {
    for (auto& c : configs_) {
      ReadContext ctx = Context(c.file);
      c.component->type()->configure(*c.component, *c.fields, ctx, c.path + ".fields");
    }
    // Patches follow every component's own fields, in the order their files were read. The target
    // may be an id or a class name, but a class the scene has twice counts as not found.
    for (auto& p : patches_) {
      Component* target = scene_->FindComponent(p.target);
      if (!target) {
        Error(p.file, p.path, "no component \"" + p.target + "\"");
        continue;
      }
      ReadContext ctx = Context(p.file);
      target->type()->configure(*target, *p.fields, ctx, p.path);
    }
  }

  void ResolveBindings() {
    for (auto& b : bindings_) {
      const Json& list = *b.json;
      // onChange may be a single binding object instead of a list; onClick has to be a list even
      // for one binding.
      if (b.slider && list.is_object()) {
        Resolve(b, list, b.path);
        continue;
      }
      if (!list.is_array()) {
        Error(b.file, b.path, "expected a list of bindings");
        continue;
      }
      for (size_t i = 0; i < list.size(); ++i)
        Resolve(b, list[i], b.path + "[" + std::to_string(i) + "]");
    }
  }

  // Checks one binding against the operation it names, so that a wrong target or argument stops
  // the build instead of surfacing at a press. Each return leaves the binding out; one that passes
  // is added to the object's onValueChanged or onClick list.
  void Resolve(const PendingBinding& b, const Json& j, const std::string& path) {
    if (!j.is_object() || !j.contains("call") || !j["call"].is_string()) {
      Error(b.file, path, "expected {\"call\": \"component.Operation\", \"arg\": …}");
      return;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "call" && it.key() != "arg")
        Error(b.file, path + "." + it.key(), "unknown key");
    std::string call = j["call"].get<std::string>();
    // The last dot separates the operation, so a component id may itself contain dots:
    // "shop.door.Open" is Open on "shop.door".
    size_t dot = call.rfind('.');
    // Refuses a missing dot and an empty half: ".Open" has its dot at 0, and "door." has it at 4
    // with a size of 5. The target is thus never empty when its first character is read below.
    if (dot == std::string::npos || dot == 0 || dot + 1 == call.size()) {
      Error(b.file, path + ".call", "expected \"component.Operation\", found \"" + call + "\"");
      return;
    }
    std::string target = call.substr(0, dot), op = call.substr(dot + 1);
    Binding binding;
    binding.operation = op;
    binding.describe = call;
    bool hasArg = j.contains("arg");
    // The argument is copied, because the binding lives on in the scene while the builder lets go
    // of its parsed files.
    if (hasArg) binding.arg = std::make_shared<const Json>(j["arg"]);
    // A leading '#' addresses an object: "#door.SetActive" looks up the id "door". Only this
    // scene's objects are searched, not persistent ones.
    if (target[0] == '#') {
      binding.object = scene_->FindObject(target.substr(1));
      if (!binding.object) return Error(b.file, path + ".call", "no object \"" + target + "\"");
      if (op != "SetActive")
        return Error(b.file, path + ".call", "unknown object operation \"" + op + "\" (SetActive)");
      // The flag has to be written in the file, so onChange, which passes the control's own value,
      // cannot call SetActive.
      if (b.slider || !hasArg || !j["arg"].is_boolean())
        return Error(b.file, path + ".arg", "SetActive takes true or false");
    } else {
      binding.component = scene_->FindComponent(target);
      if (!binding.component)
        return Error(b.file, path + ".call", "no component \"" + target + "\"");
      const OpInfo* info = binding.component->type()->FindOperation(op);
      if (!info)
        return Error(b.file, path + ".call",
                     "component \"" + target + "\" has no operation \"" + op + "\"");
      // An onChange gets its argument from the control when the player uses it, so the file may
      // not supply one, and the operation must take exactly one parameter of the matching kind.
      // The branches after these two are for onClick.
      if (b.slider && b.object->kind() == "input") {
        if (hasArg) return Error(b.file, path + ".arg", "an input passes what was typed");
        if (info->params.size() != 1 || info->params[0] != ArgKind::String)
          return Error(b.file, path + ".call", call + " does not take a text");
      } else if (b.slider) {
        if (hasArg) return Error(b.file, path + ".arg", "a slider passes its own value");
        if (info->params.size() != 1 ||
            (info->params[0] != ArgKind::Float && info->params[0] != ArgKind::Int))
          return Error(b.file, path + ".call", call + " does not take a number");
      } else if (info->params.size() > 1) {
        // Of the onClick cases, only two get past this chain: no parameter and no argument, or one
        // parameter with an argument that fits it.
        return Error(b.file, path + ".call",
                     call + " takes several arguments; a control passes one");
      } else if (info->params.empty() && hasArg) {
        return Error(b.file, path + ".arg", call + " takes no argument");
      } else if (info->params.size() == 1 && !hasArg) {
        return Error(b.file, path,
                     call + " needs an argument (" + ArgKindName(info->params[0]) + ")");
      } else if (info->params.size() == 1 && !ArgFits(info->params[0], j["arg"])) {
        return Error(
            b.file, path + ".arg",
            call + " takes " + ArgKindName(info->params[0]) + ", found " + JsonTypeName(j["arg"]));
      }
    }
    (b.slider ? b.object->onValueChanged() : b.object->onClick()).push_back(std::move(binding));
  }

  // Owns a built object until its parent is found. One that never finds a parent stays here to the
  // end of the build, so bindings that point to it or its children remain valid.
  struct Orphan {
    std::unique_ptr<Object> object;
    std::string parentId, file, path;
  };
  struct Config {
    Component* component;
    // Points into a document held by docs_, or to the shared empty object.
    const Json* fields;
    std::string file, path;
  };
  struct Patch {
    // Kept as text, since the component may not exist yet when the patch is read.
    std::string target;
    const Json* fields;
    std::string file, path;
  };
  std::vector<Patch> patches_;

  std::string name_;
  // Held by reference, so the source must outlast the builder; BuildScene uses the builder within
  // a single call.
  const SceneSource& source_;
  std::unique_ptr<Scene> scene_;
  std::vector<std::string> errors_;
  // Keeps every parsed file alive for the pointers in configs_, patches_ and bindings_, even if
  // the document cache replaces its own copy meanwhile.
  std::vector<std::shared_ptr<const SceneDocuments::Document>> docs_;
  std::set<std::string> included_;
  // Two separate sets: an object and a component may share an id.
  std::unordered_set<std::string> ids_, componentIds_;
  std::vector<Orphan> orphans_;
  std::vector<Config> configs_;
  std::vector<PendingBinding> bindings_;
};

}  // namespace

std::shared_ptr<const SceneDocuments::Document> SceneDocuments::Parse(const std::string& file,
                                                                      const std::string& text) {
  // A reference to the map's slot, which is created as null for a file not seen before; assigning
  // to it below updates the cache.
  std::shared_ptr<const Document>& kept = kept_[file];
  // The whole text is compared, so a changed file cannot be mistaken for the kept one. Text that
  // failed to parse is kept too, with its error, and is not parsed again while it stays the same.
  if (!kept || kept->text != text) {
    auto parsed = std::make_shared<Document>();
    parsed->text = text;
    parsed->value = ParseJson(text, &parsed->error);
    // Only the cache's own hold on the old parse is dropped; a build still using it keeps it alive
    // through its shared_ptr.
    kept = std::move(parsed);
  }
  return kept;
}

Result<std::unique_ptr<Scene>> BuildScene(const std::string& name, const SceneSource& source) {
  return Builder(name, source).Build();
}

}  // namespace platform
