/*
 * Checks two kinds of singleton: one created on first request and destroyed by Release, and one
 * that exists only as a component of a loaded scene. The first is followed through counters in its
 * destructor, the second by loading scenes and stepping a frame so that the load takes effect.
 */
#include "core/Singleton.h"

#include <gtest/gtest.h>

#include "core/SingletonOnce.h"
#include "engine/SceneLoader.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

struct Counter : Singleton<Counter> {
    int value = 0;
    // These two are static because they are read after the instance that set them is gone.
    static inline int destroyed = 0;
    static inline bool sawInstanceWhileDying = false;
    ~Counter() {
        ++destroyed;
        // Records whether the singleton still counts as present during its own destruction. It
        // must not, or code called from a destructor could reach the dying object.
        sawInstanceWhileDying = HasInstance();
    }
};

struct SceneLocal : SingletonOnce<SceneLocal> {};

TEST(SingletonTest, LazyCreationAndRelease) {
    // Static state outlives a test, so any instance is released before the counter is set to zero.
    Counter::Release();
    Counter::destroyed = 0;
    EXPECT_FALSE(Counter::HasInstance());
    Counter::Instance().value = 5;
    EXPECT_TRUE(Counter::HasInstance());
    EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
    EXPECT_EQ(Counter::Instance().value, 5);

    Counter::Release();
    EXPECT_FALSE(Counter::HasInstance());
    EXPECT_EQ(Counter::destroyed, 1);
    EXPECT_FALSE(Counter::sawInstanceWhileDying);
    EXPECT_EQ(Counter::Instance().value, 0);  // a fresh, empty instance
    Counter::Release();
    Counter::Release();  // nothing held: nothing happens
    EXPECT_EQ(Counter::destroyed, 2);
}

class SingletonOnceTest : public testing::EngineTest {};

TEST_F(SingletonOnceTest, NeverCreatedOnRequestAndGoneWithItsScene) {
    EXPECT_EQ(SceneLocal::Instance(), nullptr);
    EXPECT_EQ(SceneLocal::Instance(), nullptr);  // asking twice still makes none
    EXPECT_FALSE(SceneLocal::HasInstance());

    SceneLoader::Register("Island", [](Scene&) {
        Node::Create("First").AddComponent<SceneLocal>();
        Node::Create("Second").AddComponent<SceneLocal>();
    });
    SceneLoader::Register("Other", [](Scene&) {});
    SceneLoader::LoadScene("Island");
    Step(0.016);
    ASSERT_NE(SceneLocal::Instance(), nullptr);
    EXPECT_EQ(SceneLocal::Instance()->node().name(), "First");
    EXPECT_EQ(SceneLoader::FindNode("Second"), nullptr);  // destroyed at the end of the frame

    // Loading another scene takes the component away with its node, and Instance goes back to null
    // and creates no replacement.
    SceneLoader::LoadScene("Other");
    Step(0.016);
    EXPECT_EQ(SceneLocal::Instance(), nullptr);
    EXPECT_FALSE(SceneLocal::HasInstance());
}

}  // namespace
}  // namespace tolvaro
