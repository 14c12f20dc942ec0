# The web build's game target (included by src/CMakeLists.txt under
# emscripten): link flags, the files packed into baypark.data, the clip
# synthesiser run with the host's compiler, and the page around the game.

# The synthesiser runs at build time, so it is compiled for this machine,
# not for the browser.
find_program(BAYPARK_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(host_sounds ${PROJECT_BINARY_DIR}/host/baypark_sounds)
add_custom_command(OUTPUT ${host_sounds}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/host
  COMMAND ${BAYPARK_HOST_CXX} -std=c++20 -O2 -I${PROJECT_SOURCE_DIR}/src
    ${PROJECT_SOURCE_DIR}/tools/baypark_sounds.cpp ${PROJECT_SOURCE_DIR}/src/engine/backend/audio/Synth.cpp
    -o ${host_sounds}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/baypark_sounds.cpp ${PROJECT_SOURCE_DIR}/src/engine/backend/audio/Synth.cpp
          ${PROJECT_SOURCE_DIR}/src/engine/backend/audio/Synth.h
  COMMENT "Compiling the clip synthesiser for this machine")
add_custom_command(OUTPUT ${baypark_clip_files}
  COMMAND ${host_sounds} ${PROJECT_BINARY_DIR}/sounds ${baypark_clip_names}
  DEPENDS ${host_sounds}
  COMMENT "Synthesising the sound clips into ${PROJECT_BINARY_DIR}/sounds")

# The page's icons: the desktop's launcher icon tool, built for this machine
# against Debian's libstb.
set(host_icon ${PROJECT_BINARY_DIR}/host/baypark_icon)
# A home screen that cuts its own shape takes the maskable ones: the blue
# to the edges, the sign within the safe zone.
set(page_icons ${PROJECT_BINARY_DIR}/icons/192x192/baypark.png ${PROJECT_BINARY_DIR}/icons/512x512/baypark.png
  ${PROJECT_BINARY_DIR}/icons/192x192/baypark-maskable.png ${PROJECT_BINARY_DIR}/icons/512x512/baypark-maskable.png)
add_custom_command(OUTPUT ${page_icons}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/host
  COMMAND ${BAYPARK_HOST_CXX} -std=c++20 -O2 ${PROJECT_SOURCE_DIR}/tools/baypark_icon.cpp -lstb -o ${host_icon}
  COMMAND ${host_icon} ${PROJECT_BINARY_DIR}/icons 192 512
  COMMAND ${host_icon} --maskable ${PROJECT_BINARY_DIR}/icons 192 512
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/baypark_icon.cpp
  COMMENT "Drawing the page's icons")
add_custom_target(baypark_page_icons DEPENDS ${page_icons})

# The game's data at /baypark (main.cpp looks there on the web), the fonts
# at their desktop paths.
set(font_dir /usr/share/fonts/truetype/dejavu)
foreach(f DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${font_dir}/${f})
    message(FATAL_ERROR "${font_dir}/${f} is missing: install fonts-dejavu-core (scripts/setup.sh)")
  endif()
endforeach()
file(GLOB_RECURSE packed_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
# The game's JavaScript side: IndexedDB save, page events, device services.
set(web_js ${PROJECT_SOURCE_DIR}/web/baypark-library.js)
set(web_pre_js ${PROJECT_SOURCE_DIR}/web/baypark-pre.js)
target_link_options(baypark PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_htons,_ntohs
  -sEXPORTED_RUNTIME_METHODS=FS
  -lidbfs.js
  "SHELL:--js-library ${web_js}"
  "SHELL:--pre-js ${web_pre_js}"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/baypark/assets"
  "SHELL:--preload-file ${font_dir}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${font_dir}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf"
  "SHELL:--preload-file ${PROJECT_BINARY_DIR}/sounds@/baypark/sounds")
set_property(TARGET baypark APPEND PROPERTY LINK_DEPENDS ${web_js} ${web_pre_js} ${packed_assets} ${baypark_clip_files})

# The page, its manifest, icons and service worker. The worker's cache is
# named after the built files' hash, so a new build replaces the old cache.
# Written on every build (it is quick), so a changed page or a new game
# build always reaches the folder.
add_custom_target(baypark_page ALL
  COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR}/web/page -DOUT=${PROJECT_BINARY_DIR}
    -P ${PROJECT_SOURCE_DIR}/cmake/WebPage.cmake
  COMMENT "Writing the page, its icons and its service worker")
add_dependencies(baypark_page baypark baypark_page_icons)
