#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/Registry.h"
#if !defined(__EMSCRIPTEN__)
#include <thread>
#endif

namespace {

std::atomic<int> made{0};

platform::TypeInfo Counted(const std::string& name) {
  made.fetch_add(1);
  platform::TypeInfo info;
  info.name = name;
  return info;
}

platform::TypeInfo Other(const std::string& name) {
  platform::TypeInfo info;
  info.name = name + " (other)";
  return info;
}

// A class's information is made when it is first looked up, once, and then always the same; an
// unknown name finds nothing and makes nothing; a class registered again under its name replaces
// the first before anything was made of it.
TEST(Registry, MakesAClassOnItsFirstLookupAndOnlyOnce) {
  made = 0;
  platform::Registry registry;
  registry.Add("Counted", &Counted);
  registry.Add("Twice", &Counted);
  registry.Add("Twice", &Other);
  EXPECT_EQ(made.load(), 0);
  EXPECT_EQ(registry.Find("Unknown"), nullptr);

  const platform::TypeInfo* first = registry.Find("Counted");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name, "Counted");
  EXPECT_EQ(registry.Find("Counted"), first);
  EXPECT_EQ(made.load(), 1);

  ASSERT_NE(registry.Find("Twice"), nullptr);
  EXPECT_EQ(registry.Find("Twice")->name, "Twice (other)");
  EXPECT_EQ(made.load(), 1);

  // The game's own classes are found with their fields and steps, as a scene needs them.
  const platform::TypeInfo* controller = platform::Registry::Global().Find("GameController");
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->name, "GameController");
  EXPECT_NE(controller->create, nullptr);
  EXPECT_TRUE(controller->steps);
}

#if !defined(__EMSCRIPTEN__)
// The simulator builds scenes on several threads at once: the first lookups of a class race, and
// every one of them must get the one information made once.
TEST(Registry, AClassLookedUpOnManyThreadsAtOnceIsMadeOnce) {
  made = 0;
  platform::Registry registry;
  registry.Add("Counted", &Counted);
  std::atomic<bool> go{false};
  std::vector<const platform::TypeInfo*> found(8, nullptr);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < found.size(); ++i) {
    threads.emplace_back([&, i] {
      while (!go.load()) {
      }
      found[i] = registry.Find("Counted");
    });
  }
  go = true;
  for (auto& t : threads) t.join();
  EXPECT_EQ(made.load(), 1);
  for (const platform::TypeInfo* f : found) EXPECT_EQ(f, found[0]);
  ASSERT_NE(found[0], nullptr);
  EXPECT_EQ(found[0]->name, "Counted");
}
#endif

}  // namespace
