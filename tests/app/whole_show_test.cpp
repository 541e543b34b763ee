// The whole show on the offline backend, from a folder whose song is the 10 ms-per-row fixture.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>

#include "app/app.h"
#include "music/song_clock.h"
#include "platform/offline/offline.h"

namespace {

// What a run saw, reported on standard error when the process ends, however it ends.
struct RunRecord {
    std::uint64_t soundFrames = 0;
    int lastPresentedOrder = -1;
    int lastPresentedRow = -1;
    std::string ticks;
    std::string screens;
};

RunRecord* Record = nullptr;

void ReportAtExit() {
    HDC screen = GetDC(nullptr);
    std::fprintf(stderr,
                 "presented %llu, sound %llu, last presented %d,%d, ended reading %d,%d, ticks%s, screens%s, "
                 "display at exit %dx%d\n",
                 static_cast<unsigned long long>(offline::FramesPresented()),
                 static_cast<unsigned long long>(Record->soundFrames), Record->lastPresentedOrder,
                 Record->lastPresentedRow, SongOrder, SongRow, Record->ticks.c_str(), Record->screens.c_str(),
                 GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES));
}

// Runs the show in the fixture folder; the settings' sinks are replaced by the recording ones.
[[noreturn]] void RunRecorded(offline::Settings settings, std::uint64_t recordTicksFrames = 0) {
    // A failed chdir aborts, so the death test reports a wrong exit instead of running the show in
    // another folder.
    if (chdir(MUZU_WHOLE_SHOW_DIR) != 0) std::abort();
    // Set before the sinks are installed, because both sinks and ReportAtExit write or read
    // through this pointer.
    Record = new RunRecord();
    settings.frameSink = [recordTicksFrames](const offline::Frame& frame) {
        Record->lastPresentedOrder = SongOrder;
        Record->lastPresentedRow = SongRow;
        // Only frames with an index below recordTicksFrames add their tick count, so the default
        // of 0 leaves the ticks field empty.
        if (frame.index < recordTicksFrames) Record->ticks += " " + std::to_string(frame.tickCount);
        // The display is sampled only on frame 0, so the screens field shows the mode in force
        // when the first frame is presented, for example 640x480x32 fullscreen against the
        // 1024x768 desktop.
        if (frame.index == 0) {
            HDC screen = GetDC(nullptr);
            Record->screens += " " + std::to_string(GetDeviceCaps(screen, HORZRES)) + "x" +
                               std::to_string(GetDeviceCaps(screen, VERTRES)) + "x" +
                               std::to_string(GetDeviceCaps(screen, BITSPIXEL)) + " buffer " +
                               std::to_string(frame.width) + "x" + std::to_string(frame.height) +
                               (offline::CursorVisible() ? " cursor" : " no-cursor");
        }
    };
    // Sound frames are summed across every call; ExpectedReport expects presented frames times
    // SoundFramesPerFrame.
    settings.soundSink = [](const std::int16_t*, std::size_t frames) { Record->soundFrames += frames; };
    // Never returns: the exit code tells how the show ended, 1 when the song ends and 0 on Esc or
    // close, and ReportAtExit is handed over for the final line.
    offline::RunShowAndExit(settings, ReportAtExit);
}

// The frame that reads the end position: the first whose virtual time (20 ms per frame) reaches its start.
std::uint64_t PredictedEndFrame() {
    std::ifstream file(std::string(MUZU_WHOLE_SHOW_DIR) + "/plonkk.xm", std::ios::binary);
    std::ostringstream log;
    openmpt::module module(file, log);
    const double endMs = module.set_position_order_row(7, 62) * 1000.0;
    // Frame k reads virtual time 20 × (k + 1) ms, so the first frame at or past 5100 ms is
    // ceil(5100 / 20) − 1 = 254; the small subtraction keeps an exact multiple from rounding up
    // one frame too far.
    return static_cast<std::uint64_t>(std::ceil(endMs / FramePeriodMs - 1e-9)) - 1;
}

// The fixture's order and row as frame `index` reads them: two 10 ms rows per 20 ms frame.
std::string PositionOfFrame(std::uint64_t index) {
    // Example: index 36 reads 74 rows, which is order 1, row 10; index 254 reads 510 rows, which
    // is order 7, row 62.
    const std::uint64_t rows = 2 * (index + 1);
    return std::to_string(rows / 64) + "," + std::to_string(rows % 64);
}

// The expectation is searched for as a regular expression, so a report that stops at "screens"
// matches whatever screens and display text follow.
std::string ExpectedReport(std::uint64_t presented, const std::string& last, const std::string& ended,
                           const std::string& ticks = "") {
    return "presented " + std::to_string(presented) + ", sound " +
           std::to_string(presented * SoundFramesPerFrame) + ", last presented " + last +
           ", ended reading " + ended + ", ticks" + ticks + ", screens";
}

class WholeShowTest : public ::testing::Test {
protected:
    // Makes each death test's child start the test binary afresh rather than continue a forked
    // copy of this process.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

}  // namespace

