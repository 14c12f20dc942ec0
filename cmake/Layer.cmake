# baypark_layer(NAME DIRS d1 [d2 ...] [EXCLUDE regex] [DEPS ...] [PRIVATE_DEPS ...]):
# a static library of every .cpp under the given folders of src/.
# Files are globbed so that adding a class never means editing a list;
# files in a web/ folder are built for the web only.
function(baypark_layer name)
  cmake_parse_arguments(L "" "EXCLUDE" "DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(srcs)
  foreach(d ${L_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${d}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  # Folders named web/ hold the web build's own implementations.
  if(NOT EMSCRIPTEN)
    list(FILTER srcs EXCLUDE REGEX "/web/")
  endif()
  if(L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${L_EXCLUDE}")
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# baypark_tests(NAME DIR DEPS ...): one test program of every .cpp under tests/DIR.
function(baypark_tests name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  # gtest_discover_tests splits ENVIRONMENT at semicolons, so only one
  # variable goes that way; the build folder is compiled in.
  target_compile_definitions(${name} PRIVATE BAYPARK_TEST_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "BAYPARK_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
