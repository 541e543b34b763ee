// LZW expansion: the byte-level examples, the frozen table, independence of expansions, and damaged streams.
#include <gtest/gtest.h>

#include "assets/lzw.h"
#include "tests/support/code_stream.h"
#include "tools/zpk/lzw_pack.h"

namespace {

class LZWTest : public ::testing::Test {
protected:
    void SetUp() override { InitLZWTables(); }
    void TearDown() override { FreeLZWTables(); }
};

const std::vector<std::uint8_t> ThreeAs = {0x04, 0x11, 0x00, 0xFF, 0xF0, 0x00};

TEST_F(LZWTest, SixByteStreamHoldsFourCodesAndExpandsToThreeAs) {
    std::vector<std::uint8_t> bytes = ThreeAs;
    bytes.push_back(0x00);  // the loader's closing byte
    DataBuffer input{7, 0, bytes.data()};
    std::vector<int> codes;
    for (int i = 0; i < 4; ++i) codes.push_back(ReadCode(&input));
    EXPECT_EQ(codes, (std::vector<int>{65, 256, 4095, 0}));

    const Expansion expansion = Expand(ThreeAs);
    EXPECT_EQ(expansion.result, LZWComplete);
    EXPECT_EQ(expansion.bytes, (std::vector<std::uint8_t>{'A', 'A', 'A'}));
}

TEST_F(LZWTest, ReaderFetchesAheadIntoTheClosingByteAndNoFurther) {
    std::vector<std::uint8_t> bytes = ThreeAs;
    bytes.push_back(0x00);
    DataBuffer input{7, 0, bytes.data()};
    std::vector<std::uint8_t> out(16);
    DataBuffer output{16, 0, out.data()};
    EXPECT_EQ(ExpandLZW(&input, &output), LZWComplete);
    EXPECT_EQ(input.cursor, 7);  // the end code's fetch took the seventh byte
    // Without the closing byte the reader stops at the record's end and still finds the end code.
    DataBuffer bare{6, 0, bytes.data()};
    output.cursor = 0;
    EXPECT_EQ(ExpandLZW(&bare, &output), LZWComplete);
    EXPECT_EQ(bare.cursor, 6);
    EXPECT_EQ(output.cursor, 3);
}

TEST_F(LZWTest, FirstCodeIsAlwaysALiteral) {
    // 4095 first yields FF; the codes after it are decoded as usual.
    EXPECT_EQ(Expand(PackCodes({4095, 'B', 'C', 4095, 0})).bytes, (std::vector<std::uint8_t>{0xFF, 'B', 'C'}));
    // A first code of 4095 read back as a previous string is its cleared entry: two zero bytes.
    EXPECT_EQ(Expand(PackCodes({4095, 256, 4095, 0})).bytes, (std::vector<std::uint8_t>{0xFF, 0, 0, 0xFF}));
}

TEST_F(LZWTest, TablesDefineCodesByTheirEntriesNotByWhatWasWritten) {
    struct Case {
        const char* what;
        std::vector<unsigned> codes;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        // 256 is written as 4095's entry (00 00) plus the current byte FF, but defined as 00 00 00.
        {"end code first", {4095, 256, 0x41, 257, 4095, 0}, {0xFF, 0, 0, 0xFF, 0x41, 0, 0, 0, 0x41}},
        // A first code above the bytes writes its low byte; as a prefix it is its cleared entry.
        {"300 first", {300, 'a', 256, 4095, 0}, {0x2C, 'a', 0, 0, 'a'}},
        {"4094 first", {4094, 'a', 256, 4095, 0}, {0xFE, 'a', 0, 0, 'a'}},
        // A code beyond the next free one is decoded as that one.
        {"a code ahead of the table", {'a', 257, 4095, 0}, {'a', 'a', 'a'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Expansion expansion = Expand(PackCodes(c.codes));
        EXPECT_EQ(expansion.result, LZWComplete);
        EXPECT_EQ(expansion.bytes, c.bytes);
    }
}

TEST_F(LZWTest, FullTableFreezesAndKeepsDecoding) {
    // Literal codes only: each one after the first defines a code, so 3840 of them define 256 to 4094.
    auto literal = [](unsigned k) { return (k * 7) % 251; };
    std::vector<unsigned> codes;
    std::vector<std::uint8_t> expected;
    for (unsigned k = 1; k <= 3900; ++k) {
        codes.push_back(literal(k));
        expected.push_back(static_cast<std::uint8_t>(literal(k)));
    }
    // 4094 is the last definition (literals 3839 and 3840); 300 was made from literals 45 and 46.
    for (unsigned code : {4094u, 300u, 4094u}) {
        codes.push_back(code);
        const unsigned k = code - 256 + 1;
        expected.push_back(static_cast<std::uint8_t>(literal(k)));
        expected.push_back(static_cast<std::uint8_t>(literal(k + 1)));
    }
    codes.insert(codes.end(), {'x', 4095, 0});
    expected.push_back('x');
    const Expansion expansion = Expand(PackCodes(codes));
    EXPECT_EQ(expansion.result, LZWComplete);
    EXPECT_EQ(expansion.bytes, expected);
}

TEST_F(LZWTest, ConsecutiveExpansionsEqualFreshOnes) {
    const auto first = PackLZW(RandomBytes(300000, 1, 4));
    const auto second = PackLZW(RandomBytes(5000, 2));
    Expand(first);
    const Expansion afterAnother = Expand(second);
    FreeLZWTables();
    InitLZWTables();
    EXPECT_EQ(afterAnother.bytes, Expand(second).bytes);
}

TEST_F(LZWTest, DamagedStreamsStopInsideTheirBuffers) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> packed;
        std::int32_t capacity;
        LZWResult result;
    } cases[] = {
        {"no end code", PackCodes({'a', 'b', 'c'}), 64, LZWDataEnded},
        {"empty", {}, 64, LZWDataEnded},
        {"a code that becomes its own prefix", PackCodes({'a', 257, 'b', 257, 4095, 0}), 64, LZWStringTooLong},
        {"a first code that becomes its own prefix", PackCodes({256, 'a', 256, 4095, 0}), 64, LZWStringTooLong},
        {"more output than room", PackCodes({'a', 256, 257, 258, 4095, 0}), 5, LZWOutputFull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = c.packed;
        bytes.push_back(bytes.empty() ? 0 : bytes.back());
        // Guard bytes around the output catch any write outside it.
        std::vector<std::uint8_t> out(static_cast<std::size_t>(c.capacity) + 32, 0xA5);
        DataBuffer input{static_cast<std::int32_t>(bytes.size()), 0, bytes.data()};
        DataBuffer output{c.capacity, 0, out.data() + 16};
        EXPECT_EQ(ExpandLZW(&input, &output), c.result);
        EXPECT_LE(input.cursor, input.size);
        EXPECT_LE(output.cursor, output.size);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(out[i], 0xA5);
            EXPECT_EQ(out[out.size() - 1 - i], 0xA5);
        }
    }
}

}  // namespace
