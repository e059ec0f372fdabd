#include "cli/console.h"
#include "cli/program.h"

int main(int argc, char** argv) {
    PrepareConsole();
    return RunProgram(ProgramArguments(argc, argv));
}
