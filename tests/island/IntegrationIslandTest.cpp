/*
 * Plays building, attacking, raiding and visiting against a local game server, from the tap
 * through the reply to the player's coins and the way back to the player scene. SetUp logs in a
 * guest and gives the profile a known island. A test then queues a reply or relies on the server's
 * own, switches scene or upgrades a building, and uses WaitFor until the expected state appears.
 * The scene, UI and profile managers are singletons shared by these steps, so the scene tests
 * enter the player scene first and TearDown releases the managers again.
 */
#include <gtest/gtest.h>

#include "app/SceneFactory.h"
#include "app/SceneManager.h"
#include "cards/QKCardGetPopupController.h"
#include "core/EventParams.h"
#include "core/LocaleManager.h"
#include "data/DownloadManager.h"
#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "data/TableManager.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "hud/TopUIController.h"
#include "island/AttackIslandManager.h"
#include "island/AttackPanelController.h"
#include "island/BuildingController.h"
#include "island/IslandController.h"
#include "island/IslandServices.h"
#include "island/IslandTargetButton.h"
#include "island/PlayerIslandManager.h"
#include "island/QKAttackChangeController.h"
#include "island/QKAttackRaidResultController.h"
#include "island/QKIslandFinishController.h"
#include "island/QKTargetIslandLoadingController.h"
#include "island/RaidController.h"
#include "island/RaidIslandManager.h"
#include "island/RaidPanelController.h"
#include "island/TargetSceneBase.h"
#include "island/VisitIslandManager.h"
#include "island/VisitPanelController.h"
#include "net/NetManager.h"
#include "net/ProtocolSequencer.h"
#include "net/messages/RankMessages.h"
#include "profile/HProfileManager.h"
#include "support/CapturedLog.h"
#include "support/LiveNetTest.h"
#include "support/TestIsolation.h"
#include "support/TutorialSupport.h"
#include "ui/GuideUtil.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// These routes serve both to queue or delay replies and to look up the requests the server
// received.
constexpr const char* kBuild = "logic.islandHandler.buildOrFix";
constexpr const char* kAttack = "logic.islandHandler.attack";
constexpr const char* kRaid = "logic.islandHandler.raid";

// The player's island and the attack and raid scenes against the local game server.
class IntegrationIslandTest : public testing::LiveNetTest {
  protected:
    void SetUp() override {
        LiveNetTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked for here before the login is tried.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Sequencer, services, tables and profile are cleared before the login, so that what it
        // brings lands in fresh state. The HUD hook is set after the services are emptied, or it
        // would be lost.
        ProtocolSequencer::Reset();
        islandServices() = {};
        // The player scene opens its HUD as the composition has it do.
        islandServices().openHud = &TopUIController::OpenOverPlayerScene;
        TableManager::ReleaseForTests();
        HProfileManager::Release();
        // A fatal failure here keeps the test body from running, so the tests can count on a login
        // with a profile.
        ASSERT_TRUE(GuestLogin());
        ASSERT_TRUE(firstLogin && firstLogin->profile);
        // The island table comes from the login's own configuration and is needed before islands
        // are built or shown.
        TableManager::AddTableIsland(firstLogin->islandConfig);
        HProfile p = *firstLogin->profile;
        // Four buildings at 0 and the last at 4. The build tests raise the first two to 1 and the
        // last to 5.
        p.island = tolvaro::Island{1, "island_1", 1, std::vector<int32_t>{0, 0, 0, 0, 4}};
        HProfileManager::Instance().SetProfile(p, 0);
        // The player is past the tutorial, whose welcome would cover the island's screens.
        testing::FinishTutorial();
        // The game scene's camera, which island objects are tapped through.
        Node& camera = Node::Create("Main Camera");
        camera.AddComponent<Camera>().tag = Camera::MainCameraTag;
    }
    // The island made by Island() goes first, then the scenes, then the UI, with a short pump
    // before the resources beneath them are released.
    void TearDown() override {
        if (island)
            Node::Destroy(island->node());
        SceneManager::Release();
        UIManager::DestroySelf();
        Pump(0.05);
        DownloadManager::Release();
        // The pump or the release of the downloads can bring the UI manager back, so it is dropped
        // a second time if it exists.
        if (UIManager::HasInstance())
            UIManager::DestroySelf();
        ResManager::Release();
        islandServices() = {};
        HProfileManager::Release();
        TableManager::ReleaseForTests();
        ProtocolSequencer::Reset();
        LiveNetTest::TearDown();
    }

