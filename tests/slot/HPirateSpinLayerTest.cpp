/*
 * Plays whole slot spins on a fake connection and a hand-stepped clock, and checks what the player
 * ends up with. A test calls Start with a profile, presses Spin, hands a JSON reply to the waiting
 * request with AnswerSpin, and lets the reels come to rest with RunReels. Results are read from
 * the layer, from the shared HProfileManager and ProtocolSequencer, and from the recorder of
 * notices and scene switches. Two rules run through the tests: the bet leaves at the press, and
 * the sequence number moves on after a successful spin but not after a failed one.
 */
#include "slot/HPirateSpinLayer.h"

#include <gtest/gtest.h>

#include <set>

#include "core/EventParams.h"
#include "events/ActivityManager.h"
#include "events/EventTestSupport.h"
#include "net/NetErrorCode.h"
#include "slot/SlotTestSupport.h"
#include "support/CapturedLog.h"
#include "support/NetTestSupport.h"

namespace tolvaro {
namespace {

using testing::MakeProfile;
using testing::MakeSlot;
using testing::SlotRecorder;

// manager stays null until Start has run, so layer() and the calls built on it must wait for
// Start; connector is ready from SetUp on.
class SpinLayerTest : public testing::NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        // The sequencer is shared by the whole process and would carry its number over from an
        // earlier test, while the replies below count from seq 1.
        ProtocolSequencer::Reset();
        recorder.Install();
        connector = &LoginGuest();
        // Regeneration is not due during these spins unless a test says so.
        LoginManager::Instance().updateServerTime(1000);
    }
    void TearDown() override {
        // The slot services go first, while the network fixture they were built on still stands.
        testing::ReleaseSlotServices();
        NetTest::TearDown();
    }

    // The profile must be set before the slot is built, because the island id for MakeSlot is read
    // back from the profile manager.
    void Start(HProfile profile) {
        HProfileManager::Instance().SetProfile(std::move(profile), 0);
        manager = &MakeSlot(HProfileManager::Instance().IslandId());
        Step(1.0 / 60);  // Start of the layer: view, plans, reply handler
        ASSERT_NE(layer(), nullptr);
    }
    HPirateSpinLayer* layer() const { return manager->spinController(); }
    static HProfileManager& PM() { return HProfileManager::Instance(); }

    // Gives the newest spin request, or null when none was sent; after a second press it no longer
    // means the first spin.
    const testing::FakeNetConnection::Sent* LastSpin() const {
        return connector->Last("logic.slotsHandler.spin");
    }
    // Each comparison adds 1 for a spin request and 0 for another route, so login and refresh
    // messages do not count.
    size_t SpinRequests() const {
        size_t n = 0;
        for (const auto& r : connector->requests)
            n += r.route == "logic.slotsHandler.spin";
        return n;
    }
    // extra is spliced in behind reelsId and still inside spinResult, so it has to begin with its
    // own comma; the first closing brace ends spinResult and the second ends the message. A win is
    // count times bet, so a count of 3000 at bet 1 pays 3000 coins.
    static std::string Reply(int seq, int itemType, int64_t count, int bet,
                             const std::string& stops, int spins, const std::string& extra = {}) {
        return R"({"type":"S2CSpin","errorCode":0,"seq":)" + std::to_string(seq) +
               R"(,"spinResult":{"item":{"itemType":)" + std::to_string(itemType) +
               R"(,"itemCount":)" + std::to_string(count) + R"(},"bet":)" + std::to_string(bet) +
               R"(,"targetIndices":)" + stops + R"(,"spins":)" + std::to_string(spins) +
               R"(,"spinsRecoverTime":1000,"reelsId":1)" + extra + "}}";
    }
    // Answers by the id of the newest spin request, which ties the reply to the waiting call.
    // connector->Push, used further down, delivers a message that belongs to no request, and the
    // layer treats the two differently when the seq is old.
    void AnswerSpin(const std::string& reply) {
        const auto* req = LastSpin();
        ASSERT_NE(req, nullptr);
        ASSERT_TRUE(connector->Answer(req->id, Obj(reply)));
    }
    // Six seconds leave room for the longer stops of the last reel; tests that set
    // curveTypeOfLastCol to 0 get by with three.
    void RunReels(double seconds = 6.0) { Advance(seconds); }

