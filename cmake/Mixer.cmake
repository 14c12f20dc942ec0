# SDL2_mixer for the desktop: the static, WAV-only build that
# scripts/desktop-deps.sh makes from Debian's source package (scripts/setup.sh
# runs it), linked against Debian's shared SDL2. Debian's own shared
# libSDL2_mixer would load fifteen more libraries into the game, its codecs'
# and theirs (FluidSynth, GLib, JACK, modplug, Vorbis, Opus...).
#
#   -DBAYPARK_MIXER_PREFIX=DIR   that build, in DIR (the scripts pass it); an
#                                error when DIR holds none
#   -DBAYPARK_MIXER_PREFIX=debian  Debian's shared SDL2_mixer, deliberately
#   (not given)                  the build in its default cache folder when
#                                it is there, else Debian's shared one with a
#                                warning
# BAYPARK_MIXER is then "lean" or "debian" (tests/ checks the program's
# linked libraries against it) and BAYPARK_MIXER_WHY says why.
set(BAYPARK_MIXER_PREFIX "" CACHE STRING
  "Prefix of the WAV-only static SDL2_mixer (scripts/desktop-deps.sh), or 'debian' for Debian's shared one")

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
elseif(mixer_prefix AND EXISTS "${mixer_prefix}/lib/libSDL2_mixer.a" AND EXISTS "${mixer_prefix}/include/SDL2/SDL_mixer.h")
  set(BAYPARK_MIXER lean)
  set(BAYPARK_MIXER_WHY "the WAV-only static SDL2_mixer in ${mixer_prefix}")
elseif(NOT mixer_default)
  message(FATAL_ERROR "BAYPARK_MIXER_PREFIX (${mixer_prefix}) holds no SDL2_mixer build "
    "(lib/libSDL2_mixer.a, include/SDL2/SDL_mixer.h): run scripts/setup.sh (or scripts/desktop-deps.sh), "
    "or pass -DBAYPARK_MIXER_PREFIX=debian for Debian's shared SDL2_mixer")
else()
  set(BAYPARK_MIXER debian)
  set(BAYPARK_MIXER_WHY "no WAV-only SDL2_mixer build in its default folder ${mixer_prefix}")
  message(WARNING "Linking Debian's shared SDL2_mixer, which loads fifteen more libraries "
    "(FluidSynth, GLib, JACK, modplug, Vorbis, Opus...) into the game and costs megabytes of memory: "
    "${BAYPARK_MIXER_WHY}. scripts/setup.sh builds the lean one (WAV only, static) from Debian's "
    "source package; configure again afterwards. -DBAYPARK_MIXER_PREFIX=debian silences this.")
endif()

if(BAYPARK_MIXER STREQUAL "lean")
  # The library's installed CMake files name SDL2 only at its own build time:
  # one imported target of the same name as Debian's, linking Debian's
  # shared SDL2.
  add_library(SDL2_mixer::SDL2_mixer STATIC IMPORTED GLOBAL)
  set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES
    IMPORTED_LOCATION "${mixer_prefix}/lib/libSDL2_mixer.a"
    INTERFACE_INCLUDE_DIRECTORIES "${mixer_prefix}/include/SDL2"
    INTERFACE_LINK_LIBRARIES SDL2::SDL2)
  message(STATUS "SDL2_mixer: ${BAYPARK_MIXER_WHY}")
else()
  find_package(SDL2_mixer REQUIRED CONFIG)
  message(STATUS "SDL2_mixer: Debian's shared library (${BAYPARK_MIXER_WHY})")
endif()
