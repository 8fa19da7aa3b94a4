/*
 * Plays the island flows from request to screen: builds, island completion, the random-building
 * wheel, attacks, raids and revenge. A test calls a manager or popup, lets a frame pass so that
 * the request goes out, answers it by route with JSON, and then advances through the animations
 * while checking the profile, the HUD and the open popups. SetUp and TearDown reset the singletons
 * that these parts share, so no test sees the state of another. Profile values and what the HUD
 * shows are checked separately, since the HUD catches up later.
 */
#include <gtest/gtest.h>

#include "cards/QKCardPackCompletePopupController.h"
#include "core/EventManager.h"
#include "data/ConfigManager.h"
#include "data/TableManager.h"
#include "engine/DeviceInfo.h"
#include "engine/Node.h"
#include "hud/TopUIController.h"
#include "island/AttackIslandManager.h"
#include "island/AttackPanelController.h"
#include "island/IslandCompletion.h"
#include "island/IslandServices.h"
#include "island/IslandWheelController.h"
#include "island/PlayerIslandManager.h"
#include "island/QKAttackChangeController.h"
#include "island/QKIslandFinishController.h"
#include "island/RaidIslandManager.h"
#include "island/map/QKMapController.h"
#include "net/ProtocolSequencer.h"
#include "profile/HProfileManager.h"
#include "rewards/LevelUpBoxController.h"
#include "support/NetTestSupport.h"
#include "support/TempDataDir.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/GuideUtil.h"
#include "ui/StarController.h"
#include "ui/UIManager.h"
#include "ui/UIPopupMaskController.h"

namespace tolvaro {
namespace {

// Requests are found by these route names. They must match the client's own exactly, or Last finds
// no request.
constexpr const char* kBuild = "logic.islandHandler.buildOrFix";
constexpr const char* kAttack = "logic.islandHandler.attack";
constexpr const char* kRaid = "logic.islandHandler.raid";
constexpr const char* kEnemies = "logic.logicHandler.getEnemies";
constexpr const char* kQuery = "logic.logicHandler.queryTargetInfo";
constexpr const char* kExchange = "logic.logicHandler.exchangeRandomBuilding";

// Derives the names from the ids: Target("p2", 3, ...) gives a player called name-p2 on island
// isle_3. The building values are listed by type, with 0 for an empty plot.
TargetInfo Target(const std::string& id, int32_t islandId, std::vector<int32_t> buildings) {
    TargetInfo t;
    HPlayer p;
    p._id = id;
    p.name = "name-" + id;
    t.target = p;
    t.island =
        tolvaro::Island{islandId, "isle_" + std::to_string(islandId), 0, std::move(buildings)};
    return t;
}

// The islands with the client's own UI manager, HUD, reward presentation, sound and tables;
// only the connection is fake.
class IslandPresentationTest : public testing::NetTest {
  protected:
    // Releases the singletons before filling them, so that leftovers cannot mix with the table row
    // and profile set here. The HUD is opened last, when the profile it displays is in place.
    void SetUp() override {
        NetTest::SetUp();
        TableManager::ReleaseForTests();
        ConfigManager::Release();
        HProfileManager::Release();
        islandServices() = {};
        ProtocolSequencer::Reset();
        EffectManager::services() = {};
        // The first price of type 0 is 100, which is the cost that the build replies below report.
        // With 1000 coins in the profile, that build is affordable and leaves 900.
        auto row = json::Parse(R"({"id":1,"name":"isle_1","maxBuildingLevel":5,"buildings":[
            {"type":0,"prices":[100,200]},{"type":1,"prices":[110]},{"type":2,"prices":[120]},
            {"type":3,"prices":[130]},{"type":4,"prices":[140]}]})",
                               "test");
        TableManager::AddTableIsland(TableIsland::Parse(&*row));
        connector = &LoginGuest();
        HProfile p;
        p._id = "p1";
        p.coins = 1000;
        p.stars = 5;
        p.island = tolvaro::Island{1, "isle_1", 0, std::vector<int32_t>{0, 0, 0, 0, 0}};
        HProfileManager::Instance().SetProfile(p, 10);
        hud = UIManager::Instance().OpenPanel<TopUIController>();
        ASSERT_NE(hud, nullptr);
        // Registers the HUD with the UI manager, so that code asking the manager for the top UI
        // gets the same object that the tests inspect.
        UIManager::Instance().topUIController = Handle<Component>(hud);
        // Selects bottom panel 2, the index that must stay selected when a tap on another button
        // is refused.
        hud->Init(2);
    }
    void TearDown() override {
        // A test may already have destroyed its manager, which empties the handle, so each one is
        // checked first.
        for (Handle<Node>& n : nodes)
            if (n)
                Node::Destroy(*n);
        UIManager::DestroySelf();
        EffectManager::DestroySelf();
        // Destruction is completed by a step, so one runs before the sound, profile and tables
        // that the dying objects might still use are released.
        Step(0);
        AudioManager::Release();
        EffectManager::services() = {};
        islandServices() = {};
        HProfileManager::Release();
        ConfigManager::Release();
        TableManager::ReleaseForTests();
        ProtocolSequencer::Reset();
        DeviceInfo::Reset();
        NetTest::TearDown();
    }

    // Creates the manager from the island in the profile. Only Init is called and no island object
    // is handed over, so these tests check data, HUD and popups and not building pictures.
    PlayerIslandManager& Island() {
        PlayerIslandManager& m = PlayerIslandManager::Create();
        nodes.emplace_back(&m.node());
        m.Init(*Profile().Profile().island);
        return m;
    }
    // Brings a target island up in the order the manager needs: target first, then OnShow, then a
    // frame that lets its first request go out. A raid sends its request in this call, so a test
    // can answer it straight afterwards.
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
    // Answers the latest request on the route, matched by its id, and runs a frame so that the
    // reply is handled. The request must have been sent already, because the result of Last is
    // dereferenced unchecked.
    void Answer(const std::string& route, std::string_view text) {
        connector->Answer(connector->Last(route)->id, Obj(text));
        Step(0);
    }
    // Without a mask nothing has been locked, so a null mask counts as input allowed.
    static bool InputForbidden() {
        InteractMaskController* mask = UIManager::Instance().interactMask.Get();
        return mask && mask->isForbidTouch();
    }
    // Counts exact name matches in the list of sounds played so far, so a sound that is started
    // twice by mistake shows up as 2.
    static int Played(const std::string& name) {
        const auto& played = AudioManager::Instance().played;
        return static_cast<int>(std::count(played.begin(), played.end(), name));
    }
    static HProfileManager& Profile() { return HProfileManager::Instance(); }
    // The text on the counter, which lags behind Profile().Stars() while stars are still flying.
    const std::string& HudStars() const { return hud->starCtrl->shownText(); }

    testing::TempDataDir dataDir;
    // Not owned, like hud below. The UI manager destroys hud, so it must not be used once
    // UIManager::DestroySelf has run.
    testing::FakeNetConnection* connector = nullptr;
    TopUIController* hud = nullptr;
    std::vector<Handle<Node>> nodes;
};

