// Start-up in its order, with the show's own pictures and song: the sound starts only once the last picture is in
// its texture, and the gate opens only once the song plays.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app.h"
#include "assets/asset_set.h"
#include "platform/offline/offline.h"
#include "tests/support/gl_context.h"

namespace {

int TextureWidth(GLuint texture) {
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    return width;
}

}  // namespace

TEST(StartupOrder, SoundAfterTheLastPictureAndTheGateAfterTheSongStarts) {
    TestGLContext gl(64, 48);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(MUZU_SHOW_DIR);
    ResetShow();
    std::vector<std::string> steps;
    offline::Settings settings;
    settings.eventSink = [&steps](const char* event) {
        // What start-up had done when the sound library was called.
        steps.push_back(std::string(event) + ": last picture " +
                        (SceneTextures[IntroSlot] && TextureWidth(SceneTextures[IntroSlot]) == 128 ? "in" : "not in") +
                        ", gate " + std::to_string(ShowReady));
    };
    offline::Configure(settings);

    InitShow();

    EXPECT_EQ(steps, (std::vector<std::string>{"sound opened: last picture in, gate 0",
                                               "song playing: last picture in, gate 0"}));
    EXPECT_EQ(ShowReady, 1);
    offline::Configure({});
    ShutdownShow();
    ResetShow();
    std::filesystem::current_path(previous);
}
