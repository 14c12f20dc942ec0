# cmake --install: the program, its data, the launcher entry, the icons and
# the AppStream metainfo; CPack turns the same into a Debian package
# (scripts/package.sh). Included from src/CMakeLists.txt, which names the
# clips and icons it builds.
# baypark_app_id (src/CMakeLists.txt) names the launcher entry, the icons,
# the metainfo and the window's class alike.
set(baypark_data ${CMAKE_INSTALL_DATADIR}/baypark)
set(baypark_doc ${CMAKE_INSTALL_DATADIR}/doc/baypark)

# The addresses the metainfo names are the game's own, from its settings
# ([links] in assets/settings.toml), so a release changes them in one place.
file(STRINGS ${PROJECT_SOURCE_DIR}/assets/settings.toml baypark_link_lines
  REGEX "^(store_page|developer_page|privacy_policy) *= *\"https://[^\"]+\"")
foreach(line ${baypark_link_lines})
  string(REGEX REPLACE "^([a-z_]+) *= *\"([^\"]+)\".*" "\\1;\\2" pair "${line}")
  list(GET pair 0 key)
  list(GET pair 1 value)
  set(baypark_link_${key} "${value}")
endforeach()
foreach(key store_page developer_page privacy_policy)
  if(NOT baypark_link_${key})
    message(FATAL_ERROR "assets/settings.toml: [links] has no https:// ${key} for the metainfo")
  endif()
endforeach()

# The package's maintainer, one setting for the control file, the
# changelog and the copyright file: -DBAYPARK_MAINTAINER="Name <address>".
set(BAYPARK_MAINTAINER "The Baypark developers <packages@games.baypark.example>" CACHE STRING
  "Maintainer of the Debian package, as Name <address>")
if(NOT BAYPARK_MAINTAINER MATCHES "^[^<>@]+ <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
  message(FATAL_ERROR "BAYPARK_MAINTAINER must read Name <user@host.domain>, not \"${BAYPARK_MAINTAINER}\"")
endif()
# The package's revision of this version (packaging/changelog.in), and the
# date of its changelog entry and metainfo release.
set(baypark_package_revision 1)
set(baypark_release_date 2026-12-25)
set(baypark_release_rfc2822 "Fri, 25 Dec 2026 12:00:00 +0000")

# Debian keeps games in /usr/games (and /usr/local/games); app/DataPaths
# finds the data from there as from bin/.
install(TARGETS baypark RUNTIME DESTINATION games)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${baypark_data}/assets)
install(FILES ${baypark_clip_files} DESTINATION ${baypark_data}/sounds)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${baypark_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${baypark_app_id}.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/packaging/${baypark_app_id}.metainfo.xml @ONLY)
# The metainfo's screenshots, taken by the installed game's own build when
# it is installed (tools/store_screenshots.py: the real window under Xvfb).
install(CODE "execute_process(COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/store_screenshots.py
    $<TARGET_FILE:baypark> \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/baypark/screenshots\"
  COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${PROJECT_BINARY_DIR}/packaging/${baypark_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${baypark_icon_sizes})
  install(FILES ${PROJECT_BINARY_DIR}/icons/${size}x${size}/baypark.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${baypark_app_id}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/baypark.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${baypark_app_id}.svg)

# The manual page, written from --help at build time (tools/manpage.py), the
# changelog and the machine-readable copyright file, compressed as Debian's
# policy asks (gzip -9n: no name or time inside, the same bytes every build).
set(baypark_man ${PROJECT_BINARY_DIR}/packaging/baypark.6)
add_custom_command(OUTPUT ${baypark_man}.gz
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/manpage.py $<TARGET_FILE:baypark> ${PROJECT_VERSION}
    ${baypark_release_date} ${baypark_man}
  COMMAND gzip -9nf ${baypark_man}
  DEPENDS baypark ${PROJECT_SOURCE_DIR}/tools/manpage.py
  COMMENT "Writing the manual page from baypark --help")
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
  COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/packaging/changelog.Debian
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.Debian ${PROJECT_SOURCE_DIR}/packaging/changelog.in)
add_custom_target(baypark_docs ALL DEPENDS ${baypark_man}.gz ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${PROJECT_BINARY_DIR}/packaging/copyright @ONLY)
install(FILES ${baypark_man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME baypark)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz ${PROJECT_BINARY_DIR}/packaging/copyright
  DESTINATION ${baypark_doc})

# The Debian package. dpkg-shlibdeps works out the linked libraries'
# packages; what is only opened at run time is named here: the font, and the
# GL and EGL loaders SDL opens for the OpenGL ES context (which bring Mesa's
# drivers). The static SDL2 (cmake/Mixer.cmake) opens its back ends at run
# time too: X11 and its Xext are what a window needs; the other X extensions
# (XInput2 for touch, cursors, Xrandr for the display's size, the screen
# saver), sound (PulseAudio or ALSA) and Wayland are recommended. Nothing is
# recommended that Depends already brings (Packaging.PackageIsLintianClean
# asks apt).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME baypark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The package's own revision: 0.1-1 is the game's 0.1 packaged once (a
# Debian revision makes it a non-native package, with changelog.Debian).
set(CPACK_DEBIAN_PACKAGE_RELEASE ${baypark_package_revision})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D car-parking game")
set(CPACK_PACKAGE_DESCRIPTION "Drive a car through a short course of cones, barriers, containers and gates\nand park it in the marked bay. Touch, keyboard and gamepad controls.")
set(CPACK_PACKAGE_CONTACT "${BAYPARK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${baypark_link_store_page}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
if(BAYPARK_MIXER STREQUAL "lean")
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libx11-6, libxext6")
  string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS
    ", libxi6, libxcursor1, libxrandr2, libxss1, libpulse0 | libasound2, libsamplerate0, libdbus-1-3,"
    " libwayland-cursor0, libwayland-egl1, libxkbcommon0, libdecor-0-0")
endif()
# The staged program loses what only the compilers' names fill (.comment)
# before it is packed, after CPack's strip.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageStrip.cmake)
include(CPack)
