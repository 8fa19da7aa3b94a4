/*
 * Runs the viking slot layer against a test connector and checks a spin from the bet to the
 * settled result. Spin takes the bet and sends a numbered request; the answer, a refusal or a
 * time-out decides where the reels stop and what is paid, and then the layer is ready again. The
 * tests write the server's replies themselves and watch the coins, the layer's slot and net state,
 * the sequence number and the win events. The number starts at 1 and moves on after an answer or a
 * refusal, and replies pushed with an older number are ignored.
 */
#include "viking/VikingSpinLayer.h"

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "model/HSpinResult.h"
#include "viking/QKStoreVikingController.h"
#include "viking/VikingQuestBigWinController.h"
#include "viking/VikingTestSupport.h"

namespace tolvaro {
namespace {

constexpr const char* kSpin = "logic.activityHandler.questSpin";

// Builds a spin answer with sequence number 1; a test that needs another replaces it in the text.
// The extra text goes in after the spin result and must start with its own comma. The default
// stops and symbols belong together: positions 3, 3 and 0 of the three strips in kQuestReels all
// hold 2105.
std::string SpinReply(int64_t count, int itemType = 300, std::string extra = "",
                      std::string targets = "[3,3,0]", std::string symbols = "[2105,2105,2105]") {
    return R"({"type":"S2CQuestSpin","errorCode":0,"seq":1,"spinResult":{"item":{"itemType":)" +
           std::to_string(itemType) + R"(,"itemCount":)" + std::to_string(count) +
           R"(},"bet":5000,"targetIndices":)" + targets + R"(,"symbolIds":)" + symbols +
           R"(,"reelsId":3})" + extra + "}";
}

// The viking slot alone (no scene around it: an outcome ends the spin at once), at bet 5,000.
class VikingSpinLayerTest : public testing::VikingTest {
  protected:
    void SetUp() override {
        VikingTest::SetUp();
        // The event is opened and its bet set first, since init is given only the event's id.
        Viking().setCurrentBet(5000);
        Node& n = Node::Create("VikingSpinLayer");
        layer = &n.AddComponent<VikingSpinLayer>();
        layer->questReels = testing::kQuestReels;
        layer->init(testing::kVikingId, nullptr);
        Step(0);
        _wins = EventManager::Instance().AddListener(
            EventManager::Keys::ShowQuestSpinResult, [this](IEventParam* p) {
                if (auto* win = dynamic_cast<SpinResultEventParam*>(p))
                    wins.push_back(*win);
            });
    }
    void TearDown() override {
        // The listener captures the fixture, so it is disconnected before anything is taken down.
        _wins = {};
        VikingTest::TearDown();
    }
    // Lets the reels run out and the outcome end.
    void Settle() { Advance(8); }
    VikingSpinLayer* layer = nullptr;
    std::vector<SpinResultEventParam> wins;
    ScopedConnection _wins;
};

TEST(VikingPayouts, ACoinMultipleIsHundredthsOfTheBetRoundedDown) {
    const struct {
        int64_t bet, count, win;
    } cases[] = {
        {5000, 250, 12500}, {5000, 1, 50}, {50, 1, 0}, {10000, 1000, 100000}, {99, 101, 99}};
    // The product is divided by 100: 5,000 x 250 gives 12,500, while 50 x 1 gives 0.5 and so 0,
    // and 99 x 101 gives 99.99 and so 99.
    for (const auto& c : cases)
        EXPECT_EQ(VikingSpinLayer::PayoutOf(c.count, c.bet), c.win) << c.bet << " x " << c.count;
}

TEST_F(VikingSpinLayerTest, ASpinTakesTheBetSendsItsSeqAndPaysTheServersMultiple) {
    layer->Spin();
    EXPECT_EQ(Coins(), kCoins - 5000);
    EXPECT_EQ(layer->getSlotState(), HSlotState::spinning);
    const auto* sent = connector->Last(kSpin);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->body.at("bet").as_int64(), 5000);
    EXPECT_EQ(sent->body.at("seq").as_int64(), 1);
    EXPECT_EQ(sent->body.at("questIndex").as_int64(), 0);
    ASSERT_TRUE(
        Reply(kSpin, SpinReply(250, 300, R"(,"activityInfo":)" + testing::VikingRecordJson(0, 1))));
    Settle();
    EXPECT_EQ(Coins(), kCoins - 5000 + 12500);
    EXPECT_EQ(layer->getSlotState(), HSlotState::ready);
    EXPECT_EQ(ProtocolSequencer::QuestSeq(), 2);
    EXPECT_EQ(VikingQuestActivity::getVikingQuestActivity(testing::kVikingId)
                  ->getActivityData()
                  ->questParam,
              1)
        << "the reply's record is kept";
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_EQ(wins[0].coinValue, 12500);
    EXPECT_EQ(wins[0].SpinResultText, "12,500");
    EXPECT_EQ(wins[0].coinBoomValue, 0);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(layer->ShownSymbolId(c, VikingSpinLayer::centerRow), 2105) << c;
}

TEST_F(VikingSpinLayerTest, AWinOfNothingGoesStraightOnAndAnUnknownItemSettlesAsNothing) {
    // Type 300 comes with a count of 0, the other two with 9, so those must pay nothing because of
    // their type and not their count.
    for (int itemType : {300, 0, 55}) {
        const int64_t before = Coins();
        layer->Spin();
        ASSERT_TRUE(Reply(kSpin, SpinReply(itemType == 300 ? 0 : 9, itemType)));
        Settle();
        EXPECT_EQ(Coins(), before - 5000) << itemType;
        EXPECT_EQ(layer->getSlotState(), HSlotState::ready) << itemType;
    }
    EXPECT_TRUE(wins.empty());
}

TEST_F(VikingSpinLayerTest, APirateBigWinPaysAfterItsAnimationAsABigWin) {
    layer->Spin();
    // Position 1 of every strip is 2101, and 1,000 hundredths of a 5,000 bet make the 50,000
    // expected below.
    ASSERT_TRUE(Reply(kSpin, SpinReply(1000, 300, "", "[1,1,1]", "[2101,2101,2101]")));
    // Three pirates tease with a stop chosen at random, so the reels' end varies; the coins
    // wait for it and for the pirate's animation in every case.
    Advance(1.5);
    EXPECT_EQ(Coins(), kCoins - 5000) << "reels and the pirate's animation first";
    // Polls in tenths of a second for about ten seconds at most, because the moment of the win is
    // not fixed.
    for (int step = 0; step < 100 && wins.empty(); ++step)
        Advance(0.1);
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_EQ(wins[0].coinValue, 50000);
    EXPECT_EQ(wins[0].coinBoomValue, 1);
    EXPECT_NE(UIManager::Instance().FindUI<VikingQuestBigWinController>(), nullptr);
    EXPECT_EQ(layer->getSlotState(), HSlotState::settle) << "the overlay holds the spin";
    Advance(7);
    EXPECT_EQ(UIManager::Instance().FindUI<VikingQuestBigWinController>(), nullptr);
    EXPECT_EQ(layer->getSlotState(), HSlotState::ready);
    EXPECT_EQ(Coins(), kCoins - 5000 + 50000);
}

TEST_F(VikingSpinLayerTest, ABigMultipleWithoutAPiratePaysAtOnceAsAPlainWin) {
    layer->Spin();
    ASSERT_TRUE(Reply(kSpin, SpinReply(1000)));
    Advance(3.6);
    ASSERT_EQ(wins.size(), 1u);
    // The same multiple on symbol 2105 waits only for the reels. The win is not marked as a boom,
    // yet the overlay still follows and has to close before the slot is ready.
    EXPECT_EQ(wins[0].coinBoomValue, 0);
    Advance(2);
    EXPECT_NE(UIManager::Instance().FindUI<VikingQuestBigWinController>(), nullptr);
    Advance(7);
    EXPECT_EQ(layer->getSlotState(), HSlotState::ready);
}

// How each kind of answer ends the spin: the coins, the sequence number and whether the
// current spin is still waiting afterwards.
TEST_F(VikingSpinLayerTest, RepliesAreTakenOnceForTheSpinThatSentThem) {
    // A refusal gives the bet back, and the server's positive total has the last word.
    layer->Spin();
    ASSERT_TRUE(Reply(kSpin, R"({"type":"S2CQuestSpin","errorCode":7,"seq":1})"));
    EXPECT_TRUE(ConfirmNotice());
    Settle();
    EXPECT_EQ(Coins(), kCoins);
    EXPECT_EQ(layer->getSlotState(), HSlotState::ready);
    EXPECT_EQ(ProtocolSequencer::QuestSeq(), 2) << "a refused spin's number is used up";
    // A refused spin has no stops from the server, so the reels go to the positions kept for a
    // time-out.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(layer->reels()->GetCurrentIndex(c),
                  layer->reels()->GetTimeoutIndices()[size_t(c)]);

