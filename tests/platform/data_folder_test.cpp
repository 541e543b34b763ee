// The folder the show's files are read from: the working folder when it holds them, otherwise the program's own
// data folder, whatever that one holds.
#include "platform/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(::testing::TempDir()) /
               ("muzu_data_folder_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "working");
        fs::create_directories(root / "program");
        previous = fs::current_path();
        fs::current_path(root / "working");
    }
    void TearDown() override {
        fs::current_path(previous);
        fs::remove_all(root);
    }

    fs::path root, previous;
};

TEST_F(DataFolderTest, TheWorkingFolderWhenItHoldsTheShowsFilesOtherwiseTheProgramsOwn) {
    const struct {
        const char* what;
        const char* inWorking;  // a file put in the working folder, or nullptr
        const char* inProgram;  // a file put in the program's data folder, or nullptr
        bool programFolderGiven;
        bool working;  // the working folder is chosen
    } cases[] = {
        {"the font in the working folder", "bigfont.lzw", "bigfont.lzw", true, true},
        {"the song in the working folder", "plonkk.xm", "bigfont.lzw", true, true},
        {"neither in the working folder", "notes.txt", "bigfont.lzw", true, false},
        {"neither anywhere: the program's folder, which the message names", nullptr, nullptr, true, false},
        {"no program data folder", nullptr, "bigfont.lzw", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied, not removed: the working folder stays the process's own.
        for (const fs::path& folder : {root / "working", root / "program"})
            for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
        if (c.inWorking) std::ofstream(root / "working" / c.inWorking) << "x";
        if (c.inProgram) std::ofstream(root / "program" / c.inProgram) << "x";
        const std::string program = c.programFolderGiven ? (root / "program").string() : "";
        const fs::path pics = fs::path("pics") / "logo.zpk";

        EXPECT_EQ(DataFolder(program), c.working ? "" : program);
        EXPECT_EQ(InDataFolder(pics.string(), program), c.working ? pics : root / "program" / pics);
        EXPECT_EQ(DataFolderName(program), (root / (c.working ? "working" : "program")).string());
    }
}

}  // namespace
