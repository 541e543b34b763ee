// The XM writer: bytes the players and an independent walk agree on, and modules it refuses to write.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "tests/support/players.h"
#include "tests/xm/xm_walk.h"
#include "tools/xm/xm_writer.h"

namespace {

// Little-endian read with no bounds check; the offsets the tests pass must lie inside the file.
unsigned U16At(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }

// Three instruments (one without samples, an 8-bit looped one with an envelope, a 16-bit one), an empty and a
// busy pattern.
xm::Module Small() {
    xm::Module m;
    m.name = "writer test";
    m.channels = 3;
    xm::Instrument square;
    square.name = "square";
    xm::Sample s8;
    s8.sixteenBit = false;
    // Six 8-bit frames with a forward loop over the first four.
    s8.frames = {127, -128, 127, -128, 0, 0};
    s8.loop = xm::Loop::Forward;
    s8.loopStart = 0;
    s8.loopLength = 4;
    square.samples.push_back(s8);
    // The sustain index 1 names the middle point, tick 10 at value 40.
    square.volumeEnvelope.points = {{0, 64}, {10, 40}, {40, 0}};
    square.volumeEnvelope.sustain = 1;
    square.fadeout = 1024;
    xm::Instrument wide;
    wide.name = "wide";
    xm::Sample s16;
    s16.frames = {100, -100, 32767, -32768};
    s16.loop = xm::Loop::PingPong;
    s16.loopStart = 2;
    // A loop from frame 2, two frames long; the file stores it in bytes, 4 and 4, as the
    // delta-coding test checks.
    s16.loopLength = 2;
    wide.samples.push_back(s16);
    xm::Instrument silent;
    silent.name = "silent";
    // The sample-less instrument comes first; cells count instruments from 1, so instrument 2 is
    // square and 3 is wide, and 4 is missing.
    m.instruments = {silent, square, wide};
    // Pattern 0 is empty, so its packed size is 0 and it stores no cells.
    m.patterns.push_back(xm::MakePattern(16, m.channels));
    xm::Pattern busy = xm::MakePattern(64, m.channels);
    busy.At(0, 0, 3) = {xm::Note(4, 0), 2, xm::SetVolume(40), 0x0C, 0x20};  // every field: stored plainly
    busy.At(1, 1, 3) = {xm::Note(4, 9), 3, 0, 0, 0};
    busy.At(8, 2, 3) = {xm::KeyOffNote, 0, 0, 0, 0};
    m.patterns.push_back(busy);
    m.orders = {1, 0, 1};
    return m;
}

TEST(XmWriter, WritesAChainThatWalksToItsEndAndLoadsCleanly) {
    const std::vector<std::uint8_t> file = xm::Serialize(Small());
    const XmWalk walk = WalkXm(file);
    EXPECT_EQ(walk.error, "");
    EXPECT_EQ(walk.end, file.size());
    EXPECT_EQ(walk.orders, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(walk.patternRows, (std::vector<int>{16, 64}));
    EXPECT_EQ(walk.instruments, 3);
    EXPECT_EQ(walk.samples, 2);
    // Three notes: the two pitched ones and the key-off, which the walk counts as a note.
    EXPECT_EQ(walk.notes, 3);
    EXPECT_EQ(OpenmptLoadLog(file), "");
    EXPECT_EQ(LibxmpLoadError(file), "");
}

TEST(XmWriter, HeaderCountsPatternsAndEmptyPatternsHaveNoData) {
    const std::vector<std::uint8_t> file = xm::Serialize(Small());
    EXPECT_EQ(std::string(file.begin(), file.begin() + 17), "Extended Module: ");
    EXPECT_EQ(U16At(file, 58), 0x0104u);
    // 276 is the smallest header size, so the first pattern header starts at 60 + 276 = 336.
    EXPECT_EQ(U16At(file, 60), 276u);
    EXPECT_EQ(U16At(file, 70), 2u) << "pattern count, not the highest index";
    EXPECT_EQ(U16At(file, 74), 1u) << "linear frequency table";
    // A pattern header is 9 bytes: 4-byte length, packing type, rows at +5, packed size at +7.
    EXPECT_EQ(U16At(file, 336 + 5), 16u) << "first pattern's rows";
    EXPECT_EQ(U16At(file, 336 + 7), 0u) << "an empty pattern stores no cells";
    // The busy pattern's first cell has every field, so it is stored as five plain bytes.
    const std::size_t cells = 336 + 9 + 9;
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + cells, file.begin() + cells + 5),
              (std::vector<std::uint8_t>{49, 2, 0x10 + 40, 0x0C, 0x20}));
    EXPECT_EQ(file[cells + 5], 0x80) << "an empty cell is one flag byte";
    // The first instrument follows the busy pattern's packed data, whose size sits at +7 in its
    // header.
    const std::size_t firstInstrument = cells + U16At(file, 336 + 9 + 7);
    EXPECT_EQ(U16At(file, firstInstrument), 29u) << "an instrument without samples has the short header";
}

