/*
 * Implements a tree of objects in which each parent owns its children and each child points back
 * to its parent. Setters normalise their input where needed, compare it with the stored value, and
 * call Touch only when something differs. Touch takes the next number from a process-wide counter,
 * so a reader can compare revisions to find what changed. Changes to the child list stamp the
 * parent, not the child.
 */
#include "platform/Object.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/Json.h"

namespace platform {

namespace {
// One stamp counter for every tree of the process: games on other threads take stamps too, and a
// stamp only has to be newer than those before it, so a shell may redraw once too often, never
// once too few.
std::atomic<uint64_t> g_revision{0};
}  // namespace

uint64_t Object::LatestRevision() { return g_revision.load(std::memory_order_relaxed); }

Object::Object(std::string id, std::string kind) : id_(std::move(id)), kind_(std::move(kind)) {
  Touch();
}

// fetch_add returns the count before the addition, so adding 1 gives this call's own stamp; the
// first is 1.
void Object::Touch() { revision_ = g_revision.fetch_add(1, std::memory_order_relaxed) + 1; }

// The child must not be null. The returned pointer survives growth of the vector, which moves the
// owning pointers and not the objects.
Object* Object::AddChild(std::unique_ptr<Object> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  Touch();
  return children_.back().get();
}

// Searches direct children only. The caller receives ownership, so dropping the result destroys
// the whole subtree.
std::unique_ptr<Object> Object::DetachChild(Object* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const std::unique_ptr<Object>& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Object> out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  Touch();
  return out;
}

Object* Object::Find(const std::string& id) {
  if (id_ == id) return this;
  for (auto& c : children_)
    if (Object* found = c->Find(id)) return found;
  return nullptr;
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

// Descendants get no new stamp, although their activeInHierarchy may change with this flag.
void Object::SetActive(bool value) {
  if (active_ == value) return;
  active_ = value;
  Touch();
}

void Object::SetPosition(float x, float y) {
  if (x_ == x && y_ == y) return;
  x_ = x;
  y_ = y;
  Touch();
}

double Object::NormalizedAngle(double degrees) {
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360.0;
  if (a >= 360.0) a = 0;  // fmod of a value a hair below a multiple of 360 rounds up
  return a;
}

void Object::SetEulerZ(double degrees) {
  const double a = NormalizedAngle(degrees);
  if (a == angle_) return;
  angle_ = a;
  Touch();
}

void Object::SetText(const std::string& value) {
  if (text_ == value) return;
  text_ = value;
  Touch();
}

void Object::SetFillAmount(float value) {
  // NaN has no place on a bar; it reads as empty.
  float v = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  if (v == fill_) return;
  fill_ = v;
  Touch();
}

void Object::SetColor(const Color& value) {
  if (color_ == value) return;
  color_ = value;
  Touch();
}

void Object::SetInteractable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  Touch();
}

void Object::SetRange(float min, float max, bool wholeNumbers) {
  // Ordering the limits keeps std::clamp in SetValue within its precondition.
  min_ = std::min(min, max);
  max_ = std::max(min, max);
  whole_ = wholeNumbers;
  Touch();
  // Must follow the new limits: a stored 0 under a range of 2 to 5 becomes 2.
  SetValue(value_);
}

float Object::SetValue(float value) {
  float v = std::isnan(value) ? min_ : std::clamp(value, min_, max_);
  if (whole_) v = std::nearbyint(v);
  if (v != value_) {
    value_ = v;
    Touch();
  }
  return value_;
}

// Has no equality check, so replaying the same name still raises the count.
void Object::Play(const std::string& animation) {
  animation_ = animation;
  ++plays_;
  Touch();
}

// The reference points into data_, so use it before the next SetData.
const std::string& Object::Data(const std::string& key) const {
  static const std::string kNone;
  for (const auto& [k, v] : data_)
    if (k == key) return v;
  return kNone;
}

void Object::SetData(const std::string& key, const std::string& value) {
  auto it =
      std::find_if(data_.begin(), data_.end(), [&](const auto& kv) { return kv.first == key; });
  if (it == data_.end()) {
    if (value.empty()) return;
    data_.emplace_back(key, value);
  } else if (value.empty()) {
    data_.erase(it);
  } else if (it->second == value) {
    return;
  } else {
    it->second = value;
  }
  Touch();
}

}  // namespace platform
