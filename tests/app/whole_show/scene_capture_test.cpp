// The whole show with its real pictures and song on the offline backend: every presented frame is checked
// for what its scene must show, and the runs started near the tick count's wrap and after 30 days of
// uptime must look the same and move as smoothly.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>

#include "app/app.h"
#include "music/song_clock.h"
#include "mesh/mesh.h"
#include "platform/offline/offline.h"
#include "render/camera.h"
#include "show/show_state.h"
#include "tests/app/whole_show/frame_checks.h"

namespace {

// The title's three pictures after n beats (n modulo 6): top, centre, bottom.
const bool PicturePattern[6][3] = {
    {true, false, true}, {false, false, true}, {false, true, true},
    {false, true, false}, {true, true, false}, {true, false, false},
};

// Where the title's pictures lie (slightly inside their edges), and the caption's glyph boxes.
const Region TopPicture = {82, 14, 558, 154};
const Region CentrePicture = {162, 194, 478, 286};
const Region BottomPicture = {218, 446, 422, 466};

bool IsBeatRow(int row) { return row % 4 == 0 || row == 27 || row == 30 || row == 57 || row == 59 || row == 62; }

struct SceneChecker {
    std::vector<std::string> failures;
    std::set<std::string> seen;
    std::uint64_t firstMs = 0;
    std::uint64_t sceneStartMs = 0;
    int scene = -1;  // 0 intro, 1 title, 2 tunnel, 3 caption
    int lastBeatRow = 0;
    int beats = 0;
    std::vector<std::uint8_t> previousPixels;
    float previousCamZ = 0;
    double previousStep = 0;                 // the camera's travel between the two frames before this one
    std::deque<double> recentDifferences;    // how much the picture changed at each of the last tunnel frames
    DWORD previousTickCount = 0;
    std::uint64_t tickCount = 0;    // the frame's tick count, counted on past the 32-bit wrap
    std::uint32_t previousRandomState = 1;
    bool previousWasTunnel = false;
    long litTunnelFrames = 0, nearLitFrames = 0, farBlackFrames = 0;

    void Expect(bool ok, const std::string& name, const offline::Frame& frame, const std::string& detail = "") {
        if (ok) {
            seen.insert(name);
        } else if (failures.size() < 30) {
            failures.push_back(name + " failed at frame " + std::to_string(frame.index) + " (order " +
                               std::to_string(SongOrder) + ", row " + std::to_string(SongRow) + ") " + detail);
        }
    }

    static std::string Value(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.4f", v);
        return text;
    }

    void Take(const offline::Frame& frame) {
        if (frame.index == 0) {
            firstMs = frame.showTimeMs;
            tickCount = frame.tickCount;
        } else {
            tickCount += static_cast<DWORD>(frame.tickCount - previousTickCount);
        }
        const std::uint64_t ms = frame.showTimeMs - firstMs;
        const int nowScene = SongPosition < 1.0f ? 0 : SongPosition < 3.0f ? 1 : SongPosition < 7.0f ? 2 : 3;
        const bool entered = nowScene != scene;
        if (entered) sceneStartMs = ms;
        scene = nowScene;
        const std::uint64_t inScene = ms - sceneStartMs;
        const Region all = WholeFrame(frame);

        if (frame.index == 0) {
            const double black = BlackFraction(frame, all);
            Expect(black == 1.0, "first frame black", frame, Value(black));
            // Start-up built the two meshes; they are held, not drawn.
            Expect(CubeMesh && CubeMesh->vertexCount == 8 && CubeMesh->faceCount == 6 && SphereMesh &&
                       SphereMesh->vertexCount == 842 && SphereMesh->faceCount == 1680,
                   "meshes built", frame);
        }
        if (scene == 0 && ms >= 1400 && ms <= 1700) {
            // sin(elapsed) near 1: the picture fully in, in the middle of white.
            const double white = WhiteFraction(frame, all), middle = WhiteFraction(frame, {280, 200, 360, 280});
            Expect(white >= 0.9 && middle < 0.5, "intro picture", frame, Value(white) + " " + Value(middle));
        }
        if (scene == 0 && ms >= 3400 && ms <= 6000) {
            const double white = WhiteFraction(frame, all);
            Expect(white == 1.0, "intro hidden", frame, Value(white));
        }
        if (scene == 1) CheckTitle(frame, inScene);
        if (scene == 2) CheckTunnel(frame, entered, inScene);
        if (scene == 3) CheckCaption(frame, entered, inScene);

        previousWasTunnel = scene == 2;
        previousTickCount = frame.tickCount;
        previousCamZ = Camera.eye.z;
        previousRandomState = Show.RandomState;
        previousPixels.assign(frame.pixels, frame.pixels + static_cast<std::size_t>(frame.width) * frame.height * 4);
    }

