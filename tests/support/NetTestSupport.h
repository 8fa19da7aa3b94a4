/*
 * Runs the client's network manager and login service over fake connections that a test answers by
 * hand, and records the notices they raise instead of showing them. SetUp clears stored data and
 * old singletons, then points the default settings at the fake network, so a test must not keep a
 * manager from before it. ConnectGate plays the gate exchange and LoginGuest builds on it to
 * return the connector. TearDown releases what a login filled and puts the defaults back for the
 * next suite.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/LoginReplyFeed.h"
#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "data/ConfigManager.h"
#include "data/DownloadManager.h"
#include "net/LoginManager.h"
#include "net/NetManager.h"
#include "net/NetUi.h"
#include "profile/HProfileManager.h"
#include "support/EngineTest.h"
#include "support/FakeNetConnection.h"

namespace tolvaro::testing {

// Records what the connection and login code showed the player.
class RecordingNetUi : public NetUi {
  public:
    struct Notice {
        // ShowNoticeText stores 0 here and its words in `text`; ShowNotice stores its code and
        // leaves `text` empty.
        int code;
        std::string text;
        // Kept but not run: a test accepts the notice by calling this itself.
        std::function<void()> onYes;
        int countdown;
    };
    int waitingShown = 0;
    int waitingHidden = 0;
    int updateShown = 0;
    std::vector<Notice> notices;
    // Code and needClose of each net notice; its callback is dropped, so it cannot be run from
    // here.
    std::vector<std::pair<int, bool>> netNotices;

    // Two shows and one hide give 1; a hide without a show gives -1, so unbalanced calls stay
    // visible.
    int Overlay() const { return waitingShown - waitingHidden; }
    void ShowNetWaiting() override { ++waitingShown; }
    void HideNetWaiting() override { ++waitingHidden; }
    void ShowNotice(int code, std::function<void()> onYes, int countdown) override {
        notices.push_back({code, {}, std::move(onYes), countdown});
    }
    void ShowNoticeText(const std::string& text, std::function<void()> onYes,
                        int countdown) override {
        notices.push_back({0, text, std::move(onYes), countdown});
    }
    void ShowNetNotice(int code, std::function<void()>, bool needClose) override {
        netNotices.emplace_back(code, needClose);
    }
    void ShowUpdateVersion() override { ++updateShown; }
};

// A network manager and login service over fake connections, with the UI recorded.
class NetTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        LocalStorage::DeleteAll();
        // A manager left by another suite would keep that suite's settings and connections.
        LoginManager::Release();
        NetManager::DestroySelf();
        NetManager::DefaultSettings() = NetManager::Settings{};
        // Connections have to come from `network` for the helpers below to find them with Last().
        NetManager::DefaultSettings().connectionFactory = network.Factory();
        NetManager::DefaultSettings().deviceId = "dev-1";
        LoginManager::services() = LoginManager::Services{};
        // The reply is applied as in the running client.
        InstallLoginReplyFeed();
        ui = std::make_shared<RecordingNetUi>();
        NetUi::Set(ui);
    }
    void TearDown() override {
        LoginManager::Release();
        // The login reply fills the profile, the configuration and the download check.
        HProfileManager::Release();
        ConfigManager::Release();
        DownloadManager::Release();
        // Goes after the login service, which uses it.
        NetManager::DestroySelf();
        EventManager::Release();
        NetUi::Set(nullptr);
        LoginManager::services() = LoginManager::Services{};
        NetManager::DefaultSettings() = NetManager::Settings{};
        LocalStorage::DeleteAll();
        EngineTest::TearDown();
    }

    static NetManager& Net() { return NetManager::Instance(); }
    static LoginManager& Login() { return LoginManager::Instance(); }

    // Text that does not parse, or is not an object, gives an empty object instead of a failure,
    // so a mistyped reply shows only in how the client reacts.
    static json::object Obj(std::string_view text) {
        auto v = json::Parse(text, "NetTest");
        return v && v->is_object() ? v->get_object() : json::object{};
    }

    // Gate query answered with the connector at 127.0.0.1:4010.
    void ConnectGate(std::string_view reply =
                         R"({"code":0,"host":"127.0.0.1","port":4010,"loginFlag":1,
                             "luaMd5":"m","minAppVersion":50})") {
        // Called only so that the login service exists before the gate replies.
        Login();
        Net().ConnectToGateServer("");
        FakeNetConnection& gate = network.Last();
        gate.BringUp();
        gate.Answer(gate.requests.at(0).id, Obj(reply));
    }

    // A guest login through the gate, answered with `reply`.
    FakeNetConnection& LoginGuest(std::string_view reply = R"({"type":"S2CLogin",
        "serverTime":1767225600000,"profile":{"_id":"p1","island":{"id":1,"name":"isle1"}}})") {
        ConnectGate();
        Login().Login("dev-1", "", "", "");
        // Read again after Login(), because Last() now names the connector and no longer the gate.
        FakeNetConnection& connector = network.Last();
        connector.BringUp();
        const auto* login = connector.Last("connector.entryHandler.login");
        // If no login request went out, nothing is answered and the connector is returned as it
        // stands.
        if (login)
            connector.Answer(login->id, Obj(reply));
        return connector;
    }

    // A member of the fixture, so it outlives TearDown, where the manager using its connections is
    // destroyed.
    FakeNetwork network;
    std::shared_ptr<RecordingNetUi> ui;
};

}  // namespace tolvaro::testing
