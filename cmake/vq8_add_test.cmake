# vq8_add_test(<name> SOURCES <files...> [LIBS <targets...>] [EMULATOR <command...>] [SERIAL] [LABEL <label>] [LOCK <resource>])
#
# LOCK names a resource that the cases of all tests naming it never use at
# the same time (the focus of a Wine desktop, say).
#
# One GoogleTest executable whose cases CTest lists one by one. In the Windows
# build the cases run under Wine (the cross-compiling emulator); EMULATOR
# replaces that command, for tests that need a fixture around Wine.
function(vq8_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SERIAL" "LABEL;LOCK" "SOURCES;LIBS;EMULATOR")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gmock GTest::gtest_main vq8_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(arg_EMULATOR)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${arg_EMULATOR}")
  endif()
  set(properties TIMEOUT 120)
  if(arg_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  if(arg_LOCK)
    list(APPEND properties RESOURCE_LOCK ${arg_LOCK})
  endif()
  if(arg_LABEL)
    list(APPEND properties LABELS ${arg_LABEL})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
