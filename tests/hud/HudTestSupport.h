#pragma once

#include <string>

#include "app/GameManager.h"
#include "core/LocalStorage.h"
#include "engine/DeviceInfo.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Pointer.h"
#include "hud/TopUIController.h"
#include "island/PlayerIslandManager.h"
#include "island/PlayerScene.h"
#include "profile/HProfileManager.h"
#include "sdk/SoundManager.h"
#include "slot/SlotManager.h"
#include "support/EngineTest.h"
#include "support/LoginChecks.h"
#include "support/PackagedAudio.h"
#include "support/PlayerSceneSupport.h"
#include "support/TempDataDir.h"
#include "ui/EffectManager.h"
#include "ui/GuideUtil.h"
#include "ui/UIManager.h"

namespace tolvaro::testing {

// A player in the player scene with its HUD on a 1080 x 1920 screen: the gesture thresholds are
// 21.6 px to start a swipe and 108 px to change the panel.
class HudTest : public EngineTest {
  protected:
    static constexpr const char* kHud = "UIRoot/PanelRoot/TopUIController000";
    static constexpr float kWidth = kSceneScreenWidth, kHeight = kSceneScreenHeight;

    void SetUp() override {
        EngineTest::SetUp();
        UseSceneScreen();
        Pointer::Reset();
        EffectManager::services() = {};
        LogInScenePlayer();
        sdk::SoundManager::Instance().Reset();
    }
    void TearDown() override {
        Pointer::Reset();
        LeavePlayerScene(scene);
        EffectManager::services() = {};
        DeviceInfo::Reset();
        EngineTest::TearDown();
    }

    // Enters the player scene, which opens the HUD on the slot panel, then selects `panel`
    // the way a later entry does.
    TopUIController& OpenHud(int panel = 2) {
        GameManager::Instance();
        scene = std::make_unique<PlayerScene>();
        scene->OnPrepareEnter({});
        scene->OnEnter(nullptr);
        auto* hud = dynamic_cast<TopUIController*>(UIManager::Instance().topUIController.Get());
        EXPECT_NE(hud, nullptr);
        hud->Init(panel);
        EndLoginChecks();
        return *hud;
    }
    SlotManager& Slot() const { return *scene->getSlotManager(); }
    // How far panel `i` stands from its resting place, in UI units.
    float PanelOffset(int i) const {
        const Node* n = i == 3 ? &scene->getPlayerIslandManager()->node()
                               : scene->Root()->Find(std::string("Panels/") + kPanelNames[i]);
        const int shown = static_cast<int>(scene->ShownPanel());
        return n->transform().position.x * 100 - PlayerScene::ScreenWidth() * (i - shown);
    }
    bool PanelShown(int i) const {
        if (i == 2)
            return Slot().holder()->activeSelf();
        const Node* n = i == 3 ? &scene->getPlayerIslandManager()->node()
                               : scene->Root()->Find(std::string("Panels/") + kPanelNames[i]);
        return n->activeSelf();
    }
    static std::string HudPath(const std::string& child) { return std::string(kHud) + "/" + child; }
    static Node* At(const std::string& child) { return SceneLoader::FindNode(HudPath(child)); }
    // The screen pixel over a node's centre.
    static Vector2 PixelOf(const Node& node) {
        const Rect r = WorldRectOf(node);
        const float scale = kWidth / 640.0f;
        return {r.center().x * scale + kWidth / 2, r.center().y * scale + kHeight / 2};
    }
    static void Frame() { Engine::Instance().Step(1.0 / 60); }
    // A player still within the tutorial's newbie spins, or one past them.
    static void SetSpinCount(int32_t spinCount) {
        HProfile profile = HProfileManager::Instance().Profile();
        profile.spinCount = spinCount;
        HProfileManager::Instance().SetProfile(profile, 10);
    }
    static void BeNewbie() {
        SetSpinCount(0);
        GuideUtil::InitFinishedGuides({});
    }
    static void BeVeteran() { SetSpinCount(40); }
    // How often a sound was started.
    static int Count(const std::string& sound) {
        int n = 0;
        for (const auto& [id, audio] : sdk::SoundManager::Instance().Audios())
            n += audio.clip == sound;
        return n;
    }

    static constexpr const char* kPanelNames[5] = {"Shop", "Card", "Slot", "Island", "Rank"};
    static constexpr int64_t kServerNow = kSceneServerNow;
    std::unique_ptr<PlayerScene> scene;
    TempDataDir dataDir;
    PackagedAudio packagedAudio{dataDir.Path(),
                                {"get_small_coin", "shield_obtain", "shield_break", "shield_fly"}};
};

}  // namespace tolvaro::testing
