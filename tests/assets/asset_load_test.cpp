// Texture upload and the asset set on a real GL context: parameters read back, the show's ten files loaded,
// and each way a file can fail ending the load at its row with the loader's message and exit code 1, also in the
// whole show.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "assets/asset_set.h"
#include "assets/lzw.h"
#include "assets/texture.h"
#include "platform/offline/offline.h"
#include "tests/support/code_stream.h"
#include "tests/support/gl_context.h"
#include "tools/zpk/lzw_pack.h"

namespace fs = std::filesystem;

namespace {

GLint TextureLevel(GLuint texture, GLenum what) {
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, what, &value);
    return value;
}

std::vector<std::uint8_t> TexturePixels(GLuint texture) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(TextureLevel(texture, GL_TEXTURE_WIDTH)) *
                                     TextureLevel(texture, GL_TEXTURE_HEIGHT) * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

GLint Integer(GLenum what) {
    GLint value = 0;
    glGetIntegerv(what, &value);
    return value;
}

TEST(UploadTextureTest, ParametersAndPixelsReadBack) {
    TestGLContext context(16, 16);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // 3 by 2 pixels: rows of 12 bytes, which an alignment of 4 would not change but of 8 would.
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 24; ++i) pixels.push_back(static_cast<std::uint8_t>(i * 10));
    UploadTexture(pixels.data(), texture, 3, 2);

    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture));
    EXPECT_EQ(Integer(GL_UNPACK_ALIGNMENT), 1);
    GLint value = 0;
    for (auto [name, expected] : {std::pair{GL_TEXTURE_WRAP_S, GL_REPEAT}, {GL_TEXTURE_WRAP_T, GL_REPEAT},
                                  {GL_TEXTURE_MAG_FILTER, GL_LINEAR}, {GL_TEXTURE_MIN_FILTER, GL_LINEAR}}) {
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        EXPECT_EQ(value, expected) << name;
    }
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    EXPECT_EQ(value, GL_MODULATE);
    EXPECT_EQ(TextureLevel(texture, GL_TEXTURE_WIDTH), 3);
    EXPECT_EQ(TextureLevel(texture, GL_TEXTURE_HEIGHT), 2);
    EXPECT_THAT(TextureLevel(texture, GL_TEXTURE_INTERNAL_FORMAT), testing::AnyOf(4, GL_RGBA));
    EXPECT_EQ(TexturePixels(texture), pixels);  // the array's first row is the texture's row t = 0
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The show's folder as the build made it; the tests run from copies of it.
const fs::path ShowDir = MUZU_SHOW_DIR;
const char* const Pictures[] = {"tunnel", "muzu1_frame1", "muzu1_frame2", "muzu2_frame1", "muzu2_frame2",
                                "kolvo", "logo", "zpk", "a"};

class AssetSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A death test's child reruns the test in the same folder, and the parent removes it at the end.
        // Named after the build too, so that two builds' tests never share it.
        folder = fs::path(::testing::TempDir()) /
                 ("muzu_assets_" + std::to_string(std::hash<std::string>{}(ShowDir.string())) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "pics");
        fs::copy_file(ShowDir / "bigfont.lzw", folder / "bigfont.lzw");
        for (const char* name : Pictures)
            fs::copy_file(ShowDir / "pics" / (std::string(name) + ".zpk"), folder / "pics" / (std::string(name) + ".zpk"));
        previous = fs::current_path();
        fs::current_path(folder);
    }
    void TearDown() override {
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    fs::path folder, previous;
};

// Which textures hold an image, in load order, printed at exit (so a death test can see how far it got).
void ReportUploads() {
    std::string report = "uploaded:";
    auto note = [&](const char* name, GLuint texture) {
        if (texture && TextureLevel(texture, GL_TEXTURE_WIDTH) > 0) report += std::string(" ") + name;
    };
    note("font", FontTexture);
    note("tunnel", TunnelTexture);
    for (int slot = 0; slot < 10; ++slot) note(std::to_string(slot).c_str(), SceneTextures[slot]);
    std::fprintf(stderr, "%s\n", report.c_str());
}

void LoadAll() {
    InitLZWTables();
    LoadFont();
    LoadPictures();
    FreeLZWTables();
}

TEST_F(AssetSetTest, AllFilesGiveTwelveNamesAndTenImages) {
    TestGLContext context(16, 16);
    LoadAll();
    std::vector<GLuint> names = {FontTexture, TunnelTexture};
    names.insert(names.end(), SceneTextures, SceneTextures + 10);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
    EXPECT_NE(names.front(), 0u);
    // The last picture stays bound.
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(SceneTextures[7]));

    struct Upload {
        GLuint texture;
        int width, height;
    } uploads[] = {{FontTexture, 1024, 512},     {TunnelTexture, 32, 32},     {SceneTextures[0], 512, 512},
                   {SceneTextures[1], 512, 512}, {SceneTextures[2], 512, 512}, {SceneTextures[3], 512, 512},
                   {SceneTextures[4], 256, 32},  {SceneTextures[5], 512, 128}, {SceneTextures[6], 256, 128},
                   {SceneTextures[7], 128, 128}};
    for (const Upload& upload : uploads) {
        EXPECT_EQ(TextureLevel(upload.texture, GL_TEXTURE_WIDTH), upload.width);
        EXPECT_EQ(TextureLevel(upload.texture, GL_TEXTURE_HEIGHT), upload.height);
    }
    EXPECT_EQ(TextureLevel(SceneTextures[8], GL_TEXTURE_WIDTH), 0);
    EXPECT_EQ(TextureLevel(SceneTextures[9], GL_TEXTURE_WIDTH), 0);

    // Keyed pictures: magenta exactly where transparent. Opaque ones: alpha 255 throughout.
    for (GLuint keyed : {SceneTextures[0], SceneTextures[3], SceneTextures[4], SceneTextures[5], SceneTextures[6]}) {
        const auto pixels = TexturePixels(keyed);
        std::size_t clear = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            const bool magenta = pixels[i] == 255 && pixels[i + 1] == 0 && pixels[i + 2] == 255;
            EXPECT_EQ(pixels[i + 3], magenta ? 0 : 255);
            clear += magenta;
        }
        EXPECT_GT(clear, 0u);
        EXPECT_LT(clear, pixels.size() / 4);
    }
    for (GLuint opaque : {TunnelTexture, SceneTextures[7]}) {
        const auto pixels = TexturePixels(opaque);
        for (std::size_t i = 3; i < pixels.size(); i += 4) ASSERT_EQ(pixels[i], 255);
    }
    // The font keeps its own alpha: coverage, so both clear and solid texels.
    const auto font = TexturePixels(FontTexture);
    std::size_t solid = 0, clear = 0;
    for (std::size_t i = 3; i < font.size(); i += 4) solid += font[i] == 255, clear += font[i] == 0;
    EXPECT_GT(solid, 10000u);
    EXPECT_GT(clear, 100000u);
}

