#pragma once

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
        LoginSceneController::services() = {};
        LiveNetTest::TearDown();
    }
    static LoginSceneController* Login() {
        return SceneLoader::FindComponent<LoginSceneController>(true);
    }
};

}  // namespace tolvaro::testing
