/*
 * Enters the player scene over a fake connection, answers its requests for friends and gifts, and
 * reads the number on the menu button's red point. That number adds the gifts in the last list to
 * the friends who joined since the count was last cleared. The replies have to follow the order of
 * the requests, friends first and then gifts, with a step between them so the client can handle
 * one message before the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameManager.h"
#include "core/EventManager.h"
#include "engine/DeviceInfo.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Widgets.h"
#include "hud/TopUIController.h"
#include "island/PlayerScene.h"
#include "profile/ProfileTestSupport.h"
#include "social/FacebookManager.h"
#include "social/GiftsManager.h"
#include "support/LoginChecks.h"
#include "support/PlayerSceneSupport.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kFriends = "logic.socialHandler.getFriends";
constexpr const char* kGifts = "logic.socialHandler.getGifts";
constexpr const char* kRedPoint = "UIRoot/PanelRoot/TopUIController000/Top/MenuButton/RedPoint";

// A logged-in player entering the player scene, whose HUD loads the gifts for its menu's red
// point over the fake connection.
class HudMenuRedPointTest : public testing::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(1);
        testing::UseSceneScreen();
        testing::LogInScenePlayer();
        GameManager::Instance();
        scene = std::make_unique<PlayerScene>();
        scene->OnPrepareEnter({});
        scene->OnEnter(nullptr);
        testing::EndLoginChecks(connector);
    }
    // The scene is left before the base class takes the player and the connection away.
    void TearDown() override {
        testing::LeavePlayerScene(scene);
        DeviceInfo::Reset();
        PlayerTest::TearDown();
    }
    // Takes the gifts as a JSON array and splices it into the reply, so "[]" stands for an empty
    // list.
    void AnswerGifts(const std::string& gifts) {
        Step(0);
        ASSERT_TRUE(Reply(kFriends, R"({"type":"S2CGetFriends","nativeFriendRequests":[],
            "friends":[{"_id":"a","islandId":2},{"_id":"b","islandId":4}]})"));
        Step(0);
        ASSERT_TRUE(Reply(kGifts, R"({"type":"S2CGetGifts","sendCD":5,"gifts":)" + gifts + "}"));
        Step(0);
    }
    void FriendJoins(const std::string& id) {
        connector->Push(Obj(R"({"type":"S2CPushIslandMessage","islandMessage":{"type":2,
            "player":{"_id":")" +
                            id + R"("}}})"));
        Step(0);
    }
    static Node* RedPoint() { return SceneLoader::FindNode(kRedPoint); }

    std::unique_ptr<PlayerScene> scene;
};

TEST_F(HudMenuRedPointTest, SumsGiftsAndNewFriends) {
    AnswerGifts(R"([{"id":1,"item":{"itemType":2,"itemCount":1},"sender":{"_id":"a"}},
                    {"id":2,"item":{"itemType":0,"itemCount":100},"sender":{"_id":"b"}}])");
    for (const char* id : {"n1", "n2", "n3"})
        FriendJoins(id);
    ASSERT_NE(RedPoint(), nullptr);
    EXPECT_TRUE(RedPoint()->activeSelf());
    // Two gifts and three new friends make 5. Clearing the friends' count redraws the number
    // without another reply and leaves the 2 gifts.
    EXPECT_EQ(RedPoint()->Find("Num")->GetComponent<Text>()->text, "5");
    FacebookManager::Instance().clearNewFriendCount();
    EXPECT_EQ(RedPoint()->Find("Num")->GetComponent<Text>()->text, "2");
    // A later list without gifts clears the dot.
    GiftsManager::Instance().getGiftsList(nullptr);
    AnswerGifts("[]");
    // The friends' count is already zero here, so the empty gift list brings the sum to 0 and the
    // point hides.
    EXPECT_FALSE(RedPoint()->activeSelf());
}

}  // namespace
}  // namespace tolvaro
