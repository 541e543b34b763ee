// posix_spawn with the file actions the capture needs, and waitpid's status told in words.
#include "tools/capture/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Starts programs with posix_spawnp and reaps them. Spawn sets up the child's standard streams and
// descriptor 3 as file actions. When a pipe is asked for, the parent keeps only its write end, as
// a FILE that the caller writes and closes. WaitFor turns waitpid's status into a message naming
// the program, and Run chains the two for a child that needs neither a pipe nor a log.
extern char** environ;

pid_t Spawn(const std::vector<std::string>& arguments, const ChildStart& how, std::string* error) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int fds[2] = {-1, -1};
    // O_CLOEXEC keeps the write end out of the child, whose standard input would otherwise never
    // reach end of file. The dup2 onto descriptor 0 still passes the read end.
    if (how.stdinPipe && pipe2(fds, O_CLOEXEC) != 0) {
        *error = std::strerror(errno);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (how.stdinPipe)
        posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!how.outputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, how.outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // This comes after the open, so standard error joins the file just opened on standard
        // output.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    // A dup2 copy onto 3 loses close-on-exec, so a descriptor made with O_CLOEXEC still reaches
    // the child there.
    if (how.reportFd >= 0) posix_spawn_file_actions_adddup2(&actions, how.reportFd, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (how.ownGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // Group 0 makes the child the leader of a new group, numbered by its own pid.
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t child = -1;
    const int failed = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number instead of setting errno.
    if (failed) *error = std::strerror(failed);
    if (how.stdinPipe) {
        close(fds[0]);
        *how.stdinPipe = failed ? nullptr : fdopen(fds[1], "wb");
        if (failed) close(fds[1]);
    }
    return failed ? -1 : child;
}

std::string WaitFor(pid_t child, const std::string& program, int* exitCode) {
    if (exitCode) *exitCode = -1;
    int status = 0;
    // A signal arriving during the wait only restarts it.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return std::strerror(errno);
    if (WIFEXITED(status)) {
        if (exitCode) *exitCode = WEXITSTATUS(status);
        return WEXITSTATUS(status) == 0 ? "" : program + " exited with code " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) return program + " was stopped by " + strsignal(WTERMSIG(status));
    return program + " ended abnormally";
}

std::string Run(const std::vector<std::string>& arguments) {
    std::string error;
    const pid_t child = Spawn(arguments, ChildStart{}, &error);
    return child > 0 ? WaitFor(child, arguments[0]) : "cannot start " + arguments[0] + ": " + error;
}
