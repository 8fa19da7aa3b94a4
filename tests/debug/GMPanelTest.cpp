/*
 * Drives the debug panel the way a tester would and checks what it sends, shows and changes
 * locally. The fixture swaps in a fake connection, starts a player and opens the panel. A test
 * then sets the input, taps a control or calls its handler, and looks at the last message on the
 * fake connection. Server answers are fed in by hand with Reply, and time moves only through Step
 * and Advance, so delayed effects can be checked before and after they happen. Some buttons close
 * the panel, so the pointer to it has to be renewed.
 */
#include <gtest/gtest.h>

// The GM panel exists only in debug builds.
#ifdef TOLVARO_DEBUG_TOOLS
#include "debug/GMPanel.h"

#include <functional>
#include <string>

#include "app/DebugWiring.h"
#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "debug/BezierCurvePanel.h"
#include "engine/ui/Input.h"
#include "engine/ui/Keyboard.h"
#include "engine/ui/Widgets.h"
#include "net/PeerCloseSimulation.h"
#include "net/messages/DebugMessages.h"
#include "profile/ProfileTestSupport.h"
#include "sdk/AdMediation.h"
#include "sdk/DynamicLinks.h"
#include "sdk/PlatformApps.h"
#include "sdk/SocialNetwork.h"
#include "social/QKSetAvatarController.h"
#include "social/SocialRewardManager.h"
#include "store/AdTestSupport.h"
#include "support/CapturedLog.h"
#include "support/FakeHttp.h"
#include "support/FakeNetConnection.h"
#include "support/TestIsolation.h"

namespace tolvaro {
namespace {

TEST(GMPanelTimeWindow, ThreePartsMakeAWindowInMillisecondsFromNow) {
    // The second and third parts are offsets in seconds from the given time, and the result is in
    // milliseconds. With a now of 1'000'000'000, an offset of 60 gives 1'000'060'000, and -10
    // gives 999'990'000, a window that has already begun.
    struct Case {
        const char* input;
        bool ok;
        const char* error;
        int64_t start, end;
    } cases[] = {
        {"", false, "need input params", 0, 0},
        {"9001,60", false, "params is invalid", 0, 0},
        {"9001,60,x", false, "params is invalid", 0, 0},
        {"9001,60,120", true, "", 1'000'060'000, 1'000'120'000},
        // Beyond the 32-bit product of seconds and 1000.
        {"9001,0,3000000", true, "", 1'000'000'000, 4'000'000'000},
        {"9001,-10,10", true, "", 999'990'000, 1'000'010'000},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto window = GMPanel::ParseTimeWindow(c.input, 1'000'000'000, &error);
        // Fatal on a mismatch, because the lines below read the window and it must hold a value by
        // then.
        ASSERT_EQ(window.has_value(), c.ok) << c.input;
        if (!c.ok) {
            EXPECT_EQ(error, c.error) << c.input;
            continue;
        }
        EXPECT_EQ(window->a, "9001");
        EXPECT_EQ(window->startMs, c.start) << c.input;
        EXPECT_EQ(window->endMs, c.end) << c.input;
    }
}

// The test's connection, which also acts out the server's close as the socket client does.
class PeerClosingConnection : public testing::SharedFakeConnection, public PeerCloseSimulation {
  public:
    // The base copies the pointer before the member takes it by move, since bases are initialised
    // first. Both then share one fake.
    PeerClosingConnection(std::shared_ptr<testing::FakeNetConnection> fake, int& closes)
        : SharedFakeConnection(fake), _fake(std::move(fake)), _closes(closes) {}
    void TestDisconnectByPeer() override {
        ++_closes;
        // Marked as not working before the state change is raised, so a listener that looks at the
        // connection during the event already finds it dead.
        _fake->working = false;
        _fake->RaiseState(NetWorkState::DISCONNECTED);
    }