// Stars are credited in two places at different times: the profile goes from 5 to 7 when the build
// animation ends, the counter when the flying star lands. One star object flies for both added
// stars, so the sound plays once.
TEST_F(IslandPresentationTest, ABuildFliesItsStarsToTheHudCounterWithTheStarSound) {
    hud->starCtrl->Refresh();
    ASSERT_EQ(HudStars(), "5");
    PlayerIslandManager& island = Island();
    island.OnFixOrShowShop(0);
    Step(0);
    Answer(kBuild, R"({"type":"S2CBuildOrFix","islandId":1,"buildingType":0,"buildingLevel":1,
        "costCoins":100,"addedStars":2,"coins":900})");
    Advance(PlayerIslandManager::kBuildAnimSeconds);
    EXPECT_EQ(Profile().Stars(), 7);
    EXPECT_EQ(hud->starCtrl->FlyingCount(), 1u);
    EXPECT_EQ(HudStars(), "5");  // counted in when the star arrives
    Advance(StarController::kFlySeconds + 0.1);
    EXPECT_EQ(HudStars(), "7");
    EXPECT_EQ(Played("build_star"), 1);
}

TEST_F(IslandPresentationTest, TheHudChangesNoPanelWhileABuildingIsBuilt) {
    PlayerIslandManager& island = Island();
    EXPECT_TRUE(hud->canClick(true));
    island.OnFixOrShowShop(0);
    Step(0);
    ASSERT_TRUE(island.IsBuildIng());
    EXPECT_FALSE(hud->canClick(true));
    // The tap on button 3 is dropped while the build runs, so the index stays at the 2 given to
    // Init.
    hud->onClickBottomButton(3);
    EXPECT_EQ(hud->bottomIndex(), 2);
    Answer(kBuild, R"({"type":"S2CBuildOrFix","islandId":1,"buildingType":0,"buildingLevel":1,
        "costCoins":100,"addedStars":2,"coins":900})");
    Advance(PlayerIslandManager::kBuildAnimSeconds + 0.1);
    EXPECT_FALSE(island.IsBuildIng());
    EXPECT_TRUE(hud->canClick(true));
}

