#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "app/LoginReplyFeed.h"
#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "core/LocaleManager.h"
#include "data/ResManager.h"
#include "engine/Engine.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "net/LoginManager.h"
#include "net/NetManager.h"
#include "net/PomeloConnection.h"
#include "net/messages/GeneralMessages.h"
#include "support/DevServer.h"
#include "support/LoadMargin.h"
#include "support/TestIsolation.h"
#include "ui/AudioManager.h"
#include "ui/GameNetUi.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using Reason = NetManager::TimeoutReason;
constexpr const char* kRoute = "logic.logicHandler.getItemChange";
constexpr const char* kNotice = "UIRoot/HighestPopupRoot/NoticeController000";

// A request that times out against the local server ends in the localised notice, whose
// button sends it again. The engine runs on real time here, so the request's time-out on the
// engine clock meets the server's real silence.
class IntegrationNoticeRetry : public testing::DevServerFixture {
  protected:
    void SetUp() override {
        DevServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Engine::Instance().Reset();
        LocalStorage::DeleteAll();
        udid = "it-notice-retry";
        NetManager::Settings& net = NetManager::DefaultSettings();
        net = NetManager::Settings{};
        net.GATE_PORT = Server().GatePort();
        net.deviceId = udid;
        net.connectionFactory = PomeloConnection::Factory();
        LoginManager::services() = LoginManager::Services{};
        // The reply is applied as in the running client.
        InstallLoginReplyFeed();
        testing::TestConnections() += EventManager::Instance().AddListener(
            EventManager::Keys::OnConnectServer, [this](IEventParam*) { ++connected; });
        LocaleManager::Instance().ResetTexts({
            {1, "common_notice", "Notice"},
            {2, "common_ok", "OK"},
            {3, "error_popup_timeout", "The server did not answer in time."},
            {4, "error_popup_unknown", "Error {0}"},
        });
        GameNetUi::Install();
        _last = std::chrono::steady_clock::now();
    }
    void TearDown() override {
        LoginManager::Release();
        NetManager::DestroySelf();
        Pump(0.05);
        NetUi::Set(nullptr);
        UIManager::DestroySelf();
        ResManager::Release();
        AudioManager::Release();
        LocaleManager::Release();
        EventManager::Release();
        LoginManager::services() = LoginManager::Services{};
        NetManager::DefaultSettings() = NetManager::Settings{};
        LocalStorage::DeleteAll();
        Engine::Instance().Reset();
    }

    // Frames with the real time that passed until `done`, for at most `seconds` (what an idle
    // machine needs) times the load margin; Pump runs them for `seconds`.
    bool WaitFor(const std::function<bool()>& done, double seconds = 10.0) {
        return RunFor(done, seconds * testing::kLoadMargin);
    }
    void Pump(double seconds) {
        RunFor([] { return false; }, seconds);
    }
    // At least one frame unless `done` already holds, however late this thread gets to run.
    bool RunFor(const std::function<bool()>& done, double seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            auto now = std::chrono::steady_clock::now();
            const double dt = std::chrono::duration<double>(now - _last).count();
            _last = now;
            Engine::Instance().Step(std::max(dt, 0.02));
            if (now > deadline)
                return done();
        }
        return true;
    }

    bool GuestLogin() {
        LoginManager::Instance();
        NetManager::Instance().ConnectToGateServer("");
        if (!WaitFor([this] { return connected > 0; }))
            return false;
        LoginManager::Instance().Login(udid, "", "", "");
        if (!WaitFor([] { return LoginManager::Instance().IsLogin(); }))
            return false;
        // The login's own follow-up request (offline item changes) takes the route the tests
        // withhold next: it is answered first.
        return WaitFor(
            [] { return NetManager::Instance().HandlerCount("QKS2CGetItemChange") == 0; });
    }

    // The request as a screen sends it: on a time-out, the notice with a retry.
    void Send() {
        ++sent;
        NetManager::Instance().Request(
            QKC2SGetItemChange(), "QKS2CGetItemChange",
            [this](const NetManager::S2CPtr& reply) { replies.push_back(reply); },
            [this](Reason reason) {
                reasons.push_back(reason);
                NetManager::showTimeOutPop(reason, [this] { Send(); });
            },
            1.0);
    }
    static std::string TextAt(const std::string& path) {
        Node* node = SceneLoader::FindNode(path);
        return node ? node->GetComponent<Text>()->text : "<missing>";
    }

    std::string udid;
    int connected = 0;
    int sent = 0;
    std::vector<NetManager::S2CPtr> replies;
    std::vector<Reason> reasons;

  private:
    std::chrono::steady_clock::time_point _last;
};

TEST_F(IntegrationNoticeRetry, TimedOutRequestIsRetriedFromTheNotice) {
    ASSERT_TRUE(GuestLogin());
    const auto me = testing::DevServerTarget::Uid(udid);
    const size_t before = Server().Requests(kRoute).size();
    ASSERT_TRUE(Server().Withhold(kRoute, 1, me));
    Send();
    ASSERT_TRUE(WaitFor(
        [] {
            return UIManager::HasInstance() && UIManager::Instance().ExistsUI<NoticeController>();
        },
        5));
    EXPECT_EQ(reasons, std::vector<Reason>{Reason::Timeout});
    EXPECT_EQ(TextAt(std::string(kNotice) + "/Title"), "Notice");
    EXPECT_EQ(TextAt(std::string(kNotice) + "/Content"), "The server did not answer in time.");
    EXPECT_EQ(TextAt(std::string(kNotice) + "/OkButton/Label"), "OK");
    EXPECT_TRUE(replies.empty());

    json::object reply{
        {"type", "S2CGetItemChange"}, {"errorCode", 0}, {"itemChangeList", json::array{}}};
    ASSERT_TRUE(Server().QueueReply(kRoute, reply, me));
    Pump(0.4);  // the notice's opening
    ASSERT_TRUE(Input::Tap(std::string(kNotice) + "/OkButton")) << Input::LastMiss();
    EXPECT_EQ(sent, 2);
    ASSERT_TRUE(WaitFor([this] { return !replies.empty(); }, 5));
    EXPECT_EQ(reasons.size(), 1u);
    EXPECT_EQ(Server().Requests(kRoute).size(), before + 2);
    ASSERT_TRUE(WaitFor([] { return !UIManager::Instance().ExistsUI<NoticeController>(); }, 2));
    EXPECT_EQ(UIManager::Instance().popUpCount(), 0);
}

}  // namespace
}  // namespace tolvaro
