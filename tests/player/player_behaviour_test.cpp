// The tracker's behaviour tick by tick, effect by effect and in combination: each case a small module that our
// player must play as libopenmpt does at plain settings, rows on the same frames and the sound within 30 dB.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "tests/player/behaviour_fixture.h"
#include "tests/xm/xm_walk.h"

namespace {

// Sets the ticks per row for the cases that need a speed other than the base module's. It is
// called from the setup lambdas of those cases, before the module is played.
void Speed(xm::Module& module, int speed) { module.speed = speed; }

// Each case gives a group, a name, a list of placements as row, channel and cell, and an optional
// setup lambda that edits the base module before the cells are written. For example, {5, 1,
// Effect(0xE, 0x62)} puts E62 on row 5 of channel 1.
const std::vector<BehaviourCase>& Cases() {
    // The function-local static is built on the first call only, so repeated calls return the same
    // vector by reference rather than rebuilding every lambda and cell.
    static const std::vector<BehaviourCase> cases = {
        // Note delay.
        {"note delay", "EDx without a note retriggers the last note", {{0, 0, Play(C4, Noise)}, {2, 0, Effect(0xE, 0xD3)}}},
        {"note delay", "EDx with a note and tone portamento in the volume column",
         {{0, 0, Play(C4, Noise)}, {2, 0, Play(G4, 0, 0xE, 0xD2, 0xF8)}, {3, 0, Effect(0, 0, 0xF8)}}},
        {"note delay", "EDx with a new instrument plays its sample",
         {{0, 0, Play(C4, Noise)}, {2, 0, Play(E4, Saw, 0xE, 0xD3)}}},
        {"note delay", "EDx with an instrument alone", {{0, 0, Play(C4, Saw)}, {2, 0, Play(0, Saw, 0xE, 0xD2)}}},
        {"note delay", "EDx past the row's ticks never plays", {{0, 0, Play(C4, Noise)}, {2, 0, Play(E4, Noise, 0xE, 0xD8)}}},
        {"note delay", "EDx with key-off and volume", {{0, 0, Play(C4, Saw)}, {3, 0, Play(xm::KeyOffNote, 0, 0xE, 0xD2, 0x30)}}},
        // Retrigger, multi-retrigger, tremor.
        {"retrigger", "E90 on a row without a note", {{0, 0, Play(C4, Noise)}, {2, 0, Effect(0xE, 0x90)}}},
        {"retrigger", "E93 with a note and a volume slide",
         {{0, 0, Play(C4, Noise, 0xE, 0x93)}, {1, 0, Effect(0xE, 0x92, 0x64)}}},
        {"retrigger", "Rxy switches at the tick", {{0, 0, Play(C4, Noise, 0x1B, 0x83)}, {1, 0, Effect(0x1B, 0x22)}, {2, 0, Effect(0x1B, 0)}}},
        {"retrigger", "Rxy with volume changes and a note", {{0, 0, Play(C4, Noise, 0x1B, 0x52)}, {2, 0, Play(E4, Noise, 0x1B, 0xF3, 0x20)}}},
        {"retrigger", "Txy switches at the tick", {{0, 0, Play(C4, Noise, 0x1D, 0x21)}, {1, 0, Effect(0x1D, 0)}, {3, 0, Effect(0x1D, 0x13)}}},
        {"retrigger", "Txy with a volume slide", {{0, 0, Play(C4, Noise, 0x1D, 0x11)}, {1, 0, Effect(0x1D, 0x11, 0x63)}}},
        // Key-off, Kxx, fadeout, envelopes' sustain, Lxx.
        {"key-off", "key-off without a volume envelope", {{0, 0, Play(C4, Noise)}, {2, 0, Play(xm::KeyOffNote, 0)}}},
        {"key-off", "key-off releases the sustain and fades out", {{0, 0, Play(C4, Saw)}, {4, 0, Play(xm::KeyOffNote, 0)}}},
        {"key-off", "Kxx at tick 3", {{0, 0, Play(C4, Saw)}, {2, 0, Effect(0x14, 3)}}},
        {"key-off", "K00 on the first tick", {{0, 0, Play(C4, Saw)}, {2, 0, Effect(0x14, 0)}}},
        {"key-off", "Kxx past the row's ticks", {{0, 0, Play(C4, Saw)}, {2, 0, Effect(0x14, 9)}}},
        {"key-off", "key-off with an instrument", {{0, 0, Play(C4, Saw)}, {3, 0, Play(xm::KeyOffNote, Saw)}}},
        {"key-off", "the largest fadeout the original tracker writes",
         {{0, 0, Play(C4, SawFading)}, {2, 0, Play(xm::KeyOffNote, 0)}},
         [](xm::Module& module) { module.instruments[SawFading - 1].fadeout = 0xFFF; }},
        {"key-off", "panning envelope held at its sustain point", {{0, 0, Play(C4, Saw)}, {1, 0, Play(xm::KeyOffNote, 0)}}},
        {"key-off", "key-off while the panning envelope moves, and on its first point",
         {{0, 0, Play(C4, Saw, 0x14, 2)}, {3, 0, Play(C4, Saw)}, {5, 0, Effect(0x14, 0)}, {6, 1, Play(G4, Saw, 0x14, 0)}}},
        {"key-off", "Lxx sets the envelope position", {{0, 0, Play(C4, Saw)}, {2, 0, Effect(0x15, 12)}, {5, 0, Effect(0x15, 2)}}},
        {"key-off", "Lxx after key-off", {{0, 0, Play(C4, Saw)}, {2, 0, Play(xm::KeyOffNote, 0)}, {4, 0, Effect(0x15, 5)}}},
        {"key-off", "key-off then tone portamento", {{0, 0, Play(C4, Saw)}, {2, 0, Play(xm::KeyOffNote, 0)}, {3, 0, Play(G4, 0, 3, 0x20)}}},
        // Tone portamento.
        {"tone portamento", "300 after 2xx off a reached target",
         {{0, 0, Play(C4, Noise)}, {1, 0, Play(E4, 0, 3, 0x40)}, {3, 0, Effect(2, 0x08)}, {4, 0, Effect(3, 0)}}},
        {"tone portamento", "3xx with a note on a stopped voice", {{0, 0, Play(C4, Burst)}, {6, 0, Play(G4, Burst, 3, 0x10)}}},
        {"tone portamento", "3xx with a note and instrument", {{0, 0, Play(C4, Noise)}, {2, 0, Play(G4, Noise, 3, 0x08)}, {4, 0, Effect(3, 0)}}},
        {"tone portamento", "memory across notes",
         {{0, 0, Play(C4, Noise)}, {1, 0, Play(G4, 0, 3, 0x10)}, {3, 0, Play(C4, 0, 3, 0)}, {5, 0, Play(E4, 0, 5, 0x02)}}},
        {"tone portamento", "volume column and effect column together",
         {{0, 0, Play(C4, Noise)}, {1, 0, Play(G4, 0, 3, 0x04, 0xF4)}, {3, 0, Effect(3, 0, 0xF2)}}},
        {"tone portamento", "glissando", {{0, 0, Play(C4, Noise, 0xE, 0x31)}, {1, 0, Play(G4, 0, 3, 0x06)}, {3, 0, Play(C4, 0, 3, 0)}}},
        // Arpeggio, vibrato and tremolo.
        {"arpeggio", "arpeggio at speed 17", {{0, 0, Play(C4, Noise, 0, 0x47)}, {1, 0, Effect(0, 0x37)}},
         [](xm::Module& module) { Speed(module, 17); }},
        {"arpeggio", "arpeggio at speed 31 with a pitch slide", {{0, 0, Play(C4, Noise, 0, 0x7C)}, {1, 0, Effect(0, 0x47, 0xF2)}},
         [](xm::Module& module) { Speed(module, 31); }},
        {"vibrato", "ramp, square and random waves",
         {{0, 0, Play(C4, Noise, 0xE, 0x41)}, {1, 0, Effect(4, 0x88)}, {3, 0, Effect(0xE, 0x42)}, {4, 0, Effect(4, 0)}, {6, 0, Effect(0xE, 0x40)}, {7, 0, Effect(4, 0x6C)}}},
        {"vibrato", "memory and a wave kept across notes",
         {{0, 0, Play(C4, Noise, 4, 0x46)}, {1, 0, Play(E4, Noise, 0xE, 0x45)}, {2, 0, Play(G4, 0, 4, 0)}, {3, 0, Effect(6, 0x01)}, {4, 0, Effect(0, 0, 0xB4)}}},
        {"tremolo", "waves and memory",
         {{0, 0, Play(C4, Noise, 7, 0x48)}, {1, 0, Effect(7, 0)}, {2, 0, Effect(0xE, 0x71)}, {3, 0, Effect(7, 0x8C)}, {5, 0, Effect(0xE, 0x72)}, {6, 0, Effect(7, 0)}}},
        {"tremolo", "tremolo with a volume slide", {{0, 0, Play(C4, Noise, 7, 0x48, 0x20)}, {1, 0, Effect(7, 0, 0x74)}, {2, 0, Effect(0xA, 0x02)}}},
        // Envelopes.
        {"envelope", "values between points", {{0, 0, Play(C4, SawFading)}},
         [](xm::Module& module) { module.instruments[SawFading - 1].volumeEnvelope = {{{0, 64}, {7, 3}, {30, 41}, {33, 0}}}; }},
        {"envelope", "a fall to zero at once", {{0, 0, Play(C4, SawFading)}},
         [](xm::Module& module) { module.instruments[SawFading - 1].volumeEnvelope = {{{0, 64}, {10, 64}, {11, 0}, {20, 0}, {21, 64}}}; }},
        {"envelope", "auto-vibrato waves", {{0, 0, Play(C4, Noise)}},
         [](xm::Module& module) {
             // Instrument numbers in cells start at 1, so the noise instrument sits at index Noise
             // - 1; every setup lambda uses this same offset.
             auto& instrument = module.instruments[Noise - 1];
             // The comma operator runs the four assignments left to right as one statement,
             // setting all of the auto-vibrato fields before the case plays.
             instrument.vibratoType = 2, instrument.vibratoDepth = 8, instrument.vibratoRate = 20, instrument.vibratoSweep = 5;
         }},
        // Rates of linear periods.
        {"pitch", "notes two octaves and more above C-4",
         {{0, 0, Play(xm::Note(7, 1), Noise)}, {0, 1, Play(xm::Note(6, 3), Noise)}, {8, 0, Play(xm::Note(7, 11), Noise)}}},
        // The Amiga frequency table.
        {"amiga table", "B notes at several finetunes",
         {{0, 0, Play(B3, Noise)}, {2, 0, Play(B4, Noise, 0xE, 0x5F)}, {4, 0, Play(B4, Noise, 0xE, 0x53)}, {6, 0, Play(B3, Noise, 0xE, 0x59)},
          {8, 0, Play(C5, Noise, 0xE, 0x51)}, {10, 0, Play(B4, Noise, 0xE, 0x5C)}, {12, 0, Play(B3, Noise, 0xE, 0x5A)},
          {14, 0, Play(B4, Noise, 1, 0x04)}},
         [](xm::Module& module) { module.linearPeriods = false; }},
        {"amiga table", "portamento and vibrato", {{0, 0, Play(C4, Noise, 1, 0x10)}, {2, 0, Play(G4, 0, 3, 0x20)}, {4, 0, Effect(4, 0x48)}},
         [](xm::Module& module) { module.linearPeriods = false; }},
        // Row flow.
        {"row flow", "several EEx on one row", {{0, 0, Play(C4, Noise)}, {3, 0, Effect(0xE, 0xE2)}, {3, 1, Effect(0xE, 0xE4)}}},
        {"row flow", "E6x with Dxx on the same row", {{0, 0, Play(C4, Noise)}, {2, 0, Effect(0xE, 0x60)}, {5, 0, Effect(0xE, 0x62)}, {5, 1, Effect(0xD, 0x08)}},
         [](xm::Module& module) { module.orders = {0, 0}; }},
        {"row flow", "Dxx then E6x on one row: the loop's start is the next order's row",
         {{0, 0, Play(C4, Noise)}, {2, 1, Effect(0xE, 0x60)}, {5, 0, Effect(0xD, 0x08)}, {5, 1, Effect(0xE, 0x62)}},
         [](xm::Module& module) { module.orders = {0, 0}; }},
        {"row flow", "E6x with Bxx on the same row", {{0, 0, Play(C4, Noise)}, {2, 0, Effect(0xE, 0x60)}, {5, 0, Effect(0xE, 0x61)}, {5, 1, Effect(0xB, 0x01)}},
         [](xm::Module& module) { module.orders = {0, 0}; }},
        {"row flow", "Bxx then E6x on one row: the jump's row 0 holds",
         {{0, 0, Play(C4, Noise)}, {2, 1, Effect(0xE, 0x60)}, {5, 0, Effect(0xB, 0x01)}, {5, 1, Effect(0xE, 0x61)}},
         [](xm::Module& module) {
             // Orders play pattern 0 and then pattern 1 twice, so the B01 on row 5 lands on order
             // 1, and a loop back from there still has an order left to move to.
             module.orders = {0, 1, 1};
             // This appends pattern 1, which orders 1 and 2 refer to. Without it those orders
             // would name a pattern that does not exist.
             module.patterns.push_back(xm::MakePattern(16, Channels));
         }},
        {"row flow", "Bxx then E6x at speed 1: the loop's start after the next pattern",
         {{0, 0, Play(C4, Noise)}, {2, 1, Effect(0xE, 0x60)}, {5, 0, Effect(0xB, 0x01)}, {5, 1, Effect(0xE, 0x61)}},
         [](xm::Module& module) {
             // This uses the same order list as the case before. Only the speed differs, so the
             // two cases can be compared tick for tick.
             module.orders = {0, 1, 1};
             module.patterns.push_back(xm::MakePattern(16, Channels));
             // At speed 1 every row is a single tick, so the jump and the loop take effect with no
             // effect ticks between them.
             Speed(module, 1);
         }},
        {"row flow", "a loop's start past its pattern's end", {{0, 0, Play(C4, Noise)}, {12, 1, Effect(0xE, 0x60)}},
         [](xm::Module& module) {
             // Pattern 0 sets the loop's start on row 12, and then pattern 1, with only 8 rows,
             // ends the loop on its row 1. The start row 12 therefore lies past the 8 rows of the
             // pattern that loops.
             module.orders = {0, 1, 0};
             module.patterns.push_back(xm::MakePattern(8, Channels));
             // At takes the channel count as the row stride. This puts E61 in row 1, channel 1 of
             // pattern 1, the loop's end with one repeat.
             module.patterns[1].At(1, 1, Channels) = Effect(0xE, 0x61);
         }},
        {"row flow", "E6x with EEx on its row: back to the row after the loop's start",
         {{0, 0, Play(C4, Noise)}, {2, 1, Effect(0xE, 0x60)}, {5, 0, Effect(0xE, 0xE1)}, {5, 1, Effect(0xE, 0x62)}}},
        {"row flow", "E6x with EEx, the loop's start on the pattern's last row",
         {{0, 0, Play(C4, Noise)}, {7, 1, Effect(0xE, 0x60)}},
         [](xm::Module& module) {
             // Pattern 0 sets the loop's start on row 7, which is the last row an 8-row pattern
             // such as pattern 1 has. Order 2 returns to pattern 0 after pattern 1.
             module.orders = {0, 1, 0};
             module.patterns.push_back(xm::MakePattern(8, Channels));
             // This puts a pattern delay in channel 0 of the same row as the loop's end, so both
             // act on row 1 of pattern 1.
             module.patterns[1].At(1, 0, Channels) = Effect(0xE, 0xE1);
             module.patterns[1].At(1, 1, Channels) = Effect(0xE, 0x61);
         }},
        {"row flow", "two loops on one channel, endless in the original tracker",
         {{0, 0, Play(C4, Noise)}, {2, 0, Effect(0xE, 0x61)}, {3, 0, Effect(0xE, 0x62)}}},
        {"row flow", "wrap past the last order keeps a break row", {{0, 0, Play(C4, Noise)}, {15, 1, Effect(0xD, 0x04)}},
         [](xm::Module& module) { module.orders = {0, 0}; }},
        {"row flow", "wrap to a break row not yet played goes on", {{0, 0, Play(C4, Noise)}, {2, 1, Effect(0xB, 0x01)}},
         [](xm::Module& module) {
             // The B01 on row 2 of pattern 0 jumps to order 1 before the rest of pattern 0 is
             // played. Pattern 1's D04 then wraps past the last order to row 4, which pattern 0
             // has not yet played.
             module.orders = {0, 1};
             module.patterns.push_back(xm::MakePattern(16, Channels));
             module.patterns[1].At(15, 1, Channels) = Effect(0xD, 0x04);
         }},
        {"row flow", "the restart position's rows not yet played", {{0, 0, Play(C4, Noise)}, {0, 1, Effect(0xD, 0x04)}},
         [](xm::Module& module) { module.orders = {0, 0}, module.restart = 1; }},
        {"row flow", "song end after a pattern loop left part-way",
         {{0, 0, Play(C4, Noise)}, {1, 0, Effect(0xE, 0x60)}, {4, 0, Effect(0xE, 0x63)}, {3, 1, Effect(0xB, 0x01)}},
         [](xm::Module& module) { module.orders = {0, 0}; }},
    };
    // The reference stays valid for the life of the program because it points at the static.
    return cases;
}

// All comparing, measuring and reporting for the behaviour cases is left to
// ExpectCasesSoundAsInLibopenmpt. This test only hands it the table.
TEST(PlayerBehaviour, EachCaseSoundsAsInLibopenmpt) { ExpectCasesSoundAsInLibopenmpt(Cases()); }

// Files the way other programs write them: each built by the writer, then changed where the writer will not go.
struct LoaderCase {
    // This label is given to SCOPED_TRACE and printed in the report line, so it names the case in
    // any failure.
    const char* name;
    // The file is built only when the loop reaches the case. A case that throws or asserts while
    // building therefore affects only its own turn.
    std::function<std::vector<std::uint8_t>()> file;
};

// This appends an instrument with no samples as the module's last, then plays it on row 4 of
// channel 1 after a noise note on row 0. Two loader cases then damage the end of this file.
std::vector<std::uint8_t> WithEmptyLastInstrument() {
    xm::Module module = BaseModule();
    module.instruments.push_back({});
    module.patterns[0].At(0, 0, Channels) = Play(C4, Noise);
    // Instrument numbers start at 1, so the count after the push_back is the number of the
    // instrument just appended. For example, with three base instruments, size() is 4 and the cell
    // plays instrument 4.
    module.patterns[0].At(4, 1, Channels) = Play(E4, static_cast<std::uint8_t>(module.instruments.size()));
    return xm::Serialize(module);
}

std::uint32_t Read32(const std::vector<std::uint8_t>& file, std::size_t at) {
    // This reads four bytes as a little-endian value. Bytes 0x10 0x00 0x00 0x00 give 16. The top
    // byte is cast to 32 bits before its shift of 24, so a byte of 0x80 or more does not shift
    // into the sign bit of an int. The caller must keep at + 3 inside the file.
    return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | static_cast<std::uint32_t>(file[at + 3]) << 24;
}

// The module in the layout of versions before 1.04: every instrument's header with its sample headers, then the
// patterns (1.02: the row count in one byte, less one), then all sample data.
std::vector<std::uint8_t> OldLayout(const xm::Module& module, int version) {
    // The file is first serialized in the current layout: a 336-byte module header with its
    // 256-byte order table, then the patterns, then each instrument followed by its sample data.
    // The rest of the function moves those pieces around.
    const auto file = xm::Serialize(module);
    // out starts with the module header and order table unchanged. The patterns and the sample
    // data are gathered in two other vectors, because in the old layout they follow all of the
    // instrument headers.
    std::vector<std::uint8_t> out(file.begin(), file.begin() + 336), patterns, sampleData;
    // The version goes little-endian into bytes 58 and 59. For example, 0x0102 becomes 0x02 then
    // 0x01.
    out[58] = static_cast<std::uint8_t>(version), out[59] = static_cast<std::uint8_t>(version >> 8);
    std::size_t at = 336;
    for (std::size_t p = 0; p < module.patterns.size(); ++p) {
        // Each pattern header is 9 bytes: a 4-byte length, a packing byte, a 2-byte row count at 5
        // and a 2-byte packed size at 7. The packed size gives how many cell bytes follow the
        // header.
        const std::size_t packed = file[at + 7] | file[at + 8] << 8;
        std::vector<std::uint8_t> header(file.begin() + at, file.begin() + at + 9);
        // In version 1.02 the row count is one byte holding rows less one, so the header shrinks
        // to 8 bytes and its length field must say 8.
        if (version == 0x0102) {
            header[0] = 8;
            // Both row bytes are combined before subtracting one, and the result is cut to one
            // byte. For example, 40 rows gives 39, and 256 rows gives 255.
            header[5] = static_cast<std::uint8_t>(header[5] + (header[6] << 8) - 1);
            // This drops the high row byte. The packed size then sits at offsets 6 and 7 of the
            // shorter header.
            header.erase(header.begin() + 6);
        }
        patterns.insert(patterns.end(), header.begin(), header.end());
        patterns.insert(patterns.end(), file.begin() + at + 9, file.begin() + at + 9 + packed);
        // This steps over the header and its cells of the current layout, always 9 bytes plus the
        // packed size. The 1.02 edits apply only to the copy.
        at += 9 + packed;
    }
    for (const xm::Instrument& instrument : module.instruments) {
        // The first 4 bytes of an instrument give its header size, and each of its samples adds a
        // 40-byte sample header. An instrument with no samples contributes only its own header.
        const std::size_t headers = Read32(file, at) + 40 * instrument.samples.size();
        std::size_t data = 0;
        // Each sample header starts with its data length in bytes, read at the end of the
        // instrument header plus 40 for each earlier sample. The lengths are summed, because all
        // of an instrument's sample data follows its sample headers.
        for (std::size_t s = 0; s < instrument.samples.size(); ++s) data += Read32(file, at + Read32(file, at) + 40 * s);
        // Instrument and sample headers go straight after the module header, in instrument order.
        // Their data waits in sampleData, so the data keeps the same instrument order.
        out.insert(out.end(), file.begin() + at, file.begin() + at + headers);
        sampleData.insert(sampleData.end(), file.begin() + at + headers, file.begin() + at + headers + data);
        at += headers + data;
    }
    // The final order is module header, all instrument headers, all patterns, then all sample
    // data.
    out.insert(out.end(), patterns.begin(), patterns.end());
    out.insert(out.end(), sampleData.begin(), sampleData.end());
    return out;
}

// Two orders of patterns of unlike lengths playing every instrument, one of them without samples.
xm::Module LayoutModule() {
    xm::Module module = BaseModule();
    module.orders = {0, 1};
    module.patterns.push_back(xm::MakePattern(40, Channels));
    // An empty instrument is inserted as number 2, moving the base instruments up by one.
    module.instruments.insert(module.instruments.begin() + 1, xm::Instrument{});
    for (int p = 0; p < 2; ++p)
        for (int row = 0; row < module.patterns[p].rows; row += 3)
            module.patterns[p].At(row, row % 2, Channels) = Play(xm::Note(4, row % 12), static_cast<std::uint8_t>(1 + row % 5));
    return module;
}

// The base instruments in a song of `channels` channels, notes on the first, the 65th and the last.
std::vector<std::uint8_t> WideModule(int channels) {
    xm::Module module = BaseModule();
    // The channel count must be at least 65, because row 2 writes channel 64. The callers pass 65
    // and 127.
    module.channels = channels;
    // The patterns are replaced with a single 16-row pattern of the new width. At uses the channel
    // count as the stride, so the base patterns with their old width cannot be kept.
    module.patterns = {xm::MakePattern(16, channels)};
    module.patterns[0].At(0, 0, channels) = Play(C4, Noise);
    module.patterns[0].At(2, 64, channels) = Play(E4, Saw);
    // channels - 1 is the last channel. With 65 channels it is channel 64, the same channel as the
    // E4, but on a different row.
    module.patterns[0].At(5, channels - 1, channels) = Play(G4, Burst);
    return xm::Serialize(module);
}

// The base instruments with empty ones after them up to `count`, the last a copy of the noise, played on row 4.
xm::Module ManyInstruments(int count) {
    xm::Module module = BaseModule();
    // Resizing to count - 1 pads the base instruments with default ones, and the push_back makes
    // count instruments in all. count - 1 must be at least Noise for the copy to find the noise
    // instrument.
    module.instruments.resize(count - 1);
    module.instruments.push_back(module.instruments[Noise - 1]);
    module.patterns[0].At(0, 0, Channels) = Play(C4, Saw);
    // The last instrument's number is count. The number goes into the cell as one byte, so a count
    // above 255 would wrap.
    module.patterns[0].At(4, 1, Channels) = Play(E4, static_cast<std::uint8_t>(count));
    return module;
}

// A module header size of 18: the first pattern's header starts at the BPM field, so its length is the BPM, 125,
// and its row count and packed size are order table bytes past the song; its cells follow those 125 bytes.
std::vector<std::uint8_t> WithShortModuleHeader() {
    xm::Module module = BaseModule();
    module.patterns[0].At(0, 0, Channels) = Play(C4, Noise);
    module.patterns[0].At(4, 1, Channels) = Play(E4, Saw);
    const auto file = xm::Serialize(module);
    // 336 is where the serializer's first pattern starts. 78, that is 60 + 18, is where a reader
    // that trusts a header size of 18 expects it.
    const std::size_t firstPattern = 336, patternStart = 60 + 18;
    // out ends at 78 + 125 = 203, the point a 125-byte pattern header would reach. The serialized
    // order table past that point is dropped.
    std::vector<std::uint8_t> out(file.begin(), file.begin() + patternStart + module.bpm);
    // Only the low two bytes of the 4-byte header size are written. The serializer's 276 already
    // leaves the upper two bytes at zero.
    Put16(out, 60, 18);
    Put16(out, patternStart + 5, module.patterns[0].rows);
    Put16(out, patternStart + 7, file[firstPattern + 7] | file[firstPattern + 8] << 8);
    // The cells start at 345, just past the 9-byte header of the serializer's first pattern.
    // Everything after them, the other patterns and the instruments, follows unchanged.
    out.insert(out.end(), file.begin() + firstPattern + 9, file.end());
    return out;
}

TEST(PlayerBehaviour, LoaderVariantsPlayAsInLibopenmpt) {
    const LoaderCase cases[] = {
        {"version 1.02: instruments first, one-byte row counts", [] { return OldLayout(LayoutModule(), 0x0102); }},
        {"version 1.03: instruments first", [] { return OldLayout(LayoutModule(), 0x0103); }},
        {"version 1.01: as 1.03", [] { return OldLayout(LayoutModule(), 0x0101); }},
        {"version 1.00: as 1.03", [] { return OldLayout(LayoutModule(), 0x0100); }},
        {"version 0.00: as 1.03", [] { return OldLayout(LayoutModule(), 0x0000); }},
        {"twenty samples in one instrument",
         [] {
             xm::Module module = BaseModule();
             auto& instrument = module.instruments[Noise - 1];
             // The noise instrument keeps its own sample as index 0, and these loops add 19 more,
             // for 20 in all. Each added sample gets its own arguments.
             for (int s = 1; s < 20; ++s) instrument.samples.push_back(NoiseSample(3000 + 100 * s, 10 + s));
             // Notes are mapped to samples in turn across all 96 notes, so consecutive notes pick
             // consecutive samples and wrap after sample 19.
             for (int n = 0; n < 96; ++n) instrument.noteToSample[n] = static_cast<std::uint8_t>(n % 20);
             for (int row = 0; row < 16; ++row) module.patterns[0].At(row, 0, Channels) = Play(xm::Note(3, row), Noise);
             return xm::Serialize(module);
         }},
        {"the file ends inside an empty last instrument's header",
         [] {
             auto file = WithEmptyLastInstrument();
             // The empty last instrument's header is the end of the file, because it has no sample
             // headers or data after it. Removing 12 bytes cuts through that header.
             file.resize(file.size() - 12);
             return file;
         }},
        {"4-bit packed samples, with plain ones after them",
         [] {
             xm::Module module = BaseModule();
             auto& saw = module.instruments[Saw - 1].samples[0];
             saw.adpcm = true;
             xm::Sample odd = NoiseSample(999, 3);
             // Dividing by 256 brings the 16-bit values into the 8-bit range that the sample is
             // switched to on the next line. It has 999 frames, an odd count.
             for (auto& frame : odd.frames) frame = static_cast<std::int16_t>(frame / 256);
             odd.sixteenBit = false, odd.adpcm = true;
             module.instruments[Saw - 1].samples.push_back(odd);
             module.instruments[Saw - 1].samples.push_back(NoiseSample(2000, 5));
             // The three samples, the packed 16-bit saw, the packed 8-bit one and the plain noise
             // one, are chosen in turn by note.
             for (int n = 0; n < 96; ++n) module.instruments[Saw - 1].noteToSample[n] = static_cast<std::uint8_t>(n % 3);
             for (int row = 0; row < 12; ++row) module.patterns[0].At(row, 0, Channels) = Play(xm::Note(4, row % 3), Saw);
             // Burst follows Saw in the instrument list, so its unpacked data comes after the
             // packed samples and must still be read from the right place.
             module.patterns[0].At(12, 1, Channels) = Play(C4, Burst);
             return xm::Serialize(module);
         }},
        {"the packing mark on a 16-bit sample is no packing",
         [] {
             xm::Module module = BaseModule();
             // Cutting the list at Burst makes Burst the last instrument, so its sample header and
             // data are the last bytes of the file.
             module.instruments.resize(Burst);
             module.patterns[0].At(0, 0, Channels) = Play(C4, Burst);
             auto file = xm::Serialize(module);
             // The last sample header's reserved byte, before its 3000 frames of 16-bit data.
             file[file.size() - 6000 - 40 + 17] = 0xAD;
             return file;
         }},
        {"stereo samples, 16- and 8-bit, looped and ping-ponged",
         [] {
             xm::Module module = BaseModule();
             xm::Sample wide = NoiseSample(6000, 9);
             // Every odd-indexed frame is scaled to a third, so neighbouring values differ.
             for (std::size_t i = 1; i < wide.frames.size(); i += 2) wide.frames[i] = static_cast<std::int16_t>(wide.frames[i] / 3);
             wide.stereo = true, wide.loop = xm::Loop::Forward, wide.loopStart = 1000, wide.loopLength = 1500;
             // The narrow sample copies the wide one's loop points and stereo flag, then changes
             // its width, loop kind and panning.
             xm::Sample narrow = wide;
             narrow.sixteenBit = false, narrow.loop = xm::Loop::PingPong, narrow.panning = 40;
             for (auto& frame : narrow.frames) frame = static_cast<std::int16_t>(frame / 256);
             auto& instrument = module.instruments[Noise - 1];
             instrument.samples = {wide, narrow};
             for (int n = 0; n < 96; ++n) instrument.noteToSample[n] = static_cast<std::uint8_t>(n % 2);
             module.patterns[0].At(0, 0, Channels) = Play(C4, Noise);
             // Effect 8 sets this channel's panning as the note starts.
             module.patterns[0].At(0, 1, Channels) = Play(xm::Note(4, 1), Noise, 0x8, 0xC0);
             // Effect 9 starts the sample at an offset of 0x08 × 256 = 2048 frames, which lies
             // past the loop's start at 1000.
             module.patterns[0].At(6, 0, Channels) = Play(E4, Noise, 0x9, 0x08);
             return xm::Serialize(module);
         }},
        {"a fadeout of 32767",
         [] {
             xm::Module module = BaseModule();
             module.instruments.resize(SawFading);
             module.instruments[SawFading - 1].fadeout = 0xFFF;
             module.patterns[0].At(0, 0, Channels) = Play(C4, SawFading);
             module.patterns[0].At(2, 0, Channels) = Play(xm::KeyOffNote, 0);
             auto file = xm::Serialize(module);
             // The last instrument's fadeout field, 239 bytes into its header, before its sample header and data.
             const std::size_t fadeout = file.size() - 200 - 40 - 263 + 239;
             // Bytes 0xFF and 0x7F read as the little-endian value 0x7FFF, that is 32767. This is
             // larger than the 0xFFF the module held.
             file[fadeout] = 0xFF, file[fadeout + 1] = 0x7F;
             return file;
         }},
        {"an empty last instrument's header shorter than its fields",
         [] {
             auto file = WithEmptyLastInstrument();
             // The writer's header for an instrument without samples is the file's last 29 bytes,
             // so this byte is the low byte of that header's size field. 20 is less than the 29
             // bytes it holds.
             file[file.size() - 29] = 20;
             return file;
         }},
        {"65 channels", [] { return WideModule(65); }},
        {"127 channels", [] { return WideModule(127); }},
        {"257 patterns: the last read past, the instruments after it",
         [] {
             xm::Module module = BaseModule();
             // Only orders 0 and 255 are played. Pattern 256 exists in the file but is never
             // ordered, so the loader must still step over it to reach the instruments after it.
             module.orders = {0, 255};
             // Resizing keeps base pattern 0 and appends 256 four-row patterns, which makes the
             // pattern count 257.
             module.patterns.resize(257, xm::MakePattern(4, Channels));
             module.patterns[0].At(0, 0, Channels) = Play(C4, Noise);
             module.patterns[255].At(1, 1, Channels) = Play(E4, Saw);
             module.patterns[256].At(0, 0, Channels) = Play(G4, Burst);
             return xm::Serialize(module);
         }},
        {"129 instruments, the last played", [] { return xm::Serialize(ManyInstruments(129)); }},
        {"255 instruments and a count of 300: the 255th never plays",
         [] {
             auto file = xm::Serialize(ManyInstruments(255));
             // Offset 72 is the instrument count. It now claims 300 while 255 instruments are
             // written.
             Put16(file, 72, 300);
             return file;
         }},
        {"a song length of 0 plays the first pattern once",
         [] {
             xm::Module module = BaseModule();
             module.orders = {1};
             module.patterns.push_back(xm::MakePattern(8, Channels));
             module.patterns[0].At(0, 0, Channels) = Play(C4, Noise);
             // Pattern 1's note makes it audible whether the order table's entry for pattern 1 was
             // used despite the length of 0.
             module.patterns[1].At(0, 1, Channels) = Play(E4, Saw);
             auto file = xm::Serialize(module);
             // Offset 64 is the song length, overwritten here after serializing the single order.
             Put16(file, 64, 0);
             return file;
         }},
        {"a header size of 20: the orders read where they would be",
         [] {
             xm::Module module = BaseModule();
             // Only pattern 9 has a note. Pattern 9 is played only if the first pattern byte is
             // read as the order.
             module.patterns.resize(10, xm::MakePattern(8, Channels));
             module.patterns[9].At(0, 0, Channels) = Play(C4, Noise);
             auto file = xm::Serialize(module);
             // Without its order table the header ends at the patterns, whose first byte, 9, is read as the order.
             file.erase(file.begin() + 80, file.begin() + 336);
             // Like the other header sizes, only the low two bytes are written. The upper two
             // bytes stay zero.
             Put16(file, 60, 20);
             return file;
         }},
        {"a header size of 18: the first pattern read from the BPM field on", WithShortModuleHeader},
    };
    for (const LoaderCase& loader : cases) {
        SCOPED_TRACE(loader.name);
        // Measure is given the raw bytes. Its Figures hold a timing text, which is empty when the
        // rows match, and the residual in dB.
        const Figures figures = Measure(loader.file());
        // One report line is printed for each case whether it passes or not. The fixed widths line
        // the names and results up in columns, and the timing shows as exact or apart.
        std::printf("%-16s %-58s %-6s %.1f\n", "loader", loader.name, figures.timing.empty() ? "exact" : "apart", figures.residualDb);
        // An empty timing text is required, so any timing text fails the case and shows in the
        // failure.
        EXPECT_EQ(figures.timing, "");
        // A residual below 30 dB fails the case even when the timing matches.
        EXPECT_GE(figures.residualDb, 30.0);
    }
}

}  // namespace
