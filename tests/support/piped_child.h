#pragma once

// A program started as a child process with pipes on its standard output
// and error, and on its standard input a pipe or a terminal given.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

struct PipedChild {
    pid_t pid = -1;
    int input = -1;  // the write end of its standard input's pipe; -1 with a terminal given
    int output = -1;
    int errors = -1;
};

// Starts `path` with `arguments`; `terminal`, when not -1, becomes its
// standard input (the caller keeps it). A child that cannot start ends with 127.
inline PipedChild SpawnPiped(const char* path, std::vector<std::string> arguments, int terminal = -1) {
    std::array<int, 2> input{-1, -1};
    std::array<int, 2> output{};
    std::array<int, 2> errors{};
    if (terminal < 0 && pipe(input.data()) != 0) return {};
    if (pipe(output.data()) != 0 || pipe(errors.data()) != 0) return {};
    PipedChild child;
    child.pid = fork();
    if (child.pid == 0) {
        dup2(terminal >= 0 ? terminal : input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        dup2(errors[1], STDERR_FILENO);
        for (int fd : {input[0], input[1], output[0], output[1], errors[0], errors[1]}) {
            if (fd >= 0) close(fd);
        }
        if (terminal >= 0) close(terminal);
        arguments.insert(arguments.begin(), path);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(path, argv.data());
        _exit(127);
    }
    if (input[0] >= 0) close(input[0]);
    close(output[1]);
    close(errors[1]);
    child.input = input[1];
    child.output = output[0];
    child.errors = errors[0];
    return child;
}
