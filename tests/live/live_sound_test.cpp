// The live sound output and the sound library's calls over it: the song runs in real time when SDL's dummy
// driver is asked for and with no device at all, the heard sound trails the mixed by the latency, empty handles and
// calls after closing are harmless, the song's end is remembered when no reading lands on it, and the process
// exits cleanly while the song plays.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/live/sound_output.h"
#include "platform/sound_library.h"

namespace {

using Clock = std::chrono::steady_clock;
using live::SoundOutput;

const std::string FastModule = MUZU_FAST_XM;  // 10 ms rows, 64 rows an order
constexpr double FramesPerRow = SoundMixRate / 100.0;

void UseAudioDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

int RowIndex(const SndPosition& point) { return point.order * 64 + point.row; }

TEST(LiveSound, TheSongRunsInRealTimeWhenTheDummyDriverIsAskedForAndWithNoDevice) {
    const struct {
        const char* driver;
        bool device;
    } outputs[] = {{"dummy", false}, {"no-such-driver", false}};
    for (const auto& o : outputs) {
        SCOPED_TRACE(o.driver);
        UseAudioDriver(o.driver);
        SoundOutput output;
        output.Open();
        EXPECT_TRUE(output.IsOpen());
        EXPECT_EQ(output.HasDevice(), o.device);
        auto player = ModulePlayer::Load(FastModule);
        ASSERT_TRUE(player);
        ASSERT_TRUE(output.Play(player.get()));

        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto firstAt = Clock::now();
        const SoundOutput::Progress first = output.Now();
        const auto firstPoint = output.Heard(player.get());
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        const auto secondAt = Clock::now();
        const SoundOutput::Progress second = output.Now();
        const auto secondPoint = output.Heard(player.get());
        output.Close();

        // The heard sound advances with the wall clock, to within one buffer and a little scheduling.
        const double elapsed = Seconds(secondAt - firstAt);
        const double heardSeconds = static_cast<double>(second.heard - first.heard) / SoundMixRate;
        const double slack = static_cast<double>(second.buffer) / SoundMixRate + 0.1;
        EXPECT_NEAR(heardSeconds, elapsed, slack);
        // So does the song's position: 10 ms a row.
        ASSERT_TRUE(firstPoint && secondPoint);
        EXPECT_NEAR(RowIndex(secondPoint->point) - RowIndex(firstPoint->point), elapsed * 100.0, slack * 100.0 + 2);

        // What is heard lags what was mixed by the output's latency: at least that, at most a buffer more.
        EXPECT_GE(second.mixed - second.heard, second.latency);
        EXPECT_LE(second.mixed - second.heard, second.latency + second.buffer);
        EXPECT_GT(second.latency, 0u);
    }
}

TEST(LiveSound, TheReportedRowIsThatOfTheSoundHeardNotOfTheSoundMixed) {
    UseAudioDriver("no-such-driver");
    SoundOutput output;
    output.Open();
    auto player = ModulePlayer::Load(FastModule);
    ASSERT_TRUE(player);
    const SoundOutput::Progress atPlay = output.Now();
    output.Play(player.get());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const SoundOutput::Progress now = output.Now();
    const auto point = output.Heard(player.get());
    output.Close();
    ASSERT_TRUE(point);
    // The song started no earlier than the first buffer mixed after Play; the row heard matches the heard
    // frame's distance from there, not the mixed frame's.
    const double heardRows = static_cast<double>(now.heard - atPlay.mixed) / FramesPerRow;
    const double mixedRows = static_cast<double>(now.mixed - atPlay.mixed) / FramesPerRow;
    EXPECT_LE(RowIndex(point->point), heardRows + 1);
    EXPECT_LT(RowIndex(point->point), mixedRows - static_cast<double>(now.latency) / FramesPerRow + 1);
    EXPECT_GE(RowIndex(point->point), heardRows - static_cast<double>(now.buffer) / FramesPerRow - 1);
}

TEST(LiveSound, EmptyHandlesAndCallsAfterClosingAreHarmless) {
    UseAudioDriver("dummy");
    EXPECT_EQ(SndGetOrder(nullptr), 0);
    EXPECT_EQ(SndGetRow(nullptr), 0);
    EXPECT_FALSE(SndPlayModule(nullptr));
    SndFreeModule(nullptr);
    EXPECT_EQ(SndLoadModule("no-such-module.xm"), nullptr);
    EXPECT_STREQ(SndGetLoadError(), "cannot open it (No such file or directory)");
    EXPECT_EQ(SndLoadModule(nullptr), nullptr);

    SndModule module = SndLoadModule(FastModule.c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_FALSE(SndPlayModule(module));  // no output yet
    EXPECT_EQ(SndGetOrder(module), 0);
    EXPECT_EQ(SndGetRow(module), 0);

    ASSERT_TRUE(SndInit(44100, 32, 0));
    EXPECT_TRUE(SndPlayModule(module));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    SndReadPosition(module);
    const int order = SndGetOrder(module);
    const int row = SndGetRow(module);
    EXPECT_GT(order * 64 + row, 0);
    SndClose();
    SndClose();
    // After closing, the last position heard stays; nothing plays, nothing breaks.
    SndReadPosition(module);
    EXPECT_EQ(SndGetOrder(module) * 64 + SndGetRow(module), order * 64 + row);
    EXPECT_FALSE(SndPlayModule(module));
    EXPECT_EQ(SndGetOrder(nullptr), 0);
    SndFreeModule(module);
}

TEST(LiveSound, AReaderThatSleepsOverTheSongsEndStillLearnsThatItWentBy) {
    UseAudioDriver("no-such-driver");
    ASSERT_TRUE(SndInit(44100, 32, 0));
    SndModule module = SndLoadModule(FastModule.c_str());
    ASSERT_NE(module, nullptr);
    const SndPosition end{7, 62};
    SndWatchSongEnd(module, end);
    ASSERT_TRUE(SndPlayModule(module));
    SndReadPosition(module);
    EXPECT_FALSE(SndPassedSongEnd(module));
    // Readings every 5 ms until the heard sound is past the end's row: whichever reading saw the end go by says so.
    const int endIndex = end.order * 64 + end.row;
    bool passed = false;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        SndReadPosition(module);
        passed = passed || SndPassedSongEnd(module);
    } while (SndGetOrder(module) * 64 + SndGetRow(module) <= endIndex);
    EXPECT_TRUE(passed);
    SndReadPosition(module);
    EXPECT_FALSE(SndPassedSongEnd(module)) << "reported once";
    SndClose();
    SndReadPosition(module);
    EXPECT_FALSE(SndPassedSongEnd(module));
    EXPECT_FALSE(SndPassedSongEnd(nullptr));
    SndFreeModule(module);
}

TEST(LiveSound, FreeingThePlayingModuleTakesItAwayFromTheMixerFirst) {
    UseAudioDriver("dummy");
    ASSERT_TRUE(SndInit(44100, 32, 0));
    for (int round = 0; round < 20; ++round) {
        SndModule module = SndLoadModule(FastModule.c_str());
        ASSERT_NE(module, nullptr);
        ASSERT_TRUE(SndPlayModule(module));
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + round % 7));
        SndFreeModule(module);
    }
    SndClose();
}

