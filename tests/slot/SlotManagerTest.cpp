/*
 * Checks SlotManager from outside: its texts, its buttons, the requests it sends and the moments
 * it raises. Start stores a profile, builds the slot for that island, ends the login checks and
 * runs a frame; two tests do these steps by hand because they need the state in between or a slot
 * body of their own. Server replies are fed in through the fake connection, and Advance moves time
 * so that reels stop and the once-a-second tick runs. The profile manager is shared state: the
 * slot reads spins, bet and island from it, so tests change it there and look at the slot.
 */
#include "slot/SlotManager.h"

#include <gtest/gtest.h>

#include "app/checks/CheckManager.h"
#include "core/LocaleManager.h"
#include "core/TimeUtil.h"
#include "engine/DeviceInfo.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "events/EventTestSupport.h"
#include "net/messages/ActivityMessages.h"
#include "slot/SlotTestSupport.h"
#include "slot/reels/SlotReels.h"
#include "slot/ui/HSlotAtlasController.h"
#include "support/LoginChecks.h"
#include "support/NetTestSupport.h"

namespace tolvaro {
namespace {

using testing::MakeProfile;
using testing::MakeSlot;

// In milliseconds, like the recover times it is compared with. The refreshSpins reply below spells
// out the same number, so the two must change together.
constexpr int64_t kNow = 1767225600000;

class SlotManagerTest : public testing::NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        // The spin replies in these tests start at seq 1, so the sequence has to start over for
        // each test.
        ProtocolSequencer::Reset();
        recorder.Install();
        connector = &LoginGuest();
    }
    void TearDown() override {
        testing::ReleaseSlotServices();
        NetTest::TearDown();
    }
    void Start(HProfile p) {
        HProfileManager::Instance().SetProfile(std::move(p), 0);
        // The island is read back from the profile manager because p has been moved from by now.
        manager = &MakeSlot(HProfileManager::Instance().IslandId());
        testing::EndLoginChecks(connector);
        Step(1.0 / 60);
    }
    // Fetched anew on each call, since a later Init builds another slot body and a kept pointer
    // would name the old layer.
    HPirateSpinLayer* layer() const { return manager->spinController(); }
    static HProfileManager& PM() { return HProfileManager::Instance(); }
    size_t Requests(const std::string& route) const {
        size_t n = 0;
        for (const auto& r : connector->requests)
            n += r.route == route;
        return n;
    }
    // Answers the latest spin request with a result for bet 1. The spins value is the balance
    // after the spin, not a change to it. The ASSERT leaves only this helper, so a test goes on
    // after a missing request, with the failure recorded.
    void AnswerSpin(int seq, int spins, int64_t recoverTime) {
        const auto* req = connector->Last("logic.slotsHandler.spin");
        ASSERT_NE(req, nullptr);
        connector->Answer(req->id, Obj(R"({"type":"S2CSpin","seq":)" + std::to_string(seq) +
                                       R"(,"spinResult":{"item":{"itemType":-1},"bet":1,
                                       "targetIndices":[0,1,2],"spins":)" +
                                       std::to_string(spins) + R"(,"spinsRecoverTime":)" +
                                       std::to_string(recoverTime) + "}}"));
    }

    testing::SlotRecorder recorder;
    testing::FakeNetConnection* connector = nullptr;
    SlotManager* manager = nullptr;
};

