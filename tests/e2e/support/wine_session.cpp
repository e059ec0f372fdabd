/*
 * Keeps a shared lock on PREFIX.users for each held prefix. At exit, SIGINT or SIGTERM it drops
 * each lock and runs tools/wine-stop for that prefix. HoldWineSession fills the slots of `held`
 * and installs the handlers with the first one; EndSessionsIfUnused walks them.
 */
#include "tests/e2e/support/wine_session.h"

#include "tests/e2e/support/wine_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

// A held session: its lock, and tools/wine-stop's arguments and
// environment (WINEPREFIX the prefix), made before any signal can come: the
// handler only forks and execs.
struct HeldSession {
    int lock = -1;
    std::vector<std::string> environment;
    std::vector<char*> environmentPointers;
};

constexpr int MostSessions = 4;
HeldSession held[MostSessions];
int heldCount = 0;
std::string stopCommand;
char ifUnused[] = "--if-unused";
char* stopArguments[3];

void EndSessionsIfUnused() {
    for (int index = 0; index < heldCount; ++index) {
        HeldSession& session = held[index];
        if (session.lock < 0) continue;
        // Released first, so this process's own lock does not count as a use; the -1 keeps a
        // second pass from stopping the session again.
        close(session.lock);
        session.lock = -1;
        pid_t child = fork();
        if (child == 0) {
            execve(stopArguments[0], stopArguments, session.environmentPointers.data());
            // Unlike exit, _exit does not run the atexit handler inherited from the parent.
            _exit(127);
        }
        if (child > 0) {
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
}

void EndSessionsOnSignal(int signal) {
    EndSessionsIfUnused();
    ::signal(signal, SIG_DFL);
    // With the default action restored, the parent sees a death by signal.
    raise(signal);
}

}  // namespace

void HoldWineSession(const std::string& prefix) {
    if (heldCount == MostSessions) return;
    for (int index = 0; index < heldCount; ++index) {
        // WINEPREFIX is always pushed last, so back() identifies the session.
        if (held[index].environment.back() == "WINEPREFIX=" + prefix) return;
    }
    std::string lock = prefix + ".users";
    // O_CLOEXEC keeps started programs from inheriting the lock and outliving this process with
    // it.
    int fd = open(lock.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    while (flock(fd, LOCK_SH) != 0) {
        if (errno != EINTR) {
            close(fd);
            return;
        }
    }
    HeldSession& session = held[heldCount];
    session.lock = fd;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::strncmp(*variable, "WINEPREFIX=", 11) != 0) session.environment.emplace_back(*variable);
    }
    session.environment.push_back("WINEPREFIX=" + prefix);
    // Taken only once the vector is complete: further growth could move the strings and leave
    // these pointers dangling.
    for (std::string& variable : session.environment) session.environmentPointers.push_back(variable.data());
    session.environmentPointers.push_back(nullptr);
    // Counted only when the slot is filled, so a signal never meets a half-made session.
    if (heldCount++ > 0) return;
    stopCommand = SourceRoot() + "/tools/wine-stop";
    stopArguments[0] = stopCommand.data();
    stopArguments[1] = ifUnused;
    stopArguments[2] = nullptr;
    std::atexit(EndSessionsIfUnused);
    struct sigaction action {};
    action.sa_handler = EndSessionsOnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
