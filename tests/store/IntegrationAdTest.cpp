/*
 * Logs a guest in through the real login scene, shows a rewarded video with scripted SDK callbacks
 * and collects the reward from the local server. It then sends the same claim again by hand, past
 * the popup, to see it refused. Each stage waits for a visible state before going on, since the
 * replies arrive over a live connection.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/ClientScenes.h"
#include "app/SceneManager.h"
#include "app/checks/CheckManager.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "net/NetManager.h"
#include "net/messages/StoreMessages.h"
#include "profile/HProfileManager.h"
#include "sdk/AdMediation.h"
#include "store/ads/AdManager.h"
#include "store/ads/QKAdRewardController.h"
#include "support/LiveClientTest.h"
#include "support/LoginOffers.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kClaim = "logic.logicHandler.claimAdReward";

// A rewarded video of the guest against the local server: the configuration after login, a
// watched video claimed by its impression and paid from the server's own count, and the same
// impression refused when claimed again.
class IntegrationAdTest : public testing::LiveClientTest {
  protected:
    static int32_t Spins() { return HProfileManager::Instance().Spins(); }
};

TEST_F(IntegrationAdTest, AWatchedVideoIsPaidOncePerImpression) {
    // Set before the scene loads, so that loads requested during login are filled and the slot can
    // become ready in the wait below.
    sdk::AdMediation::Instance().SetFillLoads(true);
    SceneLoader::LoadScene(ClientScenes::kLoginScene);
    ASSERT_TRUE(WaitFor([] { return Login() && Login()->LoginNodeShown(); }));
    ASSERT_TRUE(Input::Tap("LoginUI/LoginNode/BtnGuest")) << Input::LastMiss();
    ASSERT_TRUE(WaitFor(InPlayerScene, 20)) << "no player scene";
    // The player closes the login's offers.
    ASSERT_TRUE(WaitFor(
        [] {
            // Runs on every poll, so offers that open one after another are each closed. The
            // HasInstance checks keep the poll from touching managers that do not exist yet.
            testing::CloseLoginOffer();
            return CheckManager::HasInstance() &&
                   !CheckManager::Instance().Running(CheckManager::Queue::Login) &&
                   AdManager::HasInstance() &&
                   AdManager::Instance().isRVReady(RewardAdType::SLOT_SCENE);
        },
        20));
    AdManager& ads = AdManager::Instance();
    EXPECT_EQ(ads.getRewardAdSlot(RewardAdType::MERGE_SCENE)->getCDTime(), 600);

    // The callbacks are queued first, as the show request that follows is what plays them.
    sdk::AdMediation::Instance().QueueShow(sdk::AdMediation::WatchedToTheEnd());
    ASSERT_TRUE(ads.showRewardVideo(
        RewardAdType::SLOT_SCENE,
        [](bool rewarded) {
            if (rewarded)
                QKAdRewardController::createAndPopup(RewardAdType::SLOT_SCENE, nullptr);
        },
        "slotIcon"));
    ASSERT_TRUE(WaitFor([] { return UIManager::Instance().FindUI<QKAdRewardController>(); }));
    auto* popup = UIManager::Instance().FindUI<QKAdRewardController>();
    // Read while the popup is open, because it is gone after collecting and the id is needed for
    // the repeated claim.
    const std::string impression = popup->impression();
    ASSERT_FALSE(impression.empty());
    const int32_t before = Spins();
    popup->onClickCollect();
    ASSERT_TRUE(WaitFor([] { return !UIManager::Instance().FindUI<QKAdRewardController>(); }));
    Pump(1);
    EXPECT_EQ(Spins(), before + 10);
    // Requests are counted before the manual claim below, so the single entry is the popup's own.
    const auto claims = Server().Requests(kClaim);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].body.at("impressionId"), json::value(impression));
    EXPECT_EQ(claims[0].body.at("adId"), 1);
    EXPECT_EQ(claims[0].body.at("count"), 1);

    // The same impression again: the server pays it no second time.
    QKC2SClaimAdReward again;
    again.adId = 1;
    again.islandId = ads.islandId();
    again.count = 1;
    again.impressionId = impression;
    // Stays empty until the callback has run, which is what the wait tests; a null reply becomes
    // -1, so it ends the wait but fails the 7004 check.
    std::optional<int> code;
    NetManager::Instance().Request(
        again, "QKS2CClaimAdReward",
        [&code](const NetManager::S2CPtr& reply) { code = reply ? reply->errorCode : -1; });
    ASSERT_TRUE(WaitFor([&code] { return code.has_value(); }));
    EXPECT_EQ(*code, 7004);
    // Leaves time for a wrongly paid second reward to show up before the spins are compared.
    Pump(0.5);
    EXPECT_EQ(Spins(), before + 10);
}

}  // namespace
}  // namespace tolvaro
