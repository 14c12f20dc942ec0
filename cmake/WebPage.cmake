# cmake -DSRC=web/page -DOUT=<build> -P WebPage.cmake: copies the page into
# the build folder (with the install sheet's screenshots the game took of
# itself, tools/store_screenshots.py --phone) and writes the service worker
# with the build's hash.
file(GLOB files "${SRC}/*")
foreach(f ${files})
  get_filename_component(name "${f}" NAME)
  if(NOT name STREQUAL "sw.js.in")
    configure_file("${f}" "${OUT}/${name}" COPYONLY)
  endif()
endforeach()
foreach(size 192 512)
  configure_file("${OUT}/icons/${size}x${size}/baypark.png" "${OUT}/icon-${size}.png" COPYONLY)
  configure_file("${OUT}/icons/${size}x${size}/baypark-maskable.png" "${OUT}/icon-maskable-${size}.png" COPYONLY)
endforeach()
set(hashes "")
foreach(f baypark.js baypark.wasm baypark.data)
  file(SHA256 "${OUT}/${f}" h)
  string(APPEND hashes "${h}")
endforeach()
string(SHA256 BUILD_HASH "${hashes}")
string(SUBSTRING "${BUILD_HASH}" 0 16 BUILD_HASH)
configure_file("${SRC}/sw.js.in" "${OUT}/sw.js" @ONLY)
