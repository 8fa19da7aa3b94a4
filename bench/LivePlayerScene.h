#pragma once

// The player's scene as the client runs it, for benchmarks that step it: the client's services
// and scenes as `main` puts them together, against a local game and content server of its own
// (devserver/, serving this build's content), a guest login through the login scene, the
// login's download and after-login checks, the offers the checks open closed as a player
// would close them; frames at the client's 60 Hz in real time, as Engine::Run steps them.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include <boost/json.hpp>

#include "app/ClientScenes.h"
#include "app/ClientServices.h"
#include "app/LoginSceneController.h"
#include "app/SceneManager.h"
#include "app/checks/CheckManager.h"
#include "core/HttpConstants.h"
#include "core/ServiceOwner.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "net/NetManager.h"
#include "support/LoginOffers.h"
#include "ui/UIManager.h"

namespace tolvaro::bench {

class LivePlayerScene {
  public:
    // Starts the server, logs in as a guest and waits (at most a minute of real time) until the
    // player scene shows with no popup open and the after-login checks are over.
    LivePlayerScene() {
        namespace fs = std::filesystem;
        const std::string tag = std::to_string(getpid());
        _dataDir = fs::temp_directory_path() / ("tolvaro-live-scene-bench-" + tag);
        _stateDir = fs::temp_directory_path() / ("tolvaro-live-scene-server-" + tag);
        fs::remove_all(_dataDir);
        fs::create_directories(_dataDir);
        setenv("TOLVARO_DATA_DIR", _dataDir.c_str(), 1);
        const std::string start = std::string("'") + TOLVARO_SOURCE_DIR +
                                  "/scripts/devserver-start.sh' '" + _stateDir.string() +
                                  "' --content '" + TOLVARO_BINARY_DIR + "/content' >/dev/null";
        _serverStarted = std::system(start.c_str()) == 0;
        if (!_serverStarted)
            return;
        std::ifstream in(_stateDir / "devserver.json");
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const auto state = json::Parse(text, "LivePlayerScene");
        const json::object* ports = state ? state->if_object() : nullptr;
        const json::value* gate = ports ? ports->if_contains("gatePort") : nullptr;
        const json::value* content = ports ? ports->if_contains("contentPort") : nullptr;
        if (!gate || !content || !gate->is_int64() || !content->is_int64())
            return;
        NetManager::DefaultSettings().GATE_PORT = static_cast<int>(gate->as_int64());
        HttpConstants::SetContentOrigin("http://127.0.0.1:" + std::to_string(content->as_int64()));

        ClientServices::Install();
        ClientScenes::RegisterAll();
        SceneLoader::LoadScene(ClientScenes::kLoginScene);
        _last = std::chrono::steady_clock::now();
        _ready = RunUntil([] {
                     auto* login = SceneLoader::FindComponent<LoginSceneController>(true);
                     return login && login->LoginNodeShown();
                 }) &&
                 Input::Tap("LoginUI/LoginNode/BtnGuest") && RunUntil([] {
                     testing::CloseLoginOffer();
                     return ShownPlayerScene() && CheckManager::HasInstance() &&
                            !CheckManager::Instance().Running(CheckManager::Queue::Login) &&
                            UIManager::Instance().popUpCount() == 0;
                 });
        // The HUD's and the panels' opening tweens end; what plays on from here is the
        // scene's own.
        for (int frame = 0; _ready && frame < 180; ++frame)
            Frame();
    }

    ~LivePlayerScene() {
        ServiceOwner::ReleaseAll();
        Engine::Instance().Reset();
        if (_serverStarted) {
            const std::string stop = std::string("'") + TOLVARO_SOURCE_DIR +
                                     "/scripts/devserver-stop.sh' '" + _stateDir.string() +
                                     "' >/dev/null 2>&1";
            (void)std::system(stop.c_str());
        }
        std::error_code ec;
        std::filesystem::remove_all(_dataDir, ec);
        std::filesystem::remove_all(_stateDir, ec);
    }

    LivePlayerScene(const LivePlayerScene&) = delete;
    LivePlayerScene& operator=(const LivePlayerScene&) = delete;

    // Logged in, on the player scene with nothing open over it.
    bool Ready() const { return _ready; }

    // One frame as Engine::Run steps it: the real time since the last, then a wait until the
    // frame's 1/60 s is over. Returns the seconds the step took.
    double Frame() {
        const auto start = std::chrono::steady_clock::now();
        const double dt = std::chrono::duration<double>(start - _last).count();
        _last = start;
        Engine::Instance().Step(dt);
        const auto stepped = std::chrono::steady_clock::now();
        std::this_thread::sleep_until(
            start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(1.0 / 60.0)));
        return std::chrono::duration<double>(stepped - start).count();
    }

    static bool ShownPlayerScene() {
        if (!SceneManager::HasInstance() || SceneManager::Instance().loadingInfo().NextScene)
            return false;
        const IScene* current = SceneManager::Instance().GetCurrScene();
        return current && current->Type() == SceneType::Player;
    }

  private:
    bool RunUntil(const std::function<bool()>& done, double seconds = 60.0) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Frame();
        }
        return true;
    }

    std::filesystem::path _dataDir, _stateDir;
    std::chrono::steady_clock::time_point _last;
    bool _serverStarted = false;
    bool _ready = false;
};

}  // namespace tolvaro::bench
