# The one list of sources, by layer, that the native build (CMakeLists.txt)
# and the web build (platform/web/CMakeLists.txt) share. Set FF_ROOT first.
# Each folder is one layer (docs/engine.md; tests/scripts/layers.sh checks
# the includes keep to it):
#   FF_ENGINE_SOURCES    platform/engine: the engine; it knows no game
#   FF_FORMATS_SOURCES   platform/formats: the file formats, each with one owner
#   FF_IO_SOURCES        platform/io: the file operations under everything
#   FF_PACKS_SOURCES     packs/: the shelf, import and export, the study book
#   FF_PACKBUILD_SOURCES packs/: the pack builder's rules, std and JSON only,
#                        so the page builds packs with them too (in steps,
#                        PackMakerSteps, with the browser as the decoder)
#   FF_PACKBUILD_NATIVE_SOURCES  packs/: the builder's libjpeg, libpng and
#                        ICU parts (the page decodes and normalises its own
#                        way: FF_PACKBUILD_WEB_SOURCES)
#   FF_PACKMAKER_SOURCES packs/: the native builder on a worker thread
#   FF_GAME_SOURCES      the controllers
#   FF_APP_SOURCES       app/: the application core, the script language,
#                        the simulated ads (the entry points are not in it)
#   FF_HEADLESS_SOURCES  the headless front end behind fourfaces-sim
#   FF_TESTKIT_SOURCES   testkit/: board probe, monkey play, wallet check
#                        (never in a shipped build; the web test hooks are
#                        testkit/web, built by the web build's test variant)
file(GLOB FF_ENGINE_SOURCES CONFIGURE_DEPENDS ${FF_ROOT}/platform/engine/*.cpp)
file(GLOB FF_FORMATS_SOURCES CONFIGURE_DEPENDS ${FF_ROOT}/platform/formats/*.cpp)
file(GLOB FF_IO_SOURCES CONFIGURE_DEPENDS ${FF_ROOT}/platform/io/*.cpp)
set(FF_PACKBUILD_SOURCES Names.cpp NamesCsv.cpp Image.cpp Scan.cpp PackBuild.cpp PackMakerSteps.cpp)
set(FF_PACKBUILD_NATIVE_SOURCES Decode.cpp PngWrite.cpp JpegWrite.cpp Pack.cpp)
set(FF_PACKBUILD_WEB_SOURCES NormalizeWeb.cpp)
set(FF_PACKMAKER_SOURCES PackMakerThread.cpp)
# The native builds' Unicode (ICU) behind platform/formats/Unicode.h, which
# the names rule of every pack uses; the page's is FF_PACKBUILD_WEB_SOURCES.
set(FF_UNICODE_NATIVE_SOURCES NormalizeIcu.cpp)
foreach(list FF_PACKBUILD_SOURCES FF_PACKBUILD_NATIVE_SOURCES FF_PACKBUILD_WEB_SOURCES FF_PACKMAKER_SOURCES
    FF_UNICODE_NATIVE_SOURCES)
  list(TRANSFORM ${list} PREPEND ${FF_ROOT}/packs/)
endforeach()
file(GLOB FF_PACKS_SOURCES CONFIGURE_DEPENDS ${FF_ROOT}/packs/*.cpp)
list(REMOVE_ITEM FF_PACKS_SOURCES ${FF_PACKBUILD_SOURCES} ${FF_PACKBUILD_NATIVE_SOURCES}
  ${FF_PACKBUILD_WEB_SOURCES} ${FF_PACKMAKER_SOURCES} ${FF_UNICODE_NATIVE_SOURCES})
file(GLOB FF_GAME_SOURCES CONFIGURE_DEPENDS
  ${FF_ROOT}/board/*.cpp ${FF_ROOT}/progress/*.cpp ${FF_ROOT}/menus/*.cpp
  ${FF_ROOT}/feedback/*.cpp ${FF_ROOT}/ads/*.cpp)
file(GLOB FF_APP_SOURCES CONFIGURE_DEPENDS ${FF_ROOT}/app/*.cpp)
list(FILTER FF_APP_SOURCES EXCLUDE REGEX "_main\\.cpp$")
file(GLOB FF_HEADLESS_SOURCES CONFIGURE_DEPENDS ${FF_ROOT}/platform/headless/*.cpp)
file(GLOB FF_TESTKIT_SOURCES CONFIGURE_DEPENDS ${FF_ROOT}/testkit/*.cpp)

# The test-only builds (the sanitizer tree with FF_UNITY, the fuzz targets)
# compile the sources a few to a unit. These define a file-local name that
# another source of the same library defines too, so each is compiled alone.
set(FF_UNITY_ALONE ads/Admobads.cpp app/SimAds.cpp menus/TeleType.cpp menus/Yourpeople.cpp packs/PackShelf.cpp)
list(TRANSFORM FF_UNITY_ALONE PREPEND ${FF_ROOT}/)
set(FF_UNITY_BATCH 8)
