/*
 * Takes the spin layer through real round trips, from the press to the state the player is left
 * with. SetUp logs a guest in, StartSlot loads that player's profile into the shared
 * HProfileManager and builds the slot, and a test that wants a special reply arranges it with the
 * server before it presses. That order matters twice: the reply has to be queued before the
 * request arrives, and SpinReply stamps the sequence number that is current when it is called. The
 * Wait helpers then run the client until a state is reached or their time is up.
 */
#include <gtest/gtest.h>

#include "app/checks/CheckManager.h"
#include "core/EventParams.h"
#include "net/NetErrorCode.h"
#include "slot/SlotTestSupport.h"
#include "support/LiveNetTest.h"

// Spins against the local game server with its default and queued slot replies, on real
// sockets and the real clock.
namespace tolvaro {
namespace {

using testing::MakeSlot;
using testing::SlotRecorder;

// manager stays null until StartSlot has run, so layer() and the Wait helpers must not be used
// before it.
class IntegrationSlotTest : public testing::LiveNetTest {
  protected:
    void SetUp() override {
        LiveNetTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be asked for here, or the login below would still run.
        if (IsSkipped() || HasFatalFailure())
            return;
        ProtocolSequencer::Reset();
        recorder.Install();
        ASSERT_TRUE(GuestLogin());
        // StartSlot dereferences both without asking again.
        ASSERT_TRUE(firstLogin && firstLogin->profile);
    }
    void TearDown() override {
        testing::ReleaseSlotServices();
        LiveNetTest::TearDown();
    }

    // The player of the login reply, on `islandId`, with the slot panel set up.
    void StartSlot(int islandId = 1) {
        HProfile p = *firstLogin->profile;
        if (p.island)
            p.island->id = islandId;
        // The last regeneration just happened, so the panel asks for none during the test.
        p.spinsRecoverTime = LoginManager::Instance().getServerTime();
        HProfileManager::Instance().SetProfile(p, 0);
        manager = &MakeSlot(islandId);
        // The slot takes presses once the after-login checks are through.
        ASSERT_TRUE(WaitFor(
            [] { return !CheckManager::Instance().Running(CheckManager::Queue::Login); }, 10));
        // The panel needs a few frames to start before its layer is used.
        Pump(0.05);
        ASSERT_NE(layer(), nullptr);
        layer()->curveTypeOfLastCol = 0;  // no teasing stops: the tests wait less
    }
    HPirateSpinLayer* layer() const { return manager->spinController(); }
    static HProfileManager& PM() { return HProfileManager::Instance(); }

    // Returns at once when the slot is already ready, so it says something only after a press has
    // moved the state to spinning.
    bool WaitReady(double seconds = 10) {
        return WaitFor([this] { return layer()->getSlotState() == HSlotState::ready; }, seconds);
    }
    bool WaitSettle(double seconds = 10) {
        return WaitFor([this] { return layer()->getSlotState() == HSlotState::settle; }, seconds);
    }
    // Takes the seq the next request will carry, so a reply has to be built after the previous
    // spin has ended. extra is merged into spinResult, where an equal key replaces the default;
    // fields beside spinResult are added by the caller, as raidTarget is.
    json::object SpinReply(int itemType, int64_t count, int spins, json::object extra = {}) {
        json::object result{{"item", json::object{{"itemType", itemType}, {"itemCount", count}}},
                            {"bet", 1},
                            {"targetIndices", json::array{3, 3, 3}},
                            {"symbolIds", json::array{2, 2, 100}},
                            {"spins", spins},
                            {"spinsRecoverTime", 4102444800000},
                            {"reelsId", 1}};
        for (auto& [k, v] : extra)
            result[k] = v;
        return {{"type", "S2CSpin"},
                {"errorCode", 0},
                {"seq", ProtocolSequencer::SpinSeq()},
                {"spinResult", result}};
    }

