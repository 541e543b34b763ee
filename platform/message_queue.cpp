// The thread's message queue: priorities, coalescing and drift-free timers, free of any display.
#include "platform/message_queue.h"

#include <algorithm>

namespace {

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, std::uint64_t nowMs) {
    MSG made{};
    made.hwnd = window;
    made.message = message;
    made.wParam = wParam;
    made.lParam = lParam;
    made.time = static_cast<DWORD>(nowMs);
    return made;
}

}  // namespace

void MessageQueue::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Posted messages carry no time yet; Take stamps them with the moment they are taken.
    posted.push_back(MakeMessage(window, message, wParam, lParam, 0));
}

// Only the latest exit code is kept; it is delivered once, after every posted message.
void MessageQueue::PostQuit(int exitCode) { quitCode = exitCode; }

void MessageQueue::Invalidate(HWND window) {
    // Each window is listed at most once, so repeated invalidations coalesce into one WM_PAINT.
    if (!IsInvalid(window)) invalid.push_back(window);
}

void MessageQueue::Validate(HWND window) {
    invalid.erase(std::remove(invalid.begin(), invalid.end(), window), invalid.end());
}

bool MessageQueue::IsInvalid(HWND window) const {
    return std::find(invalid.begin(), invalid.end(), window) != invalid.end();
}

void MessageQueue::StartTimer(HWND window, UINT_PTR id, UINT periodMs, std::uint64_t nowMs) {
    // A zero period is raised to 1 ms, which also keeps Take's division by the period from
    // dividing by zero.
    const std::uint64_t period = std::max<std::uint64_t>(periodMs, 1);
    // Restarting a window's timer id replaces it: the first tick falls one period from now.
    StopTimer(window, id);
    timers.push_back(Timer{window, id, period, nowMs + period});
}

bool MessageQueue::StopTimer(HWND window, UINT_PTR id) {
    const auto before = timers.size();
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const Timer& t) { return t.window == window && t.id == id; }),
                 timers.end());
    return timers.size() != before;
}

// The earliest due time over all timers, empty when there are none.
std::optional<std::uint64_t> MessageQueue::NextTimerDue() const {
    std::optional<std::uint64_t> next;
    for (const Timer& t : timers)
        if (!next || t.dueMs < *next) next = t.dueMs;
    return next;
}

// Drops the window's posted messages, its pending paint and its timers.
void MessageQueue::ForgetWindow(HWND window) {
    posted.erase(std::remove_if(posted.begin(), posted.end(), [&](const MSG& m) { return m.hwnd == window; }),
                 posted.end());
    Validate(window);
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == window; }),
                 timers.end());
}

// Priority: posted messages, then quit, then paint, then the earliest overdue timer.
bool MessageQueue::Take(std::uint64_t nowMs, MSG* message) {
    if (!posted.empty()) {
        *message = posted.front();
        message->time = static_cast<DWORD>(nowMs);
        posted.pop_front();
        return true;
    }
    if (quitCode) {
        *message = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(*quitCode), 0, nowMs);
        quitCode.reset();
        return true;
    }
    if (!invalid.empty()) {
        *message = MakeMessage(invalid.front(), WM_PAINT, 0, 0, nowMs);
        // The paint stays queued until Validate, so every Take returns it again until the window
        // is validated.
        return true;
    }
    Timer* due = nullptr;
    for (Timer& t : timers)
        if (t.dueMs <= nowMs && (!due || t.dueMs < due->dueMs)) due = &t;
    if (!due) return false;
    // Every period that has elapsed since the due time folds into this one message.
    const std::uint64_t missed = (nowMs - due->dueMs) / due->periodMs;
    due->dueMs += (missed + 1) * due->periodMs;
    *message = MakeMessage(due->window, WM_TIMER, due->id, 0, nowMs);
    return true;
}
