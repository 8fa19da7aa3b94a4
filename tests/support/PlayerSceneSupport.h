#pragma once

// The player's scene as the client enters it after a login and leaves it: shared by the HUD
// tests and the scene benchmark, so it holds no test framework.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/GameManager.h"
#include "core/DeviceHelper.h"
#include "core/EventManager.h"
#include "data/ResManager.h"
#include "engine/DeviceInfo.h"
#include "engine/Engine.h"
#include "engine/SceneLoader.h"
#include "events/ActivityManager.h"
#include "island/PlayerIslandManager.h"
#include "island/PlayerScene.h"
#include "net/LoginManager.h"
#include "net/NetManager.h"
#include "profile/HProfileManager.h"
#include "slot/SlotServices.h"
#include "support/TutorialSupport.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/UIManager.h"

namespace tolvaro::testing {

// The phone screen the scene is laid out on, in pixels.
inline constexpr float kSceneScreenWidth = 1080, kSceneScreenHeight = 1920;
inline constexpr int64_t kSceneServerNow = 1'800'000'000'000;

inline void UseSceneScreen() {
    DeviceFacts facts = DeviceInfo::Get();
    facts.screenWidth = static_cast<int>(kSceneScreenWidth);
    facts.screenHeight = static_cast<int>(kSceneScreenHeight);
    facts.safeArea = {0, 0, kSceneScreenWidth, kSceneScreenHeight};
    DeviceInfo::Set(facts);
}

// "player1" past the tutorial and its newbie spins, on island 1 with the first building at
// level 1, as the login leaves the profile and the server clock.
inline void LogInScenePlayer() {
    HProfile profile;
    profile._id = "player1";
    profile.coins = 1000;
    profile.spins = 50;
    profile.spinCount = 40;
    profile.island = Island{1, "island_1", 0, std::vector<int32_t>{1, 0, 0, 0, 0}};
    HProfileManager::Instance().SetProfile(profile, 10);
    FinishTutorial();
    LoginManager::Instance().updateServerTime(kSceneServerNow);
}

// Leaves the scene and releases what entering it made, users before what they use: the scene,
// the island it placed, the game and the HUD, then the services the login and the slot made.
inline void LeavePlayerScene(std::unique_ptr<PlayerScene>& scene) {
    if (scene)
        scene->Release();
    scene.reset();
    if (auto* island = SceneLoader::FindComponent<PlayerIslandManager>(true))
        Node::Destroy(island->node());
    GameManager::DestroySelf();
    slotServices() = SlotServices{};
    UIManager::DestroySelf();
    EffectManager::DestroySelf();
    DeviceHelper::DestroySelf();
    Engine::Instance().Step(0);
    ActivityManager::Release();
    HProfileManager::Release();
    LoginManager::Release();
    // The login service made the network manager; it must not carry one run's settings into
    // the next.
    NetManager::DestroySelf();
    EventManager::Release();
    ResManager::Release();
    AudioManager::Release();
}

}  // namespace tolvaro::testing