// The island manager is held from its creation, not looked for in the scenes each time: it is
// found while it lives, and no longer from the moment its node is marked for destruction.
TEST_F(IslandPresentationTest, TheIslandManagerIsFoundUntilItsDestructionBegins) {
    EXPECT_EQ(PlayerIslandManager::Find(), nullptr);
    PlayerIslandManager& island = Island();
    EXPECT_EQ(PlayerIslandManager::Find(), &island);
    island.OnFixOrShowShop(0);
    Step(0);
    ASSERT_TRUE(island.IsBuildIng());
    EXPECT_FALSE(hud->canClick(true));
    // The build is never answered here. The HUD is released because the manager can no longer be
    // found, not because the build came to an end.
    Node::Destroy(island.node());
    EXPECT_EQ(PlayerIslandManager::Find(), nullptr);
    EXPECT_TRUE(hud->canClick(true));
    Step(0);
    EXPECT_EQ(PlayerIslandManager::Find(), nullptr);
}

// Follows the whole completion in order: build animation, pause, finish popup, map, new-island
// flag, level-up box, coin flight, card-pack popup and finally OnGoToNextIsland. Each wait is
// built from the constants of the step it covers, so a changed duration moves the checks with it.
TEST_F(IslandPresentationTest, CompletionLocksInputAndPresentsTheNewIslandRewardAndCardPacks) {
    TableManager::setIslandList(std::vector<std::string>{"isle_1", "isle_2", "isle_3"});
    int goneOn = 0;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::OnGoToNextIsland, [&](IEventParam*) { ++goneOn; });
    Node* edge = hud->EdgeNodeList[1].Get();
    ASSERT_NE(edge, nullptr);
    // Remembered so that the test can tell when the HUD's edges have moved away and that they
    // return to the same place.
    const float edgeX = edge->transform().position.x;
    PlayerIslandManager& island = Island();
    island.OnFixOrShowShop(0);
    Step(0);
    // The 1400 coins already include the reward: 1000 - 100 for the build + 500 as item. The
    // profile must show 900 until that reward has been presented.
    Answer(kBuild, R"({"type":"S2CBuildOrFix","islandId":1,"buildingType":0,"buildingLevel":1,
        "costCoins":100,"addedStars":1,"coins":1400,"stars":30,"nextIslandId":2,
        "nextIslandConfig":{"id":2,"name":"isle_2","buildings":[]},
        "newIslandReward":{"id":1,"reason":2,"items":[{"itemType":0,"itemCount":500}]},
        "cardPackRewards":[{"id":3,"reason":6,"items":[{"itemType":6,"itemCount":1,"itemId":44}]}]})");
    Advance(PlayerIslandManager::kBuildAnimSeconds + 0.05);
    EXPECT_TRUE(InputForbidden());  // the pause before the finish popup
    Advance(IslandCompletion::kFinishPopupDelay + QKIslandFinishController::kOpenDelay + 0.5);
    // Nothing to download before the tutorial's spins; the popup waits for the player.
    auto* finish = UIManager::Instance().FindUI<QKIslandFinishController>();
    ASSERT_NE(finish, nullptr);
    // The popup carries the id of the island to come, not of the one just finished.
    EXPECT_EQ(finish->islandId(), 2);
    ASSERT_TRUE(finish->ButtonsShown());
    finish->onNext();
    Advance(0.5);
    // The map sails from the finished island to the new one and closes by itself.
    ASSERT_NE(UIManager::Instance().FindUI<QKMapController>(), nullptr);
    EXPECT_TRUE(InputForbidden());
    Advance(QKMapController::kSailDelay + QKMapController::kSailSeconds);
    EXPECT_NE(UIManager::Instance().FindUI<QKMapController>(), nullptr);
    // Runs at most 300 frames, or 5 seconds, so a map that never closes fails the next check
    // instead of hanging the test.
    for (int i = 0; i < 300 && UIManager::Instance().FindUI<QKMapController>(); ++i)
        Step(1.0 / 60);
    EXPECT_EQ(UIManager::Instance().FindUI<QKMapController>(), nullptr);
    Advance(IslandCompletion::kAfterMapDelay + IslandCompletion::kNewIslandFlagSeconds);
    ASSERT_NE(UIManager::Instance().FindUI<LevelUpBoxController>(), nullptr);
    EXPECT_TRUE(InputForbidden());                   // while the level-up box opens
    EXPECT_NE(edge->transform().position.x, edgeX);  // the HUD's edges are out of the way
    // It opens (0.5 s), shows its one icon (2.55 s) and closes by itself.
    Advance(LevelUpBoxController::kOpenSeconds + 2.6);
    EXPECT_EQ(UIManager::Instance().FindUI<LevelUpBoxController>(), nullptr);
    EXPECT_FALSE(InputForbidden());
    // The coins fly to the HUD's level-up node and are credited when they arrive.
    EXPECT_EQ(Profile().Coins(), 900);
    EXPECT_EQ(EffectManager::Instance().RunningRewardRuns(), 1u);
    // The coins are sent to the level-up node for this reward alone; the holder has to be cleared
    // afterwards, or later coins would fly there too.
    EXPECT_EQ(EffectManager::Instance().customCoinHolder.Get(), hud->levelUpRewardNode.Get());
    Advance(5.0);
    EXPECT_EQ(Profile().Coins(), 1400);
    EXPECT_EQ(EffectManager::Instance().customCoinHolder.Get(), nullptr);
    // The completed set's reward waits in its popup; the player moves on once it is closed.
    auto* setReward = UIManager::Instance().FindUI<QKCardPackCompletePopupController>();
    ASSERT_NE(setReward, nullptr);
    // The sequence stands still while the card-pack popup is open. Closing it is what lets the
    // event go out, and it goes out once.
    EXPECT_EQ(goneOn, 0);
    setReward->Close();
    Advance(1.0);
    EXPECT_EQ(goneOn, 1);
    EXPECT_FLOAT_EQ(edge->transform().position.x, edgeX);
}