    SlotRecorder recorder;
    testing::FakeNetConnection* connector = nullptr;
    SlotManager* manager = nullptr;
};

TEST_F(SpinLayerTest, CoinWinStopsTheReelsInOrderOnTheServersSymbols) {
    Start(MakeProfile(50, 1000, 1));
    layer()->Spin();
    EXPECT_EQ(PM().Spins(), 49);  // the bet leaves at the press
    EXPECT_EQ(layer()->getSlotState(), HSlotState::spinning);
    ASSERT_NE(LastSpin(), nullptr);
    EXPECT_EQ(json::Serialize(LastSpin()->body), R"({"bet":1,"seq":1,"hint":0})");

    Advance(0.5);  // blurred and waiting for the server
    EXPECT_TRUE(layer()->ShownBlurred(0, 2));
    // The reply repeats the 49 spins the client has already counted, so nothing is corrected; the
    // win of 3000 at bet 1 takes the coins from 1000 to 4000.
    AnswerSpin(Reply(1, 0, 3000, 1, "[0,1,2]", 49));
    RunReels();
    EXPECT_EQ(layer()->getSlotState(), HSlotState::ready);
    EXPECT_EQ(layer()->stopOrder(), (std::vector<int>{0, 1, 2}));
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(layer()->ShownSymbolId(c, HPirateSpinLayer::centerRow), 100) << c;
        EXPECT_FALSE(layer()->ShownBlurred(c, 2));
    }
    EXPECT_EQ(PM().Coins(), 4000);
    EXPECT_EQ(PM().Spins(), 49);
    EXPECT_EQ(ProtocolSequencer::SpinSeq(), 2);
    EXPECT_EQ(manager->ResultText(), "3,000");
    EXPECT_TRUE(recorder.Notices().empty());
}

// The three stops move by different steps and wrap at the end of the 30-symbol strips: seq 6 gives
// 30 % 30 = 0, 42 % 30 = 12 and 66 % 30 = 6.
TEST_F(SpinLayerTest, ReelsLandOnEveryServerStop) {
    Start(MakeProfile(50, 0, 1));
    // Each reply below names reel set 1, so the strips read here remain the ones shown.
    const auto& strips = layer()->reels()->Reels();
    for (int seq = 1; seq <= 6; ++seq) {
        const std::vector<int> stops = {seq * 5 % 30, seq * 7 % 30, seq * 11 % 30};
        layer()->Spin();
        // The wait grows from 0.3 s to 1.8 s; the landing must not depend on where the blur
        // happened to be.
        Advance(seq * 0.3);  // results arriving at different moments of the blur
        AnswerSpin(Reply(seq, -1, 0, 1,
                         "[" + std::to_string(stops[0]) + "," + std::to_string(stops[1]) + "," +
                             std::to_string(stops[2]) + "]",
                         50 - seq));
        RunReels();
        ASSERT_EQ(layer()->getSlotState(), HSlotState::ready) << seq;
        EXPECT_EQ(layer()->stopOrder(), (std::vector<int>{0, 1, 2}));
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(layer()->ShownSymbolId(c, 2), strips[c][stops[c]]) << seq << "/" << c;
            // Row 3 shows the symbol that follows the stop on the strip; the modulo would carry
            // index 29 back to 0.
            EXPECT_EQ(layer()->ShownSymbolId(c, 3), strips[c][(stops[c] + 1) % 30]);
        }
    }
}

// A pushed reply counts only for the spin in progress. The sums show it: 50 - 1 = 49 spins and 10
// coins, then 48 spins and 10 + 20 = 30 coins, with no trace of the 999999 or the 777.
TEST_F(SpinLayerTest, StaleAndDuplicateRepliesChangeNothing) {
    Start(MakeProfile(50, 0, 1));
    layer()->Spin();
    AnswerSpin(Reply(1, 0, 10, 1, "[0,1,2]", 49));
    RunReels();
    ASSERT_EQ(ProtocolSequencer::SpinSeq(), 2);

    layer()->Spin();
    EXPECT_EQ(json::Serialize(LastSpin()->body), R"({"bet":1,"seq":2,"hint":0})");
    connector->Push(Obj(Reply(1, 0, 999999, 1, "[5,5,5]", 7)));  // an earlier spin's reply
    // These six seconds have to stay below the response time-out, or the spin would end as failed
    // and no longer be spinning here.
    RunReels();
    EXPECT_EQ(layer()->getSlotState(), HSlotState::spinning);
    EXPECT_EQ(PM().Coins(), 10);
    EXPECT_EQ(PM().Spins(), 48);

    AnswerSpin(Reply(2, 0, 20, 1, "[0,1,2]", 48));
    // It comes while the reels are still stopping for the first reply, so a payout taken from it
    // would show in the coins below.
    connector->Push(Obj(Reply(2, 0, 777, 1, "[5,5,5]", 3)));  // a second reply for the spin
    RunReels();
    EXPECT_EQ(layer()->getSlotState(), HSlotState::ready);
    EXPECT_EQ(PM().Coins(), 30);
    EXPECT_EQ(PM().Spins(), 48);
    EXPECT_EQ(ProtocolSequencer::SpinSeq(), 3);
}