// Stands for the show's Song: built before the sound starts, freeing its module at exit.
struct ExitTimeSong {
    SndModule handle = nullptr;
    ~ExitTimeSong() {
        // A module can only be played while the output runs.
        const bool outputStopped = !SndPlayModule(handle);
        SndFreeModule(handle);
        std::fprintf(stderr, outputStopped ? "module freed after the output stopped\n" : "output still running\n");
    }
};

void PlayThenExit(bool closeFirst) {
    static ExitTimeSong song;
    SndInit(44100, 32, 0);
    song.handle = SndLoadModule(FastModule.c_str());
    SndPlayModule(song.handle);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (closeFirst) SndClose();
    std::exit(1);
}

TEST(LiveSoundDeathTest, ExitingWhileTheSongPlaysStopsTheOutputBeforeTheModuleIsFreed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    UseAudioDriver("dummy");
    // The song's end closes the sound first; a window closed by the system never does.
    EXPECT_EXIT(PlayThenExit(true), ::testing::ExitedWithCode(1), "module freed after the output stopped");
    EXPECT_EXIT(PlayThenExit(false), ::testing::ExitedWithCode(1), "module freed after the output stopped");
    UseAudioDriver("no-such-driver");
    EXPECT_EXIT(PlayThenExit(false), ::testing::ExitedWithCode(1), "module freed after the output stopped");
}

}  // namespace
