#include "cli/console.h"
#include "cli/program.h"
#include "language/language_start.h"

int main(int argc, char** argv) {
    StartLanguage();
    PrepareConsole();
    return RunProgram(ProgramArguments(argc, argv));
}
