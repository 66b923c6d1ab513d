// Screen objects: the widget tree that components write and shells draw.
//
// Every object carries every facet (text, image, button, slider, animator); its `kind` tells a
// shell how to draw it. A write that changes a value stamps the object with a new revision, so a
// shell can redraw only what changed and an idle frame changes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

class Component;
class Object;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// What a press or a slider change runs: an operation of a component, or an engine operation of an
// object (SetActive), with the argument fixed in the scene. The argument of a slider binding is
// the slider's value. A service that owns screen objects of its own (the advert's close button)
// binds them to `action` instead, which scene files cannot name.
struct Binding {
  Component* component = nullptr;  // target component, or null for an object operation
  Object* object = nullptr;        // target object for SetActive
  std::function<void()> action;    // run as it is when set; the targets above are then unused
  std::string operation;
  std::shared_ptr<const nlohmann::ordered_json> arg;  // null: none given
  std::string describe;                               // "meal.BuyBtton" for messages
};

class Object {
 public:
  explicit Object(std::string id, std::string kind = "group");
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& id() const { return id_; }
  const std::string& kind() const { return kind_; }
  uint64_t revision() const { return revision_; }

  // Hierarchy.
  Object* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  Object* AddChild(std::unique_ptr<Object> child);
  std::unique_ptr<Object> DetachChild(Object* child);
  // Visits this object and everything under it, each parent before its children. A visitor that
  // returns bool returns false to leave that object's children out.
  template <class Fn>
  void ForEach(Fn&& fn) {
    if (!Visit(fn, *this)) return;
    for (auto& c : children_) c->ForEach(fn);
  }
  template <class Fn>
  void ForEach(Fn&& fn) const {
    if (!Visit(fn, *this)) return;
    for (auto& c : children_) static_cast<const Object&>(*c).ForEach(fn);
  }
  // This object or the first under it, in tree order, with that id; null when there is none.
  Object* Find(const std::string& id);

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool value);

  // Transform: position in scene units and the rotation about z, read back in [0, 360).
  float x() const { return x_; }
  float y() const { return y_; }
  void SetPosition(float x, float y);
  void SetY(float y) { SetPosition(x_, y); }
  float eulerZ() const { return static_cast<float>(angle_); }
  void SetEulerZ(double degrees);
  void Rotate(double degrees) { SetEulerZ(angle_ + degrees); }
  // An angle as the transform keeps it: in [0, 360).
  static double NormalizedAngle(double degrees);

  // Text facet; `<b>…</b>` marks bold. A label bound to a localization key gets its text anew
  // whenever the language changes.
  const std::string& text() const { return text_; }
  void SetText(const std::string& value);
  const std::string& textKey() const { return textKey_; }
  void SetTextKey(const std::string& key) { textKey_ = key; }

  // Image facet: the fill fraction is clamped to 0..1 on every write.
  float fillAmount() const { return fill_; }
  void SetFillAmount(float value);
  const Color& color() const { return color_; }
  void SetColor(const Color& value);

  // Button facet.
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  std::vector<Binding>& onClick() { return onClick_; }
  const std::vector<Binding>& onClick() const { return onClick_; }

  // Slider facet: whole numbers are rounded to the nearest integer, and the value is held in
  // [minValue, maxValue].
  float value() const { return value_; }
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  void SetRange(float min, float max, bool wholeNumbers);
  // Returns the value actually stored.
  float SetValue(float value);
  std::vector<Binding>& onValueChanged() { return onChange_; }
  const std::vector<Binding>& onValueChanged() const { return onChange_; }

  // Animator facet: playing restarts the named animation; shells watch the play count.
  void Play(const std::string& animation);
  const std::string& animation() const { return animation_; }
  uint64_t playCount() const { return plays_; }

  // Data facet: facts the game publishes about an object for the shells to show as they are (an
  // entry's effects and requirements, a bar's alarm), named texts in the order first set.
  using DataList = std::vector<std::pair<std::string, std::string>>;
  const DataList& data() const { return data_; }
  // The text under `key`, or "" when there is none.
  const std::string& Data(const std::string& key) const;
  // An empty value removes the key.
  void SetData(const std::string& key, const std::string& value);

  // Layout hints for the shells; the game never reads them. `confirm` is the question a shell
  // asks before pressing (a destructive action); the console presses straight through.
  std::string style, layout, label, confirm;
  // A picture of the shells' own that goes with the object ("job", "roubles").
  std::string icon;
  // Localization keys of `label` and `confirm`, read anew with the language like `textKey`.
  std::string labelKey, confirmKey;
  float height = 0;

  // The newest revision given to any object in the process.
  static uint64_t LatestRevision();

 private:
  template <class Fn, class O>
  static bool Visit(Fn& fn, O& o) {
    if constexpr (std::is_same_v<std::invoke_result_t<Fn&, O&>, bool>)
      return fn(o);
    else
      return fn(o), true;
  }
  void Touch();

  std::string id_, kind_;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  bool active_ = true;
  float x_ = 0, y_ = 0;
  double angle_ = 0;
  std::string text_, textKey_;
  float fill_ = 1;
  Color color_;
  bool interactable_ = true;
  std::vector<Binding> onClick_, onChange_;
  float value_ = 0, min_ = 0, max_ = 1;
  bool whole_ = false;
  std::string animation_;
  uint64_t plays_ = 0;
  DataList data_;
  uint64_t revision_ = 0;
};

}  // namespace platform
