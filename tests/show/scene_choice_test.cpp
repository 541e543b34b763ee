// Which scene runs for a song position, at every boundary, with positions formed as the frame tick forms them.
#include <gtest/gtest.h>

#include "show/timeline.h"

namespace {

float PositionOf(int order, int row) {
    return static_cast<float>(static_cast<double>(order) + static_cast<double>(row) * 0.01);
}

}  // namespace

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
    EXPECT_EQ(ChooseScene(PositionOf(0, 99)), Scene::Intro);
    EXPECT_EQ(ChooseScene(PositionOf(1, 0)), Scene::Title);
    EXPECT_EQ(ChooseScene(PositionOf(2, 99)), Scene::Title);
    EXPECT_EQ(ChooseScene(PositionOf(3, 0)), Scene::Tunnel);
    EXPECT_EQ(ChooseScene(PositionOf(6, 99)), Scene::Tunnel);
    EXPECT_EQ(ChooseScene(PositionOf(7, 0)), Scene::Caption);
}
