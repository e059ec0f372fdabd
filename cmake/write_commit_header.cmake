# Writes OUTPUT, a header naming the commit the tree was built from, marked
# "-dirty" when the work tree differs from it; run at every build, it
# rewrites the header only when the text changed.
#
#   cmake -DSOURCE_DIR=<tree> -DOUTPUT=<header> -P write_commit_header.cmake
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --verify HEAD
  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed)
  set(commit "unknown")
else()
  execute_process(COMMAND git -C "${SOURCE_DIR}" status --porcelain
    OUTPUT_VARIABLE changes ERROR_QUIET RESULT_VARIABLE failed)
  if(failed OR NOT changes STREQUAL "")
    string(APPEND commit "-dirty")
  endif()
endif()
set(text "#pragma once\n\n// The commit the program was built from.\n#define VQ8_COMMIT_TEXT \"${commit}\"\n#define VQ8_BUILT_FROM_TEXT \"Built from commit ${commit}\"\n")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
