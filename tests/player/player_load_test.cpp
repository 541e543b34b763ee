// Damaged and unusual modules: refused with a reason, or played as far as they make sense; and the song's
// repeat from its restart position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "player/xm_player.h"
#include "tests/xm/xm_walk.h"
#include "tools/xm/xm_writer.h"

namespace {

// Builds a module of two 4-row, 2-channel patterns played in the orders 0, 1, 0, with the restart
// order as given. The tests below patch its serialized bytes at fixed offsets, so those offsets
// depend on the layout this produces.
std::vector<std::uint8_t> SmallModule(int restart = 0) {
    xm::Module module;
    module.orders = {0, 1, 0};
    module.restart = restart;
    for (int p = 0; p < 2; ++p) {
        xm::Pattern pattern = xm::MakePattern(4, 2);
        // Pattern p starts with semitone p of octave 4 on channel 0, row 0, played by instrument
        // 1, so the two patterns differ in pitch.
        pattern.At(0, 0, 2) = {xm::Note(4, p), 1, 0, 0, 0};
        module.patterns.push_back(pattern);
    }
    xm::Instrument instrument;
    xm::Sample sample;
    sample.frames.assign(100, 2000);
    // A ping-pong loop from frame 10 over 90 frames reaches the sample's last frame. Together with
    // the sustain on the middle envelope point, it gives the loop and envelope fields real values
    // for the damage tests to overwrite.
    sample.loop = xm::Loop::PingPong;
    sample.loopStart = 10;
    sample.loopLength = 90;
    instrument.samples.push_back(sample);
    instrument.volumeEnvelope.points = {{0, 64}, {10, 32}, {20, 48}};
    instrument.volumeEnvelope.sustain = 1;
    module.instruments.push_back(instrument);
    return xm::Serialize(module);
}

// Renders two seconds and checks that every sample is a finite number within full scale.
void ExpectPlaysSafely(const std::vector<std::uint8_t>& file) {
    std::string error;
    auto song = player::XmPlayer::Load(file.data(), file.size(), 44100, &error);
    // A refusal passes only when it gives a reason; a song that loads must then render.
    if (!song) {
        EXPECT_FALSE(error.empty());
        return;
    }
    // Interleaved stereo: 4410 frames is a tenth of a second at 44100 Hz, and 20 chunks make the
    // two seconds.
    std::vector<float> buffer(2 * 4410);
    for (int chunk = 0; chunk < 20; ++chunk) {
        song->RenderFloat(buffer.data(), 4410);
        // ASSERT leaves this helper at the first bad value. isfinite catches NaN and infinity, and
        // the bound catches values that have run away.
        for (float value : buffer) ASSERT_TRUE(std::isfinite(value) && std::abs(value) < 64.0f);
    }
}

TEST(PlayerLoad, RefusesWhatItCannotPlayAndSaysWhy) {
    struct Damage {
        const char* name;
        std::size_t offset;
        int value;
        const char* reason;
    };
    // Offset 9 lies in the ID text and takes one byte. Offset 68 takes a 16-bit value, the channel
    // count, so 0 and 128 fall just outside the 1 to 127 that the message names.
    const Damage damages[] = {
        {"lower-case ID", 9, 'm', "not an XM module"},
        {"no channels", 68, 0, "0 channels (a song has 1 to 127)"},
        {"more channels than libopenmpt plays", 68, 128, "128 channels (a song has 1 to 127)"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        auto file = SmallModule();
        if (damage.offset == 9) file[damage.offset] = static_cast<std::uint8_t>(damage.value);
        else Put16(file, damage.offset, damage.value);
        std::string error;
        EXPECT_EQ(player::XmPlayer::Load(file.data(), file.size(), 44100, &error), nullptr);
        // The reason only has to appear somewhere in the message, which is printed when it does
        // not.
        EXPECT_NE(error.find(damage.reason), std::string::npos) << error;
    }
    // This string is reused by every load below, so the exact comparisons pass only if each failed
    // load replaces its contents rather than adding to them.
    std::string error;
    // No bytes at all are refused with the same words as a wrong ID.
    EXPECT_EQ(player::XmPlayer::Load(nullptr, 0, 44100, &error), nullptr);
    EXPECT_EQ(error, "not an XM module");
    // A module that reads well, at a rate no output has.
    const auto file = SmallModule();
    // Zero and a negative rate are both refused, while the same bytes load at 44100 in the other
    // tests.
    for (int rate : {0, -44100}) {
        EXPECT_EQ(player::XmPlayer::Load(file.data(), file.size(), rate, &error), nullptr) << rate;
        EXPECT_EQ(error, "the sample rate is not positive");
    }
}

// The show and the capture refuse a song that plays nothing; libopenmpt holds these songs the same way.
TEST(PlayerLoad, ASongPlaysNothingOnlyWhenNoOrderNamesAStoredPattern) {
    struct Song {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> change;
        bool playsNothing;
    };
    // In SmallModule's bytes, offsets 80 to 82 are its three order entries, 64 the song length and
    // 70 the pattern count. Orders 5 and 7 name patterns beyond the two stored.
    const Song songs[] = {
        {"orders naming stored patterns", [](std::vector<std::uint8_t>&) {}, false},
        {"no order names a stored pattern", [](std::vector<std::uint8_t>& file) { file[80] = 5, file[81] = 7, file[82] = 254; }, true},
        {"a song length of 0 plays the first pattern", [](std::vector<std::uint8_t>& file) { Put16(file, 64, 0); }, false},
        {"a song length of 0 and no patterns",
         [](std::vector<std::uint8_t>& file) { Put16(file, 64, 0), Put16(file, 70, 0); }, true},
    };
    for (const Song& song : songs) {
        SCOPED_TRACE(song.name);
        auto file = SmallModule();
        song.change(file);
        // Load is called here without an error string. A song that plays nothing still loads, so
        // PlaysNothing is the only place the difference shows.
        auto player = player::XmPlayer::Load(file.data(), file.size(), 44100);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->PlaysNothing(), song.playsNothing);
    }
}

TEST(PlayerLoad, CutOffFilesLoadOrAreRefusedAndNeverReadPastTheEnd) {
    const auto whole = ReadBytes(MUZU_SONG_PATH);
    // The lengths run from inside the header to one byte short of the whole file, some at fixed
    // offsets and some at fractions of the file's size.
    for (std::size_t length : {std::size_t{80}, std::size_t{337}, std::size_t{400}, std::size_t{5000}, std::size_t{40000},
                               whole.size() / 2, whole.size() - 1000, whole.size() - 1}) {
        SCOPED_TRACE(length);
        // A copy of exactly `length` bytes, so that a read past its end is caught by the sanitizers.
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        ExpectPlaysSafely(cut);
    }
}

TEST(PlayerLoad, WildCountsAndOffsetsPlaySafely) {
    const auto module = SmallModule();
    // The first instrument is counted from the first pattern at 336, past the two 9-byte pattern
    // headers and the patterns' packed cells.
    const std::size_t firstPattern = 336, firstInstrument = 336 + 2 * 9 + 2 * 5 + 2 * 4;
    struct Change {
        const char* name;
        std::size_t offset;
        int value;
    };
    // Each change writes a 16-bit value. Offsets from firstPattern reach the first pattern's
    // header: its length at 0, rows at 5, packed size at 7. Offset 80 is the first order entry and
    // 66 the restart position.
    const Change changes[] = {
        {"pattern rows 0", firstPattern + 5, 0},
        {"pattern rows 256", firstPattern + 5, 256},
        {"packed size past the end", firstPattern + 7, 0xFFFF},
        {"huge pattern header", firstPattern, 0xFFFF},
        {"order names a missing pattern", 80, 200},
        {"restart past the song", 66, 300},
        {"instrument header size huge", firstInstrument, 0xFFFF},
        {"sample count 200", firstInstrument + 27, 200},
        {"envelope points 200", firstInstrument + 225, 200},
        {"sustain point past the points", firstInstrument + 227, 11},
        {"speed 0 and BPM 0", 76, 0},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // A fresh copy each time, so every change is tried alone on an undamaged module.
        auto file = module;
        // A change whose two bytes would not both fit in the file is skipped, and the file then
        // plays unchanged.
        if (change.offset + 1 < file.size()) Put16(file, change.offset, change.value);
        ExpectPlaysSafely(file);
    }
}

TEST(PlayerSong, RepeatsFromTheRestartPositionAndReportsRows) {
    // With restart at order 1, the song goes back to order 1 after orders 0, 1 and 2, not to order
    // 0.
    const auto file = SmallModule(1);
    auto song = player::XmPlayer::Load(file.data(), file.size(), 44100);
    ASSERT_NE(song, nullptr);
    std::vector<player::RowStart> starts;
    std::vector<float> buffer(2 * 882 * 6);
    // Three orders of 4 rows at speed 6, 125 BPM: 5292 frames to a row.
    for (int row = 0; row < 14; ++row) song->RenderFloat(buffer.data(), 882 * 6, &starts);
    ASSERT_EQ(starts.size(), 14u);
    // A row's frame counts from the start of the call that began it, and every call here begins on
    // a row.
    for (std::size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(starts[i].frame, 0u) << i;
    // Entries 0 to 11 are the three orders' twelve rows, so 11 is order 2's last row and 12 the
    // first row after the wrap.
    EXPECT_EQ(starts[11].order, 2);
    EXPECT_EQ(starts[12].order, 1);  // the restart position
    EXPECT_EQ(starts[12].row, 0);
    // The song ends once, before the restart position's first row.
    for (std::size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(starts[i].songAgain, i == 12) << i;
    EXPECT_TRUE(song->CourseRepeated());
    // The next frame to be rendered begins order 1, row 2.
    EXPECT_EQ(song->Order(), 1);
    EXPECT_EQ(song->Row(), 2);
}

TEST(PlayerSong, SixteenBitOutputIsTheFloatOutputRounded) {
    // Two players of the same file are needed, since rendering moves each one's position; both
    // render the same three seconds.
    const auto file = ReadBytes(MUZU_SONG_PATH);
    auto floats = player::XmPlayer::Load(file.data(), file.size(), 44100);
    auto shorts = player::XmPlayer::Load(file.data(), file.size(), 44100);
    std::vector<float> a(2 * 44100);
    std::vector<std::int16_t> b(2 * 44100);
    for (int second = 0; second < 3; ++second) {
        floats->RenderFloat(a.data(), 44100);
        shorts->Render16(b.data(), 44100);
    }
    // Only the third second is compared, as each call overwrites its buffer. The expected value
    // clamps to full scale and then rounds half away from zero: 0.5 gives 16383.5 and so 16384,
    // and -1 gives -32767.
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(b[i], static_cast<std::int16_t>(std::lround(std::clamp(a[i], -1.0f, 1.0f) * 32767.0f))) << i;
}

}  // namespace