// Here the old seq comes as the answer to the waiting request, not as a push. That request has no
// other answer to wait for, so the layer ends the spin instead of ignoring the message. The spins
// go 49, 48 at the press, 49 with the refund, and 48 from the refresh reply.
TEST_F(SpinLayerTest, AnAnswerWithAnEarlierSeqEndsTheSpinAsFailed) {
    Start(MakeProfile(50, 0, 1));
    layer()->Spin();
    AnswerSpin(Reply(1, 0, 10, 1, "[0,1,2]", 49));
    RunReels();
    ASSERT_EQ(ProtocolSequencer::SpinSeq(), 2);

    testing::CapturedLog log;
    layer()->Spin();
    EXPECT_EQ(PM().Spins(), 48);
    AnswerSpin(Reply(1, 0, 999999, 1, "[5,5,5]", 7));  // the server echoes the earlier spin
    EXPECT_EQ(log.ErrorsWith("seq=1"), 1u);
    EXPECT_EQ(PM().Spins(), 49) << "the bet is given back";
    const auto* refresh = connector->Last("logic.slotsHandler.refreshSpins");
    ASSERT_NE(refresh, nullptr) << "the server is asked what it holds";
    // Answered before the reels have stopped: the server's count is taken while the failed spin is
    // still running out.
    connector->Answer(refresh->id, Obj(R"({"type":"S2CRefreshSpins","spins":48,
                                           "spinsRecoverTime":5})"));
    EXPECT_EQ(PM().Spins(), 48);
    RunReels();
    EXPECT_EQ(layer()->getSlotState(), HSlotState::ready) << "the reels came to rest";
    EXPECT_EQ(recorder.Notices(), (std::vector<std::string>{NetErrorCode::getDescription(90008)}));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(layer()->ShownSymbolId(c, 2), 3 - c);  // the failure stops
    EXPECT_EQ(PM().Coins(), 10) << "the earlier spin's win is not paid again";
    EXPECT_EQ(PM().Spins(), 48);
    // A failed spin keeps its number, so the next press sends seq 2 again and the reply for 2 is
    // accepted.
    EXPECT_EQ(ProtocolSequencer::SpinSeq(), 2);

    layer()->Spin();  // the slot goes on
    EXPECT_EQ(json::Serialize(LastSpin()->body), R"({"bet":1,"seq":2,"hint":0})");
    AnswerSpin(Reply(2, 0, 20, 1, "[0,1,2]", 47));
    RunReels();
    EXPECT_EQ(layer()->getSlotState(), HSlotState::ready);
    EXPECT_EQ(PM().Coins(), 30);
    EXPECT_EQ(recorder.Notices().size(), 1u) << "no time-out follows";
}

