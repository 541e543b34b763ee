// Message boxes are shown from a child process (SDL forks one on X11 and Wayland). While a box waits for its
// answer, this ties that process to the show: it dies with the show, and a quit signal takes it down.
#pragma once

#include <atomic>
#include <csignal>
#include <thread>

namespace live {

class BoxGuard {
public:
    // From here on a process forked for the box dies with the show, and SIGINT and SIGTERM (where they are
    // not ignored) kill that process instead of waiting for the answer.
    BoxGuard();
    // Puts SDL's signal handlers back; a quit signal that came meanwhile is for the caller to deliver.
    ~BoxGuard();
    BoxGuard(const BoxGuard&) = delete;
    BoxGuard& operator=(const BoxGuard&) = delete;

    // A quit signal came while the guard was on.
    bool QuitRequested() const { return quitRequested; }

private:
    void Watch();

    int wakePipe[2] = {-1, -1};  // a quit signal, or the guard's end, wakes the watcher
    int boxPipe[2] = {-1, -1};   // the box's process sends its id
    struct sigaction previousInterrupt {};
    struct sigaction previousTerminate {};
    std::atomic<bool> watching{false};
    std::atomic<bool> quitRequested{false};
    std::thread watcher;
};

}  // namespace live
