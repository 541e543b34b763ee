// TGA decoding: row order, byte order, 24-bit rows, alpha treatments, rejected headers, and ImageMagick's view.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "assets/tga.h"
#include "tests/support/code_stream.h"

namespace {

// Decodes bytes as the loader hands them over (cursor = unpacked length); empty when rejected.
std::vector<std::uint8_t> Decode(std::vector<std::uint8_t> bytes, int pixels) {
    // The record's size and cursor both equal the byte count, as the loader hands them over. The
    // decoder's array is released with delete[], and only the first 4 * pixels bytes are copied,
    // so the caller must pass width * height.
    const DataBuffer unpacked{static_cast<std::int32_t>(bytes.size()), static_cast<std::int32_t>(bytes.size()),
                              bytes.data()};
    unsigned char* decoded = DecodeTGA(&unpacked);
    if (!decoded) return {};
    std::vector<std::uint8_t> result(decoded, decoded + 4 * pixels);
    delete[] decoded;
    return result;
}

TEST(TGATest, RowsTurnOverAndBGRABecomesRGBA) {
    // Stored bottom row p0 p1, then top row p2 p3.
    const auto bytes = MakeTGA(2, 2, 32, {1, 2, 3, 4, 11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 33, 34});
    // The first output pixel is the stored top row's first pixel: 21, 22, 23, 24 are stored as B,
    // G, R, A and come out as 23, 22, 21, 24, with alpha kept in place.
    EXPECT_EQ(Decode(bytes, 4), (std::vector<std::uint8_t>{23, 22, 21, 24, 33, 32, 31, 34, 3, 2, 1, 4, 13, 12, 11, 14}));
}

TEST(TGATest, TwentyFourBitPixelsGetZeroAlphaAndRowsAreNotAligned) {
    EXPECT_EQ(Decode(MakeTGA(1, 1, 24, {0x10, 0x20, 0x30}), 1), (std::vector<std::uint8_t>{0x30, 0x20, 0x10, 0}));
    // Width 3: 9-byte rows back to back.
    std::vector<std::uint8_t> stored;
    for (int i = 0; i < 18; ++i) stored.push_back(static_cast<std::uint8_t>(i));
    // Bytes 0 to 8 form the bottom row and bytes 9 to 17 the top row. The first output pixel 11,
    // 10, 9 shows the top row starting at byte 9, where a row padded to four bytes would start at
    // 12.
    const auto decoded = Decode(MakeTGA(3, 2, 24, stored), 6);
    EXPECT_EQ(decoded, (std::vector<std::uint8_t>{11, 10, 9, 0, 14, 13, 12, 0, 17, 16, 15, 0,
                                                  2, 1, 0, 0, 5, 4, 3, 0, 8, 7, 6, 0}));
}

TEST(TGATest, ZeroHeightGivesAnEmptyArray) {
    // An 18-byte header with no pixel bytes: zero pixels still give a non-null array that must be
    // deleted.
    const std::vector<std::uint8_t> bytes = MakeTGA(5, 0, 32, {});
    const DataBuffer unpacked{18, 18, const_cast<std::uint8_t*>(bytes.data())};
    unsigned char* decoded = DecodeTGA(&unpacked);
    EXPECT_NE(decoded, nullptr);
    delete[] decoded;
}

// Returns a copy with one header byte replaced. In the TGA header, byte 0 is the image ID length,
// byte 1 the colour map type and byte 2 the image type.
std::vector<std::uint8_t> WithByte(std::vector<std::uint8_t> bytes, std::size_t at, std::uint8_t value) {
    bytes[at] = value;
    return bytes;
}

// In the image ID case, its 4 bytes plus one 32-bit pixel exactly fill the 8 bytes given, so the
// ID itself is refused rather than the length. The huge header claims 65535 x 65535 x 4 bytes
// against 64.
TEST(TGATest, HeadersThatCannotBeDecodedAreRejected) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"header cut short", std::vector<std::uint8_t>(17, 0)},
        {"16 bits", MakeTGA(1, 1, 16, {0, 0})},
        {"8 bits", MakeTGA(1, 1, 8, {0})},
        {"one byte missing", MakeTGA(2, 2, 32, std::vector<std::uint8_t>(15, 0))},
        {"huge header", MakeTGA(65535, 65535, 32, std::vector<std::uint8_t>(64, 0))},
        {"an image ID", WithByte(MakeTGA(1, 1, 32, std::vector<std::uint8_t>(8, 0)), 0, 4)},
        {"a colour map", WithByte(MakeTGA(1, 1, 24, std::vector<std::uint8_t>(3, 0)), 1, 1)},
        {"run-length packed", WithByte(MakeTGA(1, 1, 32, std::vector<std::uint8_t>(4, 0)), 2, 10)},
        {"grey", WithByte(MakeTGA(1, 1, 24, std::vector<std::uint8_t>(3, 0)), 2, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TGAHeader header;
        const DataBuffer unpacked{static_cast<std::int32_t>(c.bytes.size()), static_cast<std::int32_t>(c.bytes.size()),
                                  const_cast<std::uint8_t*>(c.bytes.data())};
        // A non-null result from InspectTGA marks a refusal, and DecodeTGA must refuse the same
        // headers.
        EXPECT_NE(InspectTGA(&unpacked, &header), nullptr);
        EXPECT_EQ(DecodeTGA(&unpacked), nullptr);
    }
}

