// MusicModule::Load frees the module it holds before loading, and is left empty when the load fails.
#include "music/music_module.h"
#include "platform/offline/offline.h"
#include "tests/support/shell_fixture.h"

using MusicModuleTest = ShellTest;

TEST_F(MusicModuleTest, LoadFreesTheHeldModuleFirst) {
    const std::size_t before = offline::ModulesHeld();
    MusicModule module;
    ASSERT_TRUE(module.Load(FixtureSongPath().c_str()));
    const SndModule first = module.handle;
    EXPECT_EQ(offline::ModulesHeld(), before + 1);
    ASSERT_TRUE(module.Load(FixtureSongPath().c_str()));
    EXPECT_NE(module.handle, nullptr);
    EXPECT_EQ(offline::ModulesHeld(), before + 1) << "the first module " << first << " was not freed";
}

TEST_F(MusicModuleTest, AFailedLoadLeavesNoModule) {
    const std::size_t before = offline::ModulesHeld();
    MusicModule module;
    ASSERT_TRUE(module.Load(FixtureSongPath().c_str()));
    EXPECT_FALSE(module.Load("no-such-song.xm"));
    EXPECT_EQ(module.handle, nullptr);
    EXPECT_EQ(offline::ModulesHeld(), before);
    // An empty handle is harmless everywhere: play, the queries, and the free at the end.
    module.Play();
    EXPECT_EQ(SndGetOrder(module.handle), 0);
    EXPECT_EQ(SndGetRow(module.handle), 0);
}

TEST_F(MusicModuleTest, AFileThatIsNotAModuleIsNotLoaded) {
    MusicModule module;
    EXPECT_FALSE(module.Load(MUZU_TEST_SOURCE_FILE));
    EXPECT_EQ(module.handle, nullptr);
}