    // Made on first use from the island the profile holds at that moment; later calls return the
    // same manager. The scene tests do without it.
    PlayerIslandManager& Island() {
        if (!island) {
            island = &PlayerIslandManager::Create();
            island->Init(*HProfileManager::Instance().Profile().island);
        }
        return *island;
    }
    static HProfileManager& PM() { return HProfileManager::Instance(); }
    // Text that does not parse, or that is not an object, gives an empty object.
    static json::object Obj(std::string_view text) {
        auto v = json::Parse(text, "IntegrationIslandTest");
        return v && v->is_object() ? v->get_object() : json::object{};
    }
    // The coins field is the balance after the build and not the price, so the caller works it
    // out: a build for 5000 is passed with coins - 5000.
    static json::object BuildReply(int type, int value, int64_t cost, int64_t coins) {
        return Obj(R"({"type":"S2CBuildOrFix","islandId":1,"buildingType":)" +
                   std::to_string(type) + R"(,"buildingLevel":)" + std::to_string(value) +
                   R"(,"costCoins":)" + std::to_string(cost) + R"(,"addedStars":1,"coins":)" +
                   std::to_string(coins) + "}");
    }
    // The target of the attack tests. Of its buildings, those at 2, 1 and 3 get an attack button;
    // the entries 0 and 11 do not.
    TargetInfo SpinTarget() const {
        TargetInfo t;
        HPlayer p;
        p._id = "p200003";
        p.name = "Attack Target";
        t.target = p;
        t.island = tolvaro::Island{4, "island_4", 0, std::vector<int32_t>{2, 1, 0, 3, 11}};
        return t;
    }
    // The player scene first, as after login, so that leaving a target scene has a way back.
    void StartInPlayerScene() {
        SceneManager::Instance().SwitchTo(SceneType::Player);
        ASSERT_TRUE(WaitFor([] {
            auto* s = SceneManager::Instance().GetCurrScene();
            return s && s->Type() == SceneType::Player;
        }));
    }
    // Waits until the scene is current and no next scene is pending. The type alone could already
    // match while the switch is still under way.
    bool WaitScene(SceneType type, double seconds = 10) {
        return WaitFor(
            [type] {
                // There may be no current scene during a switch, hence the null check.
                auto* s = SceneManager::Instance().GetCurrScene();
                return s && s->Type() == type && !SceneManager::Instance().loadingInfo().NextScene;
            },
            seconds);
    }
    template <class M>
    M* SceneManagerOf() {
        // Gives null when the current scene is not a target scene or its manager is of another
        // type, so call it after WaitScene and check the result.
        auto* scene = dynamic_cast<TargetSceneBase*>(SceneManager::Instance().GetCurrScene());
        return scene ? dynamic_cast<M*>(scene->Manager()) : nullptr;
    }

