# The web build's dependencies: the libraries scripts/web-deps.sh built for
# emscripten from Debian's sources, under BAYPARK_WEB_PREFIX. The targets
# have the desktop's names, so src/ links the same way on both platforms.
if(NOT BAYPARK_WEB_PREFIX OR NOT EXISTS "${BAYPARK_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "BAYPARK_WEB_PREFIX (${BAYPARK_WEB_PREFIX}) holds no web libraries: "
                      "run scripts/web-deps.sh, or build with scripts/build-web.sh")
endif()
set(web "${BAYPARK_WEB_PREFIX}")
# Never /usr/include under emcc (glibc's headers would win over emscripten's):
# the prefix links in the header-only packages.
set(web_inc "${web}/include")

function(baypark_web_library name)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${W_INCLUDES}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${W_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${W_LIBS}"
    INTERFACE_COMPILE_DEFINITIONS "${W_DEFINES}"
    INTERFACE_LINK_OPTIONS "${W_OPTIONS}")
endfunction()

# SDL's own JavaScript helpers, which emscripten's SDL port would have pulled
# in; given from a file, since CMake and Ninja mangle the dollar signs.
baypark_web_library(SDL2::SDL2 INCLUDES "${web_inc}/SDL2" LIBS "${web}/lib/libSDL2.a"
  OPTIONS "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/sdl2-js-deps.txt")
baypark_web_library(SDL2_mixer::SDL2_mixer INCLUDES "${web_inc}/SDL2" LIBS "${web}/lib/libSDL2_mixer.a;SDL2::SDL2")
baypark_web_library(baypark_bullet INCLUDES "${web_inc}/bullet"
  LIBS "${web}/lib/libBulletDynamics.a;${web}/lib/libBulletCollision.a;${web}/lib/libLinearMath.a")
baypark_web_library(SQLite::SQLite3 INCLUDES "${web_inc}" LIBS "${web}/lib/libsqlite3.a")
baypark_web_library(glm::glm INCLUDES "${web_inc}")
baypark_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_inc}")
# Debian's toml++ is a shared library; here it is the header-only form.
baypark_web_library(tomlplusplus::tomlplusplus INCLUDES "${web_inc}" DEFINES "TOML_HEADER_ONLY=1")
baypark_web_library(PkgConfig::IMGUI INCLUDES "${web_inc}/imgui" LIBS "${web}/lib/libimgui.a")
# GL ES 3 is WebGL 2, from emscripten itself.
baypark_web_library(PkgConfig::GLES OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
baypark_web_library(stb INCLUDES "${web_inc}" LIBS "${web}/lib/libstb.a")
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# libc++ 13 has <coroutine> only as <experimental/coroutine>: a shim folder
# that names it the standard way, for the web build only.
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/web/shim")
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