  private:
    std::shared_ptr<testing::FakeNetConnection> _fake;
    // Refers to the fixture's counter, so closes on connections made after a reconnect add up in
    // the same number.
    int& _closes;
};

// The panel as a tester opens it in a debug build: the debug wiring installed, a logged-in
// player on island 2, restarts counted.
class GMPanelTest : public testing::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // Set after the base set-up and before StartPlayer, so that the player's first login
        // already goes through a connection that can act out a close.
        NetManager::DefaultSettings().connectionFactory = [this] {
            auto fake = std::make_shared<testing::FakeNetConnection>();
            // Every connection made is recorded, which lets a test detect a reconnect by the
            // growth of this list.
            network.made.push_back(fake);
            return std::unique_ptr<NetConnection>(
                std::make_unique<PeerClosingConnection>(fake, peerCloses));
        };
        InstallDebugWiring();
        StartPlayer(2);
        // The listener captures this fixture and must not outlive it, so its handle goes to the
        // shared test connections instead of being dropped here.
        testing::TestConnections() += EventManager::Instance().AddListener(
            EventManager::Keys::RestartApp, [this](IEventParam*) { ++restarts; });
        panel = GMPanel::ShowDebugPanel();
        // A fatal failure in SetUp makes googletest skip the test body, so the bodies can use the
        // panel without checking it.
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override {
        // Replaces the HTTP fake that a test may have installed before the fixture lets go of its
        // own reference to it.
        testing::FakeHttp::InstallOffline();
        http.reset();
        PlayerTest::TearDown();
    }
    // Gives an empty string when no debug command has been sent, so a comparison with a real
    // command fails plainly instead of reading through null.
    std::string LastCommand() const {
        const auto* sent = connector->Last("gm.gmHandler.debugCommon");
        return sent ? std::string(sent->body.at("command").as_string()) : std::string();
    }
    // A finger on the control at `path` under `root`.
    static bool TapAt(Node& root, const std::string& path) {
        Node* node = root.Find(path);
        // ASSERT macros work only in functions returning void, so a missing control is recorded as
        // a failure and reported through the result, which callers check.
        if (!node) {
            ADD_FAILURE() << "no " << path;
            return false;
        }
        // The tap goes through the input system instead of calling the handler, so a control that
        // cannot be hit fails here with the reason from LastMiss.
        const bool hit = Input::Tap(*node);
        EXPECT_TRUE(hit) << path << ": " << Input::LastMiss();
        return hit;
    }
    bool TapButton(const std::string& name) { return TapAt(panel->node(), "Buttons/" + name); }
    // A missing node or one without a Text gives an empty string, so matching a non-empty caption
    // also proves that the label exists.
    std::string TextAt(const std::string& path) const {
        Node* node = panel->node().Find(path);
        const Text* text = node ? node->GetComponent<Text>() : nullptr;
        return text ? text->text : std::string();
    }
    static UIManager& UI() { return UIManager::Instance(); }
    static const sdk::CallLog& AdCalls() { return sdk::AdMediation::Instance().Calls(); }