    // Null until Island() creates it; TearDown destroys it through its node.
    PlayerIslandManager* island = nullptr;
    // Waits for the result card, keeps what it shows and taps its OK, which leaves the scene.
    bool TakeResult(double seconds) {
        QKAttackRaidResultController* card = nullptr;
        if (!WaitFor(
                [&card] {
                    // Looked up afresh on each poll. The HasInstance check keeps the poll from
                    // creating a UI manager when there is none.
                    card = UIManager::HasInstance()
                               ? UIManager::Instance().FindUI<QKAttackRaidResultController>()
                               : nullptr;
                    return card != nullptr;
                },
                seconds))
            return false;
        // Copied before the tap, because OK closes the card and its fields go with it.
        results.push_back({card->isAttack, card->succeeded, card->coinNum, card->extraCoinNum,
                           card->boomCoins, card->bet, card->targetName});
        // The OK button is looked up on the face that is showing, since both faces have one.
        Node* ok = card->node().Find(std::string(card->ShareShown() ? "ShareNode" : "NormalNode") +
                                     "/OkButton");
        // True means that the tap was taken, not that the scene has been left; callers wait for
        // the player scene themselves.
        return ok && Input::Tap(*ok);
    }

    // One entry for each card taken, in order, with amounts per unit of bet as the card holds
    // them.
    std::vector<AttackRaidResult> results;
};

// Builds are queued on the client: the second request may go out only after the first reply, and
// the balances in the replies build on each other, 5000 and then 11000 below the start.
TEST_F(IntegrationIslandTest, TwoBuildingTapsSendTwoSequentialBuildRequests) {
    const int64_t coins = PM().Coins();
    ASSERT_TRUE(Server().QueueReplies(
        kBuild,
        json::array{BuildReply(0, 1, 5000, coins - 5000), BuildReply(1, 1, 6000, coins - 11000)},
        Me()));
    // Held long enough that the count below is asked before it even on a busy machine.
    ASSERT_TRUE(Server().DelayReply(kBuild, 3000, 1, Me()));
    Island().OnFixOrShowShop(0);
    Island().OnFixOrShowShop(1);
    // Short against the 3 s delay, so the first reply is still outstanding when the requests are
    // counted.
    Pump(0.3);
    EXPECT_EQ(Server().Requests(kBuild).size(), 1u)
        << "the second request waits for the first reply";
    // The request in flight still counts as queued, hence 2 and not 1.
    EXPECT_EQ(Island().QueueSize(), 2u);
    ASSERT_TRUE(WaitFor([this] { return !Island().IsBuildIng(); }));
    auto requests = Server().Requests(kBuild);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_LT(requests[0].seq, requests[1].seq);
    EXPECT_EQ(PM().Coins(), coins - 11000);
    // Only the two tapped buildings have changed.
    EXPECT_EQ(*PM().Profile().island->buildings, (std::vector<int32_t>{1, 1, 0, 0, 4}));
    EXPECT_EQ(Island().RequestState(), PlayerIslandManager::State::Responded);
}

