/*
 * Checks that the store answers requests which other parts of the client raise as events. One test
 * sends such an event and looks at the popups that result, and the other counts the listeners
 * before and after the store manager is released.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "events/StoreAskParams.h"
#include "store/StoreController.h"
#include "store/StoreTestSupport.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using Keys = EventManager::Keys;

class StoreAsksTest : public testing::StoreTest {
  protected:
    void TearDown() override {
        // The popups go first, while the store they show still exists, and a step of no time
        // follows before the base fixture takes down the rest.
        UIManager::DestroySelf();
        Step(0);
        StoreTest::TearDown();
    }
};

TEST_F(StoreAsksTest, TheCardChestsAskOpensTheStoreThereAndThenClosesThePopupItReplaces) {
    NoticeController* album = NoticeController::Show("Notice", "the album's card pack");
    ASSERT_NE(album, nullptr);
    OpenStoreCardChestsParam ask;
    // The handle names the popup that has to make way once the store is open.
    ask.replaced = Handle<UIPopupBase>(album);
    EventManager::Instance().TriggerEvent(Keys::OpenStoreCardChests, &ask);
    Advance(1);
    auto* store = UIManager::Instance().FindUI<StoreController>();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->openType, StoreController::kOpenAtCardChests);
    EXPECT_EQ(UIManager::Instance().FindUI<NoticeController>(), nullptr);
}

TEST_F(StoreAsksTest, TheStoreTakesItsAsksWhileItLives) {
    for (std::string_view key : {Keys::OpenStoreCardChests, Keys::CoinOfferAsked})
        EXPECT_EQ(EventManager::Instance().ListenerCount(key), 1u) << key;
    // A listener left behind would be called for a store that is gone, so releasing the manager
    // must bring both counts from one to zero.
    StoreManager::Release();
    for (std::string_view key : {Keys::OpenStoreCardChests, Keys::CoinOfferAsked})
        EXPECT_EQ(EventManager::Instance().ListenerCount(key), 0u) << key;
    EventManager::Instance().TriggerEvent(Keys::OpenStoreCardChests);
    EXPECT_FALSE(StoreManager::HasInstance()) << "an ask made no store of its own";
}

}  // namespace
}  // namespace tolvaro