TEST_F(WholeShowTest, TheFixtureSongEndsTheShowOnThePredictedFrame) {
    const std::uint64_t endFrame = PredictedEndFrame();
    ASSERT_EQ(endFrame, 254u);  // order 7, row 62 begins at 5.10 s
    // 254 frames are presented, 0 to 253; the last of them reads 508 rows, which is order 7, row
    // 60. Frame 254 reads the end and is not presented.
    const std::string report = ExpectedReport(endFrame, "7,60", "7,62");
    EXPECT_EXIT(RunRecorded(offline::Settings{}), ::testing::ExitedWithCode(1),
                report + " 1024x768x32 buffer 640x480 cursor, display at exit 1024x768\n");
    offline::Settings fullscreen;
    // Answering yes gives the fullscreen run: frame 0 sees a 640x480x32 display and no cursor, and
    // the exit line shows the 1024x768 desktop again.
    fullscreen.answers = {IDYES};
    EXPECT_EXIT(RunRecorded(fullscreen), ::testing::ExitedWithCode(1),
                report + " 640x480x32 buffer 640x480 no-cursor, display at exit 1024x768\n");
}

TEST_F(WholeShowTest, EscapeAfterNFramesEndsWithExitCodeZero) {
    for (const std::uint64_t frames : {0, 1, 37}) {
        offline::Settings settings;
        settings.escapeAfterFrames = frames;
        // With no frames presented, the last position stays at its initial −1,−1 and the song
        // reads 0,0.
        const std::string last = frames ? PositionOfFrame(frames - 1) : "-1,-1";
        EXPECT_EXIT(RunRecorded(settings), ::testing::ExitedWithCode(0),
                    ExpectedReport(frames, last, frames ? last : "0,0"))
            << frames << " frames";
    }
    // Fullscreen, Esc leaves the desktop's display mode behind as well.
    offline::Settings fullscreen;
    fullscreen.answers = {IDYES};
    fullscreen.escapeAfterFrames = 3;
    EXPECT_EXIT(RunRecorded(fullscreen), ::testing::ExitedWithCode(0),
                ExpectedReport(3, PositionOfFrame(2), PositionOfFrame(2)) +
                    " 640x480x32 buffer 640x480 no-cursor, display at exit 1024x768\n");
}

TEST_F(WholeShowTest, ClosingTheWindowAfterNFramesEndsWithExitCodeZero) {
    offline::Settings settings;
    settings.closeAfterFrames = 12;
    EXPECT_EXIT(RunRecorded(settings), ::testing::ExitedWithCode(0), ExpectedReport(12, PositionOfFrame(11), PositionOfFrame(11)));
}

TEST_F(WholeShowTest, TickCountStartedNearTheTopWrapsLikeTheSystemCount) {
    offline::Settings settings;
    // Starting at 4294967246, frames see +20, +40, then 4294967306 wrapped modulo 2^32 to 10, then
    // 30 and 50.
    settings.startTicks = 0xFFFFFFFFu - 49;  // 50 ms before the wrap
    settings.escapeAfterFrames = 5;
    EXPECT_EXIT(RunRecorded(settings, 5), ::testing::ExitedWithCode(0),
                ExpectedReport(5, "0,10", "0,10", " 4294967266 4294967286 10 30 50"));
}

TEST_F(WholeShowTest, TickCountStartsFromTheSameValueOnEveryRun) {
    offline::Settings settings;
    settings.escapeAfterFrames = 2;
    // Each run starts at 1000000, so the first two frames always read 1000020 and 1000040.
    EXPECT_EXIT(RunRecorded(settings, 2), ::testing::ExitedWithCode(0),
                ExpectedReport(2, "0,4", "0,4", " 1000020 1000040"));
}

TEST_F(WholeShowTest, AFrameSizeReachesTheShowAsItsClientSizeOnceItsContextExists) {
    // The largest 4:3 area of the frame; the show hears of it before its first frame.
    const struct {
        offline::FrameSize frame;
        const char* report;
    } cases[] = {
        {{1440, 1080}, "frame 1440x1080, show 1440x1080 from frame 0\n"},
        {{1920, 1080}, "frame 1920x1080, show 1440x1080 from frame 0\n"},
        {{640, 720}, "frame 640x720, show 640x480 from frame 0\n"},
    };
    for (const auto& c : cases) {
        offline::Settings settings;
        settings.frameSize = c.frame;
        settings.escapeAfterFrames = 1;
        // Replaces the recording sink so that each frame prints the buffer size beside the show's
        // WindowWidth and WindowHeight; for 1920x1080 the 4:3 area is 1080 × 4 / 3 = 1440 wide,
        // and for 640x720 it is 640 × 3 / 4 = 480 high.
        settings.frameSink = [](const offline::Frame& frame) {
            std::fprintf(stderr, "frame %dx%d, show %dx%d from frame %llu\n", frame.width, frame.height, WindowWidth,
                         WindowHeight, static_cast<unsigned long long>(frame.index));
        };
        EXPECT_EXIT(
            {
                if (chdir(MUZU_WHOLE_SHOW_DIR) != 0) std::abort();
                offline::RunShowAndExit(settings);
            },
            ::testing::ExitedWithCode(0), c.report);
    }
}
