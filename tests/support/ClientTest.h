#pragma once

#include "app/ClientScenes.h"
#include "app/ClientServices.h"
#include "app/GameManager.h"
#include "app/LoginSceneController.h"
#include "app/SceneManager.h"
#include "core/FirebaseManager.h"
#include "core/LogManager.h"
#include "data/DownloadServices.h"
#include "data/ResManager.h"
#include "island/IslandServices.h"
#include "net/LoginManager.h"
#include "profile/HProfileManager.h"
#include "rewards/QKMenuController.h"
#include "slot/SlotServices.h"
#include "support/NetTestSupport.h"
#include "ui/CurrencyController.h"
#include "ui/EffectManager.h"
#include "ui/HudServices.h"
#include "ui/TopUIController.h"

namespace tolvaro::testing {

// Empties every services table, as a fresh process has them.
inline void ResetClientHookTables() {
    LoginManager::services() = {};
    LoginSceneController::services() = {};
    ResManager::services() = {};
    downloadServices() = {};
    HProfileManager::services() = {};
    TopUIController::services() = {};
    EffectManager::services() = {};
    CurrencyController::services() = {};
    hudServices() = {};
    slotServices() = {};
    islandServices() = {};
    LogManager::services() = {};
    FirebaseManager::services() = {};
    QKMenuController::services() = {};
}

// The client as `main` puts it together (its services and its scenes) over fake
// connections on the driven clock.
class ClientTest : public NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        ResetClientHookTables();
        ClientServices::Install();
        ClientScenes::RegisterAll();
    }
    void TearDown() override {
        if (GameManager::HasInstance())
            GameManager::Instance().ReleaseAll();
        Step(0.05);
        GameManager::DestroySelf();
        ResetClientHookTables();
        NetTest::TearDown();
    }
};

}  // namespace tolvaro::testing
