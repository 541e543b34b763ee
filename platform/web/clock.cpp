// The page's monotonic clock (performance.now()) that timers, the tick count and the sound's time stamps run on.
#include <emscripten.h>

#include "platform/web/web.h"

std::uint64_t backend::ClockMs() { return static_cast<std::uint64_t>(emscripten_get_now()); }

// Milliseconds since the page started: far from the 32-bit wrap.
DWORD GetTickCount() { return static_cast<DWORD>(backend::ClockMs()); }