    void CheckTitle(const offline::Frame& frame, std::uint64_t inScene) {
        if (IsBeatRow(SongRow) && SongRow != lastBeatRow) {
            lastBeatRow = SongRow;
            ++beats;
            const double white = WhiteFraction(frame, WholeFrame(frame));
            Expect(white == 1.0, "title beat", frame, Value(white));
            return;
        }
        if (inScene < 1100) return;  // the opening flash has faded out by then
        const bool* expected = PicturePattern[beats % 6];
        const Region regions[3] = {TopPicture, CentrePicture, BottomPicture};
        for (int i = 0; i < 3; ++i) {
            const double black = BlackFraction(frame, regions[i]);
            const bool shown = black < 0.95;
            Expect(shown == expected[i] && (shown || black == 1.0), beats >= 6 ? "picture pattern" : "pictures",
                   frame, "picture " + std::to_string(i) + " after " + std::to_string(beats) + " beats, black " +
                              Value(black));
        }
    }

    void CheckTunnel(const offline::Frame& frame, bool entered, std::uint64_t inScene) {
        if (IsBeatRow(SongRow) && SongRow != lastBeatRow) lastBeatRow = SongRow;
        if (entered) {
            // The fog's end starts at 0.8 units: everything is hidden.
            const double black = BlackFraction(frame, WholeFrame(frame));
            Expect(black >= 0.999, "tunnel from black", frame, Value(black));
            return;
        }
        const bool strobe = SongOrder >= 5 && static_cast<int>(std::fmod(tickCount * 0.001, 1.0) * 10) % 2 == 1;
        if (SongOrder >= 5) {
            const double white = WhiteFraction(frame, WholeFrame(frame));
            if (strobe) Expect(white == 1.0, "strobe white", frame, Value(white));
            else Expect(white < 0.5, "strobe off", frame, Value(white));
            Expect(Show.RandomState != previousRandomState, "jitter", frame);
        } else {
            Expect(Show.RandomState == previousRandomState, "no jitter before order 5", frame);
        }
        // Continuous motion: 10 units per second along -z, so 0.2 per frame (the rings repeat every 20).
        if (previousWasTunnel) {
            const double travelled = std::fmod(static_cast<double>(previousCamZ) - Camera.eye.z, 20.0);
            const double step = std::fmod(travelled + 20.0, 20.0);
            Expect(std::fabs(step - 0.2) < 0.01, "tunnel motion", frame, "step " + Value(step));
            if (!strobe && inScene >= 500)
                Expect(ChangedFraction(frame, previousPixels.data()) > 0.05, "tunnel moving", frame);
            // Where the 32-bit count wraps, the flight goes on as between its neighbours: the same step, and no
            // more change in the picture than in the half second before (a beat's new dancer frame included).
            const double difference = MeanDifference(frame, previousPixels.data());
            if (frame.tickCount < previousTickCount && !strobe && !recentDifferences.empty()) {
                const double largest = *std::max_element(recentDifferences.begin(), recentDifferences.end());
                Expect(std::fabs(step - previousStep) < 0.01 && difference <= largest, "tunnel across the wrap", frame,
                       "step " + Value(step) + " after " + Value(previousStep) + ", change " + Value(difference) +
                           " after at most " + Value(largest));
            }
            previousStep = step;
            recentDifferences.push_back(difference);
            if (recentDifferences.size() > 25) recentDifferences.pop_front();
        }
        if (inScene >= 2500 && SongOrder < 5) {
            // Lit, textured walls near the viewer; black within 40 pixels of the middle, where the rings from
            // about 60 units on lie deep in the fog (and beyond them nothing), whenever no dancer covers it.
            ++litTunnelFrames;
            nearLitFrames += DarkFractionInRing(frame, 250, 300) < 0.5 && DistinctColours(frame, {0, 0, 16, 480}) >= 16;
            farBlackFrames += DarkFractionInRing(frame, 0, 40) > 0.8;
        }
    }

    // Over the tunnel frames after the fog's fade-in.
    void CheckTunnelFrames() {
        if (litTunnelFrames == 0) return;
        const double near = static_cast<double>(nearLitFrames) / litTunnelFrames;
        const double far = static_cast<double>(farBlackFrames) / litTunnelFrames;
        if (near >= 0.75 && far >= 0.2) {
            seen.insert("tunnel textured");
        } else {
            failures.push_back("tunnel textured failed over " + std::to_string(litTunnelFrames) + " frames: lit near " +
                               Value(near) + ", black far " + Value(far));
        }
    }

