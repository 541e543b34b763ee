// The expansion held against the plain decoder: same bytes wherever that decoder stays inside its memory, and
// the matching fault wherever it would not, on packed data, hand-made code streams and random ones.
#include <gtest/gtest.h>

#include <random>

#include "assets/lzw.h"
#include "tests/support/code_stream.h"
#include "tests/support/lzw_reference.h"
#include "tools/zpk/lzw_pack.h"

namespace {

class LZWReferenceTest : public ::testing::Test {
protected:
    void SetUp() override { InitLZWTables(); }
    void TearDown() override { FreeLZWTables(); }
};

// Expands input (taken as it is: no closing byte is added) both ways into capacity bytes.
testing::AssertionResult SameAsReference(const std::vector<std::uint8_t>& input, std::int32_t capacity) {
    const ReferenceExpansion want = ReferenceExpand(input, static_cast<std::size_t>(capacity));
    std::vector<std::uint8_t> in = input;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(capacity) + 32, 0xA5);  // guard bytes either side
    DataBuffer inRecord{static_cast<std::int32_t>(in.size()), 0, in.data()};
    DataBuffer outRecord{capacity, 0, out.data() + 16};
    const LZWResult got = ExpandLZW(&inRecord, &outRecord);
    const std::vector<std::uint8_t> bytes(out.begin() + 16, out.begin() + 16 + outRecord.cursor);
    if (got != ExpectedResult(want.end))
        return testing::AssertionFailure() << "ended as '" << DescribeLZWResult(got) << "', expected '"
                                           << DescribeLZWResult(ExpectedResult(want.end)) << "'";
    // A damaged stream may stop short of the plain decoder's partial string, never write something else.
    const bool same = want.end == ReferenceEnd::Complete
                          ? bytes == want.bytes
                          : bytes.size() <= want.bytes.size() && std::equal(bytes.begin(), bytes.end(), want.bytes.begin());
    if (!same) return testing::AssertionFailure() << "bytes differ (" << bytes.size() << " against " << want.bytes.size() << ")";
    for (int i = 0; i < 16; ++i)
        if (out[i] != 0xA5 || out[out.size() - 1 - i] != 0xA5) return testing::AssertionFailure() << "wrote outside";
    if (inRecord.cursor > inRecord.size) return testing::AssertionFailure() << "read outside";
    return testing::AssertionSuccess();
}

std::vector<std::uint8_t> WithClosingByte(std::vector<std::uint8_t> packed) {
    packed.push_back(packed.empty() ? 0 : packed.back());
    return packed;
}

// A code stream that mostly follows the table but also repeats, jumps ahead of the next free code and ends early.
std::vector<unsigned> RandomCodes(std::mt19937& random, unsigned first, std::size_t count) {
    std::vector<unsigned> codes = {first};
    unsigned next = 256;
    auto pick = [&](unsigned low, unsigned high) { return std::uniform_int_distribution<unsigned>(low, high)(random); };
    for (std::size_t i = 1; i < count; ++i) {
        const unsigned kind = pick(0, 99);
        unsigned code;
        if (kind < 45) code = pick(0, 255);
        else if (kind < 75) code = pick(256, next > 256 ? next - 1 : 256);
        else if (kind < 88) code = next;
        else if (kind < 99) code = pick(next, 4094);
        else code = 4095;
        codes.push_back(code == 4095 && next == 4095 ? 0 : code);
        if (code == 4095) break;
        if (next < 4095) ++next;
    }
    codes.insert(codes.end(), {4095, 0});
    return codes;
}

TEST_F(LZWReferenceTest, PackedDataAgrees) {
    struct Case {
        std::size_t size;
        int alphabet;
    } cases[] = {{1, 256}, {2, 2}, {5000, 256}, {60000, 256}, {300000, 4}, {100000, 1}, {200000, 17}};
    std::uint32_t seed = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes of " << c.alphabet << " values");
        const auto data = RandomBytes(c.size, ++seed, c.alphabet);
        const auto packed = PackLZW(data);
        EXPECT_TRUE(SameAsReference(WithClosingByte(packed), static_cast<std::int32_t>(c.size)));
        // One byte short of room, and the stream cut before its end.
        EXPECT_TRUE(SameAsReference(WithClosingByte(packed), static_cast<std::int32_t>(c.size) - 1));
        const std::vector<std::uint8_t> cut(packed.begin(), packed.begin() + packed.size() / 2);
        EXPECT_TRUE(SameAsReference(WithClosingByte(cut), static_cast<std::int32_t>(c.size)));
    }
}

TEST_F(LZWReferenceTest, EveryKindOfFirstCodeAgrees) {
    std::mt19937 random(5);
    for (unsigned first : {0u, 65u, 255u, 256u, 257u, 300u, 1000u, 4093u, 4094u, 4095u}) {
        for (int stream = 0; stream < 40; ++stream) {
            SCOPED_TRACE(testing::Message() << "first code " << first << ", stream " << stream);
            const auto codes = RandomCodes(random, first, stream < 5 ? 2 + stream : 5000);
            ASSERT_TRUE(SameAsReference(WithClosingByte(PackCodes(codes)), 1 << 20));
        }
    }
}

TEST_F(LZWReferenceTest, RandomStreamsAgreeWhereverTheyEnd) {
    std::mt19937 random(17);
    for (int stream = 0; stream < 1500; ++stream) {
        SCOPED_TRACE(testing::Message() << "stream " << stream);
        const unsigned first = std::uniform_int_distribution<unsigned>(0, 4095)(random);
        const std::size_t count = std::uniform_int_distribution<std::size_t>(1, stream % 10 == 0 ? 6000 : 300)(random);
        std::vector<std::uint8_t> packed = PackCodes(RandomCodes(random, first, count));
        // Sometimes cut, sometimes without the closing byte, sometimes short of output room.
        if (stream % 3 == 1) packed.resize(std::uniform_int_distribution<std::size_t>(0, packed.size())(random));
        if (stream % 4 != 2) packed = WithClosingByte(packed);
        const std::int32_t capacity = stream % 5 == 3 ? std::uniform_int_distribution<std::int32_t>(0, 2000)(random) : 1 << 20;
        ASSERT_TRUE(SameAsReference(packed, capacity));
    }
    // Arbitrary bytes, most of which never reach an end code.
    for (int stream = 0; stream < 500; ++stream) {
        SCOPED_TRACE(testing::Message() << "bytes " << stream);
        ASSERT_TRUE(SameAsReference(RandomBytes(static_cast<std::size_t>(stream) * 7, stream + 1), 1 << 16));
    }
}

}  // namespace
