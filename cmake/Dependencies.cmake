# Every dependency is a Debian package installed by scripts/setup.sh. The
# web build has its own file that defines the same targets.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
# SDL2 and SDL2_mixer: the static builds from Debian's sources, or Debian's.
include(${CMAKE_CURRENT_LIST_DIR}/Mixer.cmake)
# Bullet and SQLite: static builds from Debian's sources in the same prefix,
# or Debian's (baypark_bullet and SQLite::SQLite3).
include(${CMAKE_CURRENT_LIST_DIR}/BulletSqlite.cmake)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(glm REQUIRED)
find_package(tomlplusplus REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
if(BAYPARK_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(BAYPARK_BENCH)
  find_package(benchmark REQUIRED)
endif()
