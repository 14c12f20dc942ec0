# cmake -DSRC=web/page -DOUT=<build> [-DBROTLI=<brotli>] -P WebPage.cmake:
# writes the page into the build folder the way it is served.
# - Every file but the page itself and its worker gets a content-hashed name
#   (baypark.<16 hex>.wasm ...), so a host may keep it a year: a new build
#   has new names. The page, manifest and page script are written with the
#   names of this build's files; build.json lists them for the tests.
# - The worker's cache is named after the hashed names, so a new build
#   brings a new worker, which fills its own cache and drops the old one.
# - Text and the game's files are compressed beside themselves (name.br,
#   name.gz), once per content: the server sends them to browsers that
#   accept them.
cmake_minimum_required(VERSION 3.25)
if(NOT BROTLI)
  find_program(BROTLI brotli)
endif()
find_program(GZIP gzip REQUIRED)
if(NOT BROTLI)
  message(FATAL_ERROR "brotli is missing (scripts/setup-web.sh installs it): the page's files cannot be compressed")
endif()

set(current "")   # hashed names of this build, to keep
set(listed "")    # the worker's list
set(json "")

# Copies FILE into OUT under its content-hashed name; VAR gets the name.
# With SHEET the file is for the install sheet only (a screenshot): the
# worker does not keep it for offline play.
function(hashed_copy file var)
  get_filename_component(name "${file}" NAME)
  string(REGEX MATCH "^[^.]+" stem "${name}")
  string(REGEX REPLACE "^[^.]+" "" ext "${name}")
  file(SHA256 "${file}" h)
  string(SUBSTRING "${h}" 0 16 h)
  set(out "${stem}.${h}${ext}")
  if(NOT EXISTS "${OUT}/${out}")
    file(COPY_FILE "${file}" "${OUT}/${out}")
  endif()
  file(SIZE "${file}" size)
  set(${var} "${out}" PARENT_SCOPE)
  set(${var}_SIZE "${size}" PARENT_SCOPE)
  set(current "${current};${out}" PARENT_SCOPE)
  if(NOT ARGV2 STREQUAL "SHEET")
    set(listed "${listed}, '${out}'" PARENT_SCOPE)
  endif()
  set(json "${json},\n  \"${name}\": { \"file\": \"${out}\", \"size\": ${size} }" PARENT_SCOPE)
endfunction()

set(stage "${OUT}/page-stage")
file(MAKE_DIRECTORY "${stage}")

# The game and what the page shows before it.
hashed_copy("${OUT}/baypark.wasm" BAYPARK_WASM)
hashed_copy("${OUT}/baypark.data" BAYPARK_DATA)
hashed_copy("${OUT}/baypark.js" BAYPARK_JS)
hashed_copy("${SRC}/page.css" PAGE_CSS)
foreach(size 192 512)
  configure_file("${OUT}/icons/${size}x${size}/baypark.png" "${stage}/icon-${size}.png" COPYONLY)
  hashed_copy("${stage}/icon-${size}.png" ICON_${size})
  # For a home screen that cuts its own shape (the blue to the edges).
  configure_file("${OUT}/icons/${size}x${size}/baypark-maskable.png" "${stage}/icon-maskable-${size}.png" COPYONLY)
  hashed_copy("${stage}/icon-maskable-${size}.png" ICON_MASKABLE_${size})
endforeach()
# The install sheet's screenshots the game took of itself
# (tools/store_screenshots.py --phone): screenshot-menu.png -> SCREENSHOT_MENU.
file(GLOB shots "${SRC}/screenshot-*.png")
foreach(shot ${shots})
  get_filename_component(stem "${shot}" NAME_WE)
  string(TOUPPER "${stem}" var)
  string(REPLACE "-" "_" var "${var}")
  hashed_copy("${shot}" ${var} SHEET)
endforeach()
configure_file("${SRC}/manifest.webmanifest" "${stage}/manifest.webmanifest" @ONLY)
hashed_copy("${stage}/manifest.webmanifest" MANIFEST)
configure_file("${SRC}/page.js" "${stage}/page.js" @ONLY)
hashed_copy("${stage}/page.js" PAGE_JS)

configure_file("${SRC}/index.html" "${OUT}/index.html" @ONLY)
string(SHA256 BUILD_HASH "${current}")
string(SUBSTRING "${BUILD_HASH}" 0 16 BUILD_HASH)
set(BUILD_FILES "'./', 'index.html'${listed}")
configure_file("${SRC}/sw.js.in" "${OUT}/sw.js" @ONLY)
file(WRITE "${OUT}/build.json" "{\n  \"build\": \"${BUILD_HASH}\"${json}\n}\n")

# Compressed copies: the hashed ones once (their content never changes), the
# page and its worker each time (they are small).
file(GLOB old "${OUT}/*.br" "${OUT}/*.gz")
foreach(f ${current} index.html sw.js build.json)
  if(f STREQUAL "" OR f MATCHES "\\.png$")
    continue()   # PNG is compressed already
  endif()
  if(f MATCHES "\\.[0-9a-f]+\\." AND EXISTS "${OUT}/${f}.br" AND EXISTS "${OUT}/${f}.gz")
    continue()
  endif()
  # Written under another name first: a build stopped halfway leaves no
  # cut-off copy that a later build would take as done.
  execute_process(COMMAND "${BROTLI}" -q 11 -f -o "${OUT}/${f}.br.part" "${OUT}/${f}" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${GZIP}" -9 -n -c "${OUT}/${f}" OUTPUT_FILE "${OUT}/${f}.gz.part" COMMAND_ERROR_IS_FATAL ANY)
  file(RENAME "${OUT}/${f}.br.part" "${OUT}/${f}.br")
  file(RENAME "${OUT}/${f}.gz.part" "${OUT}/${f}.gz")
endforeach()

# A previous build's hashed files (and their compressed copies) go.
file(GLOB hashed_now "${OUT}/*.[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f].*")
foreach(path ${hashed_now})
  get_filename_component(name "${path}" NAME)
  string(REGEX REPLACE "\\.(br|gz)$" "" plain "${name}")
  list(FIND current "${plain}" at)
  if(at EQUAL -1)
    file(REMOVE "${path}")
  endif()
endforeach()
# Unhashed copies of an older page layout.
file(GLOB pictures "${OUT}/icon-*.png" "${OUT}/screenshot-*.png")
set(unhashed "")
foreach(path ${pictures})
  get_filename_component(name "${path}" NAME)
  if(NOT name MATCHES "\\.[0-9a-f]+\\.png$")
    list(APPEND unhashed "${path}")
  endif()
endforeach()
file(REMOVE "${OUT}/page.js" "${OUT}/page.css" "${OUT}/manifest.webmanifest" ${unhashed})