    // Not owned here. Once a button closes the panel this pointer must be fetched again before
    // use.
    GMPanel* panel = nullptr;
    int restarts = 0;
    int peerCloses = 0;
    std::shared_ptr<testing::FakeHttp> http;
};

TEST_F(GMPanelTest, CommandsNeedTheirInputAndAnswersShowOnTheResultLine) {
    // Handlers are called directly in this test, as it is about the commands and the result line
    // and not about hitting the buttons.
    panel->onAddPet();
    EXPECT_EQ(Sent("gm.gmHandler.debugCommon"), 0u) << "no input, nothing sent";
    panel->setInput("2");
    panel->onAddPet();
    EXPECT_EQ(LastCommand(), "pet add 2");
    ASSERT_TRUE(Reply("gm.gmHandler.debugCommon",
                      R"({"type":"S2CDebug","errorCode":0,"route":"gm.gmHandler.debugCommon"})"));
    EXPECT_EQ(panel->resultText(), GMPanel::kSucceeded);
    panel->onClearDailyWheel();
    // This command needs no argument, and nothing from the input line is added to it.
    EXPECT_EQ(LastCommand(), "clearDailyWheel");
    ASSERT_TRUE(Reply("gm.gmHandler.debugCommon", R"({"type":"S2CDebug","errorCode":3})"));
    EXPECT_EQ(panel->resultText(), GMPanel::kFailed);

    // Two parts are too few for a time window. The parser's error lands on the result line and the
    // send count stays at 2, from the pet and the wheel commands.
    panel->setInput("9001,60");
    panel->onSetActivity();
    EXPECT_EQ(panel->resultText(), "params is invalid");
    EXPECT_EQ(Sent("gm.gmHandler.debugCommon"), 2u);
}

TEST_F(GMPanelTest, DeviceIdWordsStayLocalWhateverTheirCase) {
    // The word is caught before anything is sent. Other text, like the command below, goes out
    // unchanged.
    panel->setInput("IDFA");
    panel->OnGMCode();
    EXPECT_EQ(Sent("gm.gmHandler.debugCommon"), 0u);
    panel->setInput("addCoins 5");
    panel->OnGMCode();
    EXPECT_EQ(LastCommand(), "addCoins 5");
}

TEST_F(GMPanelTest, ClearingTheOwnArchiveErasesTheStoreButAnotherPlayersKeepsIt) {
    LocalStorage::SetInt("Bet", 3, LocalStorage::Scope::Player);
    // The other player's archive comes first: after the own one is cleared, no stored value would
    // be left to show that this call spares it.
    panel->setInput("p9");
    panel->OnClearArchive();
    EXPECT_TRUE(LocalStorage::HasKey("Bet", LocalStorage::Scope::Player));
    EXPECT_EQ(connector->Last("gm.gmHandler.debugClearArchives")->body.at("playerIds").at(0), "p9");
    // With no id entered the command falls back to the logged-in player, p1, and only then is the
    // local store erased as well.
    panel->setInput("");
    panel->OnClearArchive();
    EXPECT_FALSE(LocalStorage::HasKey("Bet", LocalStorage::Scope::Player));
    EXPECT_EQ(connector->Last("gm.gmHandler.debugClearArchives")->body.at("playerIds").at(0), "p1");
}

TEST_F(GMPanelTest, TheNewButtonsReachTheServicesTheyTest) {
    const std::string domain = SocialRewardManager::DefaultSettings().kDomainUriPrefix;
    const std::string shortLink = domain + "/s1";
    // Set by the first row's check and compared by the two onInviteLink rows, so those rows have
    // to stay after it.
    size_t invites = 0;
    size_t before = 0;
    std::unique_ptr<testing::CapturedLog> log;
    // One row for each tap: arrange runs before the input is set and the button tapped, check runs
    // after. The lambdas capture this test's locals by reference, which outlive the loop.
    struct Case {
        const char* button;
        std::string input;
        std::function<void()> arrange;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"onAddFriend", "p7", [] {},
         [&] {
             const auto* sent = connector->Last("logic.socialHandler.rewardNativeInviter");
             ASSERT_NE(sent, nullptr);
             EXPECT_EQ(sent->body.at("inviterId"), "p7");
             EXPECT_EQ(sent->body.at("isOldUser"), 1);
             // Remembers the total so far, so that the next rows can tell no new request from
             // exactly one more.
             invites = Sent("logic.socialHandler.rewardNativeInviter");
         }},
        {"onInviteLink", "no link here", [] {},
         [&] { EXPECT_EQ(Sent("logic.socialHandler.rewardNativeInviter"), invites); }},
        {"onInviteLink", "opened with " + domain + "/invite?id=p8", [] {},
         [&] {
             EXPECT_EQ(Sent("logic.socialHandler.rewardNativeInviter"), invites + 1);
             EXPECT_EQ(
                 connector->Last("logic.socialHandler.rewardNativeInviter")->body.at("inviterId"),
                 "p8");
             // The inviter id is kept locally as well as sent to the server.
             EXPECT_EQ(SocialRewardManager::Instance().InviterId(), "p8");
         }},
        {"onFangePageLink", "opened with " + domain + "/fanpage?code=fan_1", [] {},
         [] { EXPECT_EQ(SocialRewardManager::Instance().FanpageCode(), "fan_1"); }},
        {"OnNativeShare", "",
         [&] {
             SocialRewardManager::Instance().Init();
             // The short link has to be queued before the tap, because the button asks for one and
             // shares whatever comes back.
             sdk::DynamicLinks::Instance().QueueShortLink({false, "", shortLink, {}});
         },
         [&] {
             // The link's answer is not awaited by the tap itself, so frames are run before the
             // share is looked for.
             Step(0);
             Step(0);
             const auto shares =
                 sdk::PlatformApps::Instance().Calls().CallsOf("PlatformApps", "ShareText");
             ASSERT_EQ(shares.size(), 1u);
             EXPECT_EQ(shares[0].args.at("text").as_string(), shortLink);
         }},
        {"onShowAdDebugView", "",
         [&] {
             AdManager::Instance().init();
             // The ad service asks for its configuration in init. It is answered before the tap so
             // that the debugger opens on a configured service.
             ASSERT_TRUE(Reply(testing::kGetAdConfig, testing::AdConfigReply()));
             Step(0);
             Step(0);
         },
         [] { EXPECT_EQ(AdCalls().CallsOf("AdMediation", "ShowMediationDebugger").size(), 1u); }},
        {"testMultipleDownload", "",
         [&] {
             // The HTTP fake and the log capture begin with this row, so the counts and lines
             // checked below come from this button alone.
             http = testing::FakeHttp::Install();
             log = std::make_unique<testing::CapturedLog>();
         },
         [&] {
             Step(0);
             Step(0);
             EXPECT_TRUE(log->Holds("download 1 finish"));
             // Zero-length frames are enough for the first download but must not start the second,
             // which waits for time to pass. After 1.1 seconds it is done, and the count of 2
             // shows that it made a request of its own.
             EXPECT_FALSE(log->Holds("download 2"));
             EXPECT_EQ(http->CountOf("Version/project.version"), 1u);
             Advance(1.1);
             EXPECT_TRUE(log->Holds("download 2 finish"));
             EXPECT_EQ(http->CountOf("Version/project.version"), 2u);
             // Ends the capture before the next row runs.
             log.reset();
         }},
        {"onReconnect", "", [&] { before = network.made.size(); },
         [&] {
             // Exactly one simulated close. A frame must then pass before the client makes its new
             // connection.
             EXPECT_EQ(peerCloses, 1);
             Step(0);
             EXPECT_GT(network.made.size(), before) << "the client logs in again";
         }},
        {"OnSetName", "", [] {},
         [] {
             auto* screen = UI().FindUI<QKSetAvatarController>();
             ASSERT_NE(screen, nullptr);
             // The screen is closed and given a second to go away, so that it is not in front of
             // the panel when the next row taps.
             screen->Close();
             Advance(1);
         }},
        {"onClickBezier", "", [] {},
         [] {
             // This button closes the debug panel itself, which leaves the fixture's pointer stale
             // until the loop shows the panel again.
             EXPECT_EQ(UI().FindUI<GMPanel>(), nullptr);
             auto* curves = UI().FindUI<BezierCurvePanel>();
             ASSERT_NE(curves, nullptr);
             curves->Close();
             Step(0);
         }},
        {"onChangeToGuest", "",
         [] {
             // Sets up a linked account both in the network's login and in local storage, so that
             // each of the checks below has something to see removed.
             sdk::SocialNetwork::Instance().SignInAs("token", "1001");
             LocalStorage::SetString(LocalStorage::Key::fbId, "1001");
             LocalStorage::SetString(LocalStorage::Key::fbToken, "token");
         },
         [&] {
             EXPECT_FALSE(LocalStorage::HasKey(LocalStorage::Key::fbId));
             EXPECT_FALSE(LocalStorage::HasKey(LocalStorage::Key::fbToken));
             EXPECT_FALSE(sdk::SocialNetwork::Instance().IsLoggedIn());
             EXPECT_EQ(restarts, 0) << "the restart waits for the log-out's answer";
             // Time lets the log-out's answer arrive. The restart must follow it, and only once.
             Advance(1);
             EXPECT_EQ(restarts, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with \"" + c.input + "\"");
        // Reopens the panel after a row that closed it; tapping through the old pointer would use
        // a node that is gone.
        if (!UI().FindUI<GMPanel>())
            panel = GMPanel::ShowDebugPanel();
        ASSERT_NE(panel, nullptr);
        c.arrange();
        panel->setInput(c.input);
        ASSERT_TRUE(TapButton(c.button));
        // An ASSERT that fails inside a check leaves only that lambda, so the loop still goes on
        // to the next row.
        c.check();
    }
}

TEST_F(GMPanelTest, TheHideButtonHidesTheDebugRootAndTheTestButtonCloses) {
    Node* debugRoot = UI().node().Find("DebugRoot");
    ASSERT_NE(debugRoot, nullptr);
    // Switched on first, so that finding it inactive afterwards can only be the button's doing.
    debugRoot->SetActive(true);
    ASSERT_TRUE(TapButton("onHideDebug"));
    EXPECT_FALSE(debugRoot->activeSelf());
    ASSERT_TRUE(TapButton("onTest"));
    EXPECT_EQ(UI().FindUI<GMPanel>(), nullptr);
}

TEST_F(GMPanelTest, WidgetsAreWorkedThroughTheirControls) {
    Node& root = panel->node();
    const struct {
        int option;
        const char* sent;
        const char* caption;
    } spins[] = {{0, "-2", "-2"}, {7, "slot1Symbol", "Symbol1"}};
    // The caption and the value sent may differ: option 7 shows "Symbol1" but sends "slot1Symbol".
    for (const auto& c : spins) {
        ASSERT_TRUE(TapAt(root, "DebugSpinResult/Dropdown/Options/" + std::to_string(c.option)));
        EXPECT_EQ(TextAt("DebugSpinResult/Dropdown/Label"), c.caption);
        ASSERT_TRUE(TapAt(root, "DebugSpinResult/Button"));
        EXPECT_EQ(connector->Last("gm.gmHandler.debugSpinResult")->body.at("itemType"), c.sent);
    }
    ASSERT_TRUE(TapAt(root, "DebugBeAttack/Dropdown/Options/3"));
    ASSERT_TRUE(TapAt(root, "DebugBeAttack/Button"));
    // Here the message carries the option's index as a number, unlike the text sent by the spin
    // widget.
    EXPECT_EQ(connector->Last("gm.gmHandler.debugBeAttack")->body.at("buildingType"), 3);

    root.Find("DebugItemNum/InputField")->GetComponent<InputField>()->Type("400");
    ASSERT_TRUE(TapAt(root, "DebugItemNum/Dropdown/Options/0"));
    ASSERT_TRUE(TapAt(root, "DebugItemNum/Button"));
    const auto* sent = connector->Last("gm.gmHandler.debugItemNum");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->body.at("itemType"), 0);
    EXPECT_EQ(sent->body.at("num").as_int64(), 400);
    ASSERT_TRUE(Reply("gm.gmHandler.debugItemNum",
                      R"({"type":"S2CDebug","errorCode":0,"route":"gm.gmHandler.debugItemNum"})"));
    // The reply carries no amount, so the 400 coins in the local profile must come from the
    // request that was made.
    EXPECT_EQ(HProfileManager::Instance().Coins(), 400);
    EXPECT_EQ(panel->resultText(), GMPanel::kSucceeded);
    ASSERT_TRUE(TapAt(root, "DebugSpinResult/Button"));
    EXPECT_EQ(panel->resultText(), "") << "a widget's use clears the result line";

    // The label is read first, while no other server has been chosen. Picking option 1 then stores
    // the second host and asks for a restart.
    EXPECT_EQ(TextAt("DebugSetServer/CurrentServer"), "Current Server : Amazon");
    ASSERT_TRUE(TapAt(root, "DebugSetServer/Dropdown/Options/1"));
    ASSERT_TRUE(TapAt(root, "DebugSetServer/Button"));
    EXPECT_EQ(LocalStorage::GetString(LocalStorage::Key::GATE_HOST_DEBUG),
              GMDebugSetServer::Hosts()[1]);
    EXPECT_EQ(restarts, 1);
}

TEST_F(GMPanelTest, ReleasingTOpensTheSetAvatarScreenAtMostOnceInTwoSeconds) {
    auto releaseT = [] {
        // Press and release fall in separate frames, so the key is seen going down before it is
        // seen coming up.
        Keyboard::Press('T');
        Step(0.02);
        Keyboard::Release('T');
        Step(0.02);
    };
    // Moves past the two-second window first, so that the first release is not held back by it.
    Advance(2.5);
    releaseT();
    auto* screen = UI().FindUI<QKSetAvatarController>();
    ASSERT_NE(screen, nullptr);
    screen->Close();
    Advance(0.5);
    // The screen must be gone before the second release; otherwise the next check could not tell a
    // refused key from a screen still closing.
    ASSERT_EQ(UI().FindUI<QKSetAvatarController>(), nullptr);
    releaseT();
    EXPECT_EQ(UI().FindUI<QKSetAvatarController>(), nullptr) << "within two seconds";
    // The second release came about 0.54 seconds after the first and was refused. By the third,
    // about 2.58 seconds have passed since the screen was opened.
    Advance(2);
    releaseT();
    EXPECT_NE(UI().FindUI<QKSetAvatarController>(), nullptr);
}

TEST_F(GMPanelTest, TheCurvePanelDragsItsPointsAndSendsTheMoverAlongTheCurve) {
    ASSERT_TRUE(TapButton("onClickBezier"));
    auto* curves = UI().FindUI<BezierCurvePanel>();
    ASSERT_NE(curves, nullptr);
    Node& start = *curves->starNode.Get();
    // The finger is placed by world position, while the movement is measured on the node's own
    // transform. A drag of 50 and 30 must shift it by the same amounts.
    const Vector3 at = WorldPosition(start);
    const Vector3 was = start.transform().position;
    ASSERT_TRUE(Input::DragAt({at.x, at.y}, {at.x + 50, at.y + 30})) << Input::LastMiss();
    EXPECT_NEAR(start.transform().position.x, was.x + 50, 0.01);
    EXPECT_NEAR(start.transform().position.y, was.y + 30, 0.01);
    const Vector3 c1 = curves->c1Node->transform().position;
    ASSERT_TRUE(Input::DragAt({0, 400}, {10, 410})) << "a drag off the points moves nothing";
    EXPECT_EQ(curves->c1Node->transform().position, c1);

    ASSERT_TRUE(TapAt(curves->node(), "DrawButton"));
    Node& mover = *curves->moveNode.Get();
    // The mover jumps to the dragged start at once, before any time passes.
    EXPECT_EQ(mover.transform().position, start.transform().position);
    // Built from the nodes as they stand now, so the expected curve includes the start point's new
    // place.
    const auto path = BezierCurvePanel::Path(
        start.transform().position, curves->c1Node->transform().position,
        curves->c2Node->transform().position, curves->endNode->transform().position);
    Advance(BezierCurvePanel::kDuration / 2);
    const Vector3 half = BezierCurvePanel::AlongPath(path, 0.5);
    // The tolerance of 5 leaves room for the mover being updated frame by frame, which need not
    // hit the half-way time exactly.
    EXPECT_NEAR(mover.transform().position.x, half.x, 5);
    EXPECT_NEAR(mover.transform().position.y, half.y, 5);
    // The extra 0.1 seconds carries the move past its end, where the mover must rest exactly on
    // the end point, hence the comparison without tolerance.
    Advance(BezierCurvePanel::kDuration / 2 + 0.1);
    EXPECT_EQ(mover.transform().position, curves->endNode->transform().position);
}

}  // namespace
}  // namespace tolvaro
#endif
