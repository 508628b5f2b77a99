# Fuzz targets: fuzz/<name>/*.cpp define LLVMFuzzerTestOneInput for one reader of outside
# data, and fuzz/<name>/corpus/ holds its seeds.
#
# With ZEL_FUZZING (Clang, scripts/fuzz) every target is a libFuzzer program under
# AddressSanitizer and UndefinedBehaviorSanitizer. Without it (the normal build, any
# compiler) each target is linked with a small main that replays its seed corpus, and the
# test command runs that replay, so a reader change that breaks a target's checks fails
# the tests in seconds.
function(zel_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  add_executable(fuzz_${name} ${sources})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS} zel_fuzz_support)
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  if(ZEL_FUZZING)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(fuzz_${name} PRIVATE zel_fuzz_replay)
    add_test(NAME fuzz.${name} COMMAND fuzz_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}/corpus)
    set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 120)
  endif()
  set_property(GLOBAL APPEND PROPERTY ZEL_FUZZ_TARGETS fuzz_${name})
endfunction()
