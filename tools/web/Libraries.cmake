# The web build's libraries, built by tools/web/setup.sh into ISOPATH_WEB_PREFIX, under the
# target names the native build gets from Debian's packages, so the engine's CMake file serves
# both. The archives are linked by full path: a bare -lSDL2_mixer would make emscripten reach for
# its own port, which it cannot download.
set(ISOPATH_WEB_PREFIX "$ENV{ISOPATH_WEB_PREFIX}" CACHE PATH "Libraries built for the web by tools/web/setup.sh")
if(NOT EXISTS "${ISOPATH_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "web: no libraries in '${ISOPATH_WEB_PREFIX}'; run tools/web/setup.sh "
                      "(./dev web does) and pass its folder as ISOPATH_WEB_PREFIX")
endif()
set(web_lib ${ISOPATH_WEB_PREFIX}/lib)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${ISOPATH_WEB_PREFIX}/include/SDL2)
# Dependents before what they depend on.
target_link_libraries(PkgConfig::SDL2 INTERFACE
  ${web_lib}/libSDL2_mixer.a ${web_lib}/libSDL2_ttf.a ${web_lib}/libfreetype.a
  ${web_lib}/libSDL2_image.a ${web_lib}/libSDL2.a)

# OpenGL ES 2 is WebGL 1, part of emscripten.
add_library(PkgConfig::GLES INTERFACE IMPORTED)

add_library(pugixml::pugixml INTERFACE IMPORTED)
target_include_directories(pugixml::pugixml INTERFACE ${ISOPATH_WEB_PREFIX}/include)
target_link_libraries(pugixml::pugixml INTERFACE ${web_lib}/libpugixml.a)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${ISOPATH_WEB_PREFIX}/include)

# The web build runs on one thread (platform/Target.h).
add_library(Threads::Threads INTERFACE IMPORTED)
