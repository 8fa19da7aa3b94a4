#pragma once

#include <boost/json.hpp>
#include <fstream>
#include <sstream>
#include <string>

#include "app/ClientScenes.h"
#include "app/ClientServices.h"
#include "app/GameManager.h"
#include "app/LoginSceneController.h"
#include "app/SceneManager.h"
#include "engine/SceneLoader.h"
#include "support/LiveNetTest.h"

namespace tolvaro::testing {

// The client as `main` puts it together (its services and its scenes) on real sockets against
// the local game server.
class LiveClientTest : public LiveNetTest {
  protected:
    void SetUp() override {
        LiveNetTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ClientServices::Install();
        ClientScenes::RegisterAll();
    }
    void TearDown() override {
        if (GameManager::HasInstance())
            GameManager::Instance().ReleaseAll();
        Pump(0.05);
        LiveNetTest::TearDown();
    }
    static LoginSceneController* Login() {
        return SceneLoader::FindComponent<LoginSceneController>(true);
    }
    // The player scene is the current one, with no switch under way.
    static bool InPlayerScene() {
        if (!SceneManager::HasInstance() || SceneManager::Instance().loadingInfo().NextScene)
            return false;
        IScene* current = SceneManager::Instance().GetCurrScene();
        return current && current->Type() == SceneType::Player;
    }
    // The replies the scripted session queues for one of its parts, oldest first.
    static boost::json::array SessionReplies(const std::string& part) {
        std::ifstream in(std::string(TOLVARO_SOURCE_DIR) + "/player/fixtures/" + part + ".json");
        std::stringstream text;
        text << in.rdbuf();
        return boost::json::parse(text.str()).at("replies").as_array();
    }
};

}  // namespace tolvaro::testing
