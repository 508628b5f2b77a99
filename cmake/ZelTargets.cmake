# One library per folder. Sources are picked up by pattern, so adding a class needs no
# edit here: every .cpp of the folder (and of its subfolders) except main.cpp, which is
# the entry of the folder's program where it has one.
function(zel_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(has_cpp FALSE)
  foreach(s ${sources})
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Tests of one folder: tests/<folder>/*.cpp. Files named *WindowTest.cpp need a display
# and run under the offscreen platform in a binary of their own; the rest run headless.
# The test mains set the environment every test relies on (tests/support/TestEnvironment.h).
#
# ctest starts each binary a few times, each run taking its share of the cases (GoogleTest's
# own sharding), not once per case: a start costs half a second (its shared libraries), more
# than most cases, and a few shards still let ctest -j spread the work. A shard's timeout is
# its own share's, so a case that hangs is found in minutes. To run a single case, run the
# binary itself with --gtest_filter. A binary gets about one shard for each eight seconds
# of its cases (SHARDS, WINDOW_SHARDS); TIMEOUT is each shard's, in seconds.
function(zel_tests folder)
  cmake_parse_arguments(ARG "" "SHARDS;WINDOW_SHARDS;TIMEOUT" "LIBS" ${ARGN})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  if(NOT ARG_WINDOW_SHARDS)
    set(ARG_WINDOW_SHARDS 1)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  set(logic ${all})
  list(FILTER logic EXCLUDE REGEX "WindowTest\\.cpp$")
  set(windows ${all})
  list(FILTER windows INCLUDE REGEX "WindowTest\\.cpp$")
  if(logic)
    add_executable(${folder}_tests ${logic})
    target_link_libraries(${folder}_tests PRIVATE ${ARG_LIBS} zel_test_support_core GTest::gtest GTest::gmock Qt6::Test)
    zel_test_shards(${folder}_tests ${ARG_SHARDS} ${ARG_TIMEOUT})
  endif()
  if(windows)
    add_executable(${folder}_window_tests ${windows})
    target_link_libraries(${folder}_window_tests PRIVATE ${ARG_LIBS} zel_test_support_gui GTest::gtest GTest::gmock Qt6::Test)
    zel_test_shards(${folder}_window_tests ${ARG_WINDOW_SHARDS} ${ARG_TIMEOUT})
  endif()
endfunction()

# The ctest entries of one test binary: <binary>.<n>of<shards>, each run through the wrapper
# that names the failing cases at the end of the output ctest shows.
function(zel_test_shards target shards timeout)
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(name ${target}.${number}of${shards})
    add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tests/support/run-gtest $<TARGET_FILE:${target}>)
    set_tests_properties(${name} PROPERTIES
                         ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}"
                         TIMEOUT ${timeout} LABELS unit)
  endforeach()
endfunction()
