/*
 * Runs attacks on and raids of another player's island against a fake connection, from the tap and
 * its request to the credited coins, the animation and the result card. A typical case builds a
 * TargetInfo, lets Make or OnIsland create and show a manager for it, taps through OnAttack or
 * OnRaid, answers the newest request with JSON and advances the clock past the animations. An
 * attack request goes out on the tap, whereas a raid asks for its rewards while its manager is
 * being set up. The cases share the profile, the protocol sequence numbers and the UI singletons,
 * so SetUp and TearDown reset these around them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/SceneManager.h"
#include "cards/QKCardGetPopupController.h"
#include "cards/QKCardPackCompletePopupController.h"
#include "core/LocaleManager.h"
#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "data/TableManager.h"
#include "engine/Camera.h"
#include "engine/DeviceInfo.h"
#include "engine/Node.h"
#include "engine/Physics2D.h"
#include "engine/Template.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Input.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/ScreenTemplate.h"
#include "island/AttackAnimController.h"
#include "island/AttackIslandManager.h"
#include "island/AttackPanelController.h"
#include "island/BuildingController.h"
#include "island/IslandController.h"
#include "island/IslandServices.h"
#include "island/IslandTargetButton.h"
#include "island/QKAttackChangeController.h"
#include "island/QKAttackRaidResultController.h"
#include "island/RaidController.h"
#include "island/RaidIslandManager.h"
#include "island/RaidPanelController.h"
#include "island/TargetIslandLoader.h"
#include "net/ProtocolSequencer.h"
#include "pets/PetSkillOverController.h"
#include "profile/HProfileManager.h"
#include "support/HeldAnalytics.h"
#include "support/NetTestSupport.h"
#include "ui/AudioManager.h"
#include "ui/GuideArrowController.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// The neighbour on island 3 whom the cases attack or raid. The levels stand in the order house,
// statue, nature, pet, vehicle, and a damaged building is written as its level plus 10: 12 is
// level 2 damaged, 13 is level 3 damaged.
TargetInfo Target(std::vector<int32_t> buildings) {
    TargetInfo t;
    HPlayer p;
    p._id = "p200002";
    p.name = "Neighbour";
    t.target = p;
    t.island = Island{3, "isle_3", 0, std::move(buildings)};
    t.raidCoins = 48000;
    return t;
}

// The player p1 starts with 1000 coins, so a balance of 9000 in a case means that 8000 were
// credited. Managers made through the helpers are kept in `nodes`, for TearDown to destroy those
// still alive.
class TargetIslandTest : public testing::NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        HProfileManager::Release();
        islandServices() = {};
        // Starts the sequence numbers afresh: the first attack must go out as seq 1, and a reply
        // carrying an older number than the current one counts as stale.
        ProtocolSequencer::Reset();
        connector = &LoginGuest();
        HProfile p;
        p._id = "p1";
        p.coins = 1000;
        HProfileManager::Instance().ForTests().profile = p;
        // Fixed texts let the cases compare whole panel strings: "{0}'s island" with the target's
        // name becomes "Neighbour's island".
        LocaleManager::Instance().ResetTexts({
            {1, "attack_user_island", "{0}'s island"},
            {2, "raid_user_treasure", "{0}'s treasure"},
            {3, "raid_you_stole", "You stole {0} coins!"},
            {4, "common_winx", "WIN x{0}"},
        });
    }
    void TearDown() override {
        // A handle is empty once its node is destroyed, so a manager that a case has already
        // released is skipped here instead of being destroyed twice.
        for (Handle<Node>& n : nodes)
            if (n)
                Node::Destroy(*n);
        // Runs a frame of no length after the destruction, while the UI, sound and profile
        // services the nodes worked with still exist; those are released below.
        Step(0);
        UIManager::DestroySelf();
        ResManager::Release();
        AudioManager::Release();
        LocaleManager::Release();
        islandServices() = {};
        HProfileManager::Release();
        ProtocolSequencer::Reset();
        NetTest::TearDown();
    }
    // Creates a manager, gives it the target and shows it. The node is recorded before the manager
    // is set up, so TearDown finds it whatever happens next. When this returns, a
    // RaidIslandManager has already sent its request, so a raid case can answer at once.
    template <class M>
    M& Make(const TargetInfo& target) {
        Node& node = Node::Create("Manager");
        nodes.emplace_back(&node);
        M& m = node.AddComponent<M>();
        m.initWithTarget(target, nullptr);
        m.OnShow();
        Step(0);
        return m;
    }
    // The newest request sent on this route, or null when there has been none.
    const testing::FakeNetConnection::Sent* Sent(const std::string& route) const {
        return connector->Last(route);
    }
    // Answers the newest request of the route, so one must have been sent first. Step(0) lets the
    // reply be handled before the case looks at its results.
    void Answer(const std::string& route, std::string_view text) {
        connector->Answer(Sent(route)->id, Obj(text));
        Step(0);
    }
    static HProfileManager& Profile() { return HProfileManager::Instance(); }
    // The bet ladder holds the one bet.
    static void SetBet(int32_t bet) {
        // One section whose ladder has a single step: index 0 is then the whole choice, and Bet()
        // gives exactly the requested value.
        Profile().setBetSection(std::vector<int32_t>{0}, HProfileManager::Ladders{{bet}},
                                HProfileManager::Ladders{}, 0);
        Profile().ForTests().betIndex = 0;
        // A failing ASSERT returns from this helper alone; the calling case carries on.
        ASSERT_EQ(Profile().Bet(), bet);
    }

    testing::FakeNetConnection* connector = nullptr;
    // A manager may destroy its own node when it is released.
    std::vector<Handle<Node>> nodes;
    // The result cards that opened.
    static int ResultCount() {
        // HasInstance is asked first, so the count is 0 when no UI manager exists, without going
        // through Instance().
        return UIManager::HasInstance()
                   ? UIManager::Instance().InstanceCount<QKAttackRaidResultController>()
                   : 0;
    }
    // The open result card. There must be one to refer to, so the cases assert ResultCount()
    // before they call this.
    static const QKAttackRaidResultController& Card() {
        return *UIManager::Instance().FindUI<QKAttackRaidResultController>();
    }
};

constexpr const char* kAttack = "logic.islandHandler.attack";
constexpr const char* kRaid = "logic.islandHandler.raid";

// The reply's bet of 5 counts, not the request's 1: (1000 + 200 + 300 + 100) x 5 = 8000 coins,
// credited as soon as the reply is handled. The card holds amounts per bet unit: 1000 + 200 + 300
// = 1500, with the 200 also given as the extra, and the boom's 100 kept apart.
TEST_F(TargetIslandTest, AttackCreditsTheBetTimesEveryPartAndOpensTheResult) {
    auto& m = Make<AttackIslandManager>(Target({0, 1, 11, 13, 4}));
    // A building at level 0 and one damaged at level 1 (11) get no button, while the pet, damaged
    // at level 3 (13), can still be attacked.
    EXPECT_EQ(m.AttackButtons(), (std::array<bool, 5>{false, true, false, true, true}));
    m.OnAttack(0);  // no button on a level-0 building
    EXPECT_EQ(Sent(kAttack), nullptr);
    m.OnAttack(3);
    m.OnAttack(4);  // the first request is pending
    ASSERT_NE(Sent(kAttack), nullptr);
    EXPECT_EQ(
        json::Serialize(Sent(kAttack)->body),
        R"({"targetId":"p200002","buildingType":3,"islandId":3,"bet":1,"seq":1,"revenge":0})");
    Answer(kAttack, R"({"type":"S2CAttack","seq":1,"bet":5,"attackResult":1,"buildingLevel":12,
        "buildingType":3,"attackReward":{"itemType":0,"itemCount":1000},
        "attackRewardExtra":{"itemType":0,"itemCount":200},
        "petSkillRet":{"skillUsed":1},"petAttackReward":{"itemType":0,"itemCount":300},
        "boomReward":{"itemType":0,"itemCount":100}})");
    EXPECT_EQ(Profile().Coins(), 1000 + 8000);
    // The accepted reply moves the sequence on from 1 to 2, so a further reply with seq 1 would be
    // stale.
    EXPECT_EQ(ProtocolSequencer::AttackSeq(), 2);
    m.OnAttack(4);  // one attack per scene
    Advance(5);
    ASSERT_EQ(ResultCount(), 1);
    EXPECT_TRUE(Card().succeeded);
    EXPECT_EQ(Card().coinNum, 1500);
    EXPECT_EQ(Card().extraCoinNum, 200);
    EXPECT_EQ(Card().boomCoins, 100);
    EXPECT_TRUE(m.GetIslandData().Pet().Damaged);
    // The balance is the same as right after the reply: neither the second tap nor the end of the
    // animation credits anything more.
    EXPECT_EQ(Profile().Coins(), 9000);
}

// Destroys the manager while its request is in flight, once with a late reply and once without
// one. Neither the reply nor the passing of the response time may have an effect: no coins, no
// card, no notice and no time-out left pending.
TEST_F(TargetIslandTest, AManagerGoneBeforeItsReplyOrTimeOutIsNotCalled) {
    for (bool reply : {true, false}) {
        SCOPED_TRACE(reply ? "reply" : "time-out");
        auto& m = Make<AttackIslandManager>(Target({1, 1, 1, 1, 1}));
        m.OnAttack(1);
        const auto* sent = Sent(kAttack);
        ASSERT_NE(sent, nullptr);
        // The id is copied now because the reply is sent after the manager that made the request
        // is gone.
        const uint32_t id = sent->id;
        Node::Destroy(*nodes.back());
        nodes.pop_back();
        Step(0);
        if (reply)
            connector->Answer(id, Obj(R"({"type":"S2CAttack","seq":1,"attackResult":1,"bet":1,
                "attackReward":{"itemType":0,"itemCount":1000}})"));
        Advance(AttackIslandManager::kResponseTimeout + 5);
        EXPECT_EQ(Profile().Coins(), 1000);
        EXPECT_EQ(ResultCount(), 0);
        EXPECT_TRUE(ui->notices.empty());
        EXPECT_EQ(NetManager::Instance().PendingTimeoutCount(), 0u);
        // Gives the second pass the same starting sequence as the first.
        ProtocolSequencer::Reset();
    }
}

// Takes one manager through a time-out, an error reply, a stale reply and a success. After a
// failure the manager can attack again, unlike after a success, which uses up the scene's one
// attack. The time-out alone shows a notice, so the count stays at 1 to the end.
TEST_F(TargetIslandTest, AttackFailuresGiveTheButtonsBackForAnotherTap) {
    auto& m = Make<AttackIslandManager>(Target({1, 1, 1, 1, 1}));
    m.OnAttack(0);
    Advance(AttackIslandManager::kResponseTimeout + 0.1);
    EXPECT_EQ(m.RequestState(), TargetIslandManagerBase::State::Timeout);
    EXPECT_TRUE(m.ButtonsShown());
    ASSERT_EQ(ui->notices.size(), 1u);
    EXPECT_EQ(ui->notices[0].code, -200);

    // An error reply and this request's own stale reply end the request without a notice;
    // the buttons come back and the next tap attacks.
    m.OnAttack(1);
    Answer(kAttack, R"({"type":"S2CAttack","errorCode":71,"seq":1})");
    EXPECT_EQ(m.RequestState(), TargetIslandManagerBase::State::None);
    EXPECT_TRUE(m.ButtonsShown());
    // Moves the current number from 1 to 2. The next reply, with seq 1, is therefore stale
    // although it answers the request just sent, and the last one, with seq 2, is credited.
    ProtocolSequencer::AddSequence(ProtocolSequencer::ProtocolType::Attack);
    m.OnAttack(2);
    Answer(kAttack, R"({"type":"S2CAttack","seq":1,"attackResult":1,"bet":1,
        "attackReward":{"itemType":0,"itemCount":1000}})");
    EXPECT_EQ(Profile().Coins(), 1000);  // a stale reply credits nothing
    EXPECT_EQ(m.RequestState(), TargetIslandManagerBase::State::None);
    EXPECT_TRUE(m.ButtonsShown());
    EXPECT_EQ(ui->notices.size(), 1u);

    m.OnAttack(3);
    Answer(kAttack, R"({"type":"S2CAttack","seq":2,"attackResult":1,"bet":1,
        "attackReward":{"itemType":0,"itemCount":1000}})");
    EXPECT_EQ(Profile().Coins(), 2000);
    Advance(5);
    EXPECT_EQ(ResultCount(), 1);
}

// The coins are credited on the reply, before a spot is dug: (100 + 10) x 3 = 330 and 200 x 3 =
// 600. The manager then reveals them dig by dig in bet units, so it ends at 310 where the profile
// received 930.
TEST_F(TargetIslandTest, RaidCreditsAtOnceAndThePanelCountsPerBetUnit) {
    auto& m = Make<RaidIslandManager>(Target({1, 1, 1, 1, 1}));
    ASSERT_NE(Sent(kRaid), nullptr);
    m.OnRaid(0);  // before the reply: nothing
    EXPECT_FALSE(m.isRaiding());
    Answer(kRaid, R"({"type":"S2CRaid","seq":1,"bet":3,"stars":12,
        "raidRewards":[{"itemType":0,"itemCount":100},{"itemType":0,"itemCount":200},
                       {"itemType":0,"itemCount":0}],
        "raidRewardsExtra":[{"itemType":0,"itemCount":10},{"itemType":0,"itemCount":0},
                            {"itemType":0,"itemCount":0}]})");
    EXPECT_EQ(Profile().Coins(), 1000 + 330 + 600);
    EXPECT_EQ(Profile().Stars(), 12);
    EXPECT_EQ(m.totalRaidCount(), 3);
    // The first dig takes the first reward whichever spot it is, so the order 2, 0, 3 changes no
    // sums. A pass allows a dig 4 seconds to finish, and the tap on spot 1 comes while it is still
    // running.
    for (int spot : {2, 0, 3}) {
        m.OnRaid(spot);
        EXPECT_TRUE(m.isRaiding());
        m.OnRaid(1);  // one dig at a time
        Advance(4);
    }
    EXPECT_EQ(m.raidedCnt(), 3);
    EXPECT_EQ(m.raidedCoinNum(), 310);
    EXPECT_EQ(m.totalExtraCoinNum(), 10);
    EXPECT_FALSE(m.perfectRaid());
    Advance(4);
    ASSERT_EQ(ResultCount(), 1);
    EXPECT_FALSE(Card().isAttack);
    // The card holds bet units; multiplied by its bet they must give the 930 coins credited, of
    // which 30 are the extra.
    EXPECT_EQ(Card().coinNum * Card().bet, 930);
    EXPECT_EQ(Card().extraCoinNum * Card().bet, 30);
}

// The target for the next raid arrives inside this raid's reply and is kept by the profile
// manager, apart from the target being raided now: its raidCoins are 8, not the 48000 of the
// current one.
TEST_F(TargetIslandTest, ARaidReplyKeepsItsNextRaidTargetInThePlayersState) {
    Make<RaidIslandManager>(Target({1, 1, 1, 1, 1}));
    Answer(kRaid, R"({"type":"S2CRaid","seq":1,"bet":1,"stars":3,
        "raidRewards":[{"itemType":0,"itemCount":100}],
        "nextRaidTarget":{"target":{"_id":"rich"},"raidCoins":8}})");
    const std::optional<TargetInfo>& kept = Profile().raidTarget();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->raidCoins, 8);
    ASSERT_TRUE(kept->target);
    EXPECT_EQ(kept->target->_id, "rich");
}

// The digs give (100 + 200 + 300) x 2 = 1200 coins, the pet 50 x 2 = 100 and the boom 40 x 2 = 80.
// petRaidReward adds a fourth dig to the three rewards; the player digs 3, 1 and 0, which leaves
// spot 2 to the pet.
TEST_F(TargetIslandTest, RaidPetDigsTheLastUntouchedSpotByItself) {
    // The pet starts with 10 experience, so the 30 of its skill must bring it to 40 once its popup
    // has closed.
    Profile().ForTests().profile->pets[1] = PetInfo{1, 1, 10, 0, 1, false};
    auto& m = Make<RaidIslandManager>(Target({1, 1, 1, 1, 1}));
    Answer(kRaid, R"({"type":"S2CRaid","seq":1,"bet":2,"stars":3,
        "raidRewards":[{"itemType":0,"itemCount":100},{"itemType":0,"itemCount":200},
                       {"itemType":0,"itemCount":300}],
        "raidRewardsExtra":[],"petRaidReward":{"itemType":0,"itemCount":50},
        "petSkillRet":{"skillUsed":1,"skillExp":30,"levelSrc":1,"levelDest":1,
            "petLevelConfigList":[{"level":1,"exp":100,"stars":1}]},
        "boomReward":{"itemType":0,"itemCount":40}})");
    EXPECT_EQ(Profile().Coins(), 1000 + 1200 + 100 + 80);
    EXPECT_EQ(m.totalRaidCount(), 4);
    for (int spot : {3, 1, 0}) {
        m.OnRaid(spot);
        Advance(4);
    }
    Advance(4);
    EXPECT_EQ(m.raidedCnt(), 4);
    EXPECT_TRUE(m.Spots()[2].Raided);  // the pet's dig
    // The parrot's popup shows its coins and gives it the skill's experience.
    auto* popup = UIManager::Instance().FindUI<PetSkillOverController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->coinText->text, "50");
    Advance(6);
    EXPECT_EQ(UIManager::Instance().FindUI<PetSkillOverController>(), nullptr);
    EXPECT_EQ(Profile().Profile().pets.at(1).curExp, 40);
    Advance(4);
    ASSERT_EQ(ResultCount(), 1);
    // Per bet unit: 600 from the player's digs and 50 from the pet, with the boom's 40 shown
    // apart.
    EXPECT_EQ(Card().coinNum, 650);
    EXPECT_EQ(Card().boomCoins, 40);
    EXPECT_TRUE(m.perfectRaid());
}

// The single dig finds a chest instead of coins. The screens must follow one another: the chest,
// which takes two taps, then the set reward, and the result card after the set reward has been
// closed.
TEST_F(TargetIslandTest, ARaidCardChestBooksItsCardsAndTheRaidEndsAfterTheSetReward) {
    auto& m = Make<RaidIslandManager>(Target({1, 1, 1, 1, 1}));
    Answer(kRaid, R"({"type":"S2CRaid","seq":1,"bet":1,"stars":3,
        "raidRewards":[{"itemType":100,"itemCount":1,"itemId":7,
                        "items":[{"itemType":6,"itemCount":2,"itemId":45}]}],
        "raidRewardsExtra":[],
        "cardPackRewards":[{"id":1,"reason":6,"items":[{"itemType":2,"itemCount":30}]}]})");
    m.OnRaid(1);
    Advance(4);
    EXPECT_EQ(m.raidedCnt(), 1);
    EXPECT_EQ(Profile().GetCardCount(45), 2);  // the chest's cards are the player's at once
    EXPECT_FALSE(m.perfectRaid());
    // The chest opens over the island and is tapped through; its set reward follows.
    auto* chest = UIManager::Instance().FindUI<QKCardGetPopupController>();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(UIManager::Instance().FindUI<QKCardPackCompletePopupController>(), nullptr);
    chest->OnClick();
    Advance(4);
    chest->OnClick();
    Advance(1);
    EXPECT_EQ(UIManager::Instance().FindUI<QKCardGetPopupController>(), nullptr);
    auto* setReward = UIManager::Instance().FindUI<QKCardPackCompletePopupController>();
    ASSERT_NE(setReward, nullptr);
    Advance(2);
    EXPECT_EQ(ResultCount(), 0);  // the set reward comes first
    setReward->Close();
    Advance(2);
    EXPECT_EQ(ResultCount(), 1);
}

// The reply's total of 12 already includes the new card's 2 stars. Opening the chest books the
// card but must leave the total alone; adding the card's stars once more would give 14.
TEST_F(TargetIslandTest, ARaidEndsAtTheServersStarsWhenItsChestHoldsANewCard) {
    LocaleManager::Instance().Init();
    TableManager::ResetLocaleTexts();
    TableManager::ReleaseForTests();
    // Writes a card table in which card 305 has starLevel 2. The tables were released just before,
    // so that GetCardById reads this file rather than answering from a table loaded earlier.
    ResUtil::SaveFile(std::filesystem::path(ResUtil::PersistDataPath()) / "Config/cards_en.json",
                      R"([{"id":305,"name":"c305","unlockIslandId":1,"starLevel":2,"grade":1}])");
    ASSERT_NE(TableManager::GetCardById(305), nullptr);
    Profile().SetStars(10, HProfileManager::Notify::Quiet);
    auto& m = Make<RaidIslandManager>(Target({1, 1, 1, 1, 1}));
    // The server's total counts the chest's new card: 10 + 2.
    Answer(kRaid, R"({"type":"S2CRaid","seq":1,"bet":1,"stars":12,
        "raidRewards":[{"itemType":100,"itemCount":1,"itemId":7,
                        "items":[{"itemType":6,"itemCount":1,"itemId":305}]}],
        "raidRewardsExtra":[]})");
    EXPECT_EQ(Profile().Stars(), 12);
    m.OnRaid(1);
    Advance(4);
    EXPECT_EQ(Profile().GetCardCount(305), 1);
    EXPECT_EQ(Profile().Stars(), 12);
    // Drops the table again, so that card 305 is not still loaded when the next case starts.
    TableManager::ReleaseForTests();
}

// Answering yes to the time-out notice sends a new request under a new id. The error reply to it
// adds no second notice, so the count stays at the time-out's 1, and it brings neither coins nor
// rewards.
TEST_F(TargetIslandTest, RaidTimeOutOffersARetryAndAnErrorReplyShowsNoNotice) {
    auto& m = Make<RaidIslandManager>(Target({1, 1, 1, 1, 1}));
    const uint32_t first = Sent(kRaid)->id;
    Advance(RaidIslandManager::kResponseTimeout + 0.1);
    ASSERT_EQ(ui->notices.size(), 1u);
    EXPECT_EQ(ui->notices[0].code, 90008);
    ui->notices[0].onYes();  // retry
    Step(0);
    ASSERT_NE(Sent(kRaid)->id, first);
    Answer(kRaid, R"({"type":"S2CRaid","errorCode":55})");
    EXPECT_EQ(ui->notices.size(), 1u);
    EXPECT_EQ(m.RequestState(), TargetIslandManagerBase::State::None);
    EXPECT_EQ(Profile().Coins(), 1000);
    EXPECT_FALSE(m.raidRewardResponded());
}

TEST_F(TargetIslandTest, TheAttackPanelNamesTheTargetAndShowsTheBetAboveOne) {
    struct Case {
        int32_t bet;
        bool badge;
    };
    for (const Case c : {Case{1, false}, Case{3, true}}) {
        SetBet(c.bet);
        auto& m = Make<AttackIslandManager>(Target({1, 1, 1, 1, 1}));
        AttackPanelController* panel = m.attackPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->NameText(), "Neighbour's island");
        EXPECT_EQ(panel->BetShown(), c.badge) << c.bet;
        ASSERT_NE(m.attackAnim(), nullptr);
        m.Release();  // destroys the manager's node
        // The released manager's handle is dropped here. Its panel must close with it, or the next
        // pass would begin with the old panel still open.
        nodes.pop_back();
        Step(0);
        EXPECT_FALSE(UIManager::Instance().ExistsUI<AttackPanelController>());
    }
}

// Counted from Fire, the ball lands at 0.6 + 0.6 = 1.2 s; the outcome then lasts 0.8 s for a hit,
// 1.0 s for a shield and 2.0 s for the pet's shield. A pass looks at 0.7 s, while the ball flies,
// and then 0.1 s before and 0.1 s after the expected end, which pins the end down to that window.
TEST_F(TargetIslandTest, TheFireBallDecidesWhenTheAttackEnds) {
    // Fire 0.6 s and the ball's flight 0.6 s, then the wait of the outcome.
    struct Case {
        bool succeeded;
        bool petShield;
        double seconds;
        bool shieldShown;
    };
    const Case cases[] = {
        {true, false, 2.0, false}, {false, false, 2.2, true}, {false, true, 3.2, false}};
    for (const Case& c : cases) {
        Node& parent = Node::Create("AttackIslandManager");
        nodes.emplace_back(&parent);
        AttackAnimController* anim = AttackAnimController::Create(parent);
        ASSERT_NE(anim, nullptr);
        ASSERT_NE(anim->Attacker(), nullptr);
        EXPECT_EQ(anim->Attacker()->GetComponent<SkeletonAnimation>()->CurrentAnimation(0),
                  "morvane_attack_idle");
        int attacked = 0;
        int finished = 0;
        // The first callback runs when a hit lands and stays silent for a blocked attack. The
        // second ends the attack whatever the outcome, and must run once, even with 3 more seconds
        // on the clock.
        anim->Fire(
            {1.6f, 1.2f, 0}, c.succeeded, c.petShield, [&] { ++attacked; }, [&] { ++finished; });
        Advance(0.7);
        EXPECT_TRUE(anim->FireBall()->activeSelf());  // flying
        EXPECT_EQ(WorldPosition(*anim->FireBall()).x, 1.6f);
        EXPECT_EQ(anim->Shield()->activeSelf(), c.shieldShown) << c.seconds;
        EXPECT_EQ(attacked, 0);
        // Brings the clock to 0.1 s before the end: for a hit 2.0 - 0.7 - 0.1 = 1.2 s more, 1.9 s
        // in total.
        Advance(c.seconds - 0.7 - 0.1);
        EXPECT_EQ(finished, 0) << c.seconds;
        EXPECT_FALSE(anim->FireBall()->activeSelf());
        EXPECT_EQ(attacked, c.succeeded ? 1 : 0);
        EXPECT_EQ(anim->SuccessEffect()->activeSelf(), c.succeeded);
        Advance(0.2);
        EXPECT_EQ(finished, 1) << c.seconds;
        Advance(3);
        EXPECT_EQ(finished, 1);
    }
}

// The ASSERTs on Input::Tap make sure that both buttons really receive their tap. A popup that
// stays closed before Attack2 is finished therefore shows the lock, not a tap that missed.
TEST_F(TargetIslandTest, FriendsAndRevengeWaitForTheSecondAttacksTutorial) {
    auto& m = Make<AttackIslandManager>(Target({1, 1, 1, 1, 1}));
    AttackPanelController* panel = m.attackPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Input::Tap(*panel->node().Find("Revenge"))) << Input::LastMiss();
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKAttackChangeController>());
    GuideUtil::SetGuideFinished(GuideStep::Attack2);
    ASSERT_TRUE(Input::Tap(*panel->node().Find("Friends")));
    auto* popup = UIManager::Instance().FindUI<QKAttackChangeController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isRevenge);
}

// A target loader that hands over the first island as its template builds it, with the
// attack buttons on its buildings and its raid spots.
class TemplateIslandLoader : public TargetIslandLoader {
  public:
    // Puts a ready-made node into the handle from which the manager gets its island object; call
    // it before the manager is set up.
    void Give(Node& island) { _islandObj = Handle<Node>(&island); }
};

// Builds island 1 from its template in the source tree; the template types are registered before
// the text is parsed. ASSERT needs a void function and this one returns a reference, so a missing
// file is reported by EXPECT and parsing goes on with an empty object.
Node& FirstIsland() {
    const auto text = ResUtil::ReadFile(std::filesystem::path(TOLVARO_SOURCE_DIR) /
                                        "res/Remote/Island/island_1/island_1_island.bdl" /
                                        "island_1_island.json");
    EXPECT_TRUE(text);
    IslandController::RegisterTemplateTypes();
    TemplatePtr island = Template::Parse("island_1_island", text.value_or("{}"));
    return ScreenTemplate::Instantiate(*island);
}

// The lessons run for a player on the first island.
class TargetGuideTest : public TargetIslandTest {
  protected:
    void SetUp() override {
        TargetIslandTest::SetUp();
        // Set after the base SetUp, which replaces the whole profile with one that has no island.
        Profile().ForTests().profile->island =
            Island{1, "isle_1", 0, std::vector<int32_t>{0, 0, 0, 0, 0}};
    }
    // Like Make, but with a loader that already holds the island's node, so there are real
    // buttons, spots and building pictures for the hand to point at. The call goes through the
    // base class, whose overload takes the loader.
    template <class M>
    M& OnIsland(const TargetInfo& target) {
        Node& node = Node::Create("Manager");
        nodes.emplace_back(&node);
        auto& loader = Node::Create("Loader").AddComponent<TemplateIslandLoader>();
        loader.Give(FirstIsland());
        M& m = node.AddComponent<M>();
        static_cast<TargetIslandManagerBase&>(m).initWithTarget(target, &loader, nullptr);
        m.OnShow();
        Step(0);
        return m;
    }
    // The node the pointing hand stands over, among `candidates`; null when it is hidden.
    static Node* Pointed(const std::vector<Node*>& candidates) {
        // Asking creates the arrow guide if there is none yet. A guide whose node or hand is
        // inactive counts as not pointing.
        GuideArrowController* arrow = UIGuider::Instance().GetOrCreateArrowGuide();
        if (!arrow || !arrow->node().activeSelf() || !arrow->hand->activeSelf())
            return nullptr;
        const Vector3 at = arrow->handNode->transform().position;
        for (Node* c : candidates) {
            // The candidates stand in the world and the hand on the canvas, so a candidate's
            // position is converted before the two are compared; the tolerance absorbs float
            // rounding.
            const Vector2 p = arrow->ToCanvas(WorldPosition(*c));
            if (std::abs(p.x - at.x) < 1e-3f && std::abs(p.y - at.y) < 1e-3f)
                return c;
        }
        // A visible hand that stands over none of the candidates also gives null.
        return nullptr;
    }
    // The name of the newest analytics event being held, or an empty string when none is.
    static std::string LastHeld() {
        const std::vector<std::string> names = testing::HeldAnalyticsNames();
        return names.empty() ? std::string() : names.back();
    }
    // The nodes directly below the named root, in their order; empty when the island has no such
    // root.
    static std::vector<Node*> Children(Node& island, const char* root) {
        std::vector<Node*> out;
        Node* r = island.Find(root);
        for (size_t i = 0; r && i < r->childCount(); ++i)
            out.push_back(r->GetChild(i));
        return out;
    }
};

// The passes build on one another: the first finishes the first lesson, so the second gets the
// second lesson, and the manager made after the loop finds both done. In the second set no
// building is damaged and the vehicle at level 0 has no button, so the hand falls back to the pet.
TEST_F(TargetGuideTest, TheAttackLessonsPointAtADamagedBuildingAndEndWithTheTap) {
    struct Case {
        std::vector<int32_t> buildings;
        const char* pointed;  // the button the hand points at
        const char* funnel;   // the lesson the tap finishes
        const char* leave;    // and the way back
    };
    // house 1, statue 12 (damaged), nature 0 (no button), pet 3, vehicle 0
    const Case cases[] = {
        {{1, 12, 0, 3, 0}, "statue", "qk_12_attack1", "qk_13_attack_ok1"},
        // nothing damaged: the last button shown
        {{1, 1, 0, 3, 0}, "pet", "qk_21_attack2", "qk_22_attack_ok2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.funnel);
        auto& m = OnIsland<AttackIslandManager>(Target(c.buildings));
        ASSERT_NE(m.IslandObject(), nullptr);
        Node* pointed = Pointed(Children(*m.IslandObject(), "attack_btns"));
        ASSERT_NE(pointed, nullptr);
        EXPECT_EQ(pointed->name(), c.pointed);
        m.OnAttack(0);  // a tap, even on no button, ends the lesson
        EXPECT_EQ(Pointed(Children(*m.IslandObject(), "attack_btns")), nullptr);
        EXPECT_EQ(LastHeld(), c.funnel);
        m.OnExit();
        EXPECT_EQ(LastHeld(), c.leave);
        m.Release();
        Step(0);
    }
    // The same buildings as in the first pass, damaged statue included, so the missing hand is due
    // to the finished lessons and not to the target.
    auto& veteran = OnIsland<AttackIslandManager>(Target({1, 12, 0, 3, 0}));
    EXPECT_EQ(Pointed(Children(*veteran.IslandObject(), "attack_btns")), nullptr)
        << "both lessons done: no hand";
    EXPECT_EQ(veteran.guidingState(), 0);
}

// The reply is handled at once, but the picture waits for the ball, which lands 1.2 s after the
// shot; 1.3 s is just past that. The reply's level 13 means level 3 damaged, so the picture of
// level 3 stays in use and changes from normal to damaged.
TEST_F(TargetGuideTest, ASuccessfulAttackDrawsTheHitBuildingDamagedWhenTheBallLands) {
    auto& m = OnIsland<AttackIslandManager>(Target({1, 1, 0, 3, 0}));
    ASSERT_NE(m.IslandObject(), nullptr);
    BuildingController* pet = m.GetBuildingCtrl(3);
    ASSERT_NE(pet, nullptr);
    // The picture of the pet's level 3, and which of its two states shows.
    auto shown = [pet]() -> std::pair<bool, bool> {
        for (BuildingLevelController* level : pet->levelCtrls()) {
            // activeInHierarchy also takes the parents into account, so a picture inside a hidden
            // level counts as not shown.
            if (level->level == 3)
                return {level->normalObj && level->normalObj->activeInHierarchy(),
                        level->damagedObj && level->damagedObj->activeInHierarchy()};
        }
        ADD_FAILURE() << "no picture of level 3";
        return {false, false};
    };
    EXPECT_EQ(shown(), std::make_pair(true, false));
    m.OnAttack(3);
    Answer(kAttack, R"({"type":"S2CAttack","seq":1,"bet":1,"attackResult":1,"buildingLevel":13,
        "buildingType":3,"attackReward":{"itemType":0,"itemCount":100}})");
    EXPECT_EQ(shown(), std::make_pair(true, false)) << "the ball is still flying";
    Advance(1.3);
    EXPECT_EQ(shown(), std::make_pair(false, true));
    EXPECT_TRUE(m.GetIslandData().Pet().Damaged);
    m.Release();
    Step(0);
}

// The lesson is marked finished as soon as it is shown, before the first dig. It still runs
// through this visit, where the digs and the exit log their own events, but the next visit gets
// neither hand nor lesson.
TEST_F(TargetGuideTest, TheRaidLessonPointsAtTheFirstSpotOnceAndCountsTheDigs) {
    auto& m = OnIsland<RaidIslandManager>(Target({1, 1, 1, 1, 1}));
    const std::vector<Node*> spots = Children(*m.IslandObject(), "raid_spots");
    ASSERT_EQ(spots.size(), 4u);
    EXPECT_EQ(Pointed(spots), spots[0]);
    EXPECT_TRUE(m.guiding());
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::Raid));
    Answer(kRaid, R"({"type":"S2CRaid","seq":1,"bet":1,"stars":3,
        "raidRewards":[{"itemType":0,"itemCount":100},{"itemType":0,"itemCount":200}],
        "raidRewardsExtra":[]})");
    m.OnRaid(2);
    EXPECT_EQ(Pointed(spots), nullptr);
    EXPECT_EQ(LastHeld(), "qk_26_dig1");
    Advance(4);
    m.OnRaid(1);
    EXPECT_EQ(LastHeld(), "qk_27_dig2");
    Advance(8);
    m.OnExit();
    EXPECT_EQ(LastHeld(), "qk_29_raid_ok");
    m.Release();
    Step(0);

    auto& again = OnIsland<RaidIslandManager>(Target({1, 1, 1, 1, 1}));
    EXPECT_FALSE(again.guiding());
    EXPECT_EQ(Pointed(Children(*again.IslandObject(), "raid_spots")), nullptr);
}

// An island object with its collider, seen by a main camera on a phone screen.
struct TapScene {
    TapScene() {
        // The current facts are copied, changed and set again, so that the screen size changes and
        // the other facts keep their values.
        DeviceFacts facts = DeviceInfo::Get();
        facts.screenWidth = 1080;
        facts.screenHeight = 1920;
        DeviceInfo::Set(facts);
        Node& cameraNode = Node::Create("Main Camera");
        // Camera::main() needs this tag to find the camera, through which the case turns the
        // spot's world position into a pixel.
        cameraNode.AddComponent<Camera>().tag = Camera::MainCameraTag;
        spot.transform().position = {1.5f, -2, 0};
        // The spot's own picture must not catch touches, or it would count as UI lying over the
        // collider.
        spot.AddComponent<Image>().raycastTarget = false;
        spot.AddComponent<BoxCollider2D>();
        button.Index = 3;
        button.OnClickEvent.AddListener([this](int32_t index) { clicks.push_back(index); });
    }
    // The members are initialised in this order, before the constructor's body runs: the spot
    // comes first because the button and the raid controller are components added to it.
    Node& spot = Node::Create("spot");
    IslandTargetButton& button = spot.AddComponent<IslandTargetButton>();
    RaidController& raid = spot.AddComponent<RaidController>();
    std::vector<int32_t> clicks;
};

// The same press and release is tried on the spot, 200 pixels to its right, and on the spot with a
// popup above it. The first alone must report a click, with the button's Index of 3.
TEST_F(TargetIslandTest, ATargetButtonTakesAReleaseOverItsColliderWithNoUiOverIt) {
    TapScene scene;
    const Vector3 pixel = Camera::main()->WorldToScreenPoint({1.5f, -2, 0});
    struct Case {
        Vector2 at;
        bool uiOver;
        bool clicked;
    };
    const Case cases[] = {
        {{pixel.x, pixel.y}, false, true},
        {{pixel.x + 200, pixel.y}, false, false},  // beside it
        {{pixel.x, pixel.y}, true, false},         // under a popup
    };
    for (const Case& c : cases) {
        scene.clicks.clear();
        Node* cover = nullptr;
        if (c.uiOver) {
            cover = &Node::Create("popup");
            cover->transform().size = {640, 1136};
            // Unlike the spot's picture, this image keeps its default raycastTarget, and so takes
            // the touch before the collider behind it.
            cover->AddComponent<Image>();
        }
        Pointer::Press(c.at);
        Pointer::Release();
        Step(0.02);
        EXPECT_EQ(scene.clicks, c.clicked ? std::vector<int32_t>{3} : std::vector<int32_t>{})
            << c.at.x << "," << c.uiOver;
        if (cover)
            Node::Destroy(*cover);
        Step(0.02);
    }
    // A spot being dug takes no taps; a failed dig gives it back.
    scene.raid.BeginProcess();
    EXPECT_FALSE(Input::TapCollider(scene.spot));
    scene.raid.EndProcess(false);
    EXPECT_TRUE(Input::TapCollider(scene.spot));
    Step(0.02);
    EXPECT_EQ(scene.clicks, std::vector<int32_t>{3});
    // A successful dig is final, in contrast to the failed one above: the spot is marked as raided
    // and its collider is switched off.
    scene.raid.BeginProcess();
    scene.raid.EndProcess(true);
    EXPECT_TRUE(scene.raid.Raided);
    EXPECT_FALSE(scene.spot.GetComponent<BoxCollider2D>()->enabled());
    // The pointer is shared between cases, so its state is cleared for the next one.
    Pointer::Reset();
}

// The rewards go by the order of the digs, not by spot number: the first dig, at spot 2, shows 100
// + 10 = 110 although the third reward is 0. The second dig brings the sum to 310 and the third
// adds nothing. With the bet applied the text ends at 310 x 3 = 930 and 10 x 3 = 30.
TEST_F(TargetIslandTest, TheRaidPanelCountsTheShovelsAndTheStolenCoins) {
    SetBet(3);
    auto& m = Make<RaidIslandManager>(Target({1, 1, 1, 1, 1}));
    RaidPanelController* panel = m.raidPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->NameText(), "Neighbour's treasure");
    // The target's 48000 raidCoins with digit grouping, not multiplied by the bet of 3.
    EXPECT_EQ(panel->TotalText(), "48,000");
    EXPECT_EQ(panel->ShovelsShown(), 3);
    Answer(kRaid, R"({"type":"S2CRaid","seq":1,"bet":3,"stars":12,
        "raidRewards":[{"itemType":0,"itemCount":100},{"itemType":0,"itemCount":200},
                       {"itemType":0,"itemCount":0}],
        "raidRewardsExtra":[{"itemType":0,"itemCount":10},{"itemType":0,"itemCount":0},
                            {"itemType":0,"itemCount":0}]})");
    m.OnRaid(2);
    Advance(RaidIslandManager::MIN_RAID_DURATION + 1.0 + 1.9);
    EXPECT_EQ(panel->ShovelsShown(), 2);
    EXPECT_EQ(panel->RaidedText(), "You stole 110 coins! (+10)");
    m.OnRaid(0);
    Advance(RaidIslandManager::MIN_RAID_DURATION + 1.0 + 1.9);
    m.OnRaid(3);
    // Stops earlier than after the other digs, while the panel still shows the sum per bet unit
    // and before the badge has turned it into the multiple.
    Advance(RaidIslandManager::MIN_RAID_DURATION + 0.8);
    EXPECT_EQ(panel->ShovelsShown(), 0);
    EXPECT_EQ(panel->RaidedText(), "You stole 310 coins! (+10)");
    EXPECT_FALSE(panel->PerfectShown());
    // The bet badge flies into the total, which becomes the bet's multiple.
    Advance(2.3 + 0.34 + 0.1);
    EXPECT_EQ(panel->RaidedText(), "You stole 930 coins! (+30)");
    EXPECT_EQ(ResultCount(), 1);
}

}  // namespace
}  // namespace tolvaro
