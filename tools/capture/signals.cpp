// sigaction for the ending signals, leaving alone those ignored from the start.
#include "tools/capture/signals.h"

#include <csignal>
#include <initializer_list>

void HandleEndingSignals(void (*handler)(int)) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        struct sigaction wanted {};
        wanted.sa_handler = handler;
        wanted.sa_flags = SA_RESTART;
        sigemptyset(&wanted.sa_mask);
        sigaction(signal, &wanted, nullptr);
    }
}
