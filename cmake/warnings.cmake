# Warnings for the project's own targets; third-party code is built without them.
add_library(vq8_warnings INTERFACE)
target_compile_options(vq8_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align
  -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
if(VQ8_WERROR)
  target_compile_options(vq8_warnings INTERFACE -Werror)
endif()