// The spins go 20, 19 at the press, 20 with the refund and 19 from the refresh reply. The refund
// cannot be final, because a missing answer does not tell whether the server took the bet.
TEST_F(SpinLayerTest, TimeOutRefundsThenAsksTheServerForItsSpins) {
    Start(MakeProfile(20, 0, 1));
    layer()->Spin();
    EXPECT_EQ(PM().Spins(), 19);
    // The extra tenth of a second steps past the limit, so the test does not hang on the exact
    // frame that reaches it.
    Advance(HPirateSpinLayer::WAIT_RESPONSE_TIMEOUT + 0.1);
    ASSERT_EQ(recorder.Notices().size(), 1u);
    EXPECT_EQ(recorder.Notices()[0], NetErrorCode::getDescription(90008));
    EXPECT_EQ(PM().Spins(), 20);  // the local refund
    EXPECT_EQ(layer()->netState(), HPirateSpinLayer::NetState::TimeOut);
    const auto* refresh = connector->Last("logic.slotsHandler.refreshSpins");
    ASSERT_NE(refresh, nullptr);
    // The flag is up while the refresh request is open, and the end of the test checks that it is
    // down again after the reply.
    EXPECT_TRUE(layer()->IsRecoveringSpins());
    // The server had spun after all: its count wins over the refund.
    connector->Answer(refresh->id, Obj(R"({"type":"S2CRefreshSpins","spins":19,
                                           "spinsRecoverTime":5})"));
    EXPECT_EQ(PM().Spins(), 19);
    EXPECT_EQ(PM().SpinsRecoverTime(), 5);
    RunReels();
    EXPECT_EQ(layer()->getSlotState(), HSlotState::ready);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(layer()->ShownSymbolId(c, 2), 3 - c);  // the failure symbols 3, 2, 1
    EXPECT_EQ(ProtocolSequencer::SpinSeq(), 1);
    EXPECT_EQ(PM().Spins(), 19);
    EXPECT_FALSE(layer()->IsRecoveringSpins());
}

// errorCode 0 without spinResult gives neither symbols to stop on nor a spin count. The layer
// handles it like a lost answer: a notice, the refund from 19 to 20, a refresh request, and the
// same seq for the next spin.
TEST_F(SpinLayerTest, SuccessWithoutAResultStopsAsAFailureInsteadOfSpinningOn) {
    Start(MakeProfile(20, 0, 1));
    layer()->Spin();
    AnswerSpin(R"({"type":"S2CSpin","errorCode":0,"seq":1})");
    RunReels();
    EXPECT_EQ(layer()->getSlotState(), HSlotState::ready);
    EXPECT_EQ(recorder.Notices().size(), 1u);
    EXPECT_EQ(PM().Spins(), 20);
    EXPECT_NE(connector->Last("logic.slotsHandler.refreshSpins"), nullptr);
    EXPECT_EQ(ProtocolSequencer::SpinSeq(), 1);
}

// The error reply brings its own spin count, which takes the place of a refund: 19 after the press
// becomes 15, and no refresh request follows. AutoSpin makes the first press itself, so there is a
// request to answer.
TEST_F(SpinLayerTest, ServerErrorTakesTheServersSpinsAndPaysNothing) {
    Start(MakeProfile(20, 100, 1));
    layer()->AutoSpin();
    ASSERT_TRUE(layer()->isAutoSpin());
    AnswerSpin(R"({"type":"S2CSpin","errorCode":7,"seq":1,"spinResult":{"spins":15,
                   "spinsRecoverTime":9}})");
    // Auto mode ends with the reply, before the reels have stopped; left on, it would start
    // another spin after this one.
    EXPECT_FALSE(layer()->isAutoSpin());
    RunReels();
    EXPECT_EQ(layer()->getSlotState(), HSlotState::ready);
    EXPECT_EQ(recorder.Notices(), (std::vector<std::string>{NetErrorCode::getDescription(7)}));
    EXPECT_EQ(PM().Spins(), 15);
    EXPECT_EQ(PM().SpinsRecoverTime(), 9);
    EXPECT_EQ(PM().Coins(), 100);
    EXPECT_EQ(connector->Last("logic.slotsHandler.refreshSpins"), nullptr);
    EXPECT_EQ(SpinRequests(), 1u);  // auto spin stopped with the failure
}

// With no spins to cover the bet, the press is turned away before a request goes out or the state
// changes.
TEST_F(SpinLayerTest, NotEnoughSpinsSendsNothingAndOpensTheLackCheck) {
    Start(MakeProfile(0, 0, 1));
    layer()->Spin();
    EXPECT_EQ(layer()->getSlotState(), HSlotState::ready);
    EXPECT_EQ(SpinRequests(), 0u);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"showLackSpinTips"}));
}

// StartSpin is called directly as well, since it has to refuse a running spin just as the press
// does. One request and 10 - 1 = 9 spins show that the two later calls took no bet.
TEST_F(SpinLayerTest, PressesDuringASpinDoNothing) {
    Start(MakeProfile(10, 0, 1));
    layer()->Spin();
    layer()->Spin();
    layer()->StartSpin();
    EXPECT_EQ(SpinRequests(), 1u);
    EXPECT_EQ(PM().Spins(), 9);
}

