// The monotonic clock that timers and the tick count run on: the mixer's steady clock, which the sound's time
// stamps run on too.
#include "platform/live/live.h"
#include "platform/sound_mixer.h"

std::uint64_t live::MonotonicMs() { return MonotonicUs() / 1000; }

std::uint64_t backend::ClockMs() { return live::MonotonicMs(); }

// The system's count is 32 bits and wraps after about 49.7 days of uptime.
DWORD GetTickCount() { return static_cast<DWORD>(live::MonotonicMs()); }
