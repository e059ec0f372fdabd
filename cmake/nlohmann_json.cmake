# nlohmann/json from Debian's nlohmann-json3-dev (header-only) as the
# target vq8_json, for the native and the cross build alike. The cross
# compiler must not see /usr/include as a whole, which holds the Linux C
# headers, so the target reaches the headers through a folder of its own
# that holds only a link to /usr/include/nlohmann.
set(VQ8_JSON_HEADERS /usr/include/nlohmann)
if(NOT EXISTS ${VQ8_JSON_HEADERS}/json.hpp)
  message(FATAL_ERROR "${VQ8_JSON_HEADERS}/json.hpp is missing: run tools/bootstrap (nlohmann-json3-dev)")
endif()
set(vq8_json_include ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${vq8_json_include})
file(CREATE_LINK ${VQ8_JSON_HEADERS} ${vq8_json_include}/nlohmann SYMBOLIC)
add_library(vq8_json INTERFACE)
target_include_directories(vq8_json SYSTEM INTERFACE ${vq8_json_include})