TEST(TGATest, PictureMustHoldAtLeastItsUpload) {
    struct Case {
        int width, height, uploadWidth, uploadHeight;
        bool usable;
    } cases[] = {{4, 2, 4, 2, true}, {8, 1, 4, 2, true}, {3, 2, 4, 2, false}, {0, 0, 1, 1, false}, {5, 0, 1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " for " << c.uploadWidth << " x " << c.uploadHeight);
        std::vector<std::uint8_t> bytes = MakeTGA(c.width, c.height, 32, std::vector<std::uint8_t>(4u * c.width * c.height, 0));
        const DataBuffer unpacked{static_cast<std::int32_t>(bytes.size()), static_cast<std::int32_t>(bytes.size()), bytes.data()};
        TGAHeader header;
        // CheckPicture returns null when the picture is usable. These cases fit a comparison of
        // pixel counts: 8 x 1 holds the 8 pixels of a 4 x 2 upload despite being a row short,
        // while 3 x 2 gives only 6.
        EXPECT_EQ(CheckPicture(&unpacked, c.uploadWidth, c.uploadHeight, &header) == nullptr, c.usable);
    }
}

TEST(TGATest, UnpackedBytesBeyondTheCursorDoNotCount) {
    // The output record is larger than what was unpacked: only cursor bytes hold the picture.
    std::vector<std::uint8_t> bytes = MakeTGA(2, 2, 32, std::vector<std::uint8_t>(16, 7));
    // A 2 x 2 x 32 picture needs 18 + 16 = 34 bytes. The cursor of 33 must make it one byte short
    // even though the size is 34.
    const DataBuffer unpacked{static_cast<std::int32_t>(bytes.size()), static_cast<std::int32_t>(bytes.size() - 1),
                              bytes.data()};
    EXPECT_EQ(DecodeTGA(&unpacked), nullptr);
}

TEST(TGATest, AlphaTreatments) {
    std::vector<std::uint8_t> pixels = {0xFF, 0x00, 0xFF, 0x12, 0xFF, 0x00, 0xFE, 0x00, 0x00, 0x00, 0x00, 0x00};
    ColourKeyAlpha(pixels.data(), 3, 0, 0xFF00FF);
    // Only the first pixel matches 0xFF00FF and gets alpha 0. The second differs by one in its
    // third byte, so it and the black pixel become opaque.
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFE, 0xFF, 0, 0, 0, 0xFF}));
    SetAlpha(pixels.data(), 2, 0x180);  // the low 8 bits
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{0xFF, 0x00, 0xFF, 0x80, 0xFF, 0x00, 0xFE, 0x80, 0, 0, 0, 0xFF}));
    // Counts of 0 and -1 are expected to leave the first pixel's alpha at 0x80.
    SetAlpha(pixels.data(), 0, 1);
    ColourKeyAlpha(pixels.data(), -1, 0, 0);
    SwapRedBlue(pixels.data(), 0);
    EXPECT_EQ(pixels[3], 0x80);
    EXPECT_EQ(pixels[0], 0xFF);
}

// Runs a shell command and returns its standard output.
std::vector<std::uint8_t> CommandOutput(const std::string& command) {
    // The command's exit status is ignored, so a failing command shows up as short output, which
    // the caller's size assertion catches.
    std::vector<std::uint8_t> output;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    unsigned char chunk[4096];
    std::size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.insert(output.end(), chunk, chunk + count);
    pclose(pipe);
    return output;
}

TEST(TGATest, PicturesWrittenByImageMagickDecodeToWhatImageMagickReads) {
    if (access("/usr/bin/convert", X_OK) != 0) GTEST_SKIP() << "ImageMagick is not installed";
    const std::string base = ::testing::TempDir() + "im_" + std::to_string(getpid());
    struct Case {
        const char* what;
        const char* make;  // ImageMagick options that make the picture
        int bits;
    } cases[] = {
        {"24 bits, odd width", "-size 37x21 gradient:gold-navy -fill red -draw 'point 1,2' -type TrueColor", 24},
        {"32 bits", "-size 64x33 plasma:fractal -seed 4 -fill '#ff00ff80' -draw 'rectangle 3,3 20,9' -alpha set "
                    "-channel A -fx 'i/w' +channel",
         32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = base + ".tga";
        // -depth 8 keeps one byte per channel. The second case sets alpha to get a 32-bit file,
        // and TrueColor gives 24 bits.
        ASSERT_EQ(std::system(("/usr/bin/convert " + std::string(c.make) + " -depth 8 " + path).c_str()), 0);
        const auto file = ReadWholeFile(path);
        ASSERT_GT(file.size(), 18u);
        // Byte 16 is the pixel depth. Width and height are little-endian 16-bit values at bytes 12
        // to 15, so a width of 37 is stored as 37, 0.
        ASSERT_EQ(file[16], c.bits);
        const int width = file[12] | file[13] << 8, height = file[14] | file[15] << 8;
        // ImageMagick's reading, turned the way the file's origin (lower left) says.
        const auto expected = CommandOutput("/usr/bin/convert " + path + " -auto-orient -depth 8 rgba:-");
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(width * height * 4));
        auto decoded = Decode(file, width * height);
        ASSERT_EQ(decoded.size(), expected.size());
        if (c.bits == 24)  // no alpha in the file: the decoder leaves 0, ImageMagick reports opaque
            for (std::size_t i = 3; i < decoded.size(); i += 4) decoded[i] = 255;
        EXPECT_TRUE(decoded == expected);
        std::remove(path.c_str());
    }
}

}  // namespace
