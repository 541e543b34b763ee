// The scripted backend: waits jump the clock to the time asked for, so nothing ever sleeps.
#include "tests/support/scripted_backend.h"

#include "platform/win32_core.h"

namespace scripted {

Backend& Current() {
    static Backend backend;
    return backend;
}

Backend& Reset() { return Current() = Backend{}; }

}  // namespace scripted

namespace backend {

std::uint64_t ClockMs() { return scripted::Current().clockMs; }

void PollEvents(MessageQueue&) {}

void WaitForEvents(std::optional<std::uint64_t> untilMs) {
    scripted::Backend& state = scripted::Current();
    state.waits.push_back(untilMs);
    if (untilMs && *untilMs > state.clockMs) state.clockMs = *untilMs;
}

void OpenWindow(HWND) {}
void ShowNativeWindow(HWND) {}
void CloseWindow(HWND) {}

DisplayMode DesktopMode() { return DisplayMode{1280, 800, 32}; }

void DisplayModeChanged() { ++scripted::Current().displayModeChanges; }

void SetCursorVisible(bool visible) { scripted::Current().cursorVisible = visible; }

}  // namespace backend