TEST(XmWriter, SampleDataIsDeltaCodedWithWrapInItsWordSize) {
    const std::vector<std::uint8_t> file = xm::Serialize(Small());
    // The 16-bit sample's data ends the file; the 8-bit one's sits before the second instrument.
    const std::vector<std::uint8_t> wide(file.end() - 8, file.end());
    // Each 16-bit value is stored as the difference from the one before, wrapped to 16 bits: 100;
    // -100 - 100 = -200 = 0xFF38; 32767 + 100 wraps to 0x8063; -32768 - 32767 wraps to 1.
    EXPECT_EQ(wide, (std::vector<std::uint8_t>{100, 0, 0x38, 0xFF, 0x63, 0x80, 0x01, 0x00}));
    // From the end: 8 bytes of 16-bit data, its 40-byte sample header, and the 263-byte header of
    // an instrument with samples.
    const std::size_t secondInstrument = file.size() - 8 - 40 - 263;
    const std::vector<std::uint8_t> square(file.begin() + secondInstrument - 6, file.begin() + secondInstrument);
    // The same coding in 8 bits: 127; -128 - 127 wraps to 1; 127 + 128 = 255; -255 wraps to 1
    // again; 0 + 128 = 128; 0.
    EXPECT_EQ(square, (std::vector<std::uint8_t>{0x7F, 0x01, 0xFF, 0x01, 0x80, 0x00}));
    // Loop points are byte counts: a 16-bit loop from frame 2, two frames long.
    const std::size_t header = secondInstrument + 263;
    // header + 4 is the loop start and header + 8 the loop length, 2 frames of 2 bytes each.
    EXPECT_EQ(U16At(file, header + 4), 4u);
    EXPECT_EQ(U16At(file, header + 8), 4u);
    // Type byte 0x12 is 0x10 for 16-bit data plus loop type 2.
    EXPECT_EQ(file[header + 14], 0x12) << "ping-pong, 16-bit";
}

TEST(XmWriter, RefusesWhatTheFormatCannotHold) {
    // Each case breaks one rule in an otherwise valid module: order 2 names a third pattern where
    // there are two, restart 3 is past three orders, loop 0 + 7 passes six frames, sustain 3 is
    // past three points, wide has only sample 0, and the 30-character name cannot fit the 20 bytes
    // between the ID text and the 0x1A at 37.
    const std::vector<std::pair<const char*, std::function<void(xm::Module&)>>> cases = {
        {"speed 0", [](xm::Module& m) { m.speed = 0; }},
        {"speed 32", [](xm::Module& m) { m.speed = 32; }},
        {"BPM 31", [](xm::Module& m) { m.bpm = 31; }},
        {"one channel", [](xm::Module& m) { m.channels = 1; }},
        {"no orders", [](xm::Module& m) { m.orders.clear(); }},
        {"order past the patterns", [](xm::Module& m) { m.orders.push_back(2); }},
        {"restart past the orders", [](xm::Module& m) { m.restart = 3; }},
        {"cells missing", [](xm::Module& m) { m.patterns[0].cells.pop_back(); }},
        {"missing instrument", [](xm::Module& m) { m.patterns[1].At(2, 0, 3).instrument = 4; }},
        {"note above key-off", [](xm::Module& m) { m.patterns[1].At(2, 0, 3).note = 98; }},
        {"8-bit value out of range", [](xm::Module& m) { m.instruments[1].samples[0].frames[0] = 128; }},
        {"loop past the end", [](xm::Module& m) { m.instruments[1].samples[0].loopLength = 7; }},
        {"envelope ticks not rising", [](xm::Module& m) { m.instruments[1].volumeEnvelope.points[1].tick = 0; }},
        {"envelope value above 64", [](xm::Module& m) { m.instruments[1].volumeEnvelope.points[0].value = 65; }},
        {"sustain not a point", [](xm::Module& m) { m.instruments[1].volumeEnvelope.sustain = 3; }},
        {"note mapped to a missing sample", [](xm::Module& m) { m.instruments[2].noteToSample[48] = 1; }},
        {"name too long", [](xm::Module& m) { m.name = "a module name that is too long"; }},
    };
    for (const auto& [what, change] : cases) {
        // Every case starts from a fresh Small, so only its own change can cause the throw.
        xm::Module m = Small();
        change(m);
        EXPECT_THROW(xm::Serialize(m), std::invalid_argument) << what;
    }
}

}  // namespace