TEST_F(IntegrationIslandTest, TheLastBuildCompletesTheIslandAndTheNextBegins) {
    std::vector<std::string> events;
    for (auto key : {EventManager::Keys::OnShowNextIsland, EventManager::Keys::OnGoToNextIsland})
        testing::TestConnections() += EventManager::Instance().AddListener(
            key, [&events, key](IEventParam*) { events.emplace_back(key); });
    const int64_t coins = PM().Coins();
    // The balance takes off the price of 144000 and adds the 2000 coins of the new island's reward
    // set below.
    json::object last = BuildReply(4, 5, 144000, coins - 144000 + 2000);
    // The reply decides that the island is complete: the other four buildings are still at 0, yet
    // the next island begins.
    last["nextIslandId"] = 2;
    last["stars"] = 60;
    // Prices are given for building 0 only, which is the one built on the new island at the end.
    last["nextIslandConfig"] = Obj(R"({"id":2,"name":"island_2","maxBuildingLevel":5,"buildings":[
        {"type":0,"prices":[7000],"fixPrices":[3000]}]})");
    last["newIslandReward"] =
        Obj(R"({"id":9,"reason":2,"items":[{"itemType":0,"itemCount":2000}]})");
    ASSERT_TRUE(Server().QueueReply(kBuild, last, Me()));
    // Enough to pay the 144000, whatever the guest started with.
    PM().SetCoins(200000);
    Island().UpgradeBuilding(4);
    // The finish popup fetches what the next island needs and waits for the player; the map
    // then sails to it and closes by itself.
    auto nextShown = [] {
        // The popup can exist before its buttons do, so the tap waits for the buttons.
        auto* finish = UIManager::Instance().FindUI<QKIslandFinishController>();
        return finish && finish->ButtonsShown();
    };
    ASSERT_TRUE(WaitFor(nextShown, 15));
    ASSERT_TRUE(
        Input::Tap("UIRoot/PopupRoot/QKIslandFinishController000/subCanvas/buttonNode/NextButton"))
        << Input::LastMiss();
    // Both events have to arrive, and the comparison below also fixes their order: shown first,
    // entered second.
    ASSERT_TRUE(WaitFor([&events] { return events.size() == 2; }, 15));
    EXPECT_EQ(events, (std::vector<std::string>{"OnShowNextIsland", "OnGoToNextIsland"}));
    EXPECT_EQ(PM().IslandId(), 2);
    EXPECT_EQ(PM().Profile().island->name, "island_2");
    // The new island starts with five empty buildings, although its configuration lists just one.
    EXPECT_EQ(*PM().Profile().island->buildings, (std::vector<int32_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(PM().Stars(), 60);
    EXPECT_EQ(PM().Coins(), 200000 - 144000 + 2000);
    // The same manager object has moved on to island 2; it is not created again.
    EXPECT_EQ(Island().GetIslandData().Id, 2);
    // The next island builds at its own prices.
    ASSERT_TRUE(Server().QueueReply(kBuild, Obj(R"({"type":"S2CBuildOrFix","islandId":2,
        "buildingType":0,"buildingLevel":1,"costCoins":7000,"coins":51000})"),
                                    Me()));
    // 58000 coins are left at this point, so the build for 7000 ends at 51000, the balance in the
    // queued reply.
    Island().UpgradeBuilding(0);
    ASSERT_TRUE(WaitFor([this] { return !Island().IsBuildIng(); }));
    EXPECT_EQ(PM().Coins(), 200000 - 144000 + 2000 - 7000);
}

// Covers a whole attack by tap: the scene, the damaged house, the card, the credited coins and the
// return.
TEST_F(IntegrationIslandTest, AnAttackCreditsTheBetTimesRewardExtraAndBoomThenReturns) {
    StartInPlayerScene();
    const int64_t coins = PM().Coins();
    // The local server's reply fits the login's pets: nothing in it is bad input.
    testing::CapturedLog log;
    SceneManager::Instance().SwitchTo(SceneType::Attack, {SpinTarget()});
    ASSERT_TRUE(WaitScene(SceneType::Attack));
    auto* attack = SceneManagerOf<AttackIslandManager>();
    ASSERT_NE(attack, nullptr);
    // One flag for each building of the target, whose levels are 2, 1, 0, 3 and 11.
    EXPECT_EQ(attack->AttackButtons(), (std::array<bool, 5>{true, true, false, true, false}));
    // The buttons of the island template show on the attackable buildings only.
    for (int32_t t = 0; t < 5; ++t) {
        IslandTargetButton* button = attack->AttackButton(t);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->node().activeInHierarchy(), attack->AttackButtons()[t]) << t;
    }
    // A finger waits while the arriving scene still holds the input.
    ASSERT_TRUE(WaitFor([attack] { return Input::TapCollider(attack->AttackButton(0)->node()); }))
        << Input::LastMiss();
    // The fire ball lands and the house is drawn at the reply's level, damaged.
    ASSERT_TRUE(WaitFor([attack] {
        BuildingController* house = attack->GetBuildingCtrl(0);
        return house && house->Data().Damaged && house->Data().Level == 2;
    }));
    ASSERT_TRUE(TakeResult(10));
    // The fixture's reply: bet 5 x (1000 + 200 + 100 boom); the attack pet is not the
    // player's, so its skill was not used and pays nothing.
    EXPECT_EQ(PM().Coins(), coins + 6500);
    ASSERT_EQ(results.size(), 1u);
    // The card's coins already include the extra, 1000 + 200, while the boom is kept apart. None
    // of them is multiplied by the bet here.
    EXPECT_EQ(results[0].coins, 1200);
    EXPECT_EQ(results[0].extraCoins, 200);
    EXPECT_EQ(results[0].boomCoins, 100);
    ASSERT_TRUE(WaitScene(SceneType::Player));
    auto sent = Server().Requests(kAttack);
    // A single tap must lead to a single request.
    ASSERT_EQ(sent.size(), 1u);
    // Collected since the log was created before the switch, so loading the scene and handling the
    // reply are both covered.
    EXPECT_EQ(log.errors, std::vector<std::string>{});
}

