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

# Sets the environment of every test discovered in target. gtest_discover_tests cannot
# carry a list in its PROPERTIES (it would keep only the first variable), so a file that
# CTest reads after the discovered tests sets it on their list.
function(zel_test_environment target env)
  set(file "${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake")
  file(WRITE "${file}"
       "if(${target}_TESTS)\n"
       "  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT [==[${env}]==])\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${file}")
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
  if(logic)
    add_executable(${folder}_tests ${logic})
    target_link_libraries(${folder}_tests PRIVATE ${ARG_LIBS} zel_test_support_core GTest::gtest GTest::gmock)
    gtest_discover_tests(${folder}_tests DISCOVERY_TIMEOUT 60)
    zel_test_environment(${folder}_tests "${env}")
  endif()
  if(windows)
    add_executable(${folder}_window_tests ${windows})
    target_link_libraries(${folder}_window_tests PRIVATE ${ARG_LIBS} zel_test_support_gui GTest::gtest GTest::gmock Qt6::Test)
    gtest_discover_tests(${folder}_window_tests DISCOVERY_TIMEOUT 60)
    zel_test_environment(${folder}_window_tests "${env}")
  endif()
endfunction()
