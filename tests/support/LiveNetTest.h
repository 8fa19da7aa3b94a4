#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/LoginReplyFeed.h"
#include "core/EventManager.h"
#include "core/HttpConstants.h"
#include "core/LocalStorage.h"
#include "data/ConfigManager.h"
#include "data/DownloadManager.h"
#include "engine/Engine.h"
#include "engine/Http.h"
#include "net/LoginManager.h"
#include "net/NetManager.h"
#include "net/NetUi.h"
#include "net/messages/LoginMessages.h"
#include "profile/HProfileManager.h"
#include "support/DevServer.h"
#include "support/FakeHttp.h"
#include "support/LoadMargin.h"
#include "support/NetTestSupport.h"

namespace tolvaro::testing {

// The network manager and login service on real sockets against the local game server. The
// engine is stepped with the real time that passes, so time-outs on the engine clock match the
// server's own timing.
class LiveNetTest : public DevServerFixture {
  protected:
    void SetUp() override {
        DevServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Engine::Instance().Reset();
        LocalStorage::DeleteAll();
        // Content comes from the local server's content port over libcurl.
        Http::SetTransport(nullptr);
        HttpConstants::SetContentOrigin("http://127.0.0.1:" +
                                        std::to_string(Server().ContentPort()));
        NetManager::DefaultSettings() = NetManager::Settings{};
        NetManager::DefaultSettings().GATE_PORT = Server().GatePort();
        udid = std::string("it-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        NetManager::DefaultSettings().deviceId = udid;
        LoginManager::services() = LoginManager::Services{};
        // The reply is applied as in the running client, and the first login's is kept.
        InstallLoginReplyFeed();
        LoginManager::services().applyReply = [this, apply = LoginManager::services().applyReply](
                                                  const QKS2CLogin& r, LoginManager::Reply kind) {
            apply(r, kind);
            if (kind == LoginManager::Reply::First)
                firstLogin = std::make_shared<QKS2CLogin>(r);
        };
        ui = std::make_shared<RecordingNetUi>();
        NetUi::Set(ui);
        testing::TestConnections() += EventManager::Instance().AddListener(
            EventManager::Keys::OnConnectServer, [this](IEventParam*) { ++connectServer; });
        _last = std::chrono::steady_clock::now();
    }
    void TearDown() override {
        LoginManager::Release();
        // The login reply fills the profile, the configuration and the download check.
        HProfileManager::Release();
        ConfigManager::Release();
        DownloadManager::Release();
        NetManager::DestroySelf();
        Pump(0.05);  // retired connections are deleted on the next frame
        EventManager::Release();
        NetUi::Set(nullptr);
        LoginManager::services() = LoginManager::Services{};
        NetManager::DefaultSettings() = NetManager::Settings{};
        HttpConstants::ResetContentOrigin();
        FakeHttp::InstallOffline();
        LocalStorage::DeleteAll();
        Engine::Instance().Reset();
    }

    // Runs frames with the real time that passed until `done`, for at most `seconds` of real
    // time (what an idle machine needs) times the load margin.
    bool WaitFor(const std::function<bool()>& done, double seconds = 10.0) {
        return RunUntil(done, seconds * kLoadMargin);
    }
    // Runs frames for `seconds` of real time.
    void Pump(double seconds) {
        RunUntil([] { return false; }, seconds);
    }
    void Frame() {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - _last).count();
        _last = now;
        Engine::Instance().Step(std::max(dt, 0.02));
    }

    // Gate query, then a guest login; true once logged in and the login's own follow-up
    // request (offline item changes) is answered.
    bool GuestLogin() {
        LoginManager::Instance();
        NetManager::Instance().ConnectToGateServer("");
        if (!WaitFor([this] { return connectServer > 0; }))
            return false;
        LoginManager::Instance().Login(udid, "", "", "");
        return WaitFor([] {
            return LoginManager::Instance().IsLogin() &&
                   NetManager::Instance().HandlerCount("QKS2CGetItemChange") == 0;
        });
    }

    // Control calls aimed at this test's player only, so that a request still in flight from an
    // earlier test cannot take them.
    DevServerTarget Me() const { return DevServerTarget::Uid(udid); }

    std::string udid;
    int connectServer = 0;
    std::shared_ptr<QKS2CLogin> firstLogin;
    std::shared_ptr<RecordingNetUi> ui;

  private:
    // At least one frame unless `done` already holds, however late this thread gets to run.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            Frame();
            if (std::chrono::steady_clock::now() > deadline)
                return done();
        }
        return true;
    }

    std::chrono::steady_clock::time_point _last;
};

}  // namespace tolvaro::testing