TEST_F(IntegrationIslandTest, ARaidWithAPetDigAndTheBetCreditsEveryDig) {
    StartInPlayerScene();
    const int64_t coins = PM().Coins();
    // Works on a copy, so giving the island another name leaves the login's own target as it was.
    TargetInfo target = *firstLogin->raidTarget;
    target.island->name = "island_2";
    SceneManager::Instance().SwitchTo(SceneType::Raid, {target});
    ASSERT_TRUE(WaitScene(SceneType::Raid));
    auto* raid = SceneManagerOf<RaidIslandManager>();
    ASSERT_NE(raid, nullptr);
    // The raid is requested on arrival, with no tap. Its reply already holds the result of the
    // digs, which the taps then only play out.
    ASSERT_TRUE(WaitFor([raid] { return raid->raidRewardResponded(); }));
    // Bet 3: (100 + 10) and 200 for the digs, 50 for the pet, all credited at once.
    EXPECT_EQ(PM().Coins(), coins + 330 + 600 + 150);
    EXPECT_EQ(PM().Stars(), 44);
    // Three digs by the player and one by the pet.
    EXPECT_EQ(raid->totalRaidCount(), 4);
    ASSERT_EQ(raid->Spots().size(), 4u);  // the island template's spots
    ASSERT_NE(raid->raidPanel(), nullptr);
    // The player digs three of the four spots; the last one is left for the pet.
    for (size_t spot : {0, 1, 2}) {
        RaidController* controller = raid->Spots()[spot].controller.Get();
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(WaitFor([controller] { return Input::TapCollider(controller->node()); }))
            << Input::LastMiss();
        // The dig is seen to start before its end is awaited. Without this step the next wait
        // could pass at once, before the dig had begun.
        ASSERT_TRUE(WaitFor([raid] { return raid->isRaiding(); }, 5));
        ASSERT_TRUE(WaitFor([raid] { return !raid->isRaiding(); }, 5));
        Pump(1.0);
    }
    // The three digs have used up the shovels.
    EXPECT_EQ(raid->raidPanel()->ShovelsShown(), 0);
    // The third dig is a card chest: it opens over the island and is tapped through.
    ASSERT_TRUE(WaitFor([] { return UIManager::Instance().FindUI<QKCardGetPopupController>(); }));
    // Clicks on each poll until the popup has gone, so the number of clicks it needs does not
    // matter. The popup is looked up anew each time because a click may close it.
    ASSERT_TRUE(WaitFor(
        [] {
            auto* chest = UIManager::Instance().FindUI<QKCardGetPopupController>();
            if (chest != nullptr)
                chest->OnClick();
            return chest == nullptr;
        },
        10));
    ASSERT_TRUE(TakeResult(15));
    // The raid's manager is read here, before WaitScene pumps on to the player scene and the raid
    // scene goes away.
    EXPECT_EQ(raid->raidedCnt(), 4);  // the pet dug the fourth spot by itself
    EXPECT_TRUE(raid->Spots()[3].Raided);
    EXPECT_FALSE(results[0].isAttack);
    EXPECT_EQ(results[0].bet, 3);
    // Per unit of bet: 110 and 200 from the digs plus 50 from the pet. The chest adds no coins.
    EXPECT_EQ(results[0].coins, 310 + 50);
    EXPECT_EQ(results[0].extraCoins, 10);
    ASSERT_TRUE(WaitScene(SceneType::Player));
}