TEST_F(IslandPresentationTest, ScreensReleasedDuringTheFinishPopupEndTheSequenceThere) {
    PlayerIslandManager& island = Island();
    island.OnFixOrShowShop(0);
    Step(0);
    Answer(kBuild, R"({"type":"S2CBuildOrFix","islandId":1,"buildingType":0,"buildingLevel":1,
        "costCoins":100,"addedStars":1,"coins":1400,"stars":30,"nextIslandId":2,
        "nextIslandConfig":{"id":2,"name":"isle_2","buildings":[]}})");
    Advance(PlayerIslandManager::kBuildAnimSeconds + IslandCompletion::kFinishPopupDelay +
            QKIslandFinishController::kOpenDelay + 0.5);
    ASSERT_NE(UIManager::Instance().FindUI<QKIslandFinishController>(), nullptr);
    // Takes the screens away while the sequence waits for the finish popup. The steps that follow
    // must notice this and stop.
    UIManager::DestroySelf();
    Advance(2.0);
    // Asks HasInstance, because a call to Instance would itself create the manager whose absence
    // is being checked.
    EXPECT_FALSE(UIManager::HasInstance());  // no map and no box open a new set of screens
}

// Three things have to come together: an item in the bag, the raised flag and an event that makes
// the island look. The first event comes before the flag and must open nothing.
TEST_F(IslandPresentationTest, BackOnThePlayerSceneAWaitingRandomBuildingSpinsTheWheelOnce) {
    Item bag(ItemType::RandomBuilding, 1);
    bag.guid = 77;
    Profile().ForTests().profile->bagItem = std::vector<Item>{bag};
    PlayerIslandManager& island = Island();
    auto wheels = [] { return UIManager::Instance().FindUI<IslandWheelController>(); };
    EventManager::Instance().TriggerEvent(EventManager::Keys::ReturnToPlayerScene);
    EXPECT_EQ(wheels(), nullptr);  // only once the check queue raised the flag
    island.randomBuildingFlag = true;
    EventManager::Instance().TriggerEvent(EventManager::Keys::ReturnToPlayerScene);
    // A second trigger while the wheel is open must not stack another one on top. Both forms of
    // the lookup below have to end at the same object.
    EventManager::Instance().TriggerEvent(EventManager::Keys::RefreshQuickBuild);
    IslandWheelController* wheel = wheels();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel, UIManager::Instance().FindUI<IslandWheelController>(true));  // just one
    Advance(2.0);
    wheel->onClickSpin();
    // The server's choice decides what is built: type 1 at level 2 with 3 stars, which takes the
    // profile from 5 to 8.
    Answer(kExchange, R"({"type":"S2CExchangeRandomBuilding","buildingType":1,"buildingLevel":2,
        "addedStars":3,"attackProtectionTime":0})");
    // The guid of the bag item goes with the request and names the item to be exchanged.
    EXPECT_EQ(connector->Last(kExchange)->body.at("guid"), 77);
    // The wheels turn and stop, the picture flies, the wheel goes and the island builds it.
    for (int i = 0; i < 60 * 30 && wheels(); ++i)
        Step(1.0 / 60);
    // The loop above gives up after 60 * 30 frames, half a minute, so a wheel that stays open is
    // reported here.
    EXPECT_EQ(wheels(), nullptr);
    Advance(1.1);
    // The statue is building type 1. It goes from 0 straight to level 2, as the reply says, and
    // not up by one.
    EXPECT_EQ(island.GetIslandData().Statue().Level, 2);
    EXPECT_EQ(Profile().Stars(), 8);
    EXPECT_EQ(hud->starCtrl->FlyingCount(), 1u);
    EXPECT_EQ(Played("build_star"), 1);
}

