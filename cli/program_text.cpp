#include "cli/program_text.h"

#include "commit.h"
#include "version.h"

std::string VersionText() {
    return std::string("vq8ctl ") + VQ8_VERSION_TEXT + "\nCommit " + VQ8_COMMIT_TEXT + "\n";
}