    SlotRecorder recorder;
    SlotManager* manager = nullptr;
};

// Coins are compared with the balance before the press, while the spin count relies on the guest
// starting with 50: 50 - 1 = 49.
TEST_F(IntegrationSlotTest, DefaultSpinIsACoinWinOnTheServersSymbols) {
    StartSlot();
    const int64_t coins = PM().Coins();
    layer()->Spin();
    EXPECT_EQ(PM().Spins(), 49);
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(layer()->stopOrder(), (std::vector<int>{0, 1, 2}));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(layer()->ShownSymbolId(c, HPirateSpinLayer::centerRow), 100) << c;
    EXPECT_EQ(PM().Coins(), coins + 3000);
    EXPECT_EQ(PM().Spins(), 49);
    EXPECT_EQ(manager->ResultText(), "3,000");
    EXPECT_EQ(ProtocolSequencer::SpinSeq(), 2);
    // Asks the server what it received, so the body is checked after its way over the socket.
    auto spins = Server().Requests("logic.slotsHandler.spin");
    ASSERT_FALSE(spins.empty());
    EXPECT_EQ(json::Serialize(spins.back().body), R"({"bet":1,"seq":1,"hint":0})");
    EXPECT_TRUE(recorder.Notices().empty());
}

// The replies carry the counts the client should reach by itself: 50 - 1 = 49, then 48 + 5 = 53,
// then 52 and 51. Four successful spins take the seq from 1 to 5.
TEST_F(IntegrationSlotTest, ShieldsSpinsAttackAndRaidAreHandedOver) {
    StartSlot();
    const int shields = PM().Shields();

    ASSERT_TRUE(Server().QueueReply("logic.slotsHandler.spin", SpinReply(1, 1, 49), Me()));
    layer()->Spin();
    ASSERT_TRUE(WaitSettle());
    EXPECT_EQ(PM().Shields(), shields + 1);
    // The top bar's shield flight ends the settlement.
    EventManager::Instance().TriggerEvent(EventManager::Keys::SlotItemAnimEnd);
    EXPECT_EQ(layer()->getSlotState(), HSlotState::ready);

    ASSERT_TRUE(Server().QueueReply("logic.slotsHandler.spin", SpinReply(2, 5, 53), Me()));
    layer()->Spin();
    ASSERT_TRUE(WaitSettle());
    ASSERT_TRUE(WaitReady());  // after the slot's own spin animation
    EXPECT_EQ(PM().Spins(), 53);
    EXPECT_EQ(manager->SpinTipsText(), "+5");

    json::object target{{"target", json::object{{"_id", "p300003"}, {"name", "Foe"}}},
                        {"island", json::object{{"id", 4}, {"name", "Island 4"}}},
                        {"coins", 7000}};
    ASSERT_TRUE(Server().QueueReply("logic.slotsHandler.spin",
                                    SpinReply(4, 1, 52, {{"targetInfo", target}}), Me()));
    layer()->Spin();
    ASSERT_TRUE(WaitSettle());
    // The attack's banner shows first; the switch comes as it shrinks.
    ASSERT_TRUE(WaitFor([this] { return recorder.attackTarget.has_value(); }));
    ASSERT_TRUE(recorder.attackTarget->target);
    EXPECT_EQ(recorder.attackTarget->target->_id, "p300003");
    EXPECT_EQ(layer()->getSlotState(), HSlotState::settle);  // while the attack scene runs
    ReturnToSlotEventParam back;
    back.SceneType = SceneType::Attack;
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnReturnToSlot, &back);
    EXPECT_EQ(layer()->getSlotState(), HSlotState::ready);

    json::object raid = SpinReply(5, 1, 51);
    raid["raidTarget"] = json::object{{"target", json::object{{"_id", "rich"}}}, {"raidCoins", 9}};
    ASSERT_TRUE(Server().QueueReply("logic.slotsHandler.spin", raid, Me()));
    layer()->Spin();
    ASSERT_TRUE(WaitSettle());
    ASSERT_TRUE(WaitFor([this] { return recorder.raidSwitches == 1; }));
    ASSERT_TRUE(HProfileManager::Instance().raidTarget())
        << "the player's state keeps the raid target";
    ASSERT_TRUE(recorder.raidTarget) << "and hands it to the raid scene";
    EXPECT_EQ(recorder.raidTarget->raidCoins, 9);
    back.SceneType = SceneType::Raid;
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnReturnToSlot, &back);
    EXPECT_EQ(layer()->getSlotState(), HSlotState::ready);
    EXPECT_EQ(PM().Spins(), 51);
    EXPECT_EQ(ProtocolSequencer::SpinSeq(), 5);
}

