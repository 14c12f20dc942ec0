# Bullet and SQLite for the desktop: the static builds that
# scripts/desktop-deps.sh makes from Debian's source packages, in the same
# prefix as the static SDL2 and SDL2_mixer (cmake/Mixer.cmake, which runs
# first and sets mixer_prefix): Bullet's LinearMath, BulletCollision and
# BulletDynamics single precision at Debian's -O2, and SQLite without the
# extensions the game does not use. Debian's shared ones cost some 2.8 MB in
# a running level (their symbol tables, and code pages where the functions
# the game calls sit among many it never does).
#
#   -DBAYPARK_MIXER_PREFIX=DIR     those builds, in DIR (the scripts pass it);
#                                  an error when DIR holds none
#   -DBAYPARK_MIXER_PREFIX=debian  Debian's shared Bullet and SQLite,
#                                  deliberately
#   (not given)                    the builds in their default cache folder
#                                  when they are there, else Debian's shared
#                                  ones with a warning
# Defines baypark_bullet and SQLite::SQLite3 either way. BAYPARK_BULLET_SQLITE
# is then "lean" or "debian" (tests/ checks the program's linked libraries
# against it) and BAYPARK_BULLET_SQLITE_WHY says why.
set(lean_prefix "${mixer_prefix}")
set(bullet_libs BulletDynamics BulletCollision LinearMath)
set(lean_found ON)
foreach(f lib/libBulletDynamics.a lib/libBulletCollision.a lib/libLinearMath.a
          include/bullet/btBulletDynamicsCommon.h lib/libsqlite3.a include/sqlite3.h)
  if(NOT lean_prefix OR lean_prefix STREQUAL "debian" OR NOT EXISTS "${lean_prefix}/${f}")
    set(lean_found OFF)
  endif()
endforeach()

if(lean_prefix STREQUAL "debian")
  set(BAYPARK_BULLET_SQLITE debian)
  set(BAYPARK_BULLET_SQLITE_WHY "configured with -DBAYPARK_MIXER_PREFIX=debian")
elseif(lean_found)
  set(BAYPARK_BULLET_SQLITE lean)
  set(BAYPARK_BULLET_SQLITE_WHY "the static Bullet and SQLite in ${lean_prefix}")
elseif(NOT mixer_default)
  message(FATAL_ERROR "BAYPARK_MIXER_PREFIX (${lean_prefix}) holds no Bullet and SQLite build "
    "(lib/libBulletDynamics.a, lib/libBulletCollision.a, lib/libLinearMath.a, include/bullet, "
    "lib/libsqlite3.a, include/sqlite3.h): run scripts/setup.sh (or scripts/desktop-deps.sh), or pass "
    "-DBAYPARK_MIXER_PREFIX=debian for Debian's shared libraries")
else()
  set(BAYPARK_BULLET_SQLITE debian)
  set(BAYPARK_BULLET_SQLITE_WHY "no static Bullet and SQLite build in their default folder ${lean_prefix}")
  message(WARNING "Linking Debian's shared Bullet and SQLite, which cost some 3 MB more memory in a "
    "level: ${BAYPARK_BULLET_SQLITE_WHY}. scripts/setup.sh builds the static ones from Debian's source "
    "packages; configure again afterwards. -DBAYPARK_MIXER_PREFIX=debian silences this.")
endif()

add_library(baypark_bullet INTERFACE)
if(BAYPARK_BULLET_SQLITE STREQUAL "lean")
  set(bullet_paths "")
  foreach(lib ${bullet_libs})
    list(APPEND bullet_paths "${lean_prefix}/lib/lib${lib}.a")
  endforeach()
  target_include_directories(baypark_bullet SYSTEM INTERFACE "${lean_prefix}/include/bullet")
  target_link_libraries(baypark_bullet INTERFACE ${bullet_paths})
  # The same header as Debian's libsqlite3-dev (both from the same source
  # version), found in the prefix first so the two can never differ.
  add_library(SQLite::SQLite3 STATIC IMPORTED GLOBAL)
  set_target_properties(SQLite::SQLite3 PROPERTIES
    IMPORTED_LOCATION "${lean_prefix}/lib/libsqlite3.a"
    INTERFACE_INCLUDE_DIRECTORIES "${lean_prefix}/include"
    INTERFACE_LINK_LIBRARIES "Threads::Threads;m")
  message(STATUS "Bullet and SQLite: ${BAYPARK_BULLET_SQLITE_WHY}")
else()
  find_package(Bullet REQUIRED)
  find_package(SQLite3 REQUIRED)
  # Bullet's find module gives variables, not a target: wrap them once.
  target_include_directories(baypark_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
  target_link_libraries(baypark_bullet INTERFACE ${BULLET_LIBRARIES})
  message(STATUS "Bullet and SQLite: Debian's shared libraries (${BAYPARK_BULLET_SQLITE_WHY})")
endif()
