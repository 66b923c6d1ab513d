/*
 * Checks the rules a scene object applies to what is written to it: fill amounts, angles and
 * slider values are brought into range, and only a real change raises the revision. The remaining
 * tests build small trees and check how visibility passes down from parents and in which order
 * objects are visited and found. A parent owns its children, and AddChild hands back a plain
 * pointer for further use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "platform/Object.h"

namespace {

using platform::Object;

TEST(Object, FillIsClampedOnEveryWrite) {
  // NaN compares false with everything, so a plain pair of comparisons could let it through; it
  // has to read back as 0.
  struct Case {
    float written, read;
  } cases[] = {{0.5f, 0.5f},          {1.3f, 1.0f},  {-0.2f, 0.0f},
               {1.0f, 1.0f},          {0.0f, 0.0f},  {std::numeric_limits<float>::infinity(), 1.0f},
               {std::nanf(""), 0.0f}, {0.01f, 0.01f}};
  Object image("bar", "image");
  for (const Case& k : cases) {
    image.SetFillAmount(k.written);
    EXPECT_EQ(image.fillAmount(), k.read) << k.written;
  }
}

TEST(Object, OnlyAChangeBumpsTheRevision) {
  Object o("label", "text");
  uint64_t r = o.revision();
  // These four writes repeat the values a new object starts with: empty text, active, full and
  // interactable.
  o.SetText("");
  o.SetActive(true);
  o.SetFillAmount(1);
  o.SetInteractable(true);
  EXPECT_EQ(o.revision(), r) << "writing the same values is not a change";
  o.SetText("1 000");
  EXPECT_GT(o.revision(), r);
  r = o.revision();
  o.Play("StatusText");
  EXPECT_GT(o.revision(), r) << "replaying an animation is a change even with the same text";
  EXPECT_EQ(o.playCount(), 1u);
  // The latest revision is shared by all objects, and `o` was the last one changed.
  EXPECT_EQ(Object::LatestRevision(), o.revision());
}

TEST(Object, AngleReadsBackInZeroTo360) {
  // A negative angle wraps upwards: -22.5 + 360 = 337.5. These values are exact in binary, so they
  // can be compared without a tolerance, even after sixteen added steps.
  struct Case {
    double set, read;
  } cases[] = {{0, 0}, {360, 0}, {-22.5, 337.5}, {382.5, 22.5}, {720 + 45, 45}, {-720, 0}};
  Object wheel("wheel", "image");
  for (const Case& k : cases) {
    wheel.SetEulerZ(k.set);
    EXPECT_EQ(wheel.eulerZ(), k.read) << k.set;
  }
  wheel.SetEulerZ(0);
  for (int i = 0; i < 16; ++i) wheel.Rotate(22.5);
  EXPECT_EQ(wheel.eulerZ(), 0) << "a full turn in steps comes back to 0";
}

TEST(Object, ShownInHierarchyFollowsEveryAncestor) {
  Object root("root", "panel");
  Object* mid = root.AddChild(std::make_unique<Object>("mid", "panel"));
  Object* leaf = mid->AddChild(std::make_unique<Object>("leaf", "button"));
  EXPECT_TRUE(leaf->activeInHierarchy());
  root.SetActive(false);
  // Hiding an ancestor leaves the object's own flag alone, so showing the ancestor again brings
  // the leaf back without touching it.
  EXPECT_TRUE(leaf->activeSelf());
  EXPECT_FALSE(leaf->activeInHierarchy());
  root.SetActive(true);
  mid->SetActive(false);
  EXPECT_FALSE(leaf->activeInHierarchy());
}

TEST(Object, ForEachGoesParentFirstAndFindTakesTheFirstInTreeOrder) {
  Object root("root", "panel");
  Object* a = root.AddChild(std::make_unique<Object>("a", "panel"));
  a->AddChild(std::make_unique<Object>("twin", "text"));
  Object* b = root.AddChild(std::make_unique<Object>("b", "panel"));
  b->AddChild(std::make_unique<Object>("twin", "text"));
  std::string order;
  root.ForEach([&](Object& o) { order += o.id() + " "; });
  EXPECT_EQ(order, "root a twin b twin ");
  // A visitor that answers false keeps out of that object's children, not its siblings'.
  order.clear();
  // The same walk with a visitor that returns bool: false at "a" skips the twin below it, while
  // "b" and its twin are still visited.
  root.ForEach([&](const Object& o) {
    order += o.id() + " ";
    return o.id() != "a";
  });
  EXPECT_EQ(order, "root a b twin ");
  EXPECT_EQ(root.Find("twin")->parent(), a);
  EXPECT_EQ(root.Find("root"), &root);
  EXPECT_EQ(root.Find("none"), nullptr);
}

TEST(Object, SliderHoldsItsRangeAndWholeNumbers) {
  Object s("age", "slider");
  s.SetRange(18, 60, true);
  // Whole numbers round halves to even, so 25.5 and 26.5 both give 26. Values outside 18 to 60
  // stop at the nearer end, and NaN falls to the lower one. SetValue returns the value actually
  // stored.
  struct Case {
    float set, read;
  } cases[] = {{25.4f, 25}, {25.5f, 26}, {26.5f, 26}, {10, 18}, {99, 60}, {std::nanf(""), 18}};
  for (const Case& k : cases) EXPECT_EQ(s.SetValue(k.set), k.read) << k.set;
}

}  // namespace