    void CheckCaption(const offline::Frame& frame, bool entered, std::uint64_t inScene) {
        if (entered) {
            const double white = WhiteFraction(frame, WholeFrame(frame));
            Expect(white >= 0.8, "caption flash", frame, Value(white));
            return;
        }
        if (inScene < 1100) return;
        // "MUZU!": glyph boxes 96 pixels wide from x = 160 every 70.4 pixels, y 192 to 288; black elsewhere.
        const Region outside[4] = {{0, 0, 640, 190}, {0, 290, 640, 480}, {0, 190, 158, 290}, {540, 190, 640, 290}};
        for (const Region& r : outside) {
            const double black = BlackFraction(frame, r);
            Expect(black == 1.0, "caption", frame, "outside the glyphs, black " + Value(black));
        }
        for (int i = 0; i < 5; ++i) {
            const int left = static_cast<int>(160 + 70.4 * i);
            const double black = BlackFraction(frame, {left, 192, left + 96, 288});
            Expect(black < 0.95, "caption", frame, "glyph " + std::to_string(i) + ", black " + Value(black));
        }
    }
};

SceneChecker* Checker = nullptr;
std::set<std::string> Required;

void ReportAtExit() {
    Checker->CheckTunnelFrames();
    for (const std::string& failure : Checker->failures) std::fprintf(stderr, "%s\n", failure.c_str());
    bool complete = true;
    for (const std::string& name : Required) {
        if (!Checker->seen.count(name)) {
            std::fprintf(stderr, "never checked: %s\n", name.c_str());
            complete = false;
        }
    }
    if (Checker->failures.empty() && complete) std::fprintf(stderr, "all scene checks passed\n");
}

[[noreturn]] void RunChecked(DWORD startTicks, std::optional<std::uint64_t> escapeAfterFrames,
                             std::set<std::string> required) {
    if (chdir(MUZU_SHOW_DIR) != 0) std::abort();
    Checker = new SceneChecker();
    Required = std::move(required);
    offline::Settings settings;
    settings.startTicks = startTicks;
    settings.escapeAfterFrames = escapeAfterFrames;
    settings.frameSink = [](const offline::Frame& frame) { Checker->Take(frame); };
    offline::RunShowAndExit(settings, ReportAtExit);
}

// The frame at which the song reaches the start of an order.
std::uint64_t FrameOfOrder(int order) {
    std::ifstream file(std::string(MUZU_SHOW_DIR) + "/plonkk.xm", std::ios::binary);
    std::ostringstream log;
    openmpt::module module(file, log);
    return static_cast<std::uint64_t>(module.set_position_order_row(order, 0) * 1000.0 / FramePeriodMs);
}

const std::set<std::string> UpToTheTunnel = {
    "first frame black", "meshes built",      "intro picture", "intro hidden",  "title beat",
    "pictures",          "picture pattern",   "tunnel from black", "tunnel motion", "tunnel moving",
    "tunnel textured",   "no jitter before order 5"};

}  // namespace

TEST(SceneCapture, EveryScenePlaysAsItShould) {
    std::set<std::string> required = UpToTheTunnel;
    required.insert({"strobe white", "strobe off", "jitter", "caption flash", "caption"});
    EXPECT_EXIT(RunChecked(offline::DefaultStartTicks, std::nullopt, required), ::testing::ExitedWithCode(1),
                "all scene checks passed");
}

// The show from start until order 4 begins (Esc there): intro, title and two orders of tunnel.
TEST(SceneCapture, StartedTwoSecondsBeforeTheTickCountWraps) {
    EXPECT_EXIT(RunChecked(0xFFFFFFFFu - 1999u, FrameOfOrder(4), UpToTheTunnel), ::testing::ExitedWithCode(0),
                "all scene checks passed");
}

TEST(SceneCapture, StartedAfterThirtyDaysOfUptime) {
    EXPECT_EXIT(RunChecked(30u * 24 * 3600 * 1000, FrameOfOrder(4), UpToTheTunnel), ::testing::ExitedWithCode(0),
                "all scene checks passed");
}

// The 32-bit tick count wraps a second into the tunnel: its flight goes on without a jump.
TEST(SceneCapture, TheTickCountWrapsDuringTheTunnel) {
    const std::uint64_t wrapAtMs = FrameOfOrder(3) * FramePeriodMs + 1000;
    std::set<std::string> required = UpToTheTunnel;
    required.insert("tunnel across the wrap");
    EXPECT_EXIT(RunChecked(static_cast<DWORD>(0x100000000u - wrapAtMs), FrameOfOrder(4), required),
                ::testing::ExitedWithCode(0), "all scene checks passed");
}
