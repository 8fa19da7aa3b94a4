#pragma once

#include <memory>

#include "core/EventManager.h"
#include "data/ResManager.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "island/PlayerIslandManager.h"
#include "island/PlayerScene.h"
#include "net/LoginManager.h"
#include "net/NetManager.h"
#include "profile/HProfileManager.h"
#include "support/EngineTest.h"
#include "ui/EffectManager.h"
#include "ui/UIManager.h"

namespace tolvaro::testing {

// A real player scene on the driven clock. Each case ends with the scene, the island it made
// and every screen gone, and the services a scene touches released.
class PlayerSceneFixture : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventManager::Release();
        HProfileManager::Release();
    }
    void TearDown() override {
        scene.reset();
        if (auto* island = SceneLoader::FindComponent<PlayerIslandManager>(true))
            Node::Destroy(island->node());
        UIManager::DestroySelf();
        EffectManager::DestroySelf();
        Step(0);
        ResManager::Release();
        LoginManager::Release();
        NetManager::DestroySelf();
        HProfileManager::Release();
        EventManager::Release();
        EngineTest::TearDown();
    }

    std::unique_ptr<PlayerScene> scene = std::make_unique<PlayerScene>();
};

}  // namespace tolvaro::testing
