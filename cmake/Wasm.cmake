# Web build (Debian's em++ 3.1.6). Each setting below answers a problem met with this toolchain.

# em++'s link step runs JS tools that need Debian's node modules (acorn); set it for every link so
# nobody has to export NODE_PATH by hand.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# Without this em++ compiles throws into aborts and catch blocks never run. It must be on for every
# object, googletest included, or the two exception models meet at link time.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# libc++ 13 only has <experimental/coroutine>; platform/Coroutine.h bridges the names, this
# silences clang's notice that the experimental spelling is going away.
target_compile_options(streetlife_options INTERFACE -Wno-deprecated-experimental-coroutine)

# nlohmann/json is header-only, but /usr/include must never be on em++'s path (glibc's headers
# would shadow the wasm sysroot). Link just its folder into the build tree.
set(STREETLIFE_NLOHMANN_DIR "/usr/include/nlohmann" CACHE PATH "nlohmann/json headers (Debian)")
if(NOT EXISTS "${STREETLIFE_NLOHMANN_DIR}/json.hpp")
  message(FATAL_ERROR "nlohmann/json not found in ${STREETLIFE_NLOHMANN_DIR}: "
                      "apt-get install nlohmann-json3-dev")
endif()
set(nlohmann_root "${PROJECT_BINARY_DIR}/_deps/include")
file(MAKE_DIRECTORY "${nlohmann_root}")
file(CREATE_LINK "${STREETLIFE_NLOHMANN_DIR}" "${nlohmann_root}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                      INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${nlohmann_root}"
                      INTERFACE_INCLUDE_DIRECTORIES "${nlohmann_root}")

# GoogleTest from Debian's sources, compiled with em++; only what the tests link gets built.
set(STREETLIFE_GOOGLETEST_SRC "/usr/src/googletest" CACHE PATH "GoogleTest sources (Debian)")
if(NOT EXISTS "${STREETLIFE_GOOGLETEST_SRC}/CMakeLists.txt")
  message(FATAL_ERROR "GoogleTest sources not found in ${STREETLIFE_GOOGLETEST_SRC}: "
                      "apt-get install googletest")
endif()
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE) # no threads in the node test runner
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory("${STREETLIFE_GOOGLETEST_SRC}" "${PROJECT_BINARY_DIR}/_deps/googletest"
                 EXCLUDE_FROM_ALL SYSTEM)

find_program(STREETLIFE_NODE NAMES node nodejs REQUIRED)

# The unit tests run under node and read assets/ and tests/fixtures/ straight from the disk
# (NODERAWFS). The whole binary is one ctest entry: a node start per test case would cost more
# than the tests. --no-experimental-fetch: node 20's fetch breaks loading the .wasm.
# The link is at -O1 with runtime assertions: the code is still compiled at the build type's level,
# while wasm-opt at -O3 over the whole test binary costs seconds on every relink and tests nothing.
function(streetlife_add_unit_tests target)
  target_link_options(${target} PRIVATE -O1 -sASSERTIONS=1 -sENVIRONMENT=node -sNODERAWFS=1
                      -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
  set_target_properties(${target} PROPERTIES
                        CROSSCOMPILING_EMULATOR "${STREETLIFE_NODE};--no-experimental-fetch")
  add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY "${PROJECT_BINARY_DIR}")
  set_tests_properties(${target} PROPERTIES TIMEOUT 900)
endfunction()