TEST_F(SlotManagerTest, SpinCounterAndRegenerationTexts) {
    HProfile p = MakeProfile(50, 0, 1);
    p.spinsRecoverTime = kNow;
    Start(p);
    EXPECT_EQ(manager->SpinCounterText(), "50/50");
    EXPECT_EQ(manager->SpinRegenText(), LocaleManager::L("slot_full"));

    layer()->curveTypeOfLastCol = 0;
    // The spin is paid for at once: the counter drops from 50 to 49 before the server has
    // answered.
    layer()->Spin();
    // Falling below the full mark starts the countdown from a whole hour.
    EXPECT_EQ(manager->SpinCounterText(), "49/50");
    EXPECT_EQ(manager->SpinRegenText(),
              LocaleManager::LFormat("slot_spins_regen", 5, TimeUtil::second2String(3600, true)));
    AnswerSpin(1, 49, kNow);
    Advance(4);
    // One minute of the hour has passed on the server clock, so 3600 - 60 = 3540 seconds are left.
    // The refresh is called directly to redraw the text without waiting for a tick.
    LoginManager::Instance().updateServerTime(kNow + 60'000);
    manager->RefreshSpinExtraLeftTime({});
    EXPECT_EQ(manager->SpinRegenText(),
              LocaleManager::LFormat("slot_spins_regen", 5, TimeUtil::second2String(3540, true)));
    EXPECT_EQ(Requests("logic.slotsHandler.refreshSpins"), 0u);

    // Spins above the mark of 50 don't show in the counter, which stays at 50/50; the 57 - 50 = 7
    // extra take the place of the countdown.
    PM().RefreshSpins(57, HProfileManager::Notify::Screens);
    EXPECT_EQ(manager->SpinCounterText(), "50/50");
    EXPECT_EQ(manager->SpinRegenText(), "+7" + LocaleManager::L("slot_spins"));
}

TEST_F(SlotManagerTest, DueRegenerationAsksTheServerOnceAtATime) {
    HProfile p = MakeProfile(10, 0, 1);
    // One millisecond past a full regeneration period, so the spins are already due when the slot
    // is set up.
    p.spinsRecoverTime = kNow - SlotManager::kSpinRegenMs - 1;
    Start(p);
    EXPECT_EQ(manager->SpinRegenText(), "00:00");
    EXPECT_EQ(Requests("logic.slotsHandler.refreshSpins"), 1u);
    Advance(3.5);  // three more ticks while the request is in flight
    EXPECT_EQ(Requests("logic.slotsHandler.refreshSpins"), 1u);
    EXPECT_TRUE(manager->IsRequestingRefreshSpin());
    const auto* req = connector->Last("logic.slotsHandler.refreshSpins");
    ASSERT_TRUE(connector->Answer(req->id, Obj(R"({"type":"S2CRefreshSpins","spins":15,
                                       "spinsRecoverTime":1767225600000,"recoverSpinCount":5})")));
    EXPECT_FALSE(manager->IsRequestingRefreshSpin());
    EXPECT_EQ(PM().Spins(), 15);
    EXPECT_EQ(PM().SpinsRecoverTime(), kNow);
    // Another tick passes. The reply moved the recover time up to kNow, so nothing is due and the
    // request count stays at one.
    Advance(1.1);
    EXPECT_EQ(manager->SpinCounterText(), "15/50");
    EXPECT_EQ(Requests("logic.slotsHandler.refreshSpins"), 1u);
}

TEST_F(SlotManagerTest, RefreshTimeOutClearsTheFlagAndTheNextTickAsksAgain) {
    HProfile p = MakeProfile(10, 0, 1);
    // A recover time of zero lies far in the past, so the first request goes out during Start.
    p.spinsRecoverTime = 0;
    Start(p);
    ASSERT_EQ(Requests("logic.slotsHandler.refreshSpins"), 1u);
    // The request is left unanswered. The wait covers the timeout, which drops the request, and
    // then one more tick, which finds the spins still due.
    Advance(SlotManager::kRefreshSpinsTimeout + 1.1);
    EXPECT_EQ(Requests("logic.slotsHandler.refreshSpins"), 2u);
}

// The argument says whether asking may also stop auto spin. Stopping it isn't enough to leave at
// once: the spin under way must get its result and come to rest first.
TEST_F(SlotManagerTest, CanLeaveOnlyWhenReadyAndClicksAllowed) {
    Start(MakeProfile(40, 0, 2));
    EXPECT_TRUE(manager->canLeaveSlotUI(true));

    layer()->AutoSpin();
    ASSERT_TRUE(layer()->isAutoSpin());
    EXPECT_FALSE(manager->canLeaveSlotUI(false));
    EXPECT_TRUE(layer()->isAutoSpin());           // asked without stopping
    EXPECT_FALSE(manager->canLeaveSlotUI(true));  // stopped, but a spin still turns
    EXPECT_FALSE(layer()->isAutoSpin());
    AnswerSpin(1, 39, kNow);
    // Long enough for the reels to stop. With auto spin off no new spin follows, so the slot is
    // ready again.
    Advance(6);
    EXPECT_TRUE(manager->canLeaveSlotUI(false));

    manager->setClickEnabled(false);
    EXPECT_FALSE(manager->canLeaveSlotUI(true));
}

TEST_F(SlotManagerTest, BetStepsOnlyWhenTheSlotIsIdle) {
    Start(MakeProfile(40, 0, 3));
    PM().ForTests().spinThreshold = 0;
    // The 40 spins lie between the thresholds 10 and 1000, which picks the second ladder, {1, 2,
    // 5}. With the index at 0 the bet is 1, and one click makes it 2.
    PM().setBetSection(std::vector<int32_t>{0, 10, 1000}, HProfileManager::Ladders{{1}, {1, 2, 5}},
                       HProfileManager::Ladders{}, 2);
    PM().ForTests().betIndex = 0;
    ASSERT_TRUE(manager->BetButtonShown());
    manager->OnClickBet();
    EXPECT_EQ(PM().Bet(), 2);
    EXPECT_EQ(manager->BetText(), LocaleManager::LFormat("slot_bet_button", 2));

    layer()->Spin();  // during a spin
    manager->OnClickBet();
    EXPECT_EQ(PM().Bet(), 2);
    // A spin at bet 2 costs two spins, hence 40 - 2 = 38. That is still in the same section, so
    // the ladder doesn't change under the test.
    AnswerSpin(1, 38, kNow);
    Advance(6);

    manager->setClickEnabled(false);  // login popups running
    manager->OnClickBet();
    EXPECT_EQ(PM().Bet(), 2);
    manager->setClickEnabled(true);
    // The click that was refused left no trace: these two go from 2 to 5 and then round to 1.
    manager->OnClickBet();
    manager->OnClickBet();
    EXPECT_EQ(PM().Bet(), 1);  // wraps to the first entry
}

TEST_F(SlotManagerTest, BetButtonHiddenBelowItsIsland) {
    Start(MakeProfile(40, 0, 1));
    EXPECT_FALSE(manager->BetButtonShown());
}

TEST_F(SlotManagerTest, TheNextIslandsSetUpTakesItsBetAndAutoSpinThresholds) {
    // Declared before the listener that captures it by reference, so it outlives the connection.
    std::vector<std::string> popups;
    // The new-island moment the slot raises for the check queues.
    ScopedConnection newIsland = EventManager::Instance().AddListener(
        EventManager::Keys::ShowSwitchIslandPopup,
        [&](IEventParam*) { popups.push_back("switch island"); });
    Start(MakeProfile(40, 0, 1));
    EXPECT_FALSE(manager->BetButtonShown());
    EXPECT_FALSE(manager->spinBtn()->autoSpinLabel->node().activeSelf());
    // Entering after the very first set-up is no island change, so it must raise nothing.
    manager->onEnter();
    EXPECT_TRUE(popups.empty());

    // The profile moves to the new island before Init, so that both agree on the island when the
    // slot is set up again.
    PM().SetIslandId(3);
    manager->Init(3);
    Step(1.0 / 60);
    EXPECT_TRUE(manager->BetButtonShown()) << "island 3 opens the bet button";
    EXPECT_TRUE(manager->spinBtn()->autoSpinLabel->node().activeSelf()) << "and auto spin";
    manager->onEnter();
    // The second entry must stay silent, as the first one has used up the new-island moment.
    manager->onEnter();
    EXPECT_EQ(popups, std::vector<std::string>{"switch island"}) << "once per new island";
}

TEST_F(SlotManagerTest, ASmallSpinGainLeavesTheBetSection) {
    Start(MakeProfile(95, 0, 3));
    // The 95 spins sit in the first section. A total of 100 passes the threshold of 99 and would
    // belong to the second, so an unchanged index shows that the size of the gain decided.
    const std::vector<int32_t> spin = {-1, 99, 199, 499};
    const HProfileManager::Ladders normal = {{1, 2}, {1, 2, 5}, {1, 5, 10}};
    PM().setBetSection(spin, normal, normal, 0);
    ASSERT_EQ(PM().SpinSectionIndex(), 0);
    // Five spins from the slot: 100 in all, but a gain under the threshold of 10 never raises.
    PM().AddSpins(5, HProfileManager::Anim::Play);
    Advance(4);
    EXPECT_EQ(PM().Spins(), 100);
    EXPECT_EQ(PM().SpinSectionIndex(), 0);
    EXPECT_EQ(manager->SpinTipsText(), "+5");
}

TEST_F(SlotManagerTest, FirstSetUpHoldsPressesUntilTheLoginChecksEnd) {
    // The login queue waits for the pending rewards, which the server has not sent yet.
    HProfile p = MakeProfile(40, 0, 2);
    p.spinCount = 30;  // past the tutorial
    // Start isn't used here because it ends the login checks, and the test has to see the slot
    // while they still run.
    HProfileManager::Instance().SetProfile(std::move(p), 0);
    manager = &MakeSlot(HProfileManager::Instance().IslandId());
    Step(1.0 / 60);
    ASSERT_TRUE(CheckManager::Instance().Running(CheckManager::Queue::Login));
    EXPECT_FALSE(manager->clickEnabled());
    EXPECT_FALSE(manager->spinBtn()->clickEnabled());
    testing::EndLoginChecks(connector);
    EXPECT_TRUE(manager->clickEnabled());
    // A later set-up for the next island runs no login checks and builds a new slot body.
    const size_t fetches = Requests("logic.logicHandler.getRewards");
    // Kept only to compare addresses; the layer may be gone once Init has run, so it must not be
    // used.
    HPirateSpinLayer* old = layer();
    manager->Init(3);
    Step(1.0 / 60);
    EXPECT_FALSE(CheckManager::Instance().Running(CheckManager::Queue::Login));
    EXPECT_EQ(Requests("logic.logicHandler.getRewards"), fetches);
    EXPECT_NE(layer(), old);
    EXPECT_EQ(manager->showCount(), 2);
}

TEST_F(SlotManagerTest, ResultLabelShowsTheWinAndClearsOnTheNextSpin) {
    Start(MakeProfile(40, 0, 1));
    SpinResultEventParam win;
    win.SpinResultText = "1,200";
    EventManager::Instance().TriggerEvent(EventManager::Keys::ShowSpinResult, &win);
    EXPECT_EQ(manager->ResultText(), "1,200");
    EXPECT_EQ(manager->CoinBoomText(), "");
    // The same parameter goes out again with its text still set. The result label is empty
    // afterwards because the boom value takes its place, not because the text was missing.
    win.coinBoomValue = 4500;
    EventManager::Instance().TriggerEvent(EventManager::Keys::ShowSpinResult, &win);
    Advance(0.4);
    EXPECT_EQ(manager->ResultText(), "");
    EXPECT_EQ(manager->CoinBoomText(), "4,500");
}

TEST_F(SlotManagerTest, SpinButtonTakesTheCoinBoomPicturesWhileThatEventRuns) {
    // The event's atlas names its pictures after the event.
    testing::WriteEventBundle("coin_boom",
                              {"coin_boom_spin_back", "coin_boom_spin_button_click_green"});
    // The island's slot body carries its atlas with both faces of the button.
    HProfileManager::Instance().SetProfile(MakeProfile(40, 0, 1), 0);
    // MakeSlot would do this, but it has no way to pass in a slot body, so the steps are done by
    // hand.
    testing::FinishTutorial();
    Node& body = Node::Create("island_1_slot");
    body.AddComponent<SlotReels>();
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->sprites = {"spin_button_back", "spin_button_front"};
    body.AddComponent<HSlotAtlasController>().slotAtlas = atlas;
    Node& group = Node::Create("SlotGroup");
    manager = &group.AddComponent<SlotManager>();
    manager->Init(1, &body, "island_1");
    Step(1.0 / 60);
    auto& events = ActivityManager::Instance();
    events.createOneActivity(testing::EventConfig(20, 20, "coin_boom"));
    events.getActivity(20)->setActivityData(testing::EventRecord(20, 20));
    SpinButton* button = manager->spinBtn();
    EXPECT_EQ(manager->getSlotSprite("spin_button_back"), "spin_button_back");
    EXPECT_EQ(manager->getSlotSprite("symbol_2"), std::nullopt) << "not in the island's atlas";
    EXPECT_EQ(button->spinBack->sprite, "spin_button_back");
    // The island's atlas has no picture of this name, so this face keeps the one it had.
    EXPECT_EQ(button->spinButtonNormal->sprite, "spin_button_normal");
    // Creating the event and giving it a record doesn't touch the button; the faces change when
    // the start event is raised.
    EventManager::Instance().TriggerEvent(EventManager::Keys::ActivityStart);
    EXPECT_EQ(button->spinBack->sprite, "coin_boom_spin_back");
    EXPECT_EQ(button->spinButtonPressed->sprite, "coin_boom_spin_button_click_green");
    // The record is switched off before the end event goes out, so the button finds no running
    // event and goes back to the island's pictures.
    events.getActivity(20)->updateActivityData(testing::EventRecord(20, 20, false));
    EventManager::Instance().TriggerEvent(EventManager::Keys::ActivityEnd);
    EXPECT_EQ(button->spinBack->sprite, "spin_button_back");
    EXPECT_EQ(button->spinFront->sprite, "spin_button_front");
}

// Joined events that ride on the reels turn the player's slot to its event reels.
TEST_F(SlotManagerTest, AJoinedEventOnTheReelsTurnsThePlayersSlotToTheEventReels) {
    Start(MakeProfile(40, 0, 1));
    SlotReels* reels = manager->node().GetComponentInChildren<SlotReels>(true);
    ASSERT_NE(reels, nullptr);
    ASSERT_FALSE(reels->SlotsActivity);
    constexpr int32_t kCollect = ActivityType::COMMON_SYMBOL_COLLECT;
    ActivityManager& events = ActivityManager::Instance();
    boost::json::object config = testing::EventConfig(5, kCollect, "candy");
    config["collectSymbolId"] = 200;  // the event symbol: the event rides on the reels
    events.createOneActivity(config);
    // The config only describes the event. The player's record comes with the join reply, which is
    // handed to the handler directly here.
    QKS2CJoinActivity joined;
    joined.activityData = {testing::EventRecord(5, kCollect)};
    events.onJoinActivity(joined);
    EXPECT_TRUE(reels->SlotsActivity);
}

TEST_F(SlotManagerTest, TheSlotBodyIsClippedToTheScreen) {
    Start(MakeProfile(50, 0, 1));
    // The body is reached through the coin animation centre, which hangs directly under it.
    Node* body = manager->coinAnimCenter() ? manager->coinAnimCenter()->parent() : nullptr;
    ASSERT_NE(body, nullptr);
    Node* main = body->Find("maskObj/MainBody");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->drawOrder().order, SlotManager::kMainBodyOrder);
    EXPECT_TRUE(main->GetComponent<Image>()->visibleInsideMask);
    Node* mask = main->parent();
    EXPECT_EQ(mask->drawOrder().layer, "Slot");
    auto* clip = mask->GetComponent<SpriteMask>();
    ASSERT_NE(clip, nullptr);
    // The range from -1 to 3 limits which sorting orders the mask clips.
    EXPECT_EQ(clip->backSortingOrder, -1);
    EXPECT_EQ(clip->frontSortingOrder, 3);
    // The clip's top edge is expected 40 units past the screen height.
    EXPECT_EQ(clip->rect.yMax, DeviceInfo::Get().screenHeight + 40.0f);
}

}  // namespace
}  // namespace tolvaro
