// Starting and reaping the programs the capture runs: ffmpeg, and for --jobs the parts, copies of itself.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

struct ChildStart {
    std::FILE** stdinPipe = nullptr;  // when given: a pipe the caller writes becomes the child's standard input
    std::string outputFile;           // when given: standard output and error go to this file (else inherited)
    int reportFd = -1;                // when given: becomes the child's descriptor 3, for its progress
    bool ownGroup = true;             // a process group of its own, so that a Ctrl-C meant for the capture misses it
};

// Starts a program found on the path, its standard input /dev/null unless a pipe is asked for. On failure
// returns -1 with the reason in *error.
pid_t Spawn(const std::vector<std::string>& arguments, const ChildStart& how, std::string* error);

// How the child ended, in words naming the program: empty when it exited with 0. *exitCode, when given, gets the
// exit code, or -1 when a signal ended it.
std::string WaitFor(pid_t child, const std::string& program, int* exitCode = nullptr);

// Spawns and waits: empty when the program exited with 0, otherwise why not.
std::string Run(const std::vector<std::string>& arguments);
