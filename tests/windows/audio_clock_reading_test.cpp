// The heard frame from a WASAPI audio clock's reading: the clock's own units and the time since it was read; the
// performance counter's time without overflow however long the system has run.
#include "platform/windows/audio_clock_reading.h"

#include <gtest/gtest.h>

namespace {

constexpr int kRate = 44100;
constexpr std::uint64_t kBytesPerSecond = 44100 * 4;  // a shared-mode clock may count bytes of 16-bit stereo
constexpr std::uint64_t kHnsPerSecond = 10000000;
constexpr std::uint64_t kDay = 86400;

TEST(AudioClockReading, TheHeardFrameIsThePositionRunOnToNow) {
    const struct {
        const char* what;
        std::uint64_t position, frequency, readHns, nowHns, heard;
    } cases[] = {
        {"a clock in frames, read just now", 44100, 44100, 500, 500, 44100},
        {"a clock in bytes", 4 * 44100, kBytesPerSecond, 500, 500, 44100},
        {"a clock in 100 ns units", kHnsPerSecond, kHnsPerSecond, 500, 500, 44100},
        {"10 ms since the reading", 44100, 44100, 1000000, 1000000 + 100000, 44100 + 441},
        {"a reading newer than now runs on nothing", 44100, 44100, 200000, 100000, 44100},
        {"a day into the stream, a month after the system started", kDay * kBytesPerSecond, kBytesPerSecond, 30 * kDay * kHnsPerSecond,
         30 * kDay * kHnsPerSecond + kHnsPerSecond, (kDay + 1) * 44100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HeardFromAudioClock(c.position, c.frequency, c.readHns, c.nowHns, kRate), c.heard)
            << c.what;
    }
}

TEST(AudioClockReading, AClockWithoutAFrequencySaysNothing) {
    EXPECT_FALSE(HeardFromAudioClock(44100, 0, 0, 0, kRate).has_value());
}

TEST(AudioClockReading, RescaleKeepsWhatAWholeProductWouldOverflow) {
    // A performance counter at 10 MHz after 30 days, in 100 ns units: value * to alone passes 2^64.
    const std::uint64_t counter = 30 * kDay * 10000000 + 7;
    EXPECT_EQ(Rescale(counter, 10000000, kHnsPerSecond), counter);
    // At 3 MHz, 2 ticks make 6 whole hns and 2/3 of one, rounded down.
    EXPECT_EQ(Rescale(30 * kDay * 3000000 + 2, 3000000, kHnsPerSecond), 30 * kDay * kHnsPerSecond + 6);
}

}  // namespace
