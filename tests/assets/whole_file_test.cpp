// Reading whole regular files: the limit's edge, and every other kind of path refused by what it is.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/whole_file.h"
#include "tests/support/code_stream.h"

namespace {

TEST(WholeFileTest, ReadsUpToTheLimitAndNoMore) {
    const std::string path = ::testing::TempDir() + "whole_file_" + std::to_string(getpid());
    const std::vector<std::uint8_t> bytes = RandomBytes(70000, 9);
    WriteWholeFile(path, bytes);
    // With a limit equal to the 70000 bytes, the file is read. One byte lower, it is refused, but
    // its real size is still reported and no bytes are kept.
    const WholeFile file = ReadRegularFile(path, bytes.size());
    EXPECT_EQ(file.fault, FileNoFault);
    EXPECT_TRUE(file.bytes == bytes);
    const WholeFile tooLarge = ReadRegularFile(path, bytes.size() - 1);
    EXPECT_EQ(tooLarge.fault, FileTooLarge);
    EXPECT_EQ(tooLarge.size, bytes.size());
    EXPECT_TRUE(tooLarge.bytes.empty());

    // 4 GiB without a byte on disk: refused by its size, never read.
    ASSERT_EQ(truncate(path.c_str(), std::int64_t{1} << 32), 0);
    const WholeFile sparse = ReadRegularFile(path, 0x7FFFFFFE);
    EXPECT_EQ(sparse.fault, FileTooLarge);
    // The size keeps its full 64-bit value; narrowed to 32 bits it would read as 0.
    EXPECT_EQ(sparse.size, std::uint64_t{1} << 32);
    std::remove(path.c_str());
}

TEST(WholeFileTest, OtherKindsAreRefusedByWhatTheyAre) {
    const std::string folder = ::testing::TempDir() + "whole_file_dir_" + std::to_string(getpid());
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    struct Case {
        std::string path;
        FileFault fault;
        std::string reason;
    } cases[] = {
        {folder, FileNotRegular, "it is a folder, not a regular file"},
        {"/dev/zero", FileNotRegular, "it is a character device, not a regular file"},
        {folder + "/absent", FileNotOpened, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The reason names the kind for paths that are not regular files. When opening fails, the
        // system's error text is given instead. /dev/zero would never end if read, so it is
        // refused by its kind.
        const WholeFile file = ReadRegularFile(c.path, 1000);
        EXPECT_EQ(file.fault, c.fault);
        EXPECT_EQ(file.reason, c.reason);
    }
    rmdir(folder.c_str());
}

}  // namespace