// Four outcomes run on one slot, so each has to leave it ready for the next. The layer stays in
// settle until an event or its own animation ends the outcome. The spins go 39, then 38 + 5 = 43,
// then 42 and 41.
TEST_F(SpinLayerTest, OutcomesSettleThroughTheirOwnPaths) {
    struct Case {
        const char* name;
        int itemType;
        int64_t count;
        std::string extra;
    };
    const Case cases[] = {
        {"shields", 1, 1, ""},
        {"spins", 2, 5, ""},
        {"attack", 4, 1, R"(,"targetInfo":{"target":{"_id":"enemy"},"coins":3})"},
        {"raid", 5, 1, ""},
    };
    Start(MakeProfile(40, 0, 1, 0));
    layer()->curveTypeOfLastCol = 0;  // reels rest within 3 s
    int seq = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.calls.clear();
        layer()->Spin();
        // Read after the press, so the bet is already gone; of these outcomes, type 2 alone adds
        // its count to the spins.
        const int spinsAfter = PM().Spins() + (c.itemType == 2 ? c.count : 0);
        AnswerSpin(Reply(seq++, c.itemType, c.count, 1, "[3,3,3]", spinsAfter, c.extra));
        RunReels(3.0);
        EXPECT_EQ(layer()->getSlotState(), HSlotState::settle);
        switch (c.itemType) {
            case 1:
                EXPECT_EQ(PM().Shields(), 1);
                // The top bar's shield flight ends the settlement.
                EventManager::Instance().TriggerEvent(EventManager::Keys::SlotItemAnimEnd);
                break;
            case 2:
                // The slot's own spin animation ends it, a few seconds later.
                Advance(4.0);
                EXPECT_EQ(manager->SpinTipsText(), "+5");
                break;
            case 4: {
                // The attack's banner shows first; the switch comes as it shrinks.
                EXPECT_FALSE(recorder.attackTarget);
                Advance(3.0);
                ASSERT_TRUE(recorder.attackTarget);
                EXPECT_EQ(recorder.attackTarget->coins, 3);
                ReturnToSlotEventParam back;
                // SceneType tells which scene the player comes back from, and it is set to match
                // the outcome being settled.
                back.SceneType = SceneType::Attack;
                EventManager::Instance().TriggerEvent(EventManager::Keys::OnReturnToSlot, &back);
                break;
            }
            case 5: {
                // Checked before and after the wait, so a switch made straight on settling, or
                // made twice, would fail.
                EXPECT_EQ(recorder.raidSwitches, 0);
                Advance(3.0);
                EXPECT_EQ(recorder.raidSwitches, 1);
                ReturnToSlotEventParam back;
                back.SceneType = SceneType::Raid;
                EventManager::Instance().TriggerEvent(EventManager::Keys::OnReturnToSlot, &back);
                break;
            }
        }
        EXPECT_EQ(layer()->getSlotState(), HSlotState::ready);
        EXPECT_EQ(PM().Spins(), spinsAfter);
    }
}

// Without targetInfo there is no scene to switch to, and so no OnReturnToSlot to end the
// settlement; waiting for one would leave the slot in settle for good.
TEST_F(SpinLayerTest, AnAttackWithoutATargetLeavesTheSlotReady) {
    Start(MakeProfile(40, 0, 1, 0));
    layer()->curveTypeOfLastCol = 0;
    layer()->Spin();
    AnswerSpin(Reply(1, 4, 1, 1, "[3,3,3]", PM().Spins(), ""));
    RunReels(3.0);
    EXPECT_FALSE(recorder.attackTarget);
    EXPECT_TRUE(recorder.calls.empty()) << "no scene switch";
    EXPECT_EQ(layer()->getSlotState(), HSlotState::ready) << "the next spin can start";
    layer()->Spin();
    EXPECT_EQ(layer()->getSlotState(), HSlotState::spinning);
}

