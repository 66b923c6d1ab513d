# libFuzzer targets (the fuzz preset: clang with ASan and UBSan). Each fuzz/*.cpp is one target
# linked with the game; `fuzz/run` runs them, and ctest runs each briefly plus its regressions.
#
# The game's own code is compiled with coverage for the fuzzer; the targets link libFuzzer's main.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "the fuzz targets need clang (libFuzzer): use the fuzz preset")
endif()
add_compile_options(-fsanitize=fuzzer-no-link)

streetlife_glob(fuzz_sources fuzz/*.cpp)
add_custom_target(fuzz_targets)
foreach(source ${fuzz_sources})
  get_filename_component(name "${source}" NAME_WE)
  add_executable(fuzz_${name} "${source}")
  target_link_libraries(fuzz_${name} PRIVATE streetlife_lib streetlife_files)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_targets fuzz_${name})
  # A short run from the seeds, then every kept regression input once.
  add_test(NAME fuzz_${name}
           COMMAND "${PROJECT_SOURCE_DIR}/fuzz/run" --build "${PROJECT_BINARY_DIR}" --smoke ${name})
  set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 300)
endforeach()
