// Which scene runs for a song position, at every boundary, with positions formed as the frame tick forms them.
#include <gtest/gtest.h>

#include "music/song_clock.h"
#include "show/timeline.h"

TEST(SceneChoice, BoundariesAsFloats) {
    const struct {
        float position;
        Scene scene;
    } cases[] = {
        {0.0f, Scene::Intro},  {0.99f, Scene::Intro},  {1.0f, Scene::Title},   {2.99f, Scene::Title},
        {3.0f, Scene::Tunnel}, {6.99f, Scene::Tunnel}, {7.0f, Scene::Caption}, {7.62f, Scene::Caption},
    };
    for (const auto& c : cases) EXPECT_EQ(ChooseScene(c.position), c.scene) << c.position;
}

TEST(SceneChoice, LastAndFirstRowsOfEachScene) {
    EXPECT_EQ(ChooseScene(SongPositionOf(0, 99)), Scene::Intro);
    EXPECT_EQ(ChooseScene(SongPositionOf(1, 0)), Scene::Title);
    EXPECT_EQ(ChooseScene(SongPositionOf(2, 99)), Scene::Title);
    EXPECT_EQ(ChooseScene(SongPositionOf(3, 0)), Scene::Tunnel);
    EXPECT_EQ(ChooseScene(SongPositionOf(6, 99)), Scene::Tunnel);
    EXPECT_EQ(ChooseScene(SongPositionOf(7, 0)), Scene::Caption);
}
