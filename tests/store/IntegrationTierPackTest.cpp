#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <string>

#include "app/ClientScenes.h"
#include "app/SceneManager.h"
#include "app/checks/CheckManager.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "profile/HProfileManager.h"
#include "sdk/PurchaseService.h"
#include "store/MultiTiersPackActivity.h"
#include "store/MultiTiersPackIntroduceController.h"
#include "store/PackCellBase.h"
#include "store/QKStoreRewardController.h"
#include "store/StoreManager.h"
#include "support/LiveClientTest.h"
#include "support/LoginOffers.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kJoin = "logic.activityHandler.joinActivity";
constexpr const char* kClaim = "logic.activityHandler.claimMultiTierFree";
constexpr const char* kGrant = "logic.logicHandler.grantProduct";
constexpr int32_t kPack = 9007;

// The multi-tier pack of the local server's login (tier 1 paid, tier 2 free, tier 3 paid twice)
// as the login checks open it for a player the join names it for.
class IntegrationTierPackTest : public testing::LiveClientTest {
  protected:
    // The scripted session's join reply, which names the pack.
    static json::object JoinNamingThePack() { return SessionReplies("tiers").at(0).as_object(); }
    static MultiTiersPackIntroduceController* Popup() {
        return UIManager::Instance().FindUI<MultiTiersPackIntroduceController>();
    }
    static bool Idle() {
        MultiTiersPackIntroduceController* p = Popup();
        return p && p->node().activeSelf() && !p->animFlag && !p->claimFlag;
    }
    static int64_t Coins() { return HProfileManager::Instance().Coins(); }
    // The requests of the route since the test began (the suites take turns with the server).
    std::vector<testing::DevServerRequest> Mine(const char* route) const {
        return Server().Requests(route, since);
    }

    int64_t since = 0;
};

TEST_F(IntegrationTierPackTest, TheLoginChecksOpenThePackWhoseTiersAreGrantedOnceAndGoOn) {
    const auto earlier = Server().Requests();
    since = earlier.empty() ? 0 : earlier.back().seq;
    // Queued for whoever joins next: the player logs in through the login screen below.
    ASSERT_TRUE(Server().QueueReply(kJoin, JoinNamingThePack()));
    SceneLoader::LoadScene(ClientScenes::kLoginScene);
    ASSERT_TRUE(WaitFor([] { return Login() && Login()->LoginNodeShown(); }));
    ASSERT_TRUE(Input::Tap("LoginUI/LoginNode/BtnGuest")) << Input::LastMiss();
    ASSERT_TRUE(WaitFor(InPlayerScene, 20)) << "no player scene";
    // The login's other offers open around the pack; the player closes them.
    ASSERT_TRUE(WaitFor([] { return !testing::CloseLoginOffer() && Idle(); }, 20))
        << "the login checks opened no pack";
    EXPECT_TRUE(CheckManager::Instance().Running(CheckManager::Queue::Login))
        << "the queue waits for the pack";
    MultiTiersPackIntroduceController* popup = Popup();
    ASSERT_EQ(popup->cellCount(), 3u);
    MultiTiersPackActivity* pack = popup->getActivity();
    ASSERT_EQ(pack->getTierIndex(), 0);

    // Tier 1 is paid: bought through the platform's store, granted by the server's push.
    sdk::PurchaseService& platform = sdk::PurchaseService::Instance();
    const std::string product = popup->cellAt(0)->product()->id;
    platform.SetListedProduct({product, "US$4.99", "Tier", 4.99});
    const std::string order =
        "it-tier-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    platform.QueuePurchase(sdk::PurchaseService::Purchased(order));
    const int64_t before = Coins();
    ASSERT_TRUE(Input::Tap(*popup->cellAt(0)->buttonNode.Get())) << Input::LastMiss();
    ASSERT_TRUE(WaitFor([&] { return pack->getTierIndex() == 1; })) << "no grant";
    ASSERT_TRUE(WaitFor(Idle));
    EXPECT_EQ(Coins(), before + 200000) << "presented and credited once";
    EXPECT_EQ(UIManager::Instance().FindUI<QKStoreRewardController>(), nullptr);
    EXPECT_TRUE(popup->cellAt(0)->doneImage->activeSelf());
    EXPECT_FALSE(popup->cellAt(1)->lockImage->activeSelf()) << "the next tier animated in";
    EXPECT_EQ(Mine(kGrant).size(), 1u);

    // Tier 2 is free: claimed on its own route, never as an empty purchase.
    ASSERT_TRUE(Input::Tap(*popup->cellAt(1)->buttonNode.Get())) << Input::LastMiss();
    ASSERT_TRUE(WaitFor([&] { return pack->getTierIndex() == 2; })) << "no claim";
    ASSERT_TRUE(WaitFor(Idle));
    EXPECT_EQ(Coins(), before + 250000);
    const auto claims = Mine(kClaim);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].body.at("activityId"), kPack);
    EXPECT_EQ(claims[0].body.at("tierIndex"), 1);
    EXPECT_EQ(Mine(kGrant).size(), 1u);
    EXPECT_EQ(popup->cellAt(2)->buyCountLabel->text, "2/2");

    popup->onClose();
    ASSERT_TRUE(WaitFor([] {
        testing::CloseLoginOffer();
        return !CheckManager::Instance().Running(CheckManager::Queue::Login);
    })) << "the login checks go on after the pack";
}

}  // namespace
}  // namespace tolvaro
