#include "tests/e2e/support/wine_session.h"

#include "tests/e2e/support/wine_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

extern char** environ;

namespace {

int heldSession = -1;
// Ready before any signal can come: a handler only forks and execs.
std::string stopCommand;
char* stopArguments[3];

void EndSessionIfUnused() {
    if (heldSession < 0) return;
    close(heldSession);
    heldSession = -1;
    pid_t child = fork();
    if (child == 0) {
        execve(stopArguments[0], stopArguments, environ);
        _exit(127);
    }
    if (child > 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

void EndSessionOnSignal(int signal) {
    EndSessionIfUnused();
    ::signal(signal, SIG_DFL);
    raise(signal);
}

}  // namespace

void HoldWineSession() {
    if (heldSession >= 0) return;
    std::string lock = WinePrefix() + ".users";
    int fd = open(lock.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    while (flock(fd, LOCK_SH) != 0) {
        if (errno != EINTR) {
            close(fd);
            return;
        }
    }
    heldSession = fd;
    stopCommand = SourceRoot() + "/tools/wine-stop";
    static char ifUnused[] = "--if-unused";
    stopArguments[0] = stopCommand.data();
    stopArguments[1] = ifUnused;
    stopArguments[2] = nullptr;
    std::atexit(EndSessionIfUnused);
    struct sigaction action {};
    action.sa_handler = EndSessionOnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
