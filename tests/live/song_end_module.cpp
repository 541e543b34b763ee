// Writes song_end.xm for the live end-to-end test: order 7, row 62 comes after 4.1 s, and every row lasts
// 60 ms, so frames 20 ms apart cannot step over it (fast.xm's 10 ms rows can be stepped over live).
#include <cstdio>
#include <exception>
#include <string>

#include "tools/xm/xm_writer.h"

namespace {

xm::Module SongEnd() {
    xm::Module m;
    m.name = "muzu song end";
    m.channels = 2;
    m.speed = 3;
    m.bpm = 125;  // 20 ms ticks, three to a row
    xm::Instrument beep;
    beep.name = "beep";
    xm::Sample square;
    square.name = "square";
    for (int i = 0; i < 400; ++i) square.frames.push_back(static_cast<std::int16_t>((i / 50) % 2 ? 6000 : -6000));
    beep.samples.push_back(square);
    m.instruments.push_back(beep);
    // Orders 0 to 6 pass quickly through a one-row pattern; order 7 plays the 64-row one.
    xm::Pattern shortPattern = xm::MakePattern(1, m.channels);
    shortPattern.At(0, 0, m.channels) = {xm::Note(4, 0), 1, xm::SetVolume(48), 0, 0};
    xm::Pattern longPattern = xm::MakePattern(64, m.channels);
    for (int row = 0; row < 64; row += 8) longPattern.At(row, 0, m.channels) = {xm::Note(4, 7), 1, xm::SetVolume(48), 0, 0};
    m.patterns = {shortPattern, longPattern};
    m.orders = {0, 0, 0, 0, 0, 0, 0, 1, 0};
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    try {
        xm::WriteFile(SongEnd(), argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "song end module: %s\n", e.what());
        return 1;
    }
    return 0;
}
