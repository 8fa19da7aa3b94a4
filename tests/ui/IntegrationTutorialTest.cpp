/*
 * Drives the whole client from the login scene through the tutorial and compares what the player
 * sees with what the local server receives. The fixture queues a doctored login reply, taps the
 * guest button and waits for the player scene; each test then taps what the guide shows and reads
 * the step keys back from the server's request log. Replies are queued before the tap that
 * triggers the request, because the server would otherwise answer on its own. Two tests start past
 * the island's steps on the spin step, one starts with no step finished, and one starts with steps
 * known only to the device.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ClientScenes.h"
#include "app/ClientServices.h"
#include "app/GameManager.h"
#include "app/LoginSceneController.h"
#include "app/SceneManager.h"
#include "core/LocalStorage.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"
#include "engine/ui/Widgets.h"
#include "hud/TopUIController.h"
#include "island/BuildingController.h"
#include "island/IslandUpgradeItem.h"
#include "island/PlayerIslandManager.h"
#include "island/PlayerScene.h"
#include "net/LoginManager.h"
#include "net/ProtocolSequencer.h"
#include "profile/HProfileManager.h"
#include "slot/HPirateSpinLayer.h"
#include "slot/SlotManager.h"
#include "slot/ui/SpinButton.h"
#include "social/QKSetAvatarController.h"
#include "support/CapturedLog.h"
#include "support/LiveClientTest.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

// A new player against the local game server: the client's own composition on real sockets,
// led through the tutorial by tapping what it points at.
namespace tolvaro {
namespace {

// Also the name of the fixture file that NewPlayerLogin reads, so the two have to change together.
constexpr const char* kLoginRoute = "connector.entryHandler.login";
constexpr const char* kGuideRoute = "logic.logicHandler.setGuideFinish";

// The helpers that use ASSERT only return from themselves on failure, which is why each test
// checks HasFatalFailure() right after EnterAsNewPlayer.
class IntegrationTutorialTest : public testing::LiveClientTest {
  protected:
    // The local server's login reply for a player who has just been created: no spins made,
    // no tutorial step finished.
    static json::object NewPlayerLogin() {
        // A fixture that can't be read or parsed records a failure and goes on with an empty
        // object, so the reply then holds only the fields set below.
        std::ifstream in(std::filesystem::path(TOLVARO_SOURCE_DIR) / "devserver" / "fixtures" /
                         (std::string(kLoginRoute) + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        auto doc = json::Parse(text.str(), "IntegrationTutorialTest");
        EXPECT_TRUE(doc && doc->is_object());
        json::object reply = doc && doc->is_object() ? doc->get_object() : json::object{};
        // The recorded reply is overridden where it would describe an older player: an empty list
        // makes every tutorial step open again, and the current time replaces the recorded one.
        reply["finishedGuides"] = json::array{};
        reply["serverTime"] = Time::nowMs();
        // The pointer is null when the reply has no profile; one is not invented here, so the spin
        // count is reset only where a profile object exists.
        if (auto* profile = reply.if_contains("profile"); profile && profile->is_object())
            profile->get_object()["spinCount"] = 0;
        return reply;
    }
    // Limits queued replies and dropped connections to the device id this client logs in with.
    // GuideBatches filters the request log by the same id.
    testing::DevServerTarget Player() const {
        return testing::DevServerTarget::Uid(GameManager::Instance().UDID());
    }
    // The same player once the island's steps are behind it: it enters on the slot.
    static json::object PastTheIsland() {
        json::object reply = NewPlayerLogin();
        // The two spin keys are left out on purpose: guide_Spin and guide_SpinResultShield are the
        // steps that remain to be shown or reported.
        reply["finishedGuides"] = json::array{"guide_IslandShop", "guide_FirstBuilding",
                                              "guide_AvatarAndName", "guide_Star"};
        return reply;
    }
    // Logs in as a guest with the new player's reply and waits for the player scene.
    void EnterAsNewPlayer(const json::object& login = PastTheIsland()) {
        SceneLoader::LoadScene(ClientScenes::kLoginScene);
        ASSERT_TRUE(WaitFor([] { return Login() && Login()->LoginNodeShown(); }));
        // Must come before the tap, which sends the login request that this reply answers.
        ASSERT_TRUE(Server().QueueReply(kLoginRoute, login, Player()));
        ASSERT_TRUE(Input::Tap("LoginUI/LoginNode/BtnGuest")) << Input::LastMiss();
        // The current scene being the player scene is not enough: a NextScene still set means a
        // load is under way, and nodes looked up then could belong to a scene that is about to
        // change.
        ASSERT_TRUE(WaitFor([] {
            return SceneManager::HasInstance() && SceneManager::Instance().GetCurrScene() &&
                   SceneManager::Instance().GetCurrScene()->Type() == SceneType::Player &&
                   !SceneManager::Instance().loadingInfo().NextScene;
        })) << "no player scene";
    }
    // The key lists that reached the server for this player, in order.
    std::vector<std::string> GuideBatches() const {
        // Bodies are compared as serialized text, so the expected strings fix the order of the
        // keys inside a batch as well as the order of the batches.
        std::vector<std::string> batches;
        for (const auto& r : Server().Requests(kGuideRoute)) {
            if (r.uid == GameManager::Instance().UDID())
                batches.push_back(json::Serialize(r.body));
        }
        return batches;
    }
    // Null while no slot is current, so tests assert on it before reading the slot's state.
    static HPirateSpinLayer* Layer() {
        SlotManager* slot = SlotManager::Current();
        return slot ? slot->spinController() : nullptr;
    }
    // The seq is read from the client's sequencer at the moment of the call, so build the reply
    // just before the spin it answers. Item type 1 with count 1 is what the test sees as one more
    // shield.
    static json::object ShieldSpin() {
        json::object result{{"item", json::object{{"itemType", 1}, {"itemCount", 1}}},
                            {"bet", 1},
                            {"targetIndices", json::array{3, 3, 3}},
                            {"symbolIds", json::array{2, 2, 100}},
                            {"spins", 49},
                            {"spinsRecoverTime", 4102444800000},
                            {"reelsId", 1}};
        return {{"type", "S2CSpin"},
                {"errorCode", 0},
                {"seq", ProtocolSequencer::SpinSeq()},
                {"spinResult", result}};
    }
};

TEST_F(IntegrationTutorialTest, NewPlayerIsLedThroughTheSpinStepsAndTheServerHearsEachOnce) {
    EnterAsNewPlayer();
    if (HasFatalFailure())
        return;
    UIGuider& guider = UIGuider::Instance();
    // The mask appears some frames after the scene is entered, so it is waited for; the hand is
    // checked only once it is there.
    ASSERT_TRUE(WaitFor([&] { return guider.customMask() != nullptr; }))
        << "the slot shows no spin step";
    GuideArrowController* hand = guider.GetOrCreateArrowGuide();
    ASSERT_TRUE(hand->node().activeInHierarchy()) << "the hand points at the spin button";
    ASSERT_NE(Layer(), nullptr);
    EXPECT_EQ(Layer()->getSlotState(), HSlotState::ready);

    // The first spin wins a shield: the slot explains it before granting it.
    ASSERT_TRUE(Server().QueueReply("logic.slotsHandler.spin", ShieldSpin(), Player()));
    // Read before the spin, so that the later checks compare with the player's own count:
    // unchanged while the dialog is open, one higher after the tap on it.
    const int shields = HProfileManager::Instance().Shields();
    SpinButton* spin = SceneLoader::FindComponent<SpinButton>();
    ASSERT_NE(spin, nullptr);
    // Taps a screen position rather than the button's node, so the hand and the mask lying over
    // the button take part in the hit test as they would for a finger.
    ASSERT_TRUE(Input::TapAt(WorldRectOf(spin->node()).center())) << Input::LastMiss();
    EXPECT_NE(Layer()->getSlotState(), HSlotState::ready) << "the tap through the hand spins";
    EXPECT_EQ(guider.customMask(), nullptr);
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::Spin));

    GuideDialogController* dialog = guider.GetOrCreateDialogGuide();
    ASSERT_TRUE(WaitFor([&] { return dialog->node().activeSelf(); }))
        << "no dialog for the first shield";
    EXPECT_EQ(HProfileManager::Instance().Shields(), shields) << "granted only after OK";
    ASSERT_TRUE(Input::Tap(dialog->mask->node())) << Input::LastMiss();
    EXPECT_EQ(HProfileManager::Instance().Shields(), shields + 1);
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::SpinResultShield));

    const std::vector<std::string> expected{R"({"guideKeys":["guide_Spin"]})",
                                            R"({"guideKeys":["guide_SpinResultShield"]})"};
    // Waits for at least the expected number and then compares the whole list, so a surplus or
    // repeated batch that has arrived also fails the test.
    ASSERT_TRUE(WaitFor([&] { return GuideBatches().size() >= expected.size(); }));
    EXPECT_EQ(GuideBatches(), expected);

    // The connection drops; the client logs in again by itself and sends nothing again.
    const int64_t since = Server().Requests().empty() ? 0 : Server().Requests().back().seq;
    ASSERT_TRUE(Server().Drop(Player()));
    // Only login requests logged after `since` count, otherwise the first login would satisfy the
    // wait at once. IsLogin() is needed too, as the request reaches the server before the client
    // has its reply.
    ASSERT_TRUE(WaitFor([&] {
        for (const auto& r : Server().Requests(kLoginRoute, since)) {
            if (r.uid == GameManager::Instance().UDID() && LoginManager::Instance().IsLogin())
                return true;
        }
        return false;
    })) << "no relogin";
    // Leaves time for a wrongly repeated batch to arrive; without it the comparison below could
    // pass too early.
    Pump(0.5);
    EXPECT_EQ(GuideBatches(), expected);
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::Spin));
}

// The island's steps, tapped as the player meets them: the welcome, the house, the star
// counter and the name.
TEST_F(IntegrationTutorialTest, NewPlayerBuildsTheHouseSeesTheStarAndNamesThemselfOnTheIsland) {
    // The reply with no finished steps replaces the default one, so the player enters on the
    // island instead of the slot.
    EnterAsNewPlayer(NewPlayerLogin());
    if (HasFatalFailure())
        return;
    auto* scene = dynamic_cast<PlayerScene*>(SceneManager::Instance().GetCurrScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->ShownPanel(), PanelEnum::Island);
    GuideDialogController* dialog = UIGuider::Instance().GetOrCreateDialogGuide();
    ASSERT_TRUE(WaitFor([&] { return dialog->node().activeSelf(); })) << "no welcome";
    ASSERT_TRUE(Input::Tap(dialog->mask->node())) << Input::LastMiss();

    // The hand stands over the house's price tag; the tap there builds the house.
    PlayerIslandManager* island = scene->getPlayerIslandManager();
    ASSERT_NE(island, nullptr);
    BuildingController* house = island->GetBuildingCtrl(0);
    // Falls back from the price tag to the house and then to the island itself, so the tap has a
    // position even when the building or its tag is absent.
    const Node* anchor =
        house ? (house->UpgradeItem() ? &house->UpgradeItem()->node() : &house->node())
              : &island->node();
    const Vector3 at = WorldPosition(*anchor);
    ASSERT_TRUE(Input::TapAt({at.x, at.y})) << Input::LastMiss();
    ASSERT_TRUE(WaitFor([&] {
        return !Server().Requests("logic.islandHandler.buildOrFix").empty();
    })) << "no build";
    // The request in the server's log only shows that the build was asked for; the step counts as
    // finished later, so it gets its own wait.
    ASSERT_TRUE(WaitFor([&] { return GuideUtil::IsGuideFinished(GuideStep::FirstBuilding); }));
    ASSERT_TRUE(WaitFor([&] { return dialog->node().activeSelf(); })) << "no star step";
    ASSERT_TRUE(Input::Tap(dialog->mask->node())) << Input::LastMiss();

    ASSERT_TRUE(WaitFor([] { return SceneLoader::FindComponent<QKSetAvatarController>(); }))
        << "no avatar-and-name popup";
    ASSERT_TRUE(Input::Tap("UIRoot/PopupRoot/QKSetAvatarController000/SaveButton"))
        << Input::LastMiss();
    ASSERT_TRUE(WaitFor([] { return !SceneLoader::FindComponent<QKSetAvatarController>(); }));
    EXPECT_TRUE(WaitFor([&] { return dialog->node().activeSelf(); }))
        << "the HUD guides the player on to the slot";

    // The order is the one in which the steps were tapped, with the star before the name, each
    // reported in a batch of its own.
    const std::vector<std::string> expected{
        R"({"guideKeys":["guide_IslandShop"]})", R"({"guideKeys":["guide_FirstBuilding"]})",
        R"({"guideKeys":["guide_Star"]})", R"({"guideKeys":["guide_AvatarAndName"]})"};
    ASSERT_TRUE(WaitFor([&] { return GuideBatches().size() >= expected.size(); }));
    EXPECT_EQ(GuideBatches(), expected);
}

TEST_F(IntegrationTutorialTest, StepsTheServerLacksReachItInOneBatchAtLogin) {
    // An earlier session on this device finished steps the server never heard of.
    const std::string player =
        NewPlayerLogin().at("profile").as_object().at("_id").as_string().c_str();
    // Player-scoped values are written for the id set here, so it has to match the profile id in
    // the login reply. It is cleared again so that the client starts without a player and gets the
    // id from its login.
    LocalStorage::SetPlayerId(player);
    LocalStorage::SetBool("guide_Spin", true, LocalStorage::Scope::Player);
    LocalStorage::SetBool("guide_SpinResultShield", true, LocalStorage::Scope::Player);
    LocalStorage::ClearPlayerId();
    EnterAsNewPlayer();
    if (HasFatalFailure())
        return;
    const std::vector<std::string> expected{
        R"({"guideKeys":["guide_Spin","guide_SpinResultShield"]})"};
    // Waits for the first batch only; the pause after it gives a second one time to show up, which
    // would break the comparison with a single entry.
    ASSERT_TRUE(WaitFor([&] { return !GuideBatches().empty(); }));
    Pump(0.5);
    EXPECT_EQ(GuideBatches(), expected);
    EXPECT_EQ(UIGuider::Instance().customMask(), nullptr) << "the spin step is not shown again";
}

TEST_F(IntegrationTutorialTest, ANewPlayersEventIconsWaitForTheirBundlesInsteadOfFailingToLoad) {
    // Created before the login so that load errors logged on the way to the player scene are
    // counted too.
    testing::CapturedLog log;
    EnterAsNewPlayer();
    if (HasFatalFailure())
        return;
    // The battle pass, the tournament and the viking quest of the login's events.
    auto shown = [] {
        // The cast gives null while the HUD does not exist yet, which makes the condition false
        // and keeps the wait going.
        auto* hud = dynamic_cast<TopUIController*>(UIManager::Instance().topUIController.Get());
        return hud && hud->hasActivityEntrance(9101) && hud->hasActivityEntrance(9102) &&
               hud->hasActivityEntrance(9103);
    };
    EXPECT_TRUE(WaitFor(shown, 20)) << "the icons came once their bundles were there";
    EXPECT_EQ(log.ErrorsWith("Failed to load"), 0u);
    EXPECT_EQ(log.ErrorsWith("cannot be loaded"), 0u);
}

}  // namespace
}  // namespace tolvaro
