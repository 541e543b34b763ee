// Ties the process that shows a message box to the show: a parent-death signal for it, and a watcher that
// kills it when a quit signal comes.
#include "platform/live/box_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace {

// What the handlers and the fork hook reach; set only while a guard is on, one at a time.
int WakeWriteEnd = -1;
int BoxIdWriteEnd = -1;
pid_t GuardingProcess = 0;

constexpr char QuitByte = 'q';
constexpr char DoneByte = 'd';

void WriteAll(int fd, const void* data, size_t size) {
    while (write(fd, data, size) < 0 && errno == EINTR) {
    }
}

void OnQuitSignal(int) {
    const int savedErrno = errno;
    WriteAll(WakeWriteEnd, &QuitByte, 1);
    errno = savedErrno;
}

// Runs in every child forked while a guard is on (SDL forks exactly one for the box).
void TieChildToShow() {
    if (BoxIdWriteEnd < 0) return;
    // Killed when the thread that forked it ends: the show's main thread, so with the show, even by SIGKILL.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != GuardingProcess) _exit(1);  // the show ended before the line above
    const pid_t self = getpid();
    WriteAll(BoxIdWriteEnd, &self, sizeof self);
}

void InstallQuitHandler(int signal, struct sigaction* previous) {
    sigaction(signal, nullptr, previous);
    if (previous->sa_handler == SIG_IGN) return;  // ignored by whoever started the show: stays ignored
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

}  // namespace

namespace live {

BoxGuard::BoxGuard() {
    static const bool hooked = pthread_atfork(nullptr, nullptr, TieChildToShow) == 0;
    if (!hooked || pipe2(wakePipe, O_CLOEXEC) != 0) return;
    if (pipe2(boxPipe, O_CLOEXEC) != 0) {
        close(wakePipe[0]);
        close(wakePipe[1]);
        wakePipe[0] = wakePipe[1] = -1;
        return;
    }
    WakeWriteEnd = wakePipe[1];
    BoxIdWriteEnd = boxPipe[1];
    GuardingProcess = getpid();
    InstallQuitHandler(SIGINT, &previousInterrupt);
    InstallQuitHandler(SIGTERM, &previousTerminate);
    watcher = std::thread(&BoxGuard::Watch, this);
    // SDL forks the box's process next: the watcher must be past its start, which takes locks (the allocator's
    // among them) that a child forked meanwhile would find held forever.
    while (!watching) std::this_thread::yield();
}

BoxGuard::~BoxGuard() {
    if (!watcher.joinable()) return;
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
    WriteAll(wakePipe[1], &DoneByte, 1);
    watcher.join();
    BoxIdWriteEnd = WakeWriteEnd = -1;
    for (int fd : {wakePipe[0], wakePipe[1], boxPipe[0], boxPipe[1]}) close(fd);
}

void BoxGuard::Watch() {
    pid_t box = 0;
    pollfd waits[2] = {{wakePipe[0], POLLIN, 0}, {boxPipe[0], POLLIN, 0}};
    watching = true;
    for (;;) {
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (waits[1].revents & POLLIN) {
            pid_t forked = 0;
            if (read(boxPipe[0], &forked, sizeof forked) == sizeof forked) box = forked;
        }
        if (waits[0].revents & POLLIN) {
            char byte = 0;
            if (read(wakePipe[0], &byte, 1) == 1 && byte == DoneByte) return;
            quitRequested = true;
        }
        // The id stays the box's own until SDL reaps the process as the box returns, just before the guard ends.
        if (quitRequested && box > 0) {
            kill(box, SIGKILL);
            box = 0;
        }
    }
}

}  // namespace live
