# cmake --install: the program, its data, the launcher entry, the icons and
# the AppStream metainfo; CPack turns the same into a Debian package
# (scripts/package.sh). Included from src/CMakeLists.txt, which names the
# clips and icons it builds.
# baypark_app_id (src/CMakeLists.txt) names the launcher entry, the icons,
# the metainfo and the window's class alike.
set(baypark_data ${CMAKE_INSTALL_DATADIR}/baypark)

install(TARGETS baypark RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${baypark_data}/assets)
install(FILES ${baypark_clip_files} DESTINATION ${baypark_data}/sounds)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${baypark_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${baypark_app_id}.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/packaging/${baypark_app_id}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${baypark_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${baypark_icon_sizes})
  install(FILES ${PROJECT_BINARY_DIR}/icons/${size}x${size}/baypark.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${baypark_app_id}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/baypark.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${baypark_app_id}.svg)

# The Debian package. dpkg-shlibdeps works out the linked libraries'
# packages; what is only opened at run time is named here: the font, and the
# GL and EGL loaders SDL opens for the OpenGL ES context (with Mesa's drivers
# recommended). The static SDL2 (cmake/Mixer.cmake) opens its back ends at
# run time too: X11 and the extensions it uses (XInput2 for touch) are
# needed for the window; sound (PulseAudio or ALSA), gamepads (udev) and
# Wayland are recommended.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME baypark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D car-parking game")
set(CPACK_PACKAGE_DESCRIPTION "Drive a car through a short course of cones, barriers, containers and gates\nand park it in the marked bay. Touch, keyboard and gamepad controls.")
set(CPACK_PACKAGE_CONTACT "The Baypark developers <baypark@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, xdg-utils")
if(BAYPARK_MIXER STREQUAL "lean")
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
    ", libx11-6, libxext6, libxi6, libxcursor1, libxfixes3, libxrandr2, libxss1")
  string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS
    ", libpulse0 | libasound2, libudev1, libdbus-1-3, libsamplerate0, libwayland-client0,"
    " libwayland-cursor0, libwayland-egl1, libxkbcommon0, libdecor-0-0")
endif()
include(CPack)