// An unknown type still counts as a finished spin: the server's spin count is applied and the seq
// moves on, while coins and label stay as they were. For the first type the spins go 40, 39 at the
// press, and 38 from the reply.
TEST_F(SpinLayerTest, AnOutcomeTheSlotDoesNotKnowSettlesWithNothingToShow) {
    // 42: a prize type newer than this client; 3 and 300: items that are no slot outcome.
    Start(MakeProfile(40, 100, 1));
    layer()->curveTypeOfLastCol = 0;
    int seq = 1;
    for (int itemType : {42, 3, 300}) {
        SCOPED_TRACE(itemType);
        testing::CapturedLog log;
        layer()->Spin();
        const int spinsAfter = PM().Spins() - 1;  // the server's count, below the local one
        AnswerSpin(Reply(seq++, itemType, 7, 1, "[3,3,3]", spinsAfter));
        RunReels(3.0);
        EXPECT_EQ(layer()->getSlotState(), HSlotState::ready);
        EXPECT_EQ(log.ErrorsWith("unknown item type " + std::to_string(itemType)), 1u);
        EXPECT_EQ(PM().Spins(), spinsAfter);
        EXPECT_EQ(PM().Coins(), 100);
        EXPECT_EQ(manager->ResultText(), "");
        EXPECT_TRUE(recorder.Notices().empty());
    }
    layer()->Spin();
    EXPECT_EQ(layer()->getSlotState(), HSlotState::spinning) << "the next spin can start";
}

// A negative total is refused for coins, shields and spins alike. The refused spin still uses up
// its seq, while the error spin after it does not.
TEST_F(SpinLayerTest, APayoutTheProfileRefusesShowsNothingThroughTheNextFailedSpin) {
    Start(MakeProfile(40, 100, 1));
    layer()->curveTypeOfLastCol = 0;
    int seq = 1;
    struct Case {
        int itemType;
        int64_t count;
        int bet;
    };
    for (Case c : {Case{0, -5000, 1000}, Case{1, -2, 1}, Case{2, -3, 1}}) {
        SCOPED_TRACE(c.itemType);
        testing::CapturedLog log;
        const int shields = PM().Shields();
        layer()->Spin();
        AnswerSpin(Reply(seq++, c.itemType, c.count, c.bet, "[3,3,3]", PM().Spins()));
        RunReels(3.0);
        EXPECT_EQ(layer()->getSlotState(), HSlotState::ready);
        // The log names count times the bet of the reply: -5000 * 1000 = -5000000 in the first
        // case.
        EXPECT_EQ(log.ErrorsWith("refused a payout of " + std::to_string(c.count * c.bet)), 1u);
        EXPECT_EQ(manager->ResultText(), "");
        EXPECT_EQ(PM().Coins(), 100);
        EXPECT_EQ(PM().Shields(), shields);
        // The next spin fails: the label still shows nothing.
        layer()->Spin();
        // seq is not advanced here: in the first round this failed spin goes out as 2, and so does
        // the next case's payout.
        AnswerSpin(R"({"type":"S2CSpin","errorCode":7,"seq":)" + std::to_string(seq) + "}");
        RunReels(3.0);
        EXPECT_EQ(layer()->getSlotState(), HSlotState::ready);
        EXPECT_EQ(manager->ResultText(), "");
    }
}

// The reply's bet multiplies win and bonus alike: 30 * 3 + 10 * 3 = 120. boomReward sits beside
// spinResult, not in it, and the message has no errorCode, which passes as success.
TEST_F(SpinLayerTest, CoinBonusAddsToTheWinAndItsAnnouncedValue) {
    Start(MakeProfile(40, 0, 1));
    layer()->Spin();
    AnswerSpin(R"({"type":"S2CSpin","seq":1,"boomReward":{"itemType":0,"itemCount":10},
        "spinResult":{"item":{"itemType":0,"itemCount":30},"bet":3,"targetIndices":[0,1,2],
        "spins":37}})");
    RunReels();
    EXPECT_EQ(PM().Coins(), 120);
    Advance(0.5);
    EXPECT_EQ(manager->CoinBoomText(), "120");
}

