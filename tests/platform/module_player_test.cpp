// The module player core with either player behind it: the same rows at the same frames, whatever the chunks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/module_player.h"

namespace {

struct Point {
    int order, row;
    bool operator==(const Point& other) const { return order == other.order && row == other.row; }
};

// The position the core reports after each chunk, over the first seconds of the song.
std::vector<Point> PositionsAfterChunks(ModuleEngine engine, std::size_t chunk) {
    auto player = ModulePlayer::Load(MUZU_FAST_XM, nullptr, engine);
    EXPECT_TRUE(player);
    if (!player) return {};
    std::vector<std::int16_t> buffer(2 * chunk);
    std::vector<Point> points;
    for (std::size_t done = 0; done < 3 * 44100; done += chunk) {
        player->Render(buffer.data(), chunk);
        points.push_back({player->Order(), player->Row()});
    }
    return points;
}

TEST(ModulePlayerCore, OurPlayerReportsTheRowsLibopenmptDoesForEveryChunkSize) {
    // 441 frames to a row: chunks that end on row starts, inside rows and across several rows.
    for (std::size_t chunk : {std::size_t{441}, std::size_t{100}, std::size_t{1000}, std::size_t{1}}) {
        SCOPED_TRACE(chunk);
        const auto own = PositionsAfterChunks(ModuleEngine::Own, chunk);
        const auto reference = PositionsAfterChunks(ModuleEngine::Openmpt, chunk);
        ASSERT_EQ(own.size(), reference.size());
        for (std::size_t i = 0; i < own.size(); ++i) ASSERT_TRUE(own[i] == reference[i]) << "after chunk " << i;
    }
}

TEST(ModulePlayerCore, TheEnvironmentChoosesThePlayer) {
    setenv("MUZU_PLAYER", "own", 1);
    EXPECT_EQ(EngineFromEnvironment(), ModuleEngine::Own);
    setenv("MUZU_PLAYER", "openmpt", 1);
    EXPECT_EQ(EngineFromEnvironment(), ModuleEngine::Openmpt);
    unsetenv("MUZU_PLAYER");
    EXPECT_EQ(EngineFromEnvironment(), ModuleEngine::Openmpt);
}

TEST(ModulePlayerCore, AnUnknownPlayerIsReportedAndLibopenmptPlays) {
    setenv("MUZU_PLAYER", "OWN", 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(EngineFromEnvironment(), ModuleEngine::Openmpt);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "muzu: MUZU_PLAYER=OWN is not own or openmpt; playing with libopenmpt\n");
    unsetenv("MUZU_PLAYER");
}

TEST(ModulePlayerCore, OurPlayerRefusesAFileThatIsNotAModuleAndSaysWhy) {
    std::string error;
    EXPECT_EQ(ModulePlayer::Load(MUZU_NOT_A_MODULE, &error, ModuleEngine::Own), nullptr);
    EXPECT_NE(error.find("not an XM module"), std::string::npos) << error;
}

}  // namespace
