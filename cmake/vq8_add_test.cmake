# vq8_add_test(<name> SOURCES <files...> [LIBS <targets...>] [EMULATOR <command...>] [SERIAL] [LABEL <label>]
#              [LOCK <resource>] [FIXTURE <name>] [X86_64 <gtest patterns...>])
#
# LOCK names a resource that the cases of all tests naming it never use at
# the same time (the focus of a Wine desktop, say).
#
# One GoogleTest executable whose cases CTest lists one by one. In the Windows
# build the cases run under Wine (the cross-compiling emulator); EMULATOR
# replaces that command, for tests that need a fixture around Wine.
#
# FIXTURE names a CTest fixture (FIXTURES_REQUIRED) that each case needs, a
# server started before them, say.
#
# X86_64 picks the cases, by GoogleTest filter patterns, that also run against the
# x86-64 build: their label is <label>-x86-64, which `ctest -L <label>`
# matches too.
function(vq8_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SERIAL" "LABEL;LOCK;FIXTURE" "SOURCES;LIBS;EMULATOR;X86_64")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gtest_main vq8_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(WIN32 AND (vq8_windows IN_LIST arg_LIBS OR vq8_ui IN_LIST arg_LIBS))
    target_precompile_headers(${name} REUSE_FROM vq8_test_pch_windows)
  else()
    target_precompile_headers(${name} REUSE_FROM vq8_test_pch)
  endif()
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
  if(arg_FIXTURE)
    list(APPEND properties FIXTURES_REQUIRED ${arg_FIXTURE})
  endif()
  set(labels)
  if(arg_LABEL)
    set(labels LABELS ${arg_LABEL})
  endif()
  if(arg_X86_64)
    list(JOIN arg_X86_64 ":" x86_64_filter)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "${x86_64_filter}"
      TEST_LIST ${name}_x86_64_cases PROPERTIES ${properties} LABELS ${arg_LABEL}-x86-64)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "-${x86_64_filter}"
      PROPERTIES ${properties} ${labels})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${properties} ${labels})
  endif()
endfunction()

# The test programs share precompiled headers, each built once: GoogleTest and
# the standard headers most tests include, and for the tests of the window
# framework and the tool's windows (Win32 code through and through) the same
# with <windows.h> and vq8_windows' definitions. GCC warns of a header that
# does not fit a test's flags (-Winvalid-pch, an error with VQ8_WERROR);
# Clang refuses it.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/vq8_test_pch.cpp CONTENT "")
set(vq8_test_pch_headers <gtest/gtest.h> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <string> <thread> <vector>)
add_library(vq8_test_pch OBJECT ${CMAKE_BINARY_DIR}/vq8_test_pch.cpp)
target_link_libraries(vq8_test_pch PRIVATE GTest::gtest vq8_warnings)
target_precompile_headers(vq8_test_pch PRIVATE ${vq8_test_pch_headers})
# Clang writes the headers' times into it unless told not to: no compile
# that uses it would be a cache hit after a clean build.
target_compile_options(vq8_test_pch PRIVATE $<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>)
if(WIN32)
  add_library(vq8_test_pch_windows OBJECT ${CMAKE_BINARY_DIR}/vq8_test_pch.cpp)
  target_link_libraries(vq8_test_pch_windows PRIVATE GTest::gtest vq8_windows vq8_warnings)
  target_precompile_headers(vq8_test_pch_windows PRIVATE ${vq8_test_pch_headers} <windows.h>)
endif()
