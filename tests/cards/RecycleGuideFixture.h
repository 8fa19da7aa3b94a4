#pragma once

#include <string>
#include <vector>

#include "cards/CardPanelController.h"
#include "core/LocalStorage.h"
#include "net/LoginManager.h"
#include "support/CardTestSupport.h"
#include "support/TutorialSupport.h"
#include "ui/GuideMask.h"
#include "ui/GuideMaskController.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"

namespace tolvaro::testing {

// A player on island 2 with two card sets, ready to open the album where its recycle entrance
// may be guided. The game config and the finished tutorial steps are each test's to choose.
class RecycleGuideFixture : public CardTest {
  protected:
    void SetUp() override {
        CardTest::SetUp();
        WriteSets(2);
        LoginGuest();
        LoadPlayer(2, {});
        LoginManager::Instance().updateServerTime(1'000'000);
    }
    void TearDown() override {
        if (UIGuider::HasInstance())
            UIGuider::Instance().Hide();
        if (Node* panels = _panels.Get())
            Node::Destroy(*panels);
        Step(0);
        CardTest::TearDown();
    }
    // The album's recycling switched on or off, read again as the login reads it.
    static void WriteSwitch(bool recycling) {
        WriteTable("game_config",
                   std::string(R"({"generalConfig":{"cardCollect":{"openIslandId":1}},
            "systemBool":{"card_for_chest":)") +
                       (recycling ? "1" : "0") + R"(},
            "cards_for_chests":{"chests":[{"boxId":1,"costStars":10,"cd":60,
                "maxSkipCDCount":2,"islandRange":[1,-1]}]}})");
        ConfigManager::Release();
        TableManager::ReleaseForTests();
        ConfigManager::Instance().initConfig(nullptr);  // as the login does
    }
    // The server's list: every step but 502, and 501 only when `unlockSeen`.
    static void Tutorial(bool unlockSeen) {
        std::vector<std::string> keys = AllGuideKeys();
        std::erase(keys, GuideKey(GuideStep::CardForChestEntrance));
        if (!unlockSeen)
            std::erase(keys, GuideKey(GuideStep::CardForChestUnlock));
        GuideUtil::InitFinishedGuides(keys);
    }
    // The album panel entered as the scene switcher enters it, under one "Panels" node.
    CardPanelController* EnterPanel() {
        if (!_panels)
            _panels = &Node::Create("Panels");
        CardPanelController* panel = CardPanelController::Create(*_panels);
        if (panel == nullptr)
            return nullptr;
        panel->show();
        panel->onPreEnter();
        panel->onEnter();
        return panel;
    }
    // The guide's circle on screen, if any.
    static GuideMaskBase* Circle() {
        if (!UIGuider::HasInstance())
            return nullptr;
        GuideMaskController* mask = UIGuider::Instance().GetOrCreateMaskGuide();
        return mask ? mask->shown() : nullptr;
    }
    Handle<Node> _panels;
};

}  // namespace tolvaro::testing
