// Pixel measures over offline frames.
#include "tests/app/whole_show/frame_checks.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <set>

namespace {

// Gives the share of the region's pixels that pass test. Rows come from TopRow(y), so y counts
// from the top; each pixel takes 4 bytes, and test reads only the first three. An empty region
// gives 0 rather than dividing by zero.
template <typename Test>
double Fraction(const offline::Frame& frame, Region region, Test test) {
    long matching = 0, total = 0;
    for (int y = region.top; y < region.bottom; ++y) {
        const std::uint8_t* row = frame.TopRow(y);
        // The loop step counts every pixel in total; the bool that test returns adds 0 or 1 to
        // matching.
        for (int x = region.left; x < region.right; ++x, ++total) matching += test(row + 4 * x);
    }
    return total ? static_cast<double>(matching) / total : 0.0;
}

// All three colour channels must be below 48: (47, 47, 47) is dark, while (48, 0, 0) is not.
bool IsDark(const std::uint8_t* p) { return p[0] < 48 && p[1] < 48 && p[2] < 48; }

}  // namespace

Region WholeFrame(const offline::Frame& frame) { return {0, 0, frame.width, frame.height}; }

double WhiteFraction(const offline::Frame& frame, Region region) {
    return Fraction(frame, region, [](const std::uint8_t* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; });
}

double BlackFraction(const offline::Frame& frame, Region region) {
    return Fraction(frame, region, [](const std::uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; });
}

double DarkFraction(const offline::Frame& frame, Region region) { return Fraction(frame, region, IsDark); }

// Each colour is packed into 24 bits as R<<16 | G<<8 | B. Reading stops at the first row that
// starts with 64 colours already found, but a row is always read to its end, so the set can pass
// 64; the min caps the result.
int DistinctColours(const offline::Frame& frame, Region region) {
    std::set<std::uint32_t> colours;
    for (int y = region.top; y < region.bottom && colours.size() < 64; ++y) {
        const std::uint8_t* row = frame.TopRow(y);
        for (int x = region.left; x < region.right; ++x)
            colours.insert(static_cast<std::uint32_t>(row[4 * x]) << 16 | row[4 * x + 1] << 8 | row[4 * x + 2]);
    }
    return static_cast<int>(std::min<std::size_t>(colours.size(), 64));
}

// Only the first three bytes of each pixel are compared. previousPixels must hold at least
// width*height*4 bytes.
double ChangedFraction(const offline::Frame& frame, const std::uint8_t* previousPixels) {
    const std::size_t count = static_cast<std::size_t>(frame.width) * frame.height;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < count; ++i)
        changed += !std::equal(frame.pixels + 4 * i, frame.pixels + 4 * i + 3, previousPixels + 4 * i);
    return static_cast<double>(changed) / count;
}

// Sums the absolute differences over three channels and divides by 3*count. For one pixel, (10,
// 20, 30) against (0, 20, 40) gives (10+0+10)/3 ≈ 6.67.
double MeanDifference(const offline::Frame& frame, const std::uint8_t* previousPixels) {
    const std::size_t count = static_cast<std::size_t>(frame.width) * frame.height;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < count; ++i)
        for (int channel = 0; channel < 3; ++channel)
            total += static_cast<std::uint64_t>(std::abs(frame.pixels[4 * i + channel] - previousPixels[4 * i + channel]));
    return count ? static_cast<double>(total) / (3.0 * count) : 0.0;
}

namespace {

// Calls take(pixel) for each pixel at a distance from the centre between inner and outer; returns the count.
template <typename Take>
long ForRing(const offline::Frame& frame, double inner, double outer, Take take) {
    // Distances are measured from each pixel's centre at (x+0.5, y+0.5). In a 640x480 frame, pixel
    // (319, 239) lies hypot(-0.5, -0.5) ≈ 0.71 from the centre.
    const double cx = frame.width / 2.0, cy = frame.height / 2.0;
    long total = 0;
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* row = frame.TopRow(y);
        for (int x = 0; x < frame.width; ++x) {
            const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // The ring is half-open, [inner, outer). An inner of 0 takes in the middle pixels.
            if (r < inner || r >= outer) continue;
            ++total;
            take(row + 4 * x);
        }
    }
    return total;
}

}  // namespace

// A ring with no pixels gives 0.
double DarkFractionInRing(const offline::Frame& frame, double inner, double outer) {
    long dark = 0;
    const long total = ForRing(frame, inner, outer, [&](const std::uint8_t* p) { dark += IsDark(p); });
    return total ? static_cast<double>(dark) / total : 0.0;
}
