// zpk's packing read back by the show's expansion: random data, data that fills the table, real pictures.
#include <gtest/gtest.h>

#include "assets/lzw.h"
#include "tests/support/code_stream.h"
#include "tools/zpk/lzw_pack.h"

namespace {

class PackRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override { InitLZWTables(); }
    void TearDown() override { FreeLZWTables(); }
};

TEST_F(PackRoundTripTest, RandomDataComesBackExactly) {
    struct Case {
        std::size_t size;
        int alphabet;
    } cases[] = {{1, 256}, {2, 256}, {3, 2}, {1000, 256}, {200000, 256}, {500000, 3}, {1, 1}, {100000, 1}};
    std::uint32_t seed = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes of " << c.alphabet << " values");
        const auto data = RandomBytes(c.size, ++seed, c.alphabet);
        const auto packed = PackLZW(data);
        const Expansion expansion = Expand(packed, static_cast<std::int32_t>(c.size));
        EXPECT_EQ(expansion.result, LZWComplete);
        EXPECT_TRUE(expansion.bytes == data);
    }
}

TEST_F(PackRoundTripTest, StreamEndsWithEndCodeAndOneZeroCodeInWholeBytes) {
    // Two codes of data ('A', then "AA" as 256): end code and zero code follow, 48 bits in all.
    EXPECT_EQ(PackLZW({'A', 'A', 'A'}), (std::vector<std::uint8_t>{0x04, 0x11, 0x00, 0xFF, 0xF0, 0x00}));
    // One code of data: 36 bits, padded to 40.
    EXPECT_EQ(PackLZW({'A'}), (std::vector<std::uint8_t>{0x04, 0x1F, 0xFF, 0x00, 0x00}));
}

TEST_F(PackRoundTripTest, RealPicturesComeBackExactly) {
    for (const char* name : {"bigfont", "tunnel", "muzu1_frame1", "muzu2_frame2", "kolvo", "logo", "zpk", "a"}) {
        SCOPED_TRACE(name);
        const auto picture = ReadWholeFile(std::string(MUZU_PICTURES_DIR) + "/" + name + ".tga");
        ASSERT_FALSE(picture.empty());
        const auto packed = PackLZW(picture);
        EXPECT_LT(packed.size() + 1, static_cast<std::size_t>(PackedInputCapacity));
        EXPECT_TRUE(Expand(packed, static_cast<std::int32_t>(picture.size())).bytes == picture);
    }
}

}  // namespace