// The player swaps the spin's target for an enemy from the list. The island, the buttons and the
// request must then all belong to the chosen player.
TEST_F(IntegrationIslandTest, ARevengeChoiceReloadsTheTargetAndTheAttackGoesOutAsRevenge) {
    StartInPlayerScene();
    SceneManager::Instance().SwitchTo(SceneType::Attack, {SpinTarget()});
    ASSERT_TRUE(WaitScene(SceneType::Attack));
    auto* attack = SceneManagerOf<AttackIslandManager>();
    ASSERT_NE(attack, nullptr);
    ASSERT_NE(attack->attackPanel(), nullptr);
    // The target list opens once the second attack's tutorial is done.
    GuideUtil::SetGuideFinished(GuideStep::Attack2);
    Node* revenge = attack->attackPanel()->node().Find("Revenge");
    // The tap is retried until it is taken, as the button may not accept input yet.
    ASSERT_TRUE(WaitFor([revenge] { return Input::Tap(*revenge); })) << Input::LastMiss();
    QKAttackChangeController* popup = nullptr;
    ASSERT_TRUE(WaitFor([&popup] {
        popup = UIManager::Instance().FindUI<QKAttackChangeController>();
        // The popup can open before its rows are there, so the wait is for rows and not just for
        // the popup.
        return popup && !popup->Items().empty();
    }));
    // The fixture's enemies: the spin's own target heads the list as the random row once.
    std::vector<std::string> rows;
    for (const auto& row : popup->Items())
        rows.push_back(row->data._id);
    EXPECT_EQ(rows, (std::vector<std::string>{"p200003", "p200007"}));
    // The second row is the enemy p200007; the first is the target already on show.
    ASSERT_TRUE(Input::Tap(*popup->Items()[1]->node().Find("Revenge"))) << Input::LastMiss();
    // Waits for the new target and for the end of the switch, so that the island object read below
    // is the new one.
    ASSERT_TRUE(WaitFor([attack] {
        return attack->targetInfo() && attack->targetInfo()->target->_id == "p200007" &&
               !attack->Switching();
    }));
    // The chosen player's island is loaded from its bundle and shown in place of the first.
    ASSERT_NE(attack->IslandObject(), nullptr);
    EXPECT_EQ(attack->IslandObject()->name(), "island_5_island");
    ASSERT_TRUE(attack->attackPanel()->targetInfo());
    EXPECT_EQ(attack->attackPanel()->targetInfo()->target->_id, "p200007");
    EXPECT_EQ(attack->GetIslandData().Id, 5);
    // The buttons follow the new island: building 2 can now be attacked, which the first target
    // did not allow.
    EXPECT_EQ(attack->AttackButtons(), (std::array<bool, 5>{true, true, true, true, false}));
    // Attacks through the manager and not through a tap, since this test is about the target that
    // goes out.
    attack->OnAttack(3);
    ASSERT_TRUE(TakeResult(10));
    auto sent = Server().Requests(kAttack);
    ASSERT_EQ(sent.size(), 1u);
    // Serialising keeps the quotes, so the expected text has them too; it also proves that the id
    // was sent as a string.
    EXPECT_EQ(json::Serialize(sent[0].body.at("targetId")), R"("p200007")");
    EXPECT_EQ(json::AsInt32(sent[0].body.at("islandId")), 5);
    EXPECT_EQ(json::AsInt32(sent[0].body.at("revenge")), 1);
    ASSERT_TRUE(WaitScene(SceneType::Player));
}