// The flag blocks the tap before anything happens: no request, no build state and no coins taken.
// Repeating the same tap with the flag cleared shows that nothing else was holding it back.
TEST_F(IslandPresentationTest, ABuildingTapDuringTheSwipeHintBuildsNothing) {
    PlayerIslandManager& island = Island();
    hud->guideSwipeLeftFlag = true;
    island.OnFixOrShowShop(0);
    Step(0);
    EXPECT_EQ(connector->Last(kBuild), nullptr);
    EXPECT_FALSE(island.IsBuildIng());
    EXPECT_EQ(Profile().Coins(), 1000);
    hud->guideSwipeLeftFlag = false;
    island.OnFixOrShowShop(0);
    Step(0);
    EXPECT_NE(connector->Last(kBuild), nullptr);
}

// An attack that takes its time shows the waiting overlay from 2 s on, until its answer or its
// time-out.
TEST_F(IslandPresentationTest, ASlowAttackShowsTheWaitingOverlayUntilItEnds) {
    auto& attack = Make<AttackIslandManager>(Target("p2", 3, {1, 1, 1, 1, 1}));
    attack.OnAttack(0);
    // 1.9 s stays just below the 2 s limit and the next 0.2 s, 2.1 s in all, crosses it.
    Advance(1.9);
    EXPECT_EQ(ui->Overlay(), 0) << "a quick answer needs no overlay";
    Advance(0.2);
    EXPECT_EQ(ui->Overlay(), 1);
    // An error answer counts as an end too, so the overlay has to go and the next attack has to be
    // possible.
    Answer(kAttack, R"({"type":"S2CAttack","errorCode":71,"seq":1})");
    EXPECT_EQ(ui->Overlay(), 0);

    attack.OnAttack(1);
    Advance(TargetIslandManagerBase::kResponseTimeout + 0.5);
    // Counts both attacks, one overlay each. The first was hidden by its answer, this one by the
    // time-out with no answer at all.
    EXPECT_EQ(ui->waitingShown, 2);
    EXPECT_EQ(ui->Overlay(), 0) << "the time-out hides it";
}

// The replies bring pet levels that must end up in the table under the right pet: 2 for an attack
// and 1 for a raid. Since the JSON itself does not name the pet, the manager that handles the
// reply has to supply that number.
TEST_F(IslandPresentationTest, AttackAndRaidKeepTheirPetTablesAndLockInputWhileAttacking) {
    auto& attack = Make<AttackIslandManager>(Target("p2", 3, {1, 1, 1, 1, 1}));
    attack.OnAttack(0);
    // Input is locked from the tap on, before any answer, which keeps a second tap from starting
    // another attack. An error must unlock it, or the player would be stuck.
    EXPECT_TRUE(InputForbidden());
    Answer(kAttack, R"({"type":"S2CAttack","errorCode":71,"seq":1})");
    EXPECT_FALSE(InputForbidden());  // the buttons are back for another tap
    attack.OnAttack(1);
    Answer(kAttack, R"({"type":"S2CAttack","seq":1,"bet":1,"attackResult":0,
        "attackReward":{"itemType":0,"itemCount":10},
        "petSkillRet":{"skillUsed":0,"petLevelConfigList":[{"level":4,"exp":40}]}})");
    ASSERT_NE(TableManager::getPetData(2, 4, false), nullptr);
    EXPECT_EQ(TableManager::getPetData(2, 4, false)->exp, 40);

    // No tap is needed, because showing the raid island already sends the request answered next.
    Make<RaidIslandManager>(Target("p3", 3, {1, 1, 1, 1, 1}));
    Answer(kRaid, R"({"type":"S2CRaid","seq":1,"bet":1,"stars":5,"raidRewards":[],
        "petSkillRet":{"skillUsed":0,"petLevelConfigList":[{"level":6,"exp":60}]}})");
    ASSERT_NE(TableManager::getPetData(1, 6, false), nullptr);
    EXPECT_EQ(TableManager::getPetData(1, 6, false)->exp, 60);
}

