# The one list of sources, by layer, that the native build (CMakeLists.txt)
# and the web build (platform/web/CMakeLists.txt) share. Set FF_ROOT first.
#   FF_ENGINE_SOURCES    the platform core: scene graph, loader, engine, draw
#                        list, application core, simulated ads, script
#                        language; it knows no game and no backend
#   FF_GAME_SOURCES      the controllers and the board probe
#   FF_HEADLESS_SOURCES  the headless backend behind fourfaces-sim
#   FF_PLAYTEST_SOURCES  headless tools that know the game: monkey play and
#                        the wallet check (never in a shipped build)
#   FF_PACKMAKER_SOURCES the native pack builder over the pack tool's code
#                        (tools/pack); the page builds packs its own way
file(GLOB FF_ENGINE_SOURCES CONFIGURE_DEPENDS ${FF_ROOT}/platform/*.cpp)
set(FF_PACKMAKER_SOURCES ${FF_ROOT}/platform/PackMakerThread.cpp)
list(REMOVE_ITEM FF_ENGINE_SOURCES ${FF_PACKMAKER_SOURCES})
file(GLOB FF_GAME_SOURCES CONFIGURE_DEPENDS
  ${FF_ROOT}/board/*.cpp ${FF_ROOT}/progress/*.cpp ${FF_ROOT}/menus/*.cpp ${FF_ROOT}/packs/*.cpp
  ${FF_ROOT}/feedback/*.cpp ${FF_ROOT}/ads/*.cpp)
set(FF_PLAYTEST_SOURCES ${FF_ROOT}/platform/headless/Monkey.cpp ${FF_ROOT}/platform/headless/WalletCheck.cpp)
file(GLOB FF_HEADLESS_SOURCES CONFIGURE_DEPENDS ${FF_ROOT}/platform/headless/*.cpp)
list(REMOVE_ITEM FF_HEADLESS_SOURCES ${FF_PLAYTEST_SOURCES})
