// The offline backend's input: Esc and closing the window after the frames a test asks for, and a close asked
// for from outside (a signal).
#include <csignal>

#include "platform/offline/state.h"
#include "platform/win32_core.h"

using offline::CurrentState;

namespace {

volatile std::sig_atomic_t CloseRequested = 0;

}  // namespace

void offline::RequestClose() { CloseRequested = 1; }

namespace backend {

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

}  // namespace backend
