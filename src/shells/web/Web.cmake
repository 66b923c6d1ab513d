# The web shell (Emscripten only): included from the top CMakeLists.txt.
#
#   streetlife_web_core   the bridge, the localStorage store and the packed assets (also linked
#                         into the unit tests, which run under node)
#   streetlife_web        the page's module: streetlife_web.mjs + streetlife_web.wasm
#   streetlife_page       the whole page in <build>/web/, ready to serve: the module, the
#                         renderer, styles, manifest, icons and the service worker, with .br and
#                         .gz copies of what compresses (built by ALL)
#   streetlife_web_browser  ctest: the page in Debian's chromium, as a phone (tests/shells/web)
#   streetlife_web_screens  ctest: the page played by roles and names, axe-core, screenshots

set(STREETLIFE_WEB_SRC "${PROJECT_SOURCE_DIR}/src/shells/web")
set(STREETLIFE_WEB_OUT "${PROJECT_BINARY_DIR}/web")
set(web_gen "${PROJECT_BINARY_DIR}/generated/web")

# --- assets, packed into the module (no file system and no download at run time) -------------
file(GLOB_RECURSE web_asset_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")
add_custom_command(
  OUTPUT "${web_gen}/PackedAssets.cpp"
  COMMAND "${CMAKE_COMMAND}" "-DASSETS=${PROJECT_SOURCE_DIR}/assets"
          "-DOUT=${web_gen}/PackedAssets.cpp" -P "${STREETLIFE_WEB_SRC}/PackAssets.cmake"
  DEPENDS ${web_asset_files} "${STREETLIFE_WEB_SRC}/PackAssets.cmake"
  COMMENT "Packing assets/ into the web module"
  VERBATIM)

# Size against speed (both measured by bench/web). What a phone downloads is mostly compiled code,
# and most of that code runs once, building a scene or reading JSON: -Os there, as em++ means it,
# which also stops clang inlining any function not marked inline (em++ adds
# -fno-inline-functions): the smallest code, and the slowest (every std::string::size() a call).
# The code that runs every frame (the game's components, the objects they write, numbers to
# text, routines, the frame loop) is clang's own -Os, inlining kept (-sINLINING_LIMIT=0 undoes
# em++'s addition), where em++'s -Os made the busy frame 2-3x slower; the frame loop itself, the
# objects, numbers to text, the routines and the three components whose steps cost most stay -O2
# (all at clang's -Os: 14 KB less gzip but the busy frame ~17 % slower; with these at -O2: 7.7 KB
# less, ~3 %). All -O3, as the build type says, would add a quarter to the download and gain no
# speed that shows. The unit tests under node link the same objects: one copy of each for the
# wasm build, not a second one only for the page.
# The level is set file by file: once -Os is on em++'s line its inlining stays off, whatever -O
# comes after it.
# Of the engine, besides: the advertising service's step and its events' delivery, the services'
# instance lookup (every RULang/ENLang) and the kept steps' count of console sets, all run every
# frame.
streetlife_glob(web_frame_sources src/core/*.cpp src/shops/*.cpp src/market/*.cpp
                src/gambling/*.cpp src/frontend/*.cpp src/platform/Object.cpp
                src/platform/NumberText.cpp src/platform/Routine.cpp src/app/Runtime.cpp
                src/platform/LocalAdService.cpp src/platform/AdService.cpp
                src/platform/Services.cpp src/platform/KeptText.cpp)
# What those folders hold that runs once in a while, not every frame: reading and writing what
# is kept, the life's code and seed, the rule sets, the end screen's summary, the records, the
# journal (its step only looks whether a line is due), the item facts and the odds (written
# when what they depend on changes), the menu, the specifications' purchases. (The bonus
# panel's text is looked at every frame, from the banner's step: it stays.)
list(REMOVE_ITEM web_frame_sources src/core/LifeCode.cpp src/core/LifeExtras.cpp
     src/core/LifeRecords.cpp src/core/LifeTotals.cpp src/core/RuleSet.cpp
     src/core/RuleSetChooser.cpp src/core/SavedLife.cpp src/core/SeededLife.cpp
     src/core/LifeSummary.cpp src/frontend/LifeTransfer.cpp src/frontend/RecordsPanel.cpp
     src/core/Journal.cpp src/shops/ItemFacts.cpp
     src/gambling/OddsView.cpp src/gambling/Odds.cpp src/frontend/MenuController.cpp
     src/frontend/DeleteSaveButton.cpp src/shops/Specifications.cpp)
# -O2: those frame files, and the localization table, read as the page starts, before the first
# frame (at -Os its reading is a third of the game's construction on a phone, ~90 ms at 4x).
set(web_fast_sources src/platform/Localization.cpp src/platform/Object.cpp
    src/platform/NumberText.cpp src/platform/Routine.cpp src/app/Runtime.cpp
    src/frontend/StateHeader.cpp src/shops/CatalogueShop.cpp src/core/GameController.cpp)
get_target_property(web_lib_sources streetlife_lib SOURCES)
foreach(source IN LISTS web_lib_sources)
  if(source IN_LIST web_fast_sources)
    set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS -O2)
  elseif(source IN_LIST web_frame_sources)
    set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS "-Os;-sINLINING_LIMIT=0")
  else()
    set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS -Os)
  endif()
endforeach()

streetlife_glob(web_core_sources src/shells/web/*.cpp)
list(REMOVE_ITEM web_core_sources src/shells/web/Main.cpp)
add_library(streetlife_web_core OBJECT ${web_core_sources} "${web_gen}/PackedAssets.cpp")
target_link_libraries(streetlife_web_core PUBLIC streetlife_options nlohmann_json::nlohmann_json)
target_compile_options(streetlife_web_core PRIVATE -Os)

# --- the module -------------------------------------------------------------------------------
add_executable(streetlife_web src/shells/web/Main.cpp)
target_link_libraries(streetlife_web PRIVATE streetlife_lib streetlife_web_core)
target_compile_options(streetlife_web PRIVATE -Os)
set_target_properties(streetlife_web PROPERTIES SUFFIX ".mjs"
                                                RUNTIME_OUTPUT_DIRECTORY "${STREETLIFE_WEB_OUT}")
# -Oz at the link: wasm-opt's size passes at their strongest (1.2 KB gzip less than -Os, the busy
# frame the same), and the size-tuned C library.
target_link_options(streetlife_web PRIVATE -sMODULARIZE=1 -sEXPORT_ES6=1
                    -sEXPORT_NAME=createApp -sENVIRONMENT=web -sFILESYSTEM=0
                    -sALLOW_MEMORY_GROWTH=1 -Oz)

# --- the page -----------------------------------------------------------------------------------
set(web_page_files index.html app.mjs screen.mjs style.css manifest.webmanifest icons/icon.svg icons/sprite.svg
                   icons/icon-192.png icons/icon-512.png icons/maskable-512.png)
set(web_page_sources "")
set(web_page_outputs "")
foreach(f IN LISTS web_page_files)
  list(APPEND web_page_sources "${STREETLIFE_WEB_SRC}/page/${f}")
  list(APPEND web_page_outputs "${STREETLIFE_WEB_OUT}/${f}")
endforeach()
string(REPLACE ";" "," web_page_list "${web_page_files}")
add_custom_command(
  OUTPUT "${STREETLIFE_WEB_OUT}/sw.js" ${web_page_outputs}
  COMMAND "${CMAKE_COMMAND}" "-DSRC=${STREETLIFE_WEB_SRC}/page" "-DOUT=${STREETLIFE_WEB_OUT}"
          "-DFILES=${web_page_list}" -DMODULE=streetlife_web "-DNODE=${STREETLIFE_NODE}"
          -P "${STREETLIFE_WEB_SRC}/Page.cmake"
  # Brotli and gzip copies beside the files, for a server that sends them as they are.
  COMMAND "${STREETLIFE_NODE}" "${STREETLIFE_WEB_SRC}/compress.mjs" "${STREETLIFE_WEB_OUT}"
  DEPENDS streetlife_web "$<TARGET_FILE:streetlife_web>" ${web_page_sources}
          "${STREETLIFE_WEB_SRC}/page/sw.js" "${STREETLIFE_WEB_SRC}/Page.cmake"
          "${STREETLIFE_WEB_SRC}/slim.mjs" "${STREETLIFE_WEB_SRC}/compress.mjs"
  COMMENT "Assembling the web page in ${STREETLIFE_WEB_OUT}"
  VERBATIM)
add_custom_target(streetlife_page ALL DEPENDS "${STREETLIFE_WEB_OUT}/sw.js")

# --- tests: attached once the top file has made the unit-test target --------------------------
# The packer's own test packs a folder of awkward files under another name.
file(GLOB_RECURSE web_pack_fixture CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/fixtures/packing/*")
add_custom_command(
  OUTPUT "${web_gen}/PackedTestFixture.cpp"
  COMMAND "${CMAKE_COMMAND}" "-DASSETS=${PROJECT_SOURCE_DIR}/tests/fixtures/packing"
          "-DOUT=${web_gen}/PackedTestFixture.cpp" -DFUNCTION=PackedTestFixture
          -P "${STREETLIFE_WEB_SRC}/PackAssets.cmake"
  DEPENDS ${web_pack_fixture} "${STREETLIFE_WEB_SRC}/PackAssets.cmake"
  VERBATIM)

function(streetlife_web_tests)
  if(TARGET streetlife_tests)
    target_link_libraries(streetlife_tests PRIVATE streetlife_web_core)
    target_sources(streetlife_tests PRIVATE "${web_gen}/PackedTestFixture.cpp")
  endif()
  # Exit status 77 (no chromium, no playwright-core) reads as skipped, not passed.
  add_test(NAME streetlife_web_browser
           COMMAND "${STREETLIFE_NODE}" "${PROJECT_SOURCE_DIR}/tests/shells/web/browser.test.mjs"
                   --page "${STREETLIFE_WEB_OUT}" --out "${PROJECT_BINARY_DIR}/test-output/web"
           WORKING_DIRECTORY "${PROJECT_BINARY_DIR}")
  set_tests_properties(streetlife_web_browser PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
  # The page around the player: roles and names, axe-core, screenshots at four sizes.
  add_test(NAME streetlife_web_screens
           COMMAND "${STREETLIFE_NODE}" "${PROJECT_SOURCE_DIR}/tests/shells/web/screens.test.mjs"
                   --page "${STREETLIFE_WEB_OUT}" --out "${PROJECT_BINARY_DIR}/test-output/web"
           WORKING_DIRECTORY "${PROJECT_BINARY_DIR}")
  set_tests_properties(streetlife_web_screens PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
endfunction()
cmake_language(DEFER CALL streetlife_web_tests)
