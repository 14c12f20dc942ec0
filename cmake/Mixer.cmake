# SDL2 and SDL2_mixer for the desktop: the static builds that
# scripts/desktop-deps.sh makes from Debian's source packages (scripts/setup.sh
# runs it): SDL2 with its sound and video back ends loaded at run time, and a
# WAV and Ogg Vorbis SDL2_mixer against it. Debian's shared libSDL2 links every back end
# and their libraries (PulseAudio with sndfile, FLAC, Vorbis, systemd, dbus...;
# Wayland, libdecor, KMS/DRM, the X extensions); its shared libSDL2_mixer
# fifteen more, its codecs' and theirs (FluidSynth, GLib, JACK, modplug,
# Vorbis, Opus...).
#
#   -DBAYPARK_MIXER_PREFIX=DIR   those builds, in DIR (the scripts pass it); an
#                                error when DIR holds none
#   -DBAYPARK_MIXER_PREFIX=debian  Debian's shared SDL2 and SDL2_mixer,
#                                deliberately
#   (not given)                  the builds in their default cache folder when
#                                they are there, else Debian's shared ones
#                                with a warning
# BAYPARK_MIXER is then "lean" or "debian" (tests/ checks the program's
# linked libraries against it) and BAYPARK_MIXER_WHY says why.
set(BAYPARK_MIXER_PREFIX "" CACHE STRING
  "Prefix of the static SDL2 and WAV and Ogg Vorbis SDL2_mixer (scripts/desktop-deps.sh), or 'debian' for Debian's shared ones")

set(mixer_prefix "${BAYPARK_MIXER_PREFIX}")
set(mixer_default OFF)
if(mixer_prefix STREQUAL "")
  set(mixer_default ON)
  execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/desktop-deps.sh --print-prefix
    OUTPUT_VARIABLE mixer_prefix OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE mixer_rc)
  if(NOT mixer_rc EQUAL 0)
    set(mixer_prefix "")
  endif()
endif()

if(mixer_prefix STREQUAL "debian")
  set(BAYPARK_MIXER debian)
  set(BAYPARK_MIXER_WHY "configured with -DBAYPARK_MIXER_PREFIX=debian")
elseif(mixer_prefix AND EXISTS "${mixer_prefix}/lib/libSDL2_mixer.a" AND EXISTS "${mixer_prefix}/include/SDL2/SDL_mixer.h"
       AND EXISTS "${mixer_prefix}/lib/libSDL2.a" AND EXISTS "${mixer_prefix}/lib/cmake/SDL2/SDL2Config.cmake")
  set(BAYPARK_MIXER lean)
  set(BAYPARK_MIXER_WHY "the static SDL2 and WAV and Ogg Vorbis SDL2_mixer in ${mixer_prefix}")
elseif(NOT mixer_default)
  message(FATAL_ERROR "BAYPARK_MIXER_PREFIX (${mixer_prefix}) holds no SDL2 and SDL2_mixer build "
    "(lib/libSDL2.a, lib/cmake/SDL2, lib/libSDL2_mixer.a, include/SDL2/SDL_mixer.h): run scripts/setup.sh "
    "(or scripts/desktop-deps.sh), or pass -DBAYPARK_MIXER_PREFIX=debian for Debian's shared libraries")
else()
  set(BAYPARK_MIXER debian)
  set(BAYPARK_MIXER_WHY "no static SDL2 and SDL2_mixer build in their default folder ${mixer_prefix}")
  message(WARNING "Linking Debian's shared SDL2 and SDL2_mixer, which load some sixty more libraries "
    "(PulseAudio, sndfile, FLAC, systemd, Wayland, FluidSynth, GLib, modplug...) into the game and cost "
    "megabytes of memory: ${BAYPARK_MIXER_WHY}. scripts/setup.sh builds the lean ones (SDL2 loading its "
    "back ends at run time, SDL2_mixer WAV and Ogg Vorbis only, both static) from Debian's source packages; configure "
    "again afterwards. -DBAYPARK_MIXER_PREFIX=debian silences this.")
endif()

if(BAYPARK_MIXER STREQUAL "lean")
  # SDL2's own CMake files: SDL2::SDL2 is the static library there, with
  # what it links (libm, librt, pthreads; the back ends it loads itself).
  # A build folder configured before may still hold another SDL2_DIR
  # (Debian's, or an older build's), which find_package would take first.
  set(SDL2_DIR "${mixer_prefix}/lib/cmake/SDL2" CACHE PATH "SDL2's CMake files" FORCE)
  find_package(SDL2 REQUIRED CONFIG PATHS "${mixer_prefix}/lib/cmake/SDL2" NO_DEFAULT_PATH)
  # SDL2_mixer's installed CMake files name SDL2 only at its own build time:
  # one imported target of the same name as Debian's, linking that SDL2.
  add_library(SDL2_mixer::SDL2_mixer STATIC IMPORTED GLOBAL)
  set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES
    IMPORTED_LOCATION "${mixer_prefix}/lib/libSDL2_mixer.a"
    INTERFACE_INCLUDE_DIRECTORIES "${mixer_prefix}/include/SDL2"
    INTERFACE_LINK_LIBRARIES SDL2::SDL2)
  message(STATUS "SDL2 and SDL2_mixer: ${BAYPARK_MIXER_WHY}")
else()
  if(SDL2_DIR MATCHES "baypark-desktop")
    unset(SDL2_DIR CACHE) # left by a lean configure of this build folder
  endif()
  find_package(SDL2 REQUIRED CONFIG)
  find_package(SDL2_mixer REQUIRED CONFIG)
  message(STATUS "SDL2 and SDL2_mixer: Debian's shared libraries (${BAYPARK_MIXER_WHY})")
endif()
