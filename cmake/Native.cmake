# Native build (g++): dependencies from Debian's -dev packages, optional sanitizers.

find_package(nlohmann_json 3.10 REQUIRED)
find_package(GTest CONFIG REQUIRED)

# Several checkouts of the tree on one machine compile the same sources; ccache, where it is
# installed, shares their objects. STREETLIFE_CCACHE=OFF turns it off.
option(STREETLIFE_CCACHE "Compile through ccache when it is installed" ON)
find_program(STREETLIFE_CCACHE_PROGRAM ccache)
if(STREETLIFE_CCACHE AND STREETLIFE_CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${STREETLIFE_CCACHE_PROGRAM}")
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # g++ 12 at -O2/-O3 reports -Wrestrict inside libstdc++'s own string code for plain
  # `"[" + text + "]"` (GCC bug 105651, fixed in 13); with -Werror that fails the release build.
  target_compile_options(streetlife_options INTERFACE -Wno-restrict)
  # Its -Wmaybe-uninitialized also fires inside libstdc++'s inlined string assignment, depending on
  # how long the checkout's path is (it changes what gets inlined): a warning still, never an error.
  target_compile_options(streetlife_options INTERFACE -Wno-error=maybe-uninitialized)
endif()

if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  # Bounds-checked operator[] and friends in the debug and sanitizer builds.
  target_compile_definitions(streetlife_options INTERFACE _GLIBCXX_ASSERTIONS)
endif()

if(STREETLIFE_SANITIZERS)
  # Applied to every target: the prebuilt gtest/benchmark libraries are untouched either way, and
  # mixing instrumented and plain objects of our own would hide faults.
  add_compile_options(-fsanitize=${STREETLIFE_SANITIZERS} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${STREETLIFE_SANITIZERS})
  set(STREETLIFE_TEST_ENVIRONMENT
      "ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:abort_on_error=0"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()

include(GoogleTest)

# One ctest entry per test case natively: processes are cheap, and `ctest -R Name` picks one out.
# Discovery runs at test time, so a test binary that crashes while starting fails a test, not the
# build.
function(streetlife_add_unit_tests target)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
    PROPERTIES TIMEOUT 120 ENVIRONMENT "${STREETLIFE_TEST_ENVIRONMENT}")
endfunction()

# The terminal shell's play test: tests/shells/tui/tmux_play_test.sh drives the real binary in a
# tmux pane. Only where the terminal shell is built and tmux is installed, and only in the release
# and sanitizer builds (the debug build would repeat the release run at a slower pace).
find_program(STREETLIFE_TMUX tmux)
if(STREETLIFE_TMUX AND NOT STREETLIFE_FUZZ
   AND (CMAKE_BUILD_TYPE STREQUAL "Release" OR STREETLIFE_SANITIZERS))
  add_test(NAME TuiTmuxPlay
           COMMAND "${PROJECT_SOURCE_DIR}/tests/shells/tui/tmux_play_test.sh"
                   $<TARGET_FILE:streetlife>)
  set_tests_properties(TuiTmuxPlay PROPERTIES TIMEOUT 300
                                              ENVIRONMENT "${STREETLIFE_TEST_ENVIRONMENT}")
endif()

# The save's crash test: the real binary killed with SIGKILL while it saves, a few hundred times
# (tests/reliability/kill_save_test.sh BINARY KILLS runs any number by hand). Release only: the
# sanitizer build would only repeat it slower.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT STREETLIFE_FUZZ)
  add_test(NAME KillSave
           COMMAND "${PROJECT_SOURCE_DIR}/tests/reliability/kill_save_test.sh"
                   $<TARGET_FILE:streetlife> 300)
  set_tests_properties(KillSave PROPERTIES TIMEOUT 600)
endif()
