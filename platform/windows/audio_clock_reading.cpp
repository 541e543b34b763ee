// The audio clock's position run on to now, in the show's frames.
#include "platform/windows/audio_clock_reading.h"

std::uint64_t Rescale(std::uint64_t value, std::uint64_t from, std::uint64_t to) {
    return value / from * to + value % from * to / from;
}

std::optional<std::uint64_t> HeardFromAudioClock(std::uint64_t position, std::uint64_t frequency,
                                                 std::uint64_t readHns, std::uint64_t nowHns, int rate) {
    if (frequency == 0) return std::nullopt;
    constexpr std::uint64_t HnsPerSecond = 10000000;
    const auto frameRate = static_cast<std::uint64_t>(rate);
    // A reading taken after the caller's own look at the counter has nothing to run on.
    const std::uint64_t sinceRead = nowHns > readHns ? nowHns - readHns : 0;
    return Rescale(position, frequency, frameRate) + Rescale(sinceRead, HnsPerSecond, frameRate);
}