TEST_F(IslandPresentationTest, LeavingATargetIslandPlaysTheIslandMusicAgain) {
    auto& attack = Make<AttackIslandManager>(Target("p2", 3, {1, 1, 1, 1, 1}));
    // Puts other music on first, so that hearing bgm_island afterwards can only come from the
    // release.
    AudioManager::Instance().playMusic("bgm_attack", {.loop = true});
    attack.Release();
    Step(0);
    EXPECT_EQ(AudioManager::Instance().musicName(), "bgm_island");
}

TEST_F(IslandPresentationTest, ARevengeChoiceReplacesTheIslandAndTheAttackGoesAgainstIt) {
    auto& attack = Make<AttackIslandManager>(Target("random", 3, {1, 0, 0, 0, 0}));
    GuideUtil::SetGuideFinished(GuideStep::Attack2);
    ASSERT_NE(attack.attackPanel(), nullptr);
    attack.attackPanel()->OnRevenge();
    Step(0);
    auto* popup = UIManager::Instance().FindUI<QKAttackChangeController>();
    ASSERT_NE(popup, nullptr);
    Answer(kEnemies, R"({"type":"S2CGetEnemies","enemies":[{"_id":"enemy","name":"Enemy"}]})");
    // The popup asks for enemies and for friends, and both lists are answered before its items are
    // checked. One enemy and no friends give two items, with the revenge entry second.
    Answer("logic.socialHandler.getFriends",
           R"({"type":"S2CGetFriends","friends":[],"nativeFriendRequests":[]})");
    ASSERT_EQ(popup->Items().size(), 2u);
    ASSERT_EQ(popup->Items()[1]->itemType, AttackChangeItemType::Revenge);
    popup->Items()[1]->OnClick();
    Step(0);
    // Only building type 3 stands on this island, at level 2, so the attack buttons can later be
    // checked against a pattern that differs from the first target's.
    Answer(kQuery, R"({"type":"S2CQueryTargetInfo","targetInfo":{"target":{"_id":"enemy",
        "name":"Enemy"},"island":{"id":5,"name":"isle_5","buildings":[0,0,0,2,0]}}})");
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKAttackChangeController>());
    // The new island is fetched first (there is no content server here) and then shown.
    EXPECT_TRUE(attack.Switching());
    for (int i = 0; i < 600 && attack.Switching(); ++i)
        Step(0.1);
    // The loop allows up to 600 steps of 0.1 s. The switch has to finish even though the island's
    // content cannot be fetched.
    EXPECT_FALSE(attack.Switching());
    ASSERT_TRUE(attack.targetInfo());
    EXPECT_EQ(attack.targetInfo()->target->_id, "enemy");
    // The first target is kept beside the new one, so the choice of an enemy does not lose the
    // player that the attack began with.
    EXPECT_EQ(attack.originTargetInfo()->target->_id, "random");
    // An empty plot cannot be attacked: values 0, 0, 0, 2, 0 leave a button at type 3 alone.
    EXPECT_EQ(attack.AttackButtons(), (std::array<bool, 5>{false, false, false, true, false}));
    attack.OnAttack(3);
    ASSERT_NE(connector->Last(kAttack), nullptr);
    // Compares the complete body, so the id, the island and the revenge mark must all come from
    // the new target; a mix with the old one, random on island 3, would show here.
    EXPECT_EQ(json::Serialize(connector->Last(kAttack)->body),
              R"({"targetId":"enemy","buildingType":3,"islandId":5,"bet":1,"seq":1,"revenge":1})");
    // The same player again changes nothing.
    attack.OnSwitchTarget(*attack.targetInfo(), TargetType::Friends);
    // The call above offered the current target again as a friend. It is ignored as a whole, so
    // the type stays Revenge too.
    EXPECT_EQ(attack.targetType, TargetType::Revenge);
}

}  // namespace
}  // namespace tolvaro