TEST_F(IntegrationIslandTest, AFailedAttackBringsTheButtonsBackAndTheNextTapAttacks) {
    StartInPlayerScene();
    const int64_t coins = PM().Coins();
    // Only one reply is queued, so the first attack gets the error and the second the server's
    // usual answer.
    ASSERT_TRUE(
        Server().QueueReply(kAttack, Obj(R"({"type":"S2CAttack","errorCode":71,"seq":1})"), Me()));
    SceneManager::Instance().SwitchTo(SceneType::Attack, {SpinTarget()});
    ASSERT_TRUE(WaitScene(SceneType::Attack));
    auto* attack = SceneManagerOf<AttackIslandManager>();
    ASSERT_NE(attack, nullptr);
    attack->OnAttack(3);
    // Back in the None state the manager accepts another attack; the buttons and the scene must
    // have stayed.
    ASSERT_TRUE(WaitFor(
        [attack] { return attack->RequestState() == TargetIslandManagerBase::State::None; }));
    EXPECT_TRUE(attack->ButtonsShown());
    // The failed attack costs and pays nothing, and the player sees no notice.
    EXPECT_EQ(PM().Coins(), coins);
    EXPECT_TRUE(ui->notices.empty());
    EXPECT_EQ(SceneManager::Instance().GetCurrScene()->Type(), SceneType::Attack);
    attack->OnAttack(0);
    ASSERT_TRUE(TakeResult(10));
    EXPECT_EQ(PM().Coins(), coins + 6500);  // the fixture's reply, bet 5
    ASSERT_TRUE(WaitScene(SceneType::Player));
    // The refused attack and the one that succeeded.
    EXPECT_EQ(Server().Requests(kAttack).size(), 2u);
}

TEST_F(IntegrationIslandTest, ARaidErrorReplyLeadsBackToTheSlotWithoutANotice) {
    StartInPlayerScene();
    const int64_t coins = PM().Coins();
    // Queued before the switch, because the raid is requested as soon as its scene arrives.
    ASSERT_TRUE(Server().QueueReply(kRaid, Obj(R"({"type":"S2CRaid","errorCode":55})"), Me()));
    SceneManager::Instance().SwitchTo(SceneType::Raid, {*firstLogin->raidTarget});
    // Checks the type only and not WaitScene: the error may start the way back at once, and then a
    // next scene is already pending while the raid scene is current.
    ASSERT_TRUE(WaitFor([] {
        auto* s = SceneManager::Instance().GetCurrScene();
        return s && s->Type() == SceneType::Raid;
    }));
    ASSERT_TRUE(WaitScene(SceneType::Player));
    // The player returns without a notice and with the coins unchanged.
    EXPECT_TRUE(ui->notices.empty());
    EXPECT_EQ(PM().Coins(), coins);
    EXPECT_TRUE(results.empty());
}

