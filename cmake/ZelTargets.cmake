include(GoogleTest)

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
function(zel_tests folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  set(logic ${all})
  list(FILTER logic EXCLUDE REGEX "WindowTest\\.cpp$")
  set(windows ${all})
  list(FILTER windows INCLUDE REGEX "WindowTest\\.cpp$")
  set(env "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;ZEL_TEST_FIXTURES=${CMAKE_CURRENT_SOURCE_DIR}/fixtures;ZEL_SHARE_DIR=${ZEL_SHARE_DIR};ZEL_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
  # gtest_discover_tests expands its properties several times before writing them, and each
  # expansion splits the list at ";" (only the first variable would arrive): every ";"
  # carries the escapes those expansions remove.
  string(REPLACE ";" "\\\\\\\\\\\\\\\\;" env "${env}")
  if(logic)
    add_executable(${folder}_tests ${logic})
    target_link_libraries(${folder}_tests PRIVATE ${ARG_LIBS} zel_test_support_core GTest::gtest GTest::gmock)
    gtest_discover_tests(${folder}_tests PROPERTIES ENVIRONMENT "${env}" DISCOVERY_TIMEOUT 60)
  endif()
  if(windows)
    add_executable(${folder}_window_tests ${windows})
    target_link_libraries(${folder}_window_tests PRIVATE ${ARG_LIBS} zel_test_support_gui GTest::gtest GTest::gmock Qt6::Test)
    gtest_discover_tests(${folder}_window_tests PROPERTIES ENVIRONMENT "${env}" DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
