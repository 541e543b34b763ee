// The monotonic clock that timers, the tick count and the sound's time stamps run on.
#include <chrono>

#include "platform/live/live.h"

std::uint64_t live::MonotonicUs() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

std::uint64_t live::MonotonicMs() { return MonotonicUs() / 1000; }

std::uint64_t backend::ClockMs() { return live::MonotonicMs(); }

// The system's count is 32 bits and wraps after about 49.7 days of uptime.
DWORD GetTickCount() { return static_cast<DWORD>(live::MonotonicMs()); }
