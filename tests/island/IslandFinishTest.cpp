/*
 * Takes the island finish popup from its delayed opening through the download to Next or a share,
 * and checks the build progress bar as well. PlayerOn sets the profile, Open pops the popup up and
 * moves past its delay, and the close callback adds to a counter, so a test can tell a single
 * close from a double one. The fake connector holds the share request until a test answers it or
 * lets the time-out pass. Sounds and held analytics are read afterwards to see what the popup left
 * behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "data/DownloadManager.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Node.h"
#include "engine/ui/Input.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "events/EventTestSupport.h"
#include "island/BattlePassShareSupport.h"
#include "island/IslandProgressController.h"
#include "island/IslandServices.h"
#include "island/QKIslandFinishController.h"
#include "model/ShareRecordParam.h"
#include "profile/HProfileManager.h"
#include "sdk/SocialNetwork.h"
#include "support/FakeHttp.h"
#include "support/HeldAnalytics.h"
#include "support/NetTestSupport.h"
#include "ui/AudioManager.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// The finish popup on the client's own UI manager over a fake connector and content server.
class IslandFinishTest : public testing::NetTest {
  protected:
    // The base fixture comes up before the guest logs in, and the tests answer requests through
    // the connector that the login returns.
    void SetUp() override {
        NetTest::SetUp();
        connector = &LoginGuest();
        LocaleManager::Instance().Init();
        TableManager::ResetLocaleTexts();
    }
    // The UI goes first, and a zero-length step lets its destruction finish while the managers are
    // still there. An open popup runs its close callback at this point, which still needs this
    // fixture.
    void TearDown() override {
        UIManager::DestroySelf();
        Step(0);
        ActivityManager::Release();
        ResManager::Release();
        AudioManager::Release();
        LocaleManager::Release();
        // Clears the hooks a test may have set, so that none reaches the next test.
        islandServices() = {};
        NetTest::TearDown();
    }
    // A player past the tutorial on `islandId`, so the popup's download asks the content
    // server.
    static void PlayerOn(int32_t islandId, int spins) {
        HProfile p;
        p._id = "p1";
        // The spin count decides whether the popup needs the content server: the tests pass 0 for
        // nothing to download and 100 for a real download.
        p.spinCount = spins;
        p.attackWeapon = 3;
        p.raidWeapon = 4;
        p.island = Island{islandId, "isle" + std::to_string(islandId), 0,
                          std::vector<int32_t>{0, 0, 0, 0, 0}};
        HProfileManager::Instance().SetProfile(p, 0);
    }
    // Returns null if the popup has not opened after the delay, so callers assert on it. The check
    // in the middle proves that it does not open at once.
    QKIslandFinishController* Open(int32_t islandId) {
        QKIslandFinishController::createAndPopup(islandId, [this] { ++closed; });
        EXPECT_EQ(UIManager::Instance().FindUI<QKIslandFinishController>(), nullptr);
        Advance(QKIslandFinishController::kOpenDelay + 0.5);
        return UIManager::Instance().FindUI<QKIslandFinishController>();
    }
    // False when the button is missing as well as when the tap does not reach it.
    bool Tap(QKIslandFinishController& popup, const char* button) {
        Node* n = popup.node().Find(std::string("subCanvas/buttonNode/") + button);
        return n && Input::Tap(*n);
    }
    static size_t Count(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<size_t>(std::count(names.begin(), names.end(), name));
    }
    // An id of 0 or less counts as silent, and so does a sound the audio manager no longer holds.
    static bool Playing(int audioId) {
        return audioId > 0 && AudioManager::Instance().getAudio(audioId) != nullptr;
    }

    testing::FakeNetConnection* connector = nullptr;
    int closed = 0;
};

TEST_F(IslandFinishTest, TheIslandLoadsBehindTheFireworksThenNextGoesOnOnceAndStopsTheSound) {
    PlayerOn(2, 0);  // before the tutorial's spins there is nothing to download
    QKIslandFinishController* popup = Open(2);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->islandId(), 2);
    EXPECT_TRUE(popup->ButtonsShown());  // loaded at once: no game flow to load into here
    EXPECT_TRUE(popup->FireworksShown());
    const int fireworks = popup->FireworksSoundId();
    EXPECT_TRUE(Playing(fireworks));
    EXPECT_EQ(popup->subCanvas->drawOrder(), (DrawOrder{"UI", 2}));
    EXPECT_TRUE(Tap(*popup, "NextButton"));
    EXPECT_EQ(closed, 1);
    popup->onNext();  // closing twice is ignored
    Advance(1.0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(UIManager::Instance().FindUI<QKIslandFinishController>(), nullptr);
    EXPECT_FALSE(Playing(fireworks));
    const auto names = testing::HeldAnalyticsNames();
    // Showing the popup logs this event even though the player never shares.
    EXPECT_EQ(Count(names, "share_show"), 1u);
}

TEST_F(IslandFinishTest, OnlyTheSecondAndThirdIslandsLogTheNewbieLevel) {
    // The held analytics pile up over all four popups, so they are read once, after the loop.
    for (int32_t island : {1, 2, 3, 4}) {
        PlayerOn(island, 0);
        QKIslandFinishController* popup = Open(island);
        ASSERT_NE(popup, nullptr);
        popup->onNext();
        Advance(1.0);
    }
    const auto names = testing::HeldAnalyticsNames();
    size_t levels = 0;
    // The two searches are joined by "or", so one name adds at most 1: islands 2 and 3 make 2.
    for (const auto& n : names)
        levels += n.find("_lv2") != std::string::npos || n.find("_lv3") != std::string::npos;
    EXPECT_EQ(levels, 2u);
    EXPECT_EQ(closed, 4);
}

TEST_F(IslandFinishTest, AFailingDownloadAsksToRetryEachTimeAndLoadsOnlyOnceItSucceeds) {
    // With 100 spins the popup has to fetch island 9, and the fetch fails in each round until the
    // profile changes.
    PlayerOn(9, 100);
    DownloadManager::retryPolicy() = {1, 0.1, 0.1, 1, 30.0};
    QKIslandFinishController* popup = Open(9);
    ASSERT_NE(popup, nullptr);
    // More rounds than any bound the player could be held to.
    constexpr int kRounds = 5;
    for (int round = 1; round <= kRounds; ++round) {
        NoticeController* notice = nullptr;
        // Polls for up to 100 x 0.05 = 5 seconds, since the notice comes when the download gives
        // up and not at a fixed moment. Stopping at the first sight of it lets the count-down be
        // read at its full value.
        for (int i = 0; i < 100 && !notice; ++i) {
            Step(0.05);
            notice = UIManager::Instance().FindUI<NoticeController>();
        }
        ASSERT_NE(notice, nullptr) << "round " << round;
        // The first download is round 1, so the number goes up with each accepted retry and not
        // with the notice itself.
        EXPECT_EQ(popup->DownloadRounds(), round);
        EXPECT_EQ(notice->CountDown(), QKIslandFinishController::kDownloadNoticeCountdown);
        EXPECT_FALSE(popup->ButtonsShown()) << "nothing loads from a cache that lacks the island";
        Node* yes = notice->node().Find("OkButton");
        ASSERT_NE(yes, nullptr);
        EXPECT_FALSE(Input::Tap(*yes)) << "no retry before the count-down ends";
        // The count-down shows 5 to 0, a second each; then the button appears.
        Advance(QKIslandFinishController::kDownloadNoticeCountdown + 1.5);
        EXPECT_EQ(popup->DownloadRounds(), round) << "the count-down alone retries nothing";
        // Before the last retry the player is back before the tutorial's spins, which need
        // nothing from the content server: that round succeeds.
        if (round == kRounds)
            PlayerOn(9, 0);
        ASSERT_TRUE(Input::Tap(*yes)) << "round " << round << ": " << Input::LastMiss();
        // Gives the answered notice time to go, so the next search does not find the old one.
        Advance(0.5);
    }
    Advance(2.0);
    EXPECT_EQ(UIManager::Instance().FindUI<NoticeController>(), nullptr);
    // Five rounds failed and the sixth succeeded.
    EXPECT_EQ(popup->DownloadRounds(), kRounds + 1);
    EXPECT_TRUE(popup->ButtonsShown());
    // Loading does not close the popup; it stays until a button is used.
    EXPECT_EQ(closed, 0);
}

TEST_F(IslandFinishTest, ShareCountsForTheBattlePassOnceThenSharesAndGoesOn) {
    PlayerOn(2, 0);
    testing::BattlePassRuns();
    std::vector<int32_t> passes;
    // Declared after the list it fills, so the connection is released before the list is
    // destroyed.
    const ScopedConnection records = testing::KeepShareRecords(passes);
    sdk::SocialNetwork::ShareResult posted;
    posted.postId = "post-1";
    sdk::SocialNetwork::Instance().QueueShare(posted);
    QKIslandFinishController* popup = Open(2);
    ASSERT_NE(popup, nullptr);
    const int fireworks = popup->FireworksSoundId();
    // Without a real id the later check that the sound has stopped would pass even if none had
    // ever started.
    ASSERT_GT(fireworks, 0);
    EXPECT_TRUE(Tap(*popup, "ShareButton"));
    // The second tap still lands on the button, so it is the popup that must hold back a second
    // request.
    EXPECT_TRUE(Tap(*popup, "ShareButton"));  // one request at a time
    EXPECT_TRUE(popup->SharePending());
    const auto* sent = connector->Last("logic.socialHandler.share");
    ASSERT_NE(sent, nullptr);
    size_t requests = 0;
    // All requests are counted by route, because the last one alone would not reveal a duplicate.
    for (const auto& r : connector->requests)
        requests += r.route == "logic.socialHandler.share";
    EXPECT_EQ(requests, 1u);
    connector->Answer(
        sent->id, Obj(R"({"type":"S2CShare","activityData":[{"activityId":7,"activityType":3}]})"));
    // No time passes in these two steps: they let the answer and the share that follows it run, so
    // the time-out plays no part.
    Step(0);
    Step(0);
    EXPECT_EQ(passes, std::vector<int32_t>{7});
    const auto shares =
        sdk::SocialNetwork::Instance().Calls().CallsOf("SocialNetwork", "ShareLink");
    ASSERT_EQ(shares.size(), 1u);
    // The link is matched by its ending, so the part before it may differ.
    EXPECT_TRUE(
        std::string(shares[0].args.at("contentUrl").as_string()).ends_with("finish_share.html"));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Playing(fireworks));  // also after a share
    const auto names = testing::HeldAnalyticsNames();
    // One event each, although the button was tapped twice.
    for (const char* event : {"share_show", "share_click", "share_end"})
        EXPECT_EQ(Count(names, event), 1u) << event;
}

TEST_F(IslandFinishTest, AShareTimeOutStillSharesAndAGonePopupStillRunsItsCloseOnce) {
    PlayerOn(2, 0);
    testing::BattlePassRuns();
    QKIslandFinishController* popup = Open(2);
    ASSERT_NE(popup, nullptr);
    // The request is left unanswered, so the time-out is what moves the share on.
    popup->onShare();
    EXPECT_TRUE(popup->SharePending());
    Advance(QKIslandFinishController::kShareTimeout + 0.5);
    EXPECT_EQ(sdk::SocialNetwork::Instance().Calls().CallsOf("SocialNetwork", "ShareLink").size(),
              1u);
    EXPECT_EQ(closed, 1);  // the share's answer went on

    PlayerOn(3, 0);
    // The share above left the counter at 1; it starts again for the second popup.
    closed = 0;
    popup = Open(3);
    ASSERT_NE(popup, nullptr);
    // No button is pressed here: destroying the UI has to run the close callback by itself, or
    // whatever waits for the popup would never go on.
    UIManager::DestroySelf();
    Step(0);
    EXPECT_EQ(closed, 1);
}

// The pass's record of a share is taken whenever the server answers: after the popup has gone,
// or after the time-out let the share go ahead; once, however often the answer comes.
TEST_F(IslandFinishTest, AShareAnsweredLateOrWithoutItsPopupStillCountsForThePassOnce) {
    struct Case {
        const char* name;
        // True lets the share time out before the reply comes; false destroys the popup first.
        bool late;
    };
    for (const Case& c : {Case{"the popup gone first", false}, Case{"after the time-out", true}}) {
        SCOPED_TRACE(c.name);
        // Gives each case a fresh fixture within one test. The calls stay paired, since the
        // framework has already run SetUp and will run TearDown at the end. SetUp also renews the
        // connector pointer.
        TearDown();
        SetUp();
        closed = 0;
        PlayerOn(2, 0);
        testing::BattlePassRuns();
        std::vector<int32_t> passes;
        const ScopedConnection records = testing::KeepShareRecords(passes);
        QKIslandFinishController* popup = Open(2);
        ASSERT_NE(popup, nullptr);
        popup->onShare();
        const auto* sent = connector->Last("logic.socialHandler.share");
        ASSERT_NE(sent, nullptr);
        // Copied now, because the answer is sent only after the popup has gone or timed out.
        const uint32_t id = sent->id;
        if (c.late) {
            Advance(QKIslandFinishController::kShareTimeout + 0.5);
            EXPECT_EQ(closed, 1);  // the share went ahead
        } else {
            UIManager::DestroySelf();
            Step(0);
        }
        const auto reply =
            Obj(R"({"type":"S2CShare","activityData":[{"activityId":7,"activityType":3}]})");
        // The same request is answered twice with the same reply; a single 7 in the list shows
        // that the second answer is not recorded.
        connector->AnswerKeeping(id, reply);
        connector->AnswerKeeping(id, reply);
        Step(0);
        EXPECT_EQ(passes, std::vector<int32_t>{7});
        islandServices() = {};
    }
}

TEST_F(IslandFinishTest, TheProgressBarCountsTheBuildStepsAndSlidesAwayAndBack) {
    // The empty building list does not matter to the bar: its total is 3 levels times 5 buildings,
    // which makes 15.
    auto row = json::Parse(R"({"id":4,"name":"isle4","maxBuildingLevel":3,"rewardLevel":1,
        "buildings":[]})",
                           "test");
    TableManager::AddTableIsland(TableIsland::Parse(&*row));
    LocaleManager::Instance().ResetTexts({{1, "common_island", "Island"}});
    PlayerOn(4, 0);
    Node& parent = Node::Create("Holder");
    IslandProgressController* progress = IslandProgressController::Create(parent);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->islandLabel->text, "Island 4");
    EXPECT_EQ(progress->progressLabel->text, "0/15");  // a fresh island: five steps a level
    EXPECT_EQ(progress->progressBar->fillAmount, 0);
    // The levels are written straight into the profile, so the bar learns of them from the event
    // that follows. 3 + 2 + 1 + 0 + 0 gives 6 steps of 15.
    HProfileManager::Instance().ForTests().profile->island->buildings =
        std::vector<int32_t>{3, 2, 1, 0, 0};
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnBuildBuilding);
    EXPECT_EQ(progress->progressLabel->text, "6/15");
    EXPECT_FLOAT_EQ(progress->progressBar->fillAmount, 6.0f / 15);
    // Taken before any move, so both later checks are relative to the resting place.
    const float y = progress->node().transform().position.y;
    progress->moveAnim(false, true);
    Advance(IslandProgressController::kMoveSeconds + 0.1);
    EXPECT_FLOAT_EQ(progress->node().transform().position.y,
                    y + IslandProgressController::kHiddenOffset);
    // With the second argument false the bar is back at once, without any time passing.
    progress->moveAnim(true, false);
    EXPECT_FLOAT_EQ(progress->node().transform().position.y, y);
    Node::Destroy(parent);
}

}  // namespace
}  // namespace tolvaro
