#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/EventManager.h"
#include "data/ResManager.h"
#include "island/IslandMessageManager.h"
#include "island/QKIslandMessageController.h"
#include "island/QKIslandMessageRealTimeController.h"
#include "net/LoginManager.h"
#include "profile/HProfileManager.h"
#include "social/AvatarAndNameHelper.h"
#include "support/LiveNetTest.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"

// Island messages against the local server: attacks on a guest's island pushed while the guest
// plays, and the list the next life's login fetches.
namespace tolvaro {
namespace {

constexpr const char* kFetch = "logic.logicHandler.getIslandMessages";
constexpr const char* kLogin = "connector.entryHandler.login";

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

json::object Message(int attackResult, int64_t timeMs) {
    return json::object{
        {"type", 0},         {"attackResult", attackResult},
        {"buildingType", 3}, {"buildingLevel", 2},
        {"time", timeMs},    {"player", json::object{{"_id", "p400001"}, {"name", "Ivo"}}}};
}

class IntegrationIslandMessageTest : public testing::LiveNetTest {
  protected:
    void SetUp() override {
        LiveNetTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Without the game manager the login feeds the player's state only: every successful
        // login fetches the island messages, as the game's does.
        LoginManager::services().applyReply = [apply = LoginManager::services().applyReply](
                                                  const QKS2CLogin& r, LoginManager::Reply kind) {
            apply(r, kind);
            if (kind != LoginManager::Reply::Refused)
                IslandMessageManager::Instance().RequestIslandMessages();
        };
        testing::TestConnections() += EventManager::Instance().AddListener(
            EventManager::Keys::IslandBeAttacked, [this](IEventParam*) { ++destroyed; });
    }
    void TearDown() override {
        UIManager::DestroySelf();
        IslandMessageManager::Release();
        AvatarAndNameHelper::Release();
        ResManager::Release();
        AudioManager::Release();
        LiveNetTest::TearDown();
    }
    static IslandMessageManager& Messages() { return IslandMessageManager::Instance(); }
    static int Shields() { return HProfileManager::Instance().Shields(); }
    static QKIslandMessageRealTimeController* Banner() {
        return UIManager::Instance().FindUI<QKIslandMessageRealTimeController>();
    }
    void Push(const json::object& msg) {
        ASSERT_EQ(Server().Push(
                      json::object{{"type", "S2CPushIslandMessage"}, {"islandMessage", msg}}, Me()),
                  1);
    }

    int destroyed = 0;
};

TEST_F(IntegrationIslandMessageTest, TwoPushedAttacksPlayInTurnAndTheNextLifeListsThemAsSeen) {
    ASSERT_TRUE(GuestLogin());
    ASSERT_TRUE(WaitFor(
        [] { return IslandMessageManager::HasInstance() && Messages().RequestedMessages(); }));
    EXPECT_FALSE(Messages().HasNewMessage());
    const int shields = Shields();
    ASSERT_GT(shields, 0);

    const json::object blocked = Message(0, NowMs() - 2000);
    const json::object hit = Message(1, NowMs() - 1000);
    Push(blocked);
    Push(hit);
    // The blocked attack shows first; the destroyed building waits for its banner to end.
    ASSERT_TRUE(WaitFor([&] { return Banner() != nullptr && Shields() == shields - 1; }));
    EXPECT_EQ(destroyed, 0);
    Handle<QKIslandMessageRealTimeController> first(Banner());
    ASSERT_TRUE(WaitFor([&] { return destroyed == 1; }, 6));
    EXPECT_FALSE(first) << "the second banner comes once the first has gone";
    EXPECT_NE(Banner(), nullptr);
    ASSERT_TRUE(WaitFor([] { return Messages().QueueLength() == 0 && Banner() == nullptr; }, 6));
    EXPECT_EQ(Shields(), shields - 1);
    EXPECT_EQ(destroyed, 1);

    // The client starts a new life (as after a long absence) and logs in again: the fetch lists
    // both, already seen, so there is no news and nothing is applied again.
    UIManager::DestroySelf();
    IslandMessageManager::Release();
    json::array listed{hit, blocked};
    ASSERT_TRUE(Server().QueueReply(
        kFetch, json::object{{"type", "S2CGetIslandMessages"}, {"islandMessages", listed}}, Me()));
    const size_t logins = Server().Requests(kLogin).size();
    ASSERT_EQ(Server().Drop(Me()), 1);
    ASSERT_TRUE(WaitFor(
        [&] {
            return Server().Requests(kLogin).size() > logins &&
                   IslandMessageManager::HasInstance() && Messages().RequestedMessages();
        },
        15));
    EXPECT_FALSE(Messages().HasNewMessage());
    ASSERT_EQ(Messages().GetIslandMessages().size(), 2u);
    EXPECT_EQ(Shields(), shields - 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Banner(), nullptr);

    auto* news = QKIslandMessageController::createAndPopup(nullptr);
    ASSERT_NE(news, nullptr);
    Pump(0.1);
    ASSERT_NE(news->Row(0), nullptr);
    EXPECT_TRUE(news->Row(0)->node().Find("AttackIcon")->activeSelf());
    ASSERT_NE(news->Row(1), nullptr);
    EXPECT_TRUE(news->Row(1)->node().Find("ShieldIcon")->activeSelf());
}

}  // namespace
}  // namespace tolvaro
