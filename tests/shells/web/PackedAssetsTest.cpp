// The packer that compiles the assets folder into the web module, run at build time on a folder
// of awkward files: every byte must come through, and only the files meant to.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Assets.h"

namespace web {
std::unique_ptr<platform::MemoryAssets> PackedTestFixture();  // generated from fixtures/packing
}

TEST(PackedAssets, EveryByteOfEveryFileComesThrough) {
  std::unique_ptr<platform::MemoryAssets> packed = web::PackedTestFixture();
  platform::DirAssets folder(std::string(STREETLIFE_TEST_FIXTURES) + "/packing");
  // Quotes, backslashes and what would end a raw string or a comment; NUL and bytes that are no
  // UTF-8; an empty file; a Cyrillic name in a subfolder.
  for (const char* path :
       {"plain.json", "tricky.txt", "bytes.bin", "empty.txt", "sub/Кириллица.csv"}) {
    std::optional<std::string> want = folder.Read(path), got = packed->Read(path);
    ASSERT_TRUE(want.has_value()) << path;
    ASSERT_TRUE(got.has_value()) << path;
    EXPECT_TRUE(*want == *got) << path << " differs";
  }
  EXPECT_EQ(packed->Read("bytes.bin").value_or("").size(), 7u);
  EXPECT_EQ(packed->List("sub", ".csv"), (std::vector<std::string>{"Кириллица.csv"}));
}

TEST(PackedAssets, HiddenFilesAndBackupsStayOut) {
  std::unique_ptr<platform::MemoryAssets> packed = web::PackedTestFixture();
  EXPECT_EQ(packed->List("", ""),
            (std::vector<std::string>{"bytes.bin", "empty.txt", "plain.json", "tricky.txt"}));
  EXPECT_FALSE(packed->Read(".hidden").has_value());
  EXPECT_FALSE(packed->Read(".gitattributes").has_value());
  EXPECT_FALSE(packed->Read("plain.json~").has_value());
}