// Puts an old reply between a press and its real answer. The spins go 50, 49, 48, so a count of 7
// or a jump of 999999 coins would show that the old one was taken.
TEST_F(IntegrationSlotTest, StaleSequenceIsDropped) {
    StartSlot();
    layer()->Spin();
    ASSERT_TRUE(WaitReady());
    ASSERT_EQ(ProtocolSequencer::SpinSeq(), 2);
    const int64_t coins = PM().Coins();

    // Held long enough that the stale push, sent next, and the second below pass before it even
    // on a busy machine.
    ASSERT_TRUE(Server().DelayReply("logic.slotsHandler.spin", 4000, 1, Me()));
    layer()->Spin();
    json::object stale = SpinReply(0, 999999, 7);
    // SpinReply stamped 2, the number of the spin in progress; setting it back to 1 makes the
    // message stale.
    stale["seq"] = 1;
    ASSERT_EQ(Server().Push(stale, Me()), 1);
    Pump(1.0);
    EXPECT_EQ(layer()->getSlotState(), HSlotState::spinning);
    EXPECT_EQ(PM().Coins(), coins);
    EXPECT_EQ(PM().Spins(), 48);
    // The rest of the four-second delay and the stopping of the reels have to fit into the ten
    // seconds of WaitReady.
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(PM().Coins(), coins + 3000);  // the delayed reply of this spin, echoing seq 2
    EXPECT_EQ(ProtocolSequencer::SpinSeq(), 3);
}

// The spins go 50, 49 at the press, 50 with the refund and 49 from the refresh reply. One spin
// reply is withheld, so the press at the end gets its usual answer.
TEST_F(IntegrationSlotTest, TimeOutRefundsThenTakesTheServersSpins) {
    StartSlot();
    ASSERT_TRUE(Server().Withhold("logic.slotsHandler.spin", 1, Me()));
    // The server did take the spin: it holds one spin less than the refund assumes.
    ASSERT_TRUE(Server().QueueReply(
        "logic.slotsHandler.refreshSpins",
        {{"type", "S2CRefreshSpins"}, {"spins", 49}, {"spinsRecoverTime", 4102444800000}}, Me()));
    layer()->Spin();
    // Real time passes here, so the 15 seconds have to outlast the layer's own response time-out.
    ASSERT_TRUE(WaitFor([this] { return !recorder.Notices().empty(); }, 15));
    EXPECT_EQ(recorder.Notices()[0], NetErrorCode::getDescription(90008));
    ASSERT_TRUE(WaitReady());
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(layer()->ShownSymbolId(c, 2), 3 - c);
    // The refresh reply comes in its own time and is not tied to the reels, so a ready slot does
    // not yet mean that the count has been recovered.
    ASSERT_TRUE(WaitFor([this] { return !layer()->IsRecoveringSpins(); }, 6));
    EXPECT_EQ(PM().Spins(), 49);
    EXPECT_EQ(ProtocolSequencer::SpinSeq(), 1);

    // The next spin goes out with the same sequence number and is answered as usual.
    layer()->Spin();
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(ProtocolSequencer::SpinSeq(), 2);
    EXPECT_EQ(json::Serialize(Server().Requests("logic.slotsHandler.spin").back().body),
              R"({"bet":1,"seq":1,"hint":0})");
}

// Bet 5 brings 12 spins down to 7 and then 2, which no longer cover it, so the bet falls to 1 and
// auto spin ends after two requests.
TEST_F(IntegrationSlotTest, AutoSpinStopsWhenTheBetIsLowered) {
    StartSlot(3);
    PM().ForTests().spinThreshold = 0;
    PM().RefreshSpins(12, HProfileManager::Notify::Quiet);
    PM().setBetSection(std::vector<int32_t>{0, 10, 1000}, HProfileManager::Ladders{{1}, {1, 2, 5}},
                       HProfileManager::Ladders{}, 2);
    PM().ForTests().betIndex = 2;
    ASSERT_EQ(PM().Bet(), 5);
    json::object first = SpinReply(-1, 0, 7);
    first["spinResult"].as_object()["bet"] = 5;
    json::object second = SpinReply(-1, 0, 2);
    // Both replies are queued ahead, because the second spin starts by itself. SpinReply stamps
    // the same seq on both, so the second is set to 2 by hand.
    second["seq"] = 2;
    second["spinResult"].as_object()["bet"] = 5;
    ASSERT_TRUE(Server().QueueReplies("logic.slotsHandler.spin", json::array{first, second}, Me()));

    // Held past the auto-spin threshold on the button.
    SpinButton* button = layer()->spinButton();
    button->SetCheckUI(false);
    button->OnPointerDown({});
    Pump(1.1);
    // Letting go after the long hold must not end auto mode, as the next check shows.
    button->OnPointerUp({});
    EXPECT_TRUE(button->isAuto());
    // Two whole spins and the pause between them have to fit into these 20 seconds.
    ASSERT_TRUE(WaitFor([this] { return !layer()->isAutoSpin(); }, 20));
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(Server().Requests("logic.slotsHandler.spin").size(), 2u);
    EXPECT_EQ(PM().Spins(), 2);
    EXPECT_EQ(PM().Bet(), 1);
    EXPECT_FALSE(button->isAuto());
}

}  // namespace
}  // namespace tolvaro
