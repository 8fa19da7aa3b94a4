#pragma once

#include "app/ClientScenes.h"
#include "app/ClientServices.h"
#include "app/GameManager.h"
#include "app/LoginSceneController.h"
#include "app/SceneManager.h"
#include "core/HookTables.h"
#include "support/NetTestSupport.h"

namespace tolvaro::testing {

// The client as `main` puts it together (its services and its scenes) over fake
// connections on the driven clock.
class ClientTest : public NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        HookTables::ResetAll();
        ClientServices::Install();
        ClientScenes::RegisterAll();
    }
    void TearDown() override {
        if (GameManager::HasInstance())
            GameManager::Instance().ReleaseAll();
        Step(0.05);
        GameManager::DestroySelf();
        HookTables::ResetAll();
        NetTest::TearDown();
    }
};

}  // namespace tolvaro::testing
