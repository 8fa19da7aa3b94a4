/*
 * Checks how sprite atlases and the main font come out of bundles, with small bundles written to a
 * temporary folder in place of the packaged ones. Shared atlases are there from the start, while
 * box and activity atlases are loaded by their own calls and then found by name. The loaders take
 * their bundles through ResManager, so they are released before it.
 */
#include "data/AtlasLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "data/ResManager.h"
#include "engine/Log.h"
#include "support/BundleWriter.h"
#include "support/EngineTest.h"
#include "support/TempDataDir.h"

namespace tolvaro {
namespace {

class AtlasLoaderTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        packaged = data.Path() / "packaged";
        // The variable directs bundle lookups to the temporary folder, so it is set before a test
        // creates its first loader.
        setenv("TOLVARO_PACKAGED_DIR", packaged.c_str(), 1);
        testing::WriteBundle(packaged / "UI/atlas.bdl",
                             {{"common_atlas.spriteatlas", R"({"sprites":["coin","gem"]})"}});
        testing::WriteBundle(packaged / "UI/font.bdl", {{"Killarney-7.ttf", "TTF"}});
    }
    void TearDown() override {
        AtlasLoader::DestroySelf();
        FontLoader::DestroySelf();
        ResManager::Release();
        unsetenv("TOLVARO_PACKAGED_DIR");
        EngineTest::TearDown();
    }
    testing::TempDataDir data;
    std::filesystem::path packaged;
};

TEST_F(AtlasLoaderTest, SharedAtlasesAreRegisteredAndOthersLoadOnDemand) {
    auto& atlases = AtlasLoader::Instance();
    ASSERT_NE(atlases.GetAtlas(AtlasName::Common), nullptr);
    EXPECT_TRUE(atlases.GetAtlas(AtlasName::Common)->HasSprite("coin"));
    EXPECT_EQ(atlases.GetAtlas(AtlasName::Pet), nullptr);

    // GetAtlas only looks among the atlases already registered; getRandomBoxAtlas is the call that
    // loads one and registers it under its name.
    EXPECT_EQ(atlases.GetAtlas("box_5"), nullptr);
    EXPECT_EQ(atlases.getRandomBoxAtlas(5), nullptr);  // not in the cache yet: tried again later
    testing::WriteBundle(ResManager::PersistDataPath() / "Box/box_5.bdl",
                         {{"box_5.spriteatlas", R"({"sprites":["lid"]})"}});
    // A miss is not remembered: the same call that gave null succeeds once the bundle lies in the
    // download cache.
    auto box = atlases.getRandomBoxAtlas(5);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(atlases.GetAtlas("box_5"), box);

    Log::ResetErrorCount();
    EXPECT_EQ(atlases.getActivityAtlas("rush"), nullptr);
    EXPECT_EQ(atlases.getActivityAtlas("rush"), nullptr);
    EXPECT_GE(Log::ErrorCount(), 2);  // each try reports the missing bundle

    atlases.RemoveLoadedAtlas("unknown");  // only a warning
    atlases.RemoveLoadedAtlas("box_5");
    EXPECT_EQ(atlases.GetAtlas("box_5"), nullptr);
}

TEST_F(AtlasLoaderTest, EngineRequestsAreAnsweredOnlyWhileEnabled) {
    auto& atlases = AtlasLoader::Instance();
    int answers = 0;
    SpriteAtlasPtr got;
    atlases.RequestAtlas(AtlasName::Common, [&](SpriteAtlasPtr a) {
        ++answers;
        got = a;
    });
    // The answer arrives before RequestAtlas returns, so no step of the engine is needed in
    // between.
    EXPECT_EQ(got, atlases.GetAtlas(AtlasName::Common));
    atlases.SetEnabled(false);
    // While disabled, the request is dropped without calling back, not even with null, so the
    // count stays at 1.
    atlases.RequestAtlas(AtlasName::Common, [&](SpriteAtlasPtr) { ++answers; });
    EXPECT_EQ(answers, 1);
}

TEST_F(AtlasLoaderTest, MainFontIsLoadedOnceAndKeepsItsBundle) {
    ASSERT_NE(FontLoader::Instance().MainFont(), nullptr);
    EXPECT_EQ(FontLoader::Instance().MainFont()->bytes, "TTF");
    // Two calls to MainFont leave one reference on the bundle: the second call reuses the font,
    // and the loader holds on to the bundle.
    EXPECT_EQ(ResManager::Instance().ReferenceCount("UI/font.bdl"), 1);
}

}  // namespace
}  // namespace tolvaro
