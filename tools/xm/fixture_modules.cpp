// Writes the small test modules other tests play: fast.xm (10 ms rows), song_end.xm (60 ms rows) and three
// songs that never reach order 7, row 62: short.xm, loops_early.xm and endless.xm.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "tools/xm/xm_writer.h"

namespace {

// A 14 ms noise burst with a linear decay, so every note is a clear onset. Fixed-seed integer noise.
xm::Sample Tick() {
    xm::Sample s;
    s.name = "tick";
    s.relativeNote = 29;  // with finetune -28: C-4 reads 44100 frames per second
    s.finetune = -28;
    constexpr int Length = 600;
    std::uint32_t seed = 12345;
    for (int i = 0; i < Length; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int noise = static_cast<int>(seed >> 16) - 32768;
        s.frames.push_back(static_cast<std::int16_t>(noise * (Length - i) / Length));
    }
    return s;
}

// Two channels and the tick as instrument 1; a row lasts speed ticks of 2.5 / bpm seconds.
xm::Module TickModule(const char* name, int speed, int bpm) {
    xm::Module m;
    m.name = name;
    m.channels = 2;
    m.speed = speed;
    m.bpm = bpm;
    xm::Instrument tick;
    tick.name = "tick";
    tick.samples.push_back(Tick());
    m.instruments.push_back(tick);
    return m;
}

xm::Module Fast() {
    xm::Module m = TickModule("muzu fast fixture", 1, 250);  // one 10 ms tick per row
    xm::Pattern p = xm::MakePattern(64, m.channels);
    for (int row = 0; row < 64; row += 4) p.At(row, 0, m.channels) = {xm::Note(4, 0), 1, xm::SetVolume(64), 0, 0};
    for (int row = 0; row < 64; row += 16) p.At(row, 1, m.channels) = {xm::Note(5, 0), 1, xm::SetVolume(32), 0, 0};
    m.patterns.push_back(p);
    m.orders.assign(9, 0);
    return m;
}

// Order 7, row 62 after 4.1 s, with 60 ms rows: frames 20 ms apart cannot step over it live, as they can
// over fast.xm's 10 ms rows.
xm::Module SongEnd() {
    xm::Module m = TickModule("muzu song end", 3, 125);  // three 20 ms ticks per row
    // Orders 0 to 6 pass quickly through a one-row pattern; order 7 plays the 64-row one.
    xm::Pattern shortPattern = xm::MakePattern(1, m.channels);
    shortPattern.At(0, 0, m.channels) = {xm::Note(4, 0), 1, xm::SetVolume(48), 0, 0};
    xm::Pattern longPattern = xm::MakePattern(64, m.channels);
    for (int row = 0; row < 64; row += 8) longPattern.At(row, 0, m.channels) = {xm::Note(4, 7), 1, xm::SetVolume(48), 0, 0};
    m.patterns = {shortPattern, longPattern};
    m.orders = {0, 0, 0, 0, 0, 0, 0, 1, 0};
    return m;
}

// fast.xm cut to three orders: it ends, and starts again, before order 7.
xm::Module Short() {
    xm::Module m = Fast();
    m.name = "muzu short";
    m.orders.assign(3, 0);
    return m;
}

// fast.xm whose fourth order jumps back to the first at its last row, as a damaged song might.
xm::Module LoopsEarly() {
    xm::Module m = Fast();
    m.name = "muzu loops early";
    xm::Pattern jump = m.patterns[0];
    jump.At(63, 1, m.channels).effect = 0x0B;  // position jump, to order 0
    m.patterns.push_back(jump);
    m.orders = {0, 0, 0, 1, 0, 0, 0, 0, 0};
    return m;
}

// Pattern loops on several channels with order jumps: a loop cut short by a jump at its first row leaves its
// count part-way for good, then an order jumps to itself with two more loops cut short, whose counts come round
// together every sixth time. The song never reaches order 7, row 62; no row it comes back to is free of a loop.
xm::Module Endless() {
    xm::Module m = TickModule("muzu endless", 1, 250);
    m.channels = 4;
    xm::Pattern first = xm::MakePattern(4, m.channels);
    first.At(0, 0, m.channels) = {xm::Note(4, 0), 1, xm::SetVolume(64), 0x0B, 0x01};
    first.At(0, 1, m.channels) = {xm::NoNote, 0, 0, 0x0E, 0x61};
    xm::Pattern second = xm::MakePattern(4, m.channels);
    second.At(0, 0, m.channels) = {xm::Note(5, 0), 1, xm::SetVolume(32), 0, 0};
    second.At(3, 0, m.channels) = {xm::NoNote, 0, 0, 0x0B, 0x01};
    second.At(3, 2, m.channels) = {xm::NoNote, 0, 0, 0x0E, 0x61};
    second.At(3, 3, m.channels) = {xm::NoNote, 0, 0, 0x0E, 0x62};
    m.patterns = {first, second};
    m.orders = {0, 1, 0, 0, 0, 0, 0, 0, 0};
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    try {
        xm::WriteFile(Fast(), std::string(argv[1]) + "/fast.xm");
        xm::WriteFile(SongEnd(), std::string(argv[1]) + "/song_end.xm");
        xm::WriteFile(Short(), std::string(argv[1]) + "/short.xm");
        xm::WriteFile(LoopsEarly(), std::string(argv[1]) + "/loops_early.xm");
        xm::WriteFile(Endless(), std::string(argv[1]) + "/endless.xm");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fixture modules: %s\n", e.what());
        return 1;
    }
    return 0;
}
