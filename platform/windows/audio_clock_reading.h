// The heard frame from one reading of a WASAPI stream's audio clock, as plain arithmetic (no system calls), so
// that it is checked on any host.
#pragma once

#include <cstdint>
#include <optional>

// value in units `from` a second, given in units `to` a second, rounded down without overflowing on the way.
std::uint64_t Rescale(std::uint64_t value, std::uint64_t from, std::uint64_t to);

// The frame heard at nowHns: the clock's position, in its units `frequency` a second, was `position` at readHns
// (both times in 100 ns units of the performance counter), and the sound runs on in real time from there. The
// clock's position is the frame the speakers play (the stream's latency already lies behind it). Nothing while the
// clock's frequency is unknown (0).
std::optional<std::uint64_t> HeardFromAudioClock(std::uint64_t position, std::uint64_t frequency,
                                                 std::uint64_t readHns, std::uint64_t nowHns, int rate);
