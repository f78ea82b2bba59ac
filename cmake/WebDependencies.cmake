# The web build's libraries: built with emcc from Debian's source packages by
# scripts/web-deps.sh into PATHPAW_WEB_DEPS. The targets carry the names the
# native build's find modules give, so the engine's lists stay the same.
set(PATHPAW_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps" CACHE PATH "Output folder of scripts/web-deps.sh")
set(web_prefix "${PATHPAW_WEB_DEPS}/prefix")
if(NOT EXISTS "${web_prefix}/lib/libSDL2.a")
  message(FATAL_ERROR "The web libraries are missing: run scripts/web-deps.sh (looked in ${web_prefix})")
endif()

function(pathpaw_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${ARGN})
    list(APPEND libs "${web_prefix}/lib/lib${l}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include;${web_prefix}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

pathpaw_web_library(PkgConfig::SDL2 SDL2)
pathpaw_web_library(PkgConfig::SDL2_IMAGE SDL2_image SDL2)
pathpaw_web_library(PkgConfig::SDL2_TTF SDL2_ttf freetype z SDL2)
pathpaw_web_library(PkgConfig::SDL2_MIXER SDL2_mixer SDL2)
pathpaw_web_library(box2d::box2d box2d)
pathpaw_web_library(pugixml::pugixml pugixml)
pathpaw_web_library(ZLIB::ZLIB z)
pathpaw_web_library(pathpaw::crypto tomcrypt)
set_property(TARGET pathpaw::crypto APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include/tomcrypt")
# WebGL 2 through Emscripten's own GL ES 3 headers and library.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${PATHPAW_WEB_DEPS}/json-include")
# The browser build runs on one thread.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
