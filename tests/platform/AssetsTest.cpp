/*
 * Holds DirAssets and MemoryAssets to the same answers from List and Read. SetUp lays one map of
 * files out on disk and also hands it to the in-memory kind, and the tests then loop over both
 * through the Assets interface. SCOPED_TRACE adds the store's description to a failure, which
 * tells the two apart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Assets.h"

namespace platform {
namespace {

// The same files as a folder and embedded: both kinds must answer alike.
class AssetsKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.MakeFolder("root");
    dir_.MakeFolder("root/Localization");
    dir_.MakeFolder("root/Localization/sub");
    // A folder whose name has the wanted ending: List must give files only, so it may not appear
    // there.
    dir_.MakeFolder("root/Localization/folder.csv");
    for (const auto& [path, contents] : files_) dir_.Write("root/" + path, contents);
    // This file really exists beside the root, so a path that climbs out would find it instead of
    // merely missing.
    dir_.Write("outside.csv", "outside the root");
    kinds_.push_back(std::make_unique<DirAssets>(dir_ / "root/"));
    kinds_.push_back(std::make_unique<MemoryAssets>(files_));
  }

  TempDir dir_;
  std::map<std::string, std::string> files_{
      {"Localization/b.csv", "b"},          {"Localization/a.csv", "a"},
      {"Localization/B.csv", "capital"},    {"Localization/notes.txt", "notes"},
      {"Localization/sub/c.csv", "nested"}, {"top..level.csv", "dots in a name"}};
  std::vector<std::unique_ptr<Assets>> kinds_;
};

TEST_F(AssetsKinds, ListGivesSortedFileNamesWithTheEnding) {
  for (const auto& assets : kinds_) {
    SCOPED_TRACE(assets->Describe());
    // The order is by byte value, so capital B (66) comes before a (97); sub/c.csv is absent
    // because List does not descend into folders.
    const std::vector<std::string> csv{"B.csv", "a.csv", "b.csv"};
    EXPECT_EQ(assets->List("Localization", ".csv"), csv);
    EXPECT_EQ(assets->List("Localization/", ".csv"), csv);
    EXPECT_EQ(assets->List("Localization", ""),
              (std::vector<std::string>{"B.csv", "a.csv", "b.csv", "notes.txt"}));
    EXPECT_EQ(assets->List("Missing", ".csv"), std::vector<std::string>{});
    EXPECT_EQ(assets->List("..", ".csv"), std::vector<std::string>{});
  }
}

TEST_F(AssetsKinds, ReadStaysInsideTheRoot) {
  const struct {
    const char* path;
    const char* contents;  // nullptr: refused or missing
  } cases[] = {
      {"Localization/a.csv", "a"},
      {"Localization/sub/c.csv", "nested"},
      {"top..level.csv", "dots in a name"},
      {"Localization/missing.csv", nullptr},
      {"../outside.csv", nullptr},
      {"Localization/../../outside.csv", nullptr},
      {"..", nullptr},
      {"/etc/passwd", nullptr},
      {"", nullptr},
  };
  for (const auto& assets : kinds_) {
    for (const auto& c : cases) {
      SCOPED_TRACE(assets->Describe() + " reading " + c.path);
      const auto contents = assets->Read(c.path);
      if (c.contents) {
        EXPECT_EQ(contents, c.contents);
      } else {
        EXPECT_EQ(contents, std::nullopt);
      }
    }
  }
}

}  // namespace
}  // namespace platform
