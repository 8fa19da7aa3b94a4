/*
 * Drives the wild-card button of the HUD and the offer made on entering the album panel. Cards go
 * into the bag with a chosen time left, and simulated time or an event makes the button look
 * again. Taps go through the input system to the choice dialog, and one test follows the exchange
 * from there through a faked server answer to the result popup. The fixture sets the server clock
 * once, and both card expiry and the button's countdown are measured against it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CardWiring.h"
#include "cards/CardPanelController.h"
#include "cards/QKWildCardController.h"
#include "cards/QKWildCardEntryController.h"
#include "cards/WildCardPopups.h"
#include "core/EventManager.h"
#include "engine/ui/Input.h"
#include "hud/TopUIController.h"
#include "net/LoginManager.h"
#include "support/CardTestSupport.h"
#include "support/TestIsolation.h"
#include "ui/HudServices.h"
#include "ui/UIPopupMaskController.h"

namespace tolvaro {
namespace {

constexpr const char* kExchange = "logic.logicHandler.exchangeWildCard";
// Server time in milliseconds, the unit of expiredTime as well.
constexpr int64_t kNow = 1'000'000;

class WildCardEntryTest : public testing::CardTest {
  protected:
    void SetUp() override {
        CardTest::SetUp();
        WriteSets(3);
        connector = &LoginGuest();
        LoadPlayer(2, {{201, 1}});
        LoginManager::Instance().updateServerTime(kNow);
    }
    // The panel goes first, while the player and managers that CardTest set up are still there.
    // Tests that made no panel leave the handle empty.
    void TearDown() override {
        if (_panel)
            Node::Destroy(*_panel);
        Step(0);
        CardTest::TearDown();
    }
    // The HUD as the player scene opens it, with the wild-card button attached.
    QKWildCardEntryController& Entry() {
        auto* hud = UIManager::Instance().OpenPanel<TopUIController>();
        EXPECT_NE(hud, nullptr);
        hud->Init(2);
        QKWildCardEntryController* entry = QKWildCardEntryController::AttachTo(hud->node());
        EXPECT_NE(entry, nullptr);
        EXPECT_EQ(QKWildCardEntryController::Find(), entry);
        return *entry;
    }
    // Takes seconds but stores milliseconds: Wild(1, 10) expires at 1'000'000 + 10 * 1000 =
    // 1'010'000. The guid tells apart cards that are otherwise the same.
    static Item Wild(int64_t guid, int64_t secondsLeft) {
        Item wild(ItemType::WildCard, 1, 1);
        wild.guid = guid;
        wild.expiredTime = kNow + secondsLeft * 1000;
        return wild;
    }
    static QKWildCardController* Choice() {
        return UIManager::Instance().FindUI<QKWildCardController>();
    }
    // True while the UI's interaction mask swallows touches; a mask that does not exist counts as
    // not blocking.
    static bool Blocked() {
        UIManager& ui = UIManager::Instance();
        return ui.interactMask && ui.interactMask->isForbidTouch();
    }
    testing::FakeNetConnection* connector = nullptr;
    Handle<Node> _panel;
};

TEST_F(WildCardEntryTest, TheButtonCountsUnexpiredWildCardsAndGoesWithTheLastOne) {
    QKWildCardEntryController& entry = Entry();
    EXPECT_FALSE(entry.node().activeSelf()) << "an empty bag";
    Cards().addWildCard(Wild(1, 10));
    Cards().addWildCard(Wild(2, 3600));
    // Adding a card raises no event here, so the button is given a second to notice the bag by
    // itself.
    Advance(1);
    ASSERT_TRUE(entry.node().activeSelf());
    EXPECT_EQ(entry.Shown(), 2);
    EXPECT_EQ(entry.countLabel->text, "2");
    EXPECT_EQ(entry.timeLabel->text, "00:00:09") << "the first one's time left";
    Advance(10);
    EXPECT_EQ(entry.Shown(), 1) << "the first expired";
    EXPECT_EQ(entry.countLabel->text, "1");
    // 11 seconds have passed since the cards were added: 3600 - 11 = 3589 seconds, which is 59
    // minutes and 49 seconds.
    EXPECT_EQ(entry.timeLabel->text, "00:59:49");
    Advance(3600);
    EXPECT_FALSE(entry.node().activeSelf()) << "the last expired";
    EXPECT_EQ(entry.Shown(), 0);
}

TEST_F(WildCardEntryTest, ATapOffersTheFirstUnexpiredWildCardUnlessTheSlotHoldsThePlayer) {
    QKWildCardEntryController& entry = Entry();
    Cards().addWildCard(Wild(1, 2));
    Cards().addWildCard(Wild(2, 3600));
    // Makes the button look at the bag at once instead of waiting for its next tick.
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnWildCardEvent);
    ASSERT_TRUE(entry.node().activeSelf());
    bool slotHolds = true;
    int asked = 0;
    hudServices().canLeaveSlot = [&](bool stopAuto) {
        EXPECT_TRUE(stopAuto);
        ++asked;
        return !slotHolds;
    };
    // The tap itself succeeds, as the button was hit; the veto stops the dialog, not the input.
    EXPECT_TRUE(Input::Tap(entry.node())) << Input::LastMiss();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Choice(), nullptr) << "an auto-spin holds the player";
    slotHolds = false;
    // The first one expires between two looks of the button: the tap offers the second.
    Advance(2.5);
    EXPECT_TRUE(Input::Tap(entry.node())) << Input::LastMiss();
    ASSERT_NE(Choice(), nullptr);
    EXPECT_EQ(Choice()->wildCardItem.guid, 2);
}

TEST_F(WildCardEntryTest, TheChoiceMadeFromTheButtonBooksTheCardAndTakesTheButtonAway) {
    // Connects the card services for real, and is done before the button exists.
    InstallCardWiring();
    QKWildCardEntryController& entry = Entry();
    Cards().addWildCard(Wild(77, 3600));
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnWildCardEvent);
    ASSERT_TRUE(Input::Tap(entry.node())) << Input::LastMiss();
    Advance(0.5);
    QKWildCardController* choice = Choice();
    ASSERT_NE(choice, nullptr);
    // Card 205 is not among the player's cards at the start, which holds only 201, so a count of 1
    // later can come only from the exchange.
    choice->OnTapCard(205);
    choice->OnSelect();
    auto* confirm = UIManager::Instance().FindUI<QKWildCardConfirmController>();
    ASSERT_NE(confirm, nullptr);
    confirm->OnConfirm();
    Step(0);
    // The answer must carry the id of the request it belongs to, so the sent call is looked up
    // first.
    const auto* sent = connector->Last(kExchange);
    ASSERT_NE(sent, nullptr);
    connector->Answer(sent->id, Obj(R"({"type":"S2CExchangeWildCard",
        "normalCard":{"itemType":6,"itemId":205,"itemCount":1}})"));
    Step(0);
    EXPECT_EQ(PM().GetCardCount(205), 1);
    auto* result = UIManager::Instance().FindUI<QKWildCardChooseOverController>();
    ASSERT_NE(result, nullptr);
    Advance(0.6);
    result->OnTap();
    Advance(0.5);
    EXPECT_FALSE(entry.node().activeSelf()) << "hidden on the result's event, not a tick later";
}

// The first entry, with an empty bag, shows that the offer depends on a card and not on the entry
// alone. Re-entry blocks touches during the wait, so the player cannot open something else before
// the choice appears: nothing at 0.3 s, the dialog by 0.6 s.
TEST_F(WildCardEntryTest, EnteringTheAlbumPanelOffersAWaitingWildCardAfterHalfASecond) {
    Node& parent = Node::Create("Panels");
    _panel = &parent;
    CardPanelController* panel = CardPanelController::Create(parent);
    ASSERT_NE(panel, nullptr);
    panel->onPreEnter();
    panel->onEnter();
    Advance(1);
    EXPECT_EQ(Choice(), nullptr) << "nothing in the bag";
    Cards().addWildCard(Wild(5, 3600));
    panel->onLeave(PanelEnum::Shop);
    panel->onPreEnter();
    panel->onEnter();
    EXPECT_TRUE(Blocked());
    Advance(0.3);
    EXPECT_EQ(Choice(), nullptr);
    Advance(0.3);
    EXPECT_FALSE(Blocked());
    ASSERT_NE(Choice(), nullptr);
    EXPECT_EQ(Choice()->wildCardItem.guid, 5);
}

}  // namespace
}  // namespace tolvaro
