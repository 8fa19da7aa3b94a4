#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/CardPanelController.h"
#include "cards/QKCardForChestBuyController.h"
#include "cards/QKCardPackPopupController.h"
#include "core/LocalStorage.h"
#include "engine/ui/Widgets.h"
#include "net/LoginManager.h"
#include "support/CardTestSupport.h"
#include "support/TestIsolation.h"
#include "support/TutorialSupport.h"
#include "ui/GuideMask.h"
#include "ui/GuideMaskController.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"

namespace tolvaro {
namespace {

// The one-time guide to the album's recycle entrance (tutorial step 502).
class RecycleGuideTest : public testing::CardTest {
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
        if (_panel)
            Node::Destroy(*_panel);
        Step(0);
        CardTest::TearDown();
    }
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
        std::vector<std::string> keys = testing::AllGuideKeys();
        std::erase(keys, GuideKey(GuideStep::CardForChestEntrance));
        if (!unlockSeen)
            std::erase(keys, GuideKey(GuideStep::CardForChestUnlock));
        GuideUtil::InitFinishedGuides(keys);
    }
    CardAlbumBase* EnterPanel() {
        if (!_panel)
            _panel = &Node::Create("Panels");
        CardPanelController* panel = CardPanelController::Create(*_panel);
        if (panel == nullptr)
            return nullptr;
        panel->show();
        panel->onPreEnter();
        panel->onEnter();
        return panel;
    }
    static GuideMaskBase* Circle() {
        if (!UIGuider::HasInstance())
            return nullptr;
        GuideMaskController* mask = UIGuider::Instance().GetOrCreateMaskGuide();
        return mask ? mask->shown() : nullptr;
    }
    Handle<Node> _panel;
};

TEST_F(RecycleGuideTest, TheGuideShowsOnceWhereThePlayerCanSeeAndUseTheEntrance) {
    struct Case {
        const char* name;
        bool popup;
        bool recycling;
        bool unlockSeen;
        bool wildCard;
        bool guided;
    };
    const Case cases[] = {
        {"panel after the unlock step", false, true, true, false, true},
        {"panel before the unlock step", false, true, false, false, false},
        {"popup before the unlock step", true, true, false, false, true},
        {"panel while a wild card waits", false, true, true, true, false},
        {"panel with recycling switched off", false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSwitch(c.recycling);
        Tutorial(c.unlockSeen);
        if (c.wildCard) {
            Item wild(ItemType::WildCard, 1, 1);
            wild.guid = 9;
            wild.expiredTime = 2'000'000;
            Cards().addWildCard(wild);
        }
        CardAlbumBase* album = nullptr;
        if (c.popup)
            album = QKCardPackPopupController::createAndPopup();
        else
            album = EnterPanel();
        ASSERT_NE(album, nullptr);
        EXPECT_EQ(Circle() != nullptr, c.guided);
        EXPECT_EQ(GuideUtil::IsGuideFinished(GuideStep::CardForChestEntrance), c.guided)
            << "the step is spent only by a guide the player saw";
        if (c.wildCard)
            Cards().removeWildCard(9);
        UIGuider::Instance().Hide();
        UIManager::DestroySelf();
        if (_panel)
            Node::Destroy(*_panel);
        Step(0);
        LocalStorage::SetBool(GuideKey(GuideStep::CardForChestEntrance), false, true);
    }
}

TEST_F(RecycleGuideTest, OnlyATapInsideTheCircleEndsTheGuideAndOpensTheChestList) {
    WriteSwitch(true);
    Tutorial(true);
    CardAlbumBase* album = EnterPanel();
    ASSERT_NE(album, nullptr);
    GuideMaskBase* circle = Circle();
    ASSERT_NE(circle, nullptr);
    circle->OnPointerClick({-10000, -10000});  // elsewhere: the guide stays
    EXPECT_NE(Circle(), nullptr);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKCardForChestBuyController>());
    const Vector3 at = WorldPosition(*album->cardForChestNode);
    circle->OnPointerClick({at.x, at.y});
    EXPECT_EQ(Circle(), nullptr);
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKCardForChestBuyController>());
    // The next entry leaves the entrance alone.
    UIManager::Instance().FindUI<QKCardForChestBuyController>()->Close();
    Advance(1);
    Node::Destroy(*_panel);
    Step(0);
    ASSERT_NE(EnterPanel(), nullptr);
    EXPECT_EQ(Circle(), nullptr);
}

}  // namespace
}  // namespace tolvaro
