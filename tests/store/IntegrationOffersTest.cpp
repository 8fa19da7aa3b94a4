#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/ClientScenes.h"
#include "app/SceneManager.h"
#include "app/checks/CheckManager.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "profile/HProfileManager.h"
#include "sdk/PurchaseService.h"
#include "store/QKAchievementPackController.h"
#include "store/QKFirstChargeController.h"
#include "store/QKPackMainController.h"
#include "store/QKStoreRewardController.h"
#include "store/StoreManager.h"
#include "support/LiveClientTest.h"
#include "support/LoginOffers.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kSale = "com.quillory.velmorastin.supersale1";

// The offers the guest meets at login against the local server: the login names two special
// offers, the catalogue a first-purchase product and an achievement pack for island 1.
class IntegrationOffersTest : public testing::LiveClientTest {};

TEST_F(IntegrationOffersTest, TheLoginQueueOpensTheOffersInTurnAndABoughtOneIsGrantedOnce) {
    sdk::PurchaseService& platform = sdk::PurchaseService::Instance();
    platform.SetListedProduct({kSale, "US$4.99", "Sale", 4.99});
    // The server grants each order once for as long as it runs: a fresh order every run.
    const std::string order =
        "it-offer-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    platform.QueuePurchase(sdk::PurchaseService::Purchased(order));
    SceneLoader::LoadScene(ClientScenes::kLoginScene);
    ASSERT_TRUE(WaitFor([] { return Login() && Login()->LoginNodeShown(); }));
    ASSERT_TRUE(Input::Tap("LoginUI/LoginNode/BtnGuest")) << Input::LastMiss();
    ASSERT_TRUE(WaitFor(
        [] {
            return CheckManager::HasInstance() &&
                   CheckManager::Instance().Running(CheckManager::Queue::Login);
        },
        20));

    // Each offer is noted as it opens and closed, but the first special offer is bought: its
    // grant is presented by the store's reward popup, after which the offer closes itself.
    std::vector<std::string> opened;
    int64_t coins = 0;
    int grantsShown = 0;
    bool bought = false;
    UIManager& ui = UIManager::Instance();
    auto note = [&](UIPopupBase* popup, const std::string& what) {
        if (opened.empty() || opened.back() != what)
            opened.push_back(what);
        popup->Close();
    };
    ASSERT_TRUE(WaitFor(
        [&] {
            if (auto* reward = ui.FindUI<QKStoreRewardController>()) {
                if (!reward->onceFlag) {
                    ++grantsShown;
                    coins = HProfileManager::Instance().Coins();
                    reward->onCollect();
                }
            } else if (auto* first = ui.FindUI<QKFirstChargeController>()) {
                note(first, "first purchase " + first->priceLabel->text);
            } else if (auto* pack = ui.FindUI<QKPackMainController>()) {
                if (pack->activityId == 9005 && !bought) {
                    bought = true;
                    opened.push_back("special offer 9005 " + pack->availableLabel->text);
                    pack->onBuy();
                } else if (pack->activityId != 9005) {
                    note(pack, "special offer " + std::to_string(pack->activityId));
                }
            } else if (auto* achievement = ui.FindUI<QKAchievementPackController>()) {
                note(achievement, "achievement pack " + achievement->multiplierLabel->text);
            } else {
                testing::CloseLoginOffer();  // the coupon's introduction and its inbox
            }
            return !CheckManager::Instance().Running(CheckManager::Queue::Login);
        },
        30))
        << "the login checks did not end";
    EXPECT_EQ(opened,
              (std::vector<std::string>{"first purchase $1.99", "special offer 9005 Available: 3/3",
                                        "special offer 9006", "achievement pack X3"}));
    EXPECT_EQ(grantsShown, 1);
    EXPECT_EQ(Server().Requests("logic.logicHandler.grantProduct").size(), 1u);
    Pump(1);
    EXPECT_EQ(HProfileManager::Instance().Coins(), coins + 2000000) << "credited once";
    EXPECT_EQ(ui.FindUI<QKPackMainController>(), nullptr);
    EXPECT_GE(HProfileManager::Instance().Profile().iapCount, 1);
}

}  // namespace
}  // namespace tolvaro
