// The whole show drawn through the layer on Mesa's GLES 3 against the same show drawn by Mesa's own GL 1.1
// (OSMesa), frame by frame: both on the offline backend's virtual clock, so frame n of one is frame n of the
// other. The reference draws in its own process (reference_frames), since one process cannot hold both GLs.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/offline/offline.h"
#include "tests/platform/web_gl/frame_stream.h"

namespace {

// The bound: a frame may have a few pixels off by more than OffLevels (an edge rasterised or a texel filtered
// another way) and a small mean difference. Measured: no channel of any frame off by more than 3 levels, a mean
// difference of at most 0.06 levels, with the fixture song as with the real one.
constexpr int OffLevels = 8;                 // a pixel is off when one of its channels differs by more
constexpr double MostOffFraction = 0.001;    // of a frame's pixels
constexpr double MostMeanDifference = 0.25;  // levels per channel over a frame

struct Comparison {
    std::FILE* reference = nullptr;
    std::uint64_t compared = 0;
    std::uint64_t missing = 0;  // frames the reference did not draw
    std::uint64_t beyond = 0;   // frames beyond the bound
    std::uint64_t worstMeanFrame = 0, worstOffFrame = 0;
    double worstMean = 0.0, worstOff = 0.0;
    int largest = 0;
};

Comparison* Compared = nullptr;

void Compare(const offline::Frame& frame) {
    StreamedFrame reference;
    if (!ReadFrame(Compared->reference, reference) || reference.index != frame.index || reference.width != frame.width ||
        reference.height != frame.height) {
        ++Compared->missing;
        return;
    }
    std::uint64_t total = 0, off = 0;
    for (std::size_t pixel = 0; pixel < reference.pixels.size(); pixel += 4) {
        int most = 0;
        for (std::size_t channel = pixel; channel < pixel + 3; ++channel) {
            const int difference = std::abs(frame.pixels[channel] - reference.pixels[channel]);
            total += difference;
            most = std::max(most, difference);
        }
        if (most > OffLevels) ++off;
        Compared->largest = std::max(Compared->largest, most);
    }
    const double pixels = static_cast<double>(reference.pixels.size() / 4);
    const double mean = total / (pixels * 3.0), offFraction = off / pixels;
    if (mean > Compared->worstMean) Compared->worstMean = mean, Compared->worstMeanFrame = frame.index;
    if (offFraction > Compared->worstOff) Compared->worstOff = offFraction, Compared->worstOffFrame = frame.index;
    if (mean > MostMeanDifference || offFraction > MostOffFraction) ++Compared->beyond;
    ++Compared->compared;
}

void Report() {
    pclose(Compared->reference);
    std::fprintf(stderr,
                 "compared %llu frames, %llu missing, %llu beyond the bound; largest mean difference %.3f (frame "
                 "%llu), most pixels off %.4f%% (frame %llu), largest difference %d\n",
                 static_cast<unsigned long long>(Compared->compared),
                 static_cast<unsigned long long>(Compared->missing), static_cast<unsigned long long>(Compared->beyond),
                 Compared->worstMean, static_cast<unsigned long long>(Compared->worstMeanFrame),
                 Compared->worstOff * 100.0, static_cast<unsigned long long>(Compared->worstOffFrame),
                 Compared->largest);
}

// Runs the show in folder through the layer, comparing each frame as it is presented; reports at exit.
[[noreturn]] void RunCompared(const std::string& folder) {
    Compared = new Comparison();
    Compared->reference = popen((std::string(MUZU_REFERENCE_FRAMES) + " " + folder).c_str(), "r");
    if (!Compared->reference || chdir(folder.c_str()) != 0) std::abort();
    offline::Settings settings;
    settings.frameSink = Compare;
    offline::Configure(settings);
    std::atexit(Report);
    std::exit(offline::RunShow());
}

TEST(WebGlShow, EveryFrameOfTheShowMatchesTheRealGlWithinTheBound) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunCompared(MUZU_FIXTURE_SHOW_DIR), ::testing::ExitedWithCode(1),
                "compared 25[0-9] frames, 0 missing, 0 beyond the bound");
}

}  // namespace
