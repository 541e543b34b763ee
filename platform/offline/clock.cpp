// The offline backend's virtual clock: it moves only when the show waits, and the sound is rendered as it moves.
#include <cstdio>
#include <cstdlib>

#include "platform/offline/state.h"
#include "platform/win32_core.h"

using offline::CurrentState;

namespace backend {

std::uint64_t ClockMs() { return CurrentState().clockMs; }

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

}  // namespace backend

DWORD GetTickCount() {
    const offline::State& state = CurrentState();
    // The system's count is 32 bits and wraps after about 49.7 days.
    return static_cast<DWORD>(state.settings.startTicks + state.clockMs);
}