// Changed values are shown one event at a time, and the slot stays in settle until the last one
// reports its end. The listener stores onAnimFinish, so the test decides when a display is over.
TEST_F(SpinLayerTest, ChangedEventValuesHoldTheSlotUntilShown) {
    // An event's own screen stands in for the bar: clear the gain, then let the slot go on.
    std::vector<std::function<void()>> pending;
    // pending is declared ahead of bar, so the connection goes first and the listener does not
    // outlive the vector it refers to.
    ScopedConnection bar = EventManager::Instance().AddListener(
        EventManager::Keys::ActivityValueChanged, [&](IEventParam* p) {
            auto* param = dynamic_cast<ActivityParam*>(p);
            ASSERT_NE(param, nullptr);
            param->activity->clearChangedValue();
            pending.push_back(param->onAnimFinish);
        });
    Start(MakeProfile(40, 0, 1));
    layer()->Spin();
    AnswerSpin(Reply(1, 0, 5, 1, "[0,1,2]", 39));
    RunReels();
    // No event values changed: done at once.
    EXPECT_EQ(layer()->getSlotState(), HSlotState::ready);

    auto& events = ActivityManager::Instance();
    for (int32_t id : {4, 5}) {
        events.createOneActivity(testing::EventConfig(id, 3, "cup"));
        events.getActivity(id)->setActivityData(testing::EventRecord(id, 3));
        events.getActivity(id)->reloginSetChangeValue(3);
    }
    layer()->Spin();
    std::string reply = Reply(2, 0, 5, 1, "[0,1,2]", 38);
    // size() - 1 is the place before the last brace, so activityData lands beside spinResult. It
    // names event 4 alone, yet event 5 is shown too, because its value was changed above.
    reply.insert(reply.size() - 1, R"(,"activityData":[{"activityId":4,"activityType":3}])");
    AnswerSpin(reply);
    RunReels();
    EXPECT_EQ(layer()->getSlotState(), HSlotState::settle);
    // One callback so far: the second event is announced when the first reports its end, not along
    // with it.
    ASSERT_EQ(pending.size(), 1u);
    pending[0]();
    EXPECT_EQ(layer()->getSlotState(), HSlotState::settle);
    ASSERT_EQ(pending.size(), 2u);
    pending[1]();
    EXPECT_EQ(layer()->getSlotState(), HSlotState::ready);
}

// 12 spins at bet 5 give two rounds, 12 - 5 = 7 and 7 - 5 = 2. The bet then drops to 1 and auto
// mode ends, so the two spins left wait for a new press.
TEST_F(SpinLayerTest, AutoSpinRunsUntilTheBetHasToBeLowered) {
    HProfile p = MakeProfile(12, 0, 3);
    Start(p);
    PM().ForTests().spinThreshold = 0;
    PM().setBetSection(std::vector<int32_t>{0, 10, 1000}, HProfileManager::Ladders{{1}, {1, 2, 5}},
                       HProfileManager::Ladders{}, 2);
    // Index 2 in the ladder {1, 2, 5} is the bet of 5 checked next.
    PM().ForTests().betIndex = 2;
    ASSERT_EQ(PM().Bet(), 5);
    layer()->AutoSpin();
    int seq = 1;
    // A slot still in auto mode is spinning again when this condition is tested, because the 0.6 s
    // below outlast the pause between spins. The limit of five rounds turns an auto spin that does
    // not stop into a wrong request count instead of an endless loop.
    for (int round = 0; round < 5 && layer()->getSlotState() != HSlotState::ready; ++round) {
        ASSERT_EQ(SpinRequests(), static_cast<size_t>(seq));
        // Echoes the client's own count, so no correction from the server disturbs the sum.
        AnswerSpin(Reply(seq, -1, 0, 5, "[0,1,2]", PM().Spins()));
        ++seq;
        RunReels(6.0);
        Advance(0.6);  // the next auto spin starts half a second after settling
    }
    EXPECT_EQ(SpinRequests(), 2u);  // 12 -> 7 -> 2, then 2 no longer covers 5
    EXPECT_FALSE(layer()->isAutoSpin());
    EXPECT_EQ(PM().Bet(), 1);
    EXPECT_EQ(PM().Spins(), 2);
    EXPECT_EQ(layer()->getSlotState(), HSlotState::ready);
    EXPECT_FALSE(layer()->spinButton()->isAuto());
}

