// Reading packed files: the closing byte, the input capacity's edge, the records handed back, and faults.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "assets/lzw.h"
#include "tests/support/code_stream.h"
#include "tools/zpk/lzw_pack.h"

namespace {

class PackedReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitLZWTables();
        path = ::testing::TempDir() + "packed_read_" + std::to_string(getpid()) + ".zpk";
    }
    void TearDown() override {
        FreeLZWTables();
        std::remove(path.c_str());
    }
    std::string path;
};

TEST_F(PackedReadTest, ClosingByteRepeatsTheLastByte) {
    for (std::size_t length : {1u, 2u, 5u}) {
        DataBuffer* input = NewDataBuffer(static_cast<std::int32_t>(length + 1));
        for (std::size_t i = 0; i < length; ++i) input->data[i] = static_cast<unsigned char>(10 + i);
        AppendClosingByte(input, length);
        EXPECT_EQ(input->size, static_cast<std::int32_t>(length + 1));
        EXPECT_EQ(input->cursor, 0);
        EXPECT_EQ(input->data[length], input->data[length - 1]);
        ReleaseDataBuffer(input);
    }
}

TEST_F(PackedReadTest, OutputRecordHasTheCapacityAndTheUnpackedLength) {
    WriteWholeFile(path, PackLZW({'h', 'e', 'l', 'l', 'o'}));
    const PackedLoad load = ReadPackedFile(path, 65580, PackedInputCapacity);
    ASSERT_EQ(load.fault, PackedLoaded);
    EXPECT_EQ(load.unpacked->size, 65580);
    EXPECT_EQ(load.unpacked->cursor, 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(load.unpacked->data), 5), "hello");
    ReleaseDataBuffer(load.unpacked);
}

TEST_F(PackedReadTest, FileMustBeOneByteShorterThanTheInputCapacity) {
    // A valid stream padded after its end: the padding is never read as codes.
    std::vector<std::uint8_t> file = PackLZW({'A', 'A', 'A'});
    file.resize(1048575, 0x00);
    WriteWholeFile(path, file);
    PackedLoad load = ReadPackedFile(path, 64, 1048576);
    ASSERT_EQ(load.fault, PackedLoaded);
    EXPECT_EQ(load.unpacked->cursor, 3);
    ReleaseDataBuffer(load.unpacked);

    file.push_back(0x00);
    WriteWholeFile(path, file);
    load = ReadPackedFile(path, 64, 1048576);
    EXPECT_EQ(load.fault, PackedTooLarge);
    EXPECT_EQ(load.unpacked, nullptr);
}

TEST_F(PackedReadTest, FaultsAreToldApart) {
    EXPECT_EQ(ReadPackedFile(path + ".absent", 64, PackedInputCapacity).fault, PackedMissing);
    // A folder is not a file.
    const std::string folder = path + ".d";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const PackedLoad load = ReadPackedFile(folder, 64, PackedInputCapacity);
    EXPECT_EQ(load.fault, PackedNotRegular);
    EXPECT_EQ(load.reason, "it is a folder, not a regular file");
    rmdir(folder.c_str());

    WriteWholeFile(path, {});
    PackedLoad damaged = ReadPackedFile(path, 64, PackedInputCapacity);
    EXPECT_EQ(damaged.fault, PackedDamaged);
    EXPECT_EQ(damaged.expansion, LZWDataEnded);
    WriteWholeFile(path, PackLZW(RandomBytes(100, 3)));
    damaged = ReadPackedFile(path, 99, PackedInputCapacity);
    EXPECT_EQ(damaged.fault, PackedDamaged);
    EXPECT_EQ(damaged.expansion, LZWOutputFull);
}

TEST_F(PackedReadTest, AFIFOIsRefusedWithoutWaitingForAWriter) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Opening a FIFO for reading waits for a writer that never comes: the alarm ends a child that waits.
    EXPECT_EXIT(
        {
            alarm(30);
            const PackedLoad load = ReadPackedFile(path, 64, PackedInputCapacity);
            std::fprintf(stderr, "%s\n", load.reason.c_str());
            std::exit(load.fault == PackedNotRegular ? 0 : 3);
        },
        testing::ExitedWithCode(0), "it is a FIFO, not a regular file");
}

TEST_F(PackedReadTest, SizesBeyondARecordAreRefusedBeforeTheyNarrow) {
    // A sparse file of 2 GiB: refused from its size alone, whatever the capacity.
    WriteWholeFile(path, {});
    ASSERT_EQ(truncate(path.c_str(), std::int64_t{1} << 31), 0);
    const PackedLoad load = ReadPackedFile(path, 64, 0x7FFFFFFF);
    EXPECT_EQ(load.fault, PackedTooLarge);
    EXPECT_EQ(load.unpacked, nullptr);
    // Bytes already in memory whose count and closing byte do not fit a record's 32-bit size.
    const unsigned char byte = 0;
    for (std::size_t length : {std::size_t{0x7FFFFFFF}, std::size_t{1} << 31, std::size_t{1} << 32}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(ExpandPackedBytes(&byte, length, 64).fault, PackedTooLarge);
    }
}

}  // namespace