TEST_F(IntegrationIslandTest, AMissingTargetIslandIsDownloadedBehindTheLoadingPopup) {
    // With an empty cache the target's island has to come from the server, which brings up the
    // loading popup.
    std::filesystem::remove_all(ResUtil::PersistDataPath());  // nothing cached
    UIManager::Instance();
    StartInPlayerScene();
    // The bundle stalls once: the request times out and is asked again, which takes longer
    // than the second after which the popup shows.
    DownloadManager::timeout = 2;
    // Holds up the very bundle that the spin's target, island_4, needs.
    ASSERT_TRUE(Server().ContentFault("android/v50/Island/island_4/island_4_island.bdl", "stall"));
    SceneManager::Instance().SwitchTo(SceneType::Attack, {SpinTarget()});
    bool popupSeen = false;
    ASSERT_TRUE(WaitFor(
        [&popupSeen] {
            // The popup comes and goes while the scene loads, so a sighting on one poll is
            // remembered for the check afterwards.
            popupSeen = popupSeen || SceneLoader::FindComponent<QKTargetIslandLoadingController>();
            auto* s = SceneManager::Instance().GetCurrScene();
            return s && s->Type() == SceneType::Attack;
        },
        15));
    DownloadManager::timeout = 60;
    EXPECT_TRUE(popupSeen);
    // Gives the popup a moment to leave once the scene is there.
    Pump(0.2);
    EXPECT_EQ(SceneLoader::FindComponent<QKTargetIslandLoadingController>(), nullptr);
    auto* attack = SceneManagerOf<AttackIslandManager>();
    ASSERT_NE(attack, nullptr);
    ASSERT_NE(attack->IslandObject(), nullptr);
    EXPECT_EQ(attack->IslandObject()->name(), "island_4_island");
    EXPECT_NE(attack->IslandObject()->GetComponent<IslandController>(), nullptr);
    // The bundle's contents are kept on disk under the data path that was emptied at the start.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(ResUtil::PersistDataPath()) /
                                        "Island/island_4/island_4_texture/island_4_house2.png"));
}

// Asks the server for the other player's island first and enters the visit scene with the target
// from its reply.
TEST_F(IntegrationIslandTest, AVisitShowsAnotherPlayersIslandFromItsBundleAndCloses) {
    StartInPlayerScene();
    std::optional<TargetInfo> visit;
    QKC2SVisitPlayerIsland request;
    request.uid = "p200011";
    NetManager::Instance().Request(
        request, "QKS2CVisitPlayerIsland",
        [&visit](const NetManager::S2CPtr& reply) {
            // A reply of another type or a failed one leaves the target empty, and the wait below
            // then runs out and fails.
            if (auto r = std::dynamic_pointer_cast<QKS2CVisitPlayerIsland>(reply);
                r && r->Succeed())
                visit = r->visitTarget;
        },
        nullptr, 10);
    ASSERT_TRUE(WaitFor([&visit] { return visit.has_value(); }));
    ASSERT_TRUE(visit->island);
    SceneManager::Instance().SwitchTo(SceneType::Visit, {*visit});
    ASSERT_TRUE(WaitScene(SceneType::Visit, 15));
    auto* manager = SceneManagerOf<VisitIslandManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->Controller(), nullptr) << "the island comes from its bundle";
    EXPECT_EQ(manager->GetIslandData().Id, 3);
    // The damaged level-3 statue smokes; the buildings carry no price tags.
    EXPECT_EQ(manager->SmokeCount(), 1);
    for (int32_t t = 0; t < 5; ++t)
        EXPECT_EQ(manager->GetBuildingCtrl(t)->UpgradeItem(), nullptr) << t;
    VisitPanelController* panel = manager->visitPanel();
    ASSERT_NE(panel, nullptr);
    // The panel shows the visited player's coins, with separators, and that player's name, not the
    // guest's.
    EXPECT_EQ(panel->coinText->text, "870,000");
    EXPECT_EQ(panel->nameText->text, LocaleManager::LFormat("visit_user_island", "Harbour Friend"));
    // The first pet shows its level; the second label stays hidden.
    EXPECT_TRUE(panel->petLevels[0]->node().activeSelf());
    EXPECT_EQ(panel->petLevels[0]->text, "lv.2");
    EXPECT_FALSE(panel->petLevels[1]->node().activeSelf());
    // Once the curtain has opened.
    Node* close = panel->node().Find("CloseButton");
    // Closing goes through the panel's button, retried until it takes the tap, and must lead to
    // the player scene with the panel gone.
    ASSERT_TRUE(WaitFor([close] { return Input::Tap(*close); })) << Input::LastMiss();
    ASSERT_TRUE(WaitScene(SceneType::Player));
    EXPECT_FALSE(UIManager::Instance().ExistsUI<VisitPanelController>());
}

}  // namespace
}  // namespace tolvaro