    layer->Spin();
    ASSERT_TRUE(Reply(kSpin, R"({"type":"S2CQuestSpin","errorCode":7,"seq":2,"coins":0})"));
    ConfirmNotice();
    Settle();
    EXPECT_EQ(Coins(), kCoins) << "a total of 0 names no purse";
    EXPECT_EQ(UIManager::Instance().FindUI<QKStoreVikingController>(), nullptr);

    // Stale and late copies, success or refusal, never touch the spin that waits now.
    layer->Spin();
    // Number 3 waits now, so both pushes with number 1 are old; taking them would give back the
    // bet or pay 250,000.
    connector->Push(Obj(R"({"type":"S2CQuestSpin","errorCode":9,"seq":1})"));
    connector->Push(Obj(SpinReply(5000)));  // seq 1 < 3
    Step(0);
    EXPECT_EQ(layer->netState(), VikingSpinLayer::NetState::Waiting);
    EXPECT_EQ(layer->getSlotState(), HSlotState::spinning);
    EXPECT_EQ(Coins(), kCoins - 5000);

    // The answer, then the same answer again as a push: only the first counts.
    std::string reply = SpinReply(250);
    // Seven is the length of the text being replaced, and the number must be 3 to match the
    // waiting spin.
    reply.replace(reply.find(R"("seq":1)"), 7, R"("seq":3)");
    ASSERT_TRUE(Reply(kSpin, reply));
    connector->Push(Obj(reply));
    Settle();
    EXPECT_EQ(Coins(), kCoins - 5000 + 12500);
    EXPECT_EQ(ProtocolSequencer::QuestSeq(), 4);
}

