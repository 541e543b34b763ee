// plonkk.xm as a file: both players load it cleanly, its structure walks to the end, songgen repeats it exactly.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/players.h"
#include "tests/xm/xm_walk.h"

namespace {

// Each test reads its own copy of the song's bytes.
std::vector<std::uint8_t> Song() { return ReadBytes(MUZU_SONG_PATH); }

TEST(SongFile, LoadsInLibopenmptWithoutMessagesAndInLibxmp) {
    const std::vector<std::uint8_t> file = Song();
    // Both loaders must load the song silently: libopenmpt's log and libxmp's error text both stay
    // empty.
    EXPECT_EQ(OpenmptLoadLog(file), "");
    EXPECT_EQ(LibxmpLoadError(file), "");
}

TEST(SongFile, StructureWalksExactlyToTheEnd) {
    const std::vector<std::uint8_t> file = Song();
    const XmWalk walk = WalkXm(file);
    EXPECT_EQ(walk.error, "");
    // The walk has to stop on the file's last byte, so the song has no trailing or missing bytes.
    EXPECT_EQ(walk.end, file.size());
    EXPECT_EQ(walk.speed, 6);
    EXPECT_EQ(walk.bpm, 125);
    EXPECT_GE(walk.channels, 6);
    ASSERT_GE(walk.orders.size(), 8u);
    // Each of the first eight order entries picks a pattern through patternRows, so every pattern
    // played in orders 0 to 7 must hold exactly 64 rows.
    for (int order = 0; order < 8; ++order) EXPECT_EQ(walk.patternRows[walk.orders[order]], 64) << "order " << order;
    EXPECT_GE(walk.instruments, 7) << "kick, snare, hats, crash, bass, pad, lead";
    EXPECT_GT(walk.notes, 1000);
}

TEST(SongFile, SonggenWritesTheSameBytesEveryTime) {
    const std::string again = testing::TempDir() + "plonkk-again.xm";
    // Runs songgen into a temporary file, quoting both paths so spaces survive the shell; it must
    // exit with status 0.
    ASSERT_EQ(std::system((std::string("\"") + MUZU_SONGGEN_PATH + "\" \"" + again + "\"").c_str()), 0);
    // Byte-for-byte equality with the song shows that generation depends on nothing that changes
    // between runs.
    EXPECT_TRUE(ReadBytes(again) == Song());
    std::remove(again.c_str());
}

}  // namespace