// Id 0 leaves set 1 in place, while 2 loads another set during the spin. The switch has to come
// before the stops are used, since [2,3,5] index the strips of the new set.
TEST_F(SpinLayerTest, ReelSetSwitchesOnlyForAnotherPositiveId) {
    Start(MakeProfile(40, 0, 1));
    ASSERT_EQ(layer()->reels()->ReelsId(), 1);
    layer()->Spin();
    std::string zero = Reply(1, -1, 0, 1, "[0,1,2]", 39);
    // 11 is the length of the reelsId field with its quotes, colon and digit, so nothing else is
    // overwritten.
    zero.replace(zero.find(R"("reelsId":1)"), 11, R"("reelsId":0)");
    AnswerSpin(zero);
    RunReels();
    EXPECT_EQ(layer()->reels()->ReelsId(), 1);
    layer()->Spin();
    std::string two = Reply(2, -1, 0, 1, "[2,3,5]", 38);
    two.replace(two.find(R"("reelsId":1)"), 11, R"("reelsId":2)");
    AnswerSpin(two);
    RunReels();
    EXPECT_EQ(layer()->reels()->ReelsId(), 2);
    EXPECT_EQ(layer()->ShownSymbolId(0, 2), 200);  // stops index the event strips
    EXPECT_EQ(layer()->ShownSymbolId(1, 2), 200);
    EXPECT_EQ(layer()->ShownSymbolId(2, 2), 200);
}

// The last reel's way of stopping depends on the symbols of the first two. A pair of 7s may bring
// a teasing stop, while a pair of 101s or 3s must give type 0, so being equal is not enough.
TEST_F(SpinLayerTest, LastReelStopTypeFollowsTheFirstTwoSymbols) {
    Start(MakeProfile(40, 0, 1));
    const auto& strips = layer()->reels()->Reels();
    struct Case {
        std::vector<int> stops;
        bool mayTease;
    };
    // Normal strips: 7 at reel 0 index 9 and reel 1 index 9; 101 at 4 and 5; 3 at 6 and 19.
    ASSERT_EQ(strips[0][9], 7);
    // These checks guard the stop indexes in the cases, which would pick other symbols if the
    // strips changed.
    ASSERT_EQ(strips[1][9], 7);
    ASSERT_EQ(strips[0][4], 101);
    ASSERT_EQ(strips[1][5], 101);
    const Case cases[] = {{{9, 9, 0}, true}, {{4, 5, 0}, false}, {{6, 19, 0}, false}};
    int seq = 1;
    for (const Case& c : cases) {
        std::set<int> seen;
        // For a teasing pair the type varies from spin to spin, so a single spin proves nothing;
        // twelve must show at least two types.
        for (int i = 0; i < 12; ++i) {
            layer()->Spin();
            AnswerSpin(Reply(seq++, -1, 0, 1,
                             "[" + std::to_string(c.stops[0]) + "," + std::to_string(c.stops[1]) +
                                 "," + std::to_string(c.stops[2]) + "]",
                             39));
            // Read before the reels run, as the type is already chosen when the reply has been
            // handled.
            seen.insert(layer()->lastReelCurveType());
            RunReels(6.0);
            ASSERT_EQ(layer()->getSlotState(), HSlotState::ready);
            // The curve may change how the reel stops, but not where.
            EXPECT_EQ(layer()->ShownSymbolId(2, 2), strips[2][c.stops[2]]);
        }
        if (c.mayTease)
            EXPECT_GT(seen.size(), 1u);
        else
            EXPECT_EQ(seen, std::set<int>{0});
    }
}

// Counts the pooled objects at rest before and after three spins. Building new ones for each spin
// would push the count up, and failing to return them would pull it down.
TEST_F(SpinLayerTest, SymbolObjectsComeFromThePool) {
    Start(MakeProfile(40, 0, 1));
    const size_t sharp100 = layer()->PooledCount("100");
    for (int seq = 1; seq <= 3; ++seq) {
        layer()->Spin();
        AnswerSpin(Reply(seq, -1, 0, 1, "[0,1,2]", 39));
        RunReels();
    }
    // The pool holds a 100 for each one on the strips. A stop can show the three forced 100s
    // beside strip 100s, so the first spins may add up to three objects; after that the same
    // objects come back every spin instead of new ones each time.
    EXPECT_LE(layer()->PooledCount("100"), sharp100 + 3);
    // sharp100 is a size_t, so sharp100 - 3 would wrap round to a huge number if it were below 3;
    // adding on the left avoids that.
    EXPECT_GE(layer()->PooledCount("100") + 3, sharp100);
    EXPECT_GT(layer()->PooledCount("100_blur"), 0u);
}

}  // namespace
}  // namespace tolvaro