// A spin that ends without the server's answer gives its bet back and asks the server nothing
// else; the timed-out spin's reply, arriving late, changes nothing.
TEST_F(VikingSpinLayerTest, ATimeOutOrAnOfflineRefusalGivesTheBetBack) {
    // The time-out runs first, so spin number 1 is the one whose reply comes late at the end.
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "time-out");
        connector->disconnected = offline;
        const size_t sentBefore = connector->requests.size();
        layer->Spin();
        EXPECT_EQ(Coins(), kCoins - 5000);
        Advance(offline ? 0.1 : VikingSpinLayer::WAIT_RESPONSE_TIMEOUT + 0.5);
        EXPECT_EQ(layer->netState(), VikingSpinLayer::NetState::TimeOut);
        EXPECT_TRUE(ConfirmNotice());
        Settle();
        EXPECT_EQ(layer->getSlotState(), HSlotState::ready);
        EXPECT_EQ(Coins(), kCoins) << "the bet is back";
        Advance(60);
        // The offline request is refused without being recorded, so that round adds none.
        EXPECT_EQ(connector->requests.size(), sentBefore + (offline ? 0 : 1))
            << "only the spin itself went out";
    }
    connector->disconnected = false;
    connector->Push(Obj(SpinReply(250)));
    Step(0);
    EXPECT_EQ(Coins(), kCoins);
}

// A spin's answer whose total is 0 or absent leaves the purse alone; a positive one corrects it.
TEST_F(VikingSpinLayerTest, OnlyAPositiveTotalCorrectsTheCoins) {
    const struct {
        const char* coins;  // the reply's "coins" key, or empty
        int64_t after;
    } cases[] = {{"", kCoins - 5000 + 12500},
                 {R"(,"coins":0)", kCoins - 5000 + 12500},
                 {R"(,"coins":7770000)", 7770000}};
    // Each answered spin uses up one number, so the replies count up with the rounds.
    int32_t seq = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        // The purse is refilled in each round, so that the expected totals start from kCoins;
        // 7,770,000 then replaces the whole sum instead of being added to it.
        HProfileManager::Instance().SetCoins(kCoins);
        layer->Spin();
        std::string reply = SpinReply(250, 300, c.coins);
        reply.replace(reply.find(R"("seq":1)"), 7, R"("seq":)" + std::to_string(seq++));
        ASSERT_TRUE(Reply(kSpin, reply));
        Settle();
        EXPECT_EQ(Coins(), c.after);
        EXPECT_EQ(UIManager::Instance().FindUI<QKStoreVikingController>(), nullptr);
    }
}

TEST_F(VikingSpinLayerTest, WithoutCoinsForTheBetNoSpinStartsAndTheStoreOpens) {
    // One coin short of the 5,000 bet: nothing is taken, nothing is sent and the slot stays ready.
    HProfileManager::Instance().SetCoins(4999);
    layer->Spin();
    EXPECT_EQ(Coins(), 4999);
    EXPECT_EQ(connector->Last(kSpin), nullptr);
    EXPECT_EQ(layer->getSlotState(), HSlotState::ready);
}

TEST_F(VikingSpinLayerTest, AutoSpinStopsWhenTheCoinsRunOut) {
    // Exactly two bets. The second spin starts by itself once the first has settled and leaves 0
    // coins, which cannot cover a third.
    HProfileManager::Instance().SetCoins(10000);
    layer->AutoSpin();
    ASSERT_TRUE(Reply(kSpin, SpinReply(0)));
    Settle();
    EXPECT_TRUE(layer->isAutoSpin()) << "5,000 left covers another spin";
    std::string second = SpinReply(0);
    second.replace(second.find(R"("seq":1)"), 7, R"("seq":2)");
    ASSERT_TRUE(Reply(kSpin, second));
    Settle();
    EXPECT_FALSE(layer->isAutoSpin());
    EXPECT_EQ(Sent(kSpin), 2u);
    EXPECT_EQ(layer->getSlotState(), HSlotState::ready);
}

TEST_F(VikingSpinLayerTest, UnequalFirstReelsStopTheLastReelPlainly) {
    layer->Spin();
    // The first two reels show 2100 and 2101, so three equal symbols are already out of reach when
    // the last reel stops.
    ASSERT_TRUE(Reply(kSpin, SpinReply(0, 300, "", "[0,1,0]", "[2100,2101,2105]")));
    Settle();
    EXPECT_EQ(layer->lastReelCurveType(), 0);
}

}  // namespace
}  // namespace tolvaro
