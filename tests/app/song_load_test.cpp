// The song at start-up: one that cannot be loaded, or that plays nothing, stops the show with a message naming it
// and exit code 1, before any read could block; a module in another format the player reads is played, and so is
// one whose first order names a pattern the file does not hold.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app.h"
#include "music/song_clock.h"
#include "platform/offline/offline.h"
#include "tools/xm/xm_writer.h"

namespace fs = std::filesystem;

namespace {

const fs::path ShowDir = MUZU_SHOW_DIR;
// How the message ends, as a pattern: the fatal line, then the folder the song was looked for in, the test's own.
std::string MessageEnd() {
    std::string folder;
    for (char c : fs::current_path().string()) {
        if (std::strchr(".[]{}()\\*+?^$|", c)) folder += '\\';
        folder += c;
    }
    return "!\nThis is a fatal error. Program will now exit.\nLooked in " + folder;
}

// A four-channel module of the older 31-sample kind: one order, one pattern, one note of a short square wave.
std::string FourChannelModule() {
    std::string file(20, '\0');  // title
    for (int sample = 0; sample < 31; ++sample) {
        std::string header(30, '\0');
        if (sample == 0) {
            header[23] = 16;  // length in words, big-endian
            header[25] = 64;  // volume
            header[29] = 1;   // repeat length 1: no loop
        }
        file += header;
    }
    file += std::string(1, '\x01') + '\x7F' + std::string(128, '\0') + "M.K.";
    std::string pattern(64 * 4 * 4, '\0');
    pattern[0] = '\x01';  // sample 1 at period 428
    pattern[1] = '\xAC';
    pattern[2] = '\x10';
    file += pattern;
    for (int i = 0; i < 32; ++i) file += static_cast<char>(i < 16 ? 100 : -100);
    return file;
}

// Three orders of one four-row pattern with a note, then given these orders, which may name patterns not held.
std::string ThreeOrderModule(const std::vector<std::uint8_t>& orders) {
    xm::Module module;
    module.orders = {0, 0, 0};
    xm::Pattern pattern = xm::MakePattern(4, module.channels);
    pattern.At(0, 0, module.channels) = {xm::Note(4, 0), 1, 0, 0, 0};
    module.patterns.push_back(pattern);
    xm::Instrument instrument;
    xm::Sample sample;
    sample.frames.assign(100, 2000);
    instrument.samples.push_back(sample);
    module.instruments.push_back(instrument);
    const auto bytes = xm::SerializeWithOrders(module, orders);
    return std::string(bytes.begin(), bytes.end());
}

void ReportReadingAtExit() { std::fprintf(stderr, "reading %d,%d\n", SongOrder, SongRow); }

class SongLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // A folder of the show's own pictures with no song yet; named after the build and the test, so that
        // builds and tests never share it.
        folder = fs::path(::testing::TempDir()) /
                 ("muzu_song_" + std::to_string(std::hash<std::string>{}(ShowDir.string())) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A death test's child reruns the test in the same folder, so this must not undo what the parent made.
        fs::create_directories(folder);
        if (!fs::is_symlink(folder / "bigfont.lzw")) fs::create_symlink(ShowDir / "bigfont.lzw", folder / "bigfont.lzw");
        if (!fs::is_symlink(folder / "pics")) fs::create_directory_symlink(ShowDir / "pics", folder / "pics");
        previous = fs::current_path();
        fs::current_path(folder);
    }
    void TearDown() override {
        fs::current_path(previous);
        fs::remove_all(folder);
    }

    static void WriteSong(const std::string& bytes) {
        fs::remove_all("plonkk.xm");
        std::ofstream("plonkk.xm", std::ios::binary) << bytes;
    }

    fs::path folder, previous;
};

}  // namespace

TEST_F(SongLoadTest, ASongThatCannotBeLoadedOrPlaysNothingIsReportedByNameAndEndsTheShowWithEitherPlayer) {
    const struct {
        const char* what;
        void (*make)();
        std::string reason;
    } cases[] = {
        {"missing", [] {}, "cannot open it \\(No such file or directory\\)"},
        {"a folder", [] { fs::create_directory("plonkk.xm"); }, "it is a folder, not a regular file"},
        {"a FIFO with no writer", [] { ASSERT_EQ(mkfifo("plonkk.xm", 0600), 0); }, "it is a FIFO, not a regular file"},
        {"not a module", [] { WriteSong("just some text, no music in it\n"); },
         "it is not a module (the|our) player reads \\(.*\\)"},
        {"empty", [] { WriteSong(""); }, "it is not a module (the|our) player reads \\(.*\\)"},
        // Silence from its start would hold the show on its first picture for ever.
        {"no order names a pattern the file holds", [] { WriteSong(ThreeOrderModule({1, 7, 254})); },
         "it plays nothing: none of its orders names a pattern the file holds"},
    };
    for (const char* player : {"openmpt", "own"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(player) + ": " + c.what);
            fs::remove_all("plonkk.xm");
            c.make();
            EXPECT_EXIT(
                {
                    setenv("MUZU_PLAYER", player, 1);
                    offline::Settings settings;
                    settings.closeAfterFrames = 50;  // a show that went on regardless would end here, with code 0
                    offline::RunShowAndExit(settings);
                },
                ::testing::ExitedWithCode(1),
                "\\[MusicModule::Load error\\] Error: could not load plonkk\\.xm, " + c.reason + MessageEnd() + " -> OK\n");
        }
    }
}

TEST_F(SongLoadTest, ASongWhoseFirstOrderNamesNoHeldPatternPlaysFromTheNextByEitherPlayer) {
    // Both players pass over the first order and play the other two.
    WriteSong(ThreeOrderModule({1, 0, 0}));
    for (const char* player : {"openmpt", "own"}) {
        SCOPED_TRACE(player);
        EXPECT_EXIT(
            {
                setenv("MUZU_PLAYER", player, 1);
                offline::Settings settings;
                settings.escapeAfterFrames = 30;
                offline::RunShowAndExit(settings, ReportReadingAtExit);
            },
            ::testing::ExitedWithCode(0), "\nreading [12],[0-3]\n$");
    }
}

TEST_F(SongLoadTest, AModuleInAnotherFormatThePlayerReadsIsPlayed) {
    WriteSong(FourChannelModule());
    EXPECT_EXIT(
        {
            offline::Settings settings;
            settings.escapeAfterFrames = 10;
            offline::RunShowAndExit(settings, ReportReadingAtExit);
        },
        ::testing::ExitedWithCode(0), "\nreading 0,[1-9][0-9]*\n$");
}
