# The program's version: the project's, or VQ8_VERSION_OVERRIDE (packages
# that tests build with a higher version). Sets VQ8_VERSION and its three
# parts, checked against what a VERSIONINFO record and an MSI can hold, and
# writes it to vq8-version.txt in the build tree for tools/package.
set(VQ8_VERSION_OVERRIDE "" CACHE STRING "Program version in place of the project's, MAJOR.MINOR.PATCH")

if(VQ8_VERSION_OVERRIDE)
  set(VQ8_VERSION "${VQ8_VERSION_OVERRIDE}")
else()
  set(VQ8_VERSION "${PROJECT_VERSION}")
endif()
if(NOT VQ8_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
  message(FATAL_ERROR "version '${VQ8_VERSION}' is not MAJOR.MINOR.PATCH")
endif()
set(VQ8_VERSION_MAJOR ${CMAKE_MATCH_1})
set(VQ8_VERSION_MINOR ${CMAKE_MATCH_2})
set(VQ8_VERSION_PATCH ${CMAKE_MATCH_3})
# An MSI's ProductVersion holds at most 255.255.65535.
if(VQ8_VERSION_MAJOR GREATER 255 OR VQ8_VERSION_MINOR GREATER 255 OR VQ8_VERSION_PATCH GREATER 65535)
  message(FATAL_ERROR "version '${VQ8_VERSION}' exceeds 255.255.65535")
endif()
file(WRITE ${CMAKE_BINARY_DIR}/vq8-version.txt "${VQ8_VERSION}\n")

# vq8_program_headers(<name>): version.h in the current build folder, and
# the target <name> that writes commit.h beside it. The commit is looked up
# at every build; the header changes only with it.
function(vq8_program_headers name)
  configure_file(${PROJECT_SOURCE_DIR}/resources/version.h.in ${CMAKE_CURRENT_BINARY_DIR}/version.h @ONLY)
  add_custom_target(${name}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/commit.h
      -P ${PROJECT_SOURCE_DIR}/cmake/write_commit_header.cmake
    BYPRODUCTS ${CMAKE_CURRENT_BINARY_DIR}/commit.h
    COMMENT "Looking up the commit"
    VERBATIM)
endfunction()
