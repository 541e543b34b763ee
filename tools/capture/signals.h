// The signals that end a capture: Ctrl-C, SIGTERM and a closed terminal.
#pragma once

// Handles SIGINT, SIGTERM and SIGHUP with handler, except a signal the capture was started ignoring, which stays
// ignored: nohup's SIGHUP, or SIGINT for a job that a non-interactive shell starts with &. Interrupted reads and
// writes are restarted, so a frame being written is not lost to the signal.
void HandleEndingSignals(void (*handler)(int));