// A TGA with the given header values and pixelBytes bytes of pixels.
std::vector<std::uint8_t> PictureFile(int width, int height, int bits, std::size_t pixelBytes) {
    return MakeTGA(width, height, bits, std::vector<std::uint8_t>(pixelBytes, 0x40));
}

// A run-length packed picture (type 10) whose data is as long as an unpacked one's.
std::vector<std::uint8_t> RunLengthPicture(int width, int height) {
    std::vector<std::uint8_t> bytes = PictureFile(width, height, 32, static_cast<std::size_t>(width) * height * 4);
    bytes[2] = 10;
    return bytes;
}

// How every loader's message ends: the fatal line, then the folder the file was looked for in, the test's own.
std::string MessageEnd() {
    return "\nThis is a fatal error. Program will now exit.\nLooked in " + fs::current_path().string();
}

TEST_F(AssetSetTest, EachFaultStopsTheLoadAtItsRowWithTheLoadersMessage) {
    // The child starts afresh: a forked copy would inherit GL's worker threads' state without the threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string logo = "pics/logo.zpk";
    const auto good = ReadWholeFile(logo);
    // Taken now: each child makes the folder afresh, which leaves this process in one removed.
    const std::string messageEnd = MessageEnd();
    struct Case {
        const char* what;
        enum { Bytes, Nothing, AFIFO } put;  // what takes the logo's place
        std::vector<std::uint8_t> file;
        std::string message;
    } cases[] = {
        {"missing", Case::Nothing, {}, "Error: could not open pics/logo.zpk, the file is missing or may not be read!"},
        {"a FIFO", Case::AFIFO, {}, "Error: could not open pics/logo.zpk, it is a FIFO, not a regular file!"},
        {"too large", Case::Bytes, std::vector<std::uint8_t>(1048576, 0),
         "Error: ran out of buffer space while loading pics/logo.zpk, please increase buffersize for this file!"},
        {"damaged", Case::Bytes, std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2),
         "Error: damaged packed data in pics/logo.zpk, it cannot be unpacked: the data ends before its end code!"},
        {"16 bits", Case::Bytes, PackLZW(PictureFile(512, 128, 16, 512 * 128 * 2)),
         "Error: bad picture in pics/logo.zpk, it cannot be used: its depth is not 24 or 32 bits!"},
        {"run-length packed", Case::Bytes, PackLZW(RunLengthPicture(512, 128)),
         "Error: bad picture in pics/logo.zpk, it cannot be used: it is not an uncompressed true-colour picture!"},
        {"header promises more", Case::Bytes, PackLZW(PictureFile(512, 128, 32, 1000)),
         "Error: bad picture in pics/logo.zpk, it cannot be used: its header promises more pixels than it holds!"},
        {"smaller than its upload", Case::Bytes, PackLZW(PictureFile(256, 128, 32, 256 * 128 * 4)),
         "Error: bad picture in pics/logo.zpk, it cannot be used: it holds fewer pixels than its texture needs!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(logo);
        if (c.put == Case::Bytes) WriteWholeFile(logo, c.file);
        if (c.put == Case::AFIFO) mkfifo(logo.c_str(), 0600);
        EXPECT_EXIT(
            {
                alarm(120);  // a load that waits on the FIFO fails instead of hanging
                TestGLContext context(16, 16);
                std::atexit(ReportUploads);
                LoadAll();
            },
            testing::ExitedWithCode(1),
            testing::AllOf(testing::HasSubstr("[LoadLZWFile error] " + c.message + messageEnd),
                           testing::HasSubstr("uploaded: font tunnel 0 1 2 3 4\n")));
    }
}

TEST_F(AssetSetTest, TheShowStopsAtAMissingPictureBeforeAnythingIsDrawn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    fs::remove("pics/logo.zpk");
    EXPECT_EXIT(
        {
            offline::RunShowAndExit({}, ReportUploads);
        },
        testing::ExitedWithCode(1),
        testing::AllOf(
            testing::HasSubstr("[LoadLZWFile error] Error: could not open pics/logo.zpk, the file is missing or may "
                               "not be read!" + MessageEnd() + " -> OK\n"),
            testing::HasSubstr("uploaded: font tunnel 0 1 2 3 4\n")));
}

}  // namespace
