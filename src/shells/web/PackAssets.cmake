# Writes a C++ source that holds every file of the assets folder, for the web build:
#   cmake -DASSETS=<assets dir> -DOUT=<file.cpp> [-DFUNCTION=<name>] -P PackAssets.cmake
# FUNCTION names the function that returns them (web::PackedAssets by default; the tests pack a
# fixture folder of awkward files under another name).
# The bytes go in as hex arrays, so nothing in a file (quotes, backslashes, NUL, a line that
# looks like a raw-string end) can break the source. Hidden files and editor backups stay out.
cmake_minimum_required(VERSION 3.25)
if(NOT ASSETS OR NOT OUT)
  message(FATAL_ERROR "usage: cmake -DASSETS=<dir> -DOUT=<file.cpp> -P PackAssets.cmake")
endif()
if(NOT FUNCTION)
  set(FUNCTION PackedAssets)
endif()
if(NOT IS_DIRECTORY "${ASSETS}")
  message(FATAL_ERROR "PackAssets: no assets folder at ${ASSETS}")
endif()

file(GLOB_RECURSE files RELATIVE "${ASSETS}" LIST_DIRECTORIES false "${ASSETS}/*")
list(SORT files)

# 32 bytes a line.
set(line_pattern "")
foreach(i RANGE 1 64)
  string(APPEND line_pattern "[0-9a-f]")
endforeach()

set(arrays "")
set(entries "")
set(count 0)
foreach(rel IN LISTS files)
  get_filename_component(name "${rel}" NAME)
  if(name MATCHES "^\\." OR name MATCHES "~$" OR rel MATCHES "(^|/)\\.")
    continue()
  endif()
  if(rel MATCHES "[\"\\\\\n\r\t]")
    message(FATAL_ERROR "PackAssets: ${ASSETS}/${rel}: a file name with quotes, backslashes "
                        "or line breaks cannot be packed; rename it")
  endif()
  file(SIZE "${ASSETS}/${rel}" size)
  if(size EQUAL 0)
    string(APPEND arrays "// ${rel}: empty\nconst unsigned char k${count}[1] = {0};\n")
  else()
    file(READ "${ASSETS}/${rel}" hex HEX)
    string(REGEX REPLACE "(${line_pattern})" "\\1\n" hex "${hex}")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
    string(APPEND arrays "// ${rel}\nconst unsigned char k${count}[] = {\n${hex}};\n")
  endif()
  string(APPEND entries "    {\"${rel}\", k${count}, ${size}},\n")
  math(EXPR count "${count} + 1")
endforeach()

if(count EQUAL 0)
  set(entries "    {nullptr, nullptr, 0},\n")
endif()

set(source "// Generated from ${ASSETS} by PackAssets.cmake; do not edit.
#include <cstddef>
#include <memory>
#include <string>

#include \"platform/Assets.h\"

namespace web {
namespace {

${arrays}
struct Entry {
  const char* path;
  const unsigned char* data;
  size_t size;
};

const Entry kEntries[] = {
${entries}};

}  // namespace

std::unique_ptr<platform::MemoryAssets> ${FUNCTION}();

std::unique_ptr<platform::MemoryAssets> ${FUNCTION}() {
  auto assets = std::make_unique<platform::MemoryAssets>();
  for (const Entry& e : kEntries)
    if (e.path) assets->Add(e.path, std::string(reinterpret_cast<const char*>(e.data), e.size));
  return assets;
}

}  // namespace web
")

# Written aside and renamed, so an interrupted build never leaves half a source behind.
file(WRITE "${OUT}.tmp" "${source}")
file(RENAME "${OUT}.tmp" "${OUT}")
