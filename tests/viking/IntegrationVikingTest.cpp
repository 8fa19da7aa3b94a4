/*
 * Plays one step of the viking event's quest chain against the local server: a guest login builds
 * the event, one spin goes through the slot layer, and the quest's reward is then claimed through
 * its popup. The balance read just before the spin is the base of both later coin checks, so the
 * steps depend on this order. WaitFor holds a step until the server's reply shows in the state,
 * and Advance then runs the engine on so that the reels or the popup can finish.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "engine/Engine.h"
#include "events/EventTestSupport.h"
#include "net/ProtocolSequencer.h"
#include "profile/HProfileManager.h"
#include "support/LiveEventTest.h"
#include "ui/UIManager.h"
#include "viking/VikingQuestActivity.h"
#include "viking/VikingSectionRewardController.h"
#include "viking/VikingSpinLayer.h"
#include "viking/VikingTemplates.h"
#include "viking/VikingTestSupport.h"

namespace tolvaro {
namespace {

constexpr const char* kSpin = "logic.activityHandler.questSpin";

// The viking quest 9103 of the local server's login: ten spin quests of target 2 on the ladder
// 1,000 / 5,000 / 10,000, three coin offers, its record at quest 0.
class IntegrationVikingTest : public testing::LiveEventGameTest {
  protected:
    void SetUp() override {
        LiveEventGameTest::SetUp();
        // A skip or a fatal failure in the base set-up only leaves that function, so it has to be
        // asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        RegisterVikingTemplates();
        // The QuestSeq value of 2 expected after the spin counts from this reset.
        ProtocolSequencer::Reset();
    }
    void TearDown() override {
        ProtocolSequencer::Reset();
        LiveEventGameTest::TearDown();
    }
};

TEST_F(IntegrationVikingTest, ASpinAndTheQuestsClaimReachTheServerAndMoveTheChainOn) {
    ASSERT_TRUE(GuestLogin());
    auto* event = VikingQuestActivity::getVikingQuestActivity(9103);
    ASSERT_NE(event, nullptr) << "the login builds the viking quest";
    ASSERT_TRUE(event->isOpen());
    EXPECT_EQ(event->getQuestItemList().size(), 10u);
    EXPECT_EQ(event->getProducts().size(), 3u);
    EXPECT_EQ(event->getCurrentBet(), 1000);
    testing::WriteShippedEventBundle("viking_quest");

    // One spin on the slot alone: the server's default pays half the bet.
    Node& n = Node::Create("VikingSpinLayer");
    auto& layer = n.AddComponent<VikingSpinLayer>();
    layer.questReels = testing::kQuestReels;
    layer.init(testing::kVikingId, nullptr);
    Engine::Instance().Step(0);
    const int64_t coins = HProfileManager::Instance().Coins();
    layer.Spin();
    ASSERT_TRUE(WaitFor([&] { return layer.netState() == VikingSpinLayer::NetState::Response; }));
    Engine::Instance().Advance(8);
    EXPECT_EQ(layer.getSlotState(), HSlotState::ready);
    EXPECT_EQ(HProfileManager::Instance().Coins(), coins - 1000 + 500);
    EXPECT_EQ(ProtocolSequencer::QuestSeq(), 2) << "the server echoed the spin's number";

    // The quest's reward, claimed through its popup, moves the chain to quest 1.
    std::optional<bool> failed;
    event->showRewardPopup([&](bool f) { failed = f; }, Vector3{});
    auto* popup = UIManager::Instance().FindUI<VikingSectionRewardController>();
    ASSERT_NE(popup, nullptr);
    Engine::Instance().Advance(1);
    popup->onClickCollect();
    // The status can move past 2 between two polls, so later values are accepted too.
    ASSERT_TRUE(WaitFor([&] { return popup->clickStatus() >= 2; }));
    EXPECT_EQ(event->getActivityData()->questIndex, 1);
    Engine::Instance().Advance(5);
    // The first tap sent the claim; this one collects what the popup now shows.
    popup->onClickCollect();
    Engine::Instance().Advance(20);
    ASSERT_TRUE(failed.has_value());
    EXPECT_FALSE(*failed);
    EXPECT_EQ(HProfileManager::Instance().Coins(), coins - 500 + 20000);
}

}  // namespace
}  // namespace tolvaro
