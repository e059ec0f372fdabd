#include "cli/program_text.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    }
    std::fputs("Usage: vq8ctl [--port PORT] [--trace FILE] [--json] COMMAND [ARGUMENTS]\n", stderr);
    return 2;
}
