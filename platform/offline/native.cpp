// The native side of the Win32 subset on a virtual clock: the clock, scripted input, message boxes, ticks.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/offline/state.h"
#include "platform/win32_core.h"

using offline::CurrentState;

namespace {

volatile std::sig_atomic_t CloseRequested = 0;

}  // namespace

void offline::RequestClose() { CloseRequested = 1; }

namespace backend {

std::uint64_t ClockMs() { return CurrentState().clockMs; }

void PollEvents(MessageQueue& queue) {
    offline::State& state = CurrentState();
    HWND window = MainWindow();
    if (!window) return;
    const auto due = [&](const std::optional<std::uint64_t>& after, bool& posted) {
        if (posted || !after || state.framesPresented - state.framesAtConfigure < *after) return false;
        posted = true;
        return true;
    };
    if (due(state.settings.escapeAfterFrames, state.escapePosted)) queue.Post(window, WM_KEYDOWN, VK_ESCAPE, 0);
    if (due(state.settings.closeAfterFrames, state.closePosted)) queue.Post(window, WM_CLOSE, 0, 0);
    if (CloseRequested) {
        CloseRequested = 0;
        queue.Post(window, WM_CLOSE, 0, 0);
    }
}

void WaitForEvents(std::optional<std::uint64_t> untilMs) {
    offline::State& state = CurrentState();
    if (!untilMs) {
        // Nothing queued and no timer: on a real system the show would wait for input forever.
        std::fprintf(stderr, "offline: the show waits for input that never comes (no timer, nothing queued)\n");
        std::exit(2);
    }
    if (*untilMs <= state.clockMs) return;
    const std::uint64_t elapsed = *untilMs - state.clockMs;
    state.clockMs = *untilMs;
    offline::AdvanceSound(elapsed);
}

void OpenWindow(HWND) {}

// The client keeps the size it was created with, windowed or in the virtual display mode.
void ShowNativeWindow(HWND) {}

void CloseWindow(HWND) { offline::NoteEvent("window closed"); }

DisplayMode DesktopMode() {
    return DisplayMode{offline::DesktopWidth, offline::DesktopHeight, offline::DesktopBitsPerPixel};
}

void DisplayModeChanged() { offline::NoteEvent("display mode changed"); }

void SetCursorVisible(bool visible) { CurrentState().cursorVisible = visible; }

}  // namespace backend

DWORD GetTickCount() {
    const offline::State& state = CurrentState();
    // The system's count is 32 bits and wraps after about 49.7 days.
    return static_cast<DWORD>(state.settings.startTicks + state.clockMs);
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    offline::State& state = CurrentState();
    const bool yesNo = (type & MB_TYPEMASK) == MB_YESNO;
    int answer = yesNo ? IDNO : IDOK;
    if (state.answersUsed < state.settings.answers.size()) answer = state.settings.answers[state.answersUsed++];
    const char* answerName = answer == IDYES ? "Yes" : answer == IDNO ? "No" : "OK";
    std::fprintf(stderr, "[%s] %s -> %s\n", caption ? caption : "", text ? text : "", answerName);
    return answer;
}
