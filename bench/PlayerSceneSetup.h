#pragma once

// The player's scene (island, slot and HUD) built the way the client enters it after a login,
// for benchmarks that step it: a player past the tutorial on the first island, whose island and
// slot bundles come from the dev content (build/dev/content, served as the content server
// would), the rest from the packaged bundles; no game server.
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/GameManager.h"
#include "core/ClientVersion.h"
#include "core/ServiceOwner.h"
#include "data/HttpConstants.h"
#include "engine/DeviceInfo.h"
#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/SceneLoader.h"
#include "island/PlayerIslandLoader.h"
#include "island/PlayerScene.h"
#include "profile/HProfileManager.h"
#include "support/LoginChecks.h"
#include "support/PlayerSceneSupport.h"
#include "ui/TopUIController.h"
#include "ui/UIManager.h"

namespace tolvaro::bench {

class PlayerSceneSetup {
  public:
    // Enters the scene and lets its opening animations and after-login checks end.
    PlayerSceneSetup() {
        _dataDir = std::filesystem::temp_directory_path() /
                   ("tolvaro-scene-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(_dataDir);
        setenv("TOLVARO_DATA_DIR", _dataDir.c_str(), 1);
        Http::SetTransport(std::make_shared<ContentFolder>());
        Engine::Instance().Reset();
        testing::UseSceneScreen();
        testing::LogInScenePlayer();

        GameManager::Instance();
        PlayerIslandLoader& loader = PlayerIslandLoader::Create();
        // The report may come on a frame after this set-up has ended.
        auto reported = std::make_shared<bool>(false);
        loader.LoadPlayerIsland(HProfileManager::Instance().profile->island,
                                [reported](bool ok) { *reported = ok; });
        for (int frame = 0; frame < 600 && !*reported; ++frame)
            Engine::Instance().Step(1.0 / 60);
        _islandLoaded = *reported && loader.IslandLoaded();
        _scene = std::make_unique<PlayerScene>();
        _scene->OnPrepareEnter({Handle<PlayerIslandLoader>(&loader)});
        _scene->OnEnter(nullptr);
        if (auto* hud = dynamic_cast<TopUIController*>(UIManager::Instance().topUIController.Get()))
            hud->Init(2);
        // The after-login checks end on the refusals of the missing server.
        testing::EndLoginChecks();
        Engine::Instance().Advance(3.0);
    }

    ~PlayerSceneSetup() {
        testing::LeavePlayerScene(_scene);
        ServiceOwner::ReleaseAll();
        DeviceInfo::Reset();
        Engine::Instance().Reset();
        Http::SetTransport(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(_dataDir, ec);
    }

    PlayerSceneSetup(const PlayerSceneSetup&) = delete;
    PlayerSceneSetup& operator=(const PlayerSceneSetup&) = delete;

    // Island, panels and HUD are all there.
    bool Built() const {
        return _islandLoaded && _scene && _scene->Built() &&
               static_cast<bool>(UIManager::Instance().topUIController);
    }

    // Nodes and components in every loaded scene, active or not.
    struct Census {
        size_t nodes = 0, activeNodes = 0, components = 0;
    };
    static Census Count() {
        Census census;
        SceneLoader::ForEachNode([&census](Node& node) {
            ++census.nodes;
            census.activeNodes += node.activeInHierarchy();
            census.components += node.componentCount();
            return false;
        });
        return census;
    }

  private:
    // The content server: a request for a file of the dev content gets it, any other is
    // refused at once.
    class ContentFolder : public Http::Transport {
      public:
        void Start(std::shared_ptr<HttpRequest> request) override {
            const std::string base = HttpConstants::ResServerUrlBase();
            const std::string& url = request->Options().url;
            const std::filesystem::path root = std::filesystem::path(TOLVARO_SOURCE_DIR) /
                                               "build/dev/content/android" /
                                               ("v" + std::to_string(kClientVersion));
            HttpResponse response;
            std::string body;
            if (url.starts_with(base) && url.find("..") == std::string::npos) {
                std::ifstream in(root / url.substr(base.size()), std::ios::binary);
                if (in)
                    body.assign(std::istreambuf_iterator<char>(in), {});
                if (in || in.eof()) {
                    request->Status(200);
                    request->Write(body);
                    response.outcome = HttpResponse::Outcome::Ok;
                    response.status = 200;
                    request->Finish(response);
                    return;
                }
            }
            request->Status(404);
            response.outcome = HttpResponse::Outcome::HttpError;
            response.status = 404;
            response.error = "not in the dev content";
            request->Finish(response);
        }
    };

    std::filesystem::path _dataDir;
    std::unique_ptr<PlayerScene> _scene;
    bool _islandLoaded = false;
};

}  // namespace tolvaro::bench
