// The thread's message queue with Windows' priorities: posted messages, then quit, then paint, then timers.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <vector>

#include "platform/win32.h"

class MessageQueue {
public:
    void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void PostQuit(int exitCode);

    // Invalidations coalesce: a window is either invalid or not, and yields one WM_PAINT until validated.
    void Invalidate(HWND window);
    void Validate(HWND window);
    bool IsInvalid(HWND window) const;

    // A timer keeps its period without drift: each due time is the previous one plus the period.
    void StartTimer(HWND window, UINT_PTR id, UINT periodMs, std::uint64_t nowMs);
    bool StopTimer(HWND window, UINT_PTR id);
    std::optional<std::uint64_t> NextTimerDue() const;

    // Drops everything that belongs to a destroyed window.
    void ForgetWindow(HWND window);

    // The next message at time nowMs, in priority order; false when nothing is ready yet.
    bool Take(std::uint64_t nowMs, MSG* message);

private:
    struct Timer {
        HWND window;
        UINT_PTR id;
        std::uint64_t periodMs;
        std::uint64_t dueMs;
    };

    std::deque<MSG> posted;
    std::optional<int> quitCode;
    std::vector<HWND> invalid;  // in invalidation order
    std::vector<Timer> timers;
};
