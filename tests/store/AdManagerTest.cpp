/*
 * Tests the ad manager from its configuration request to the payment for a watched video. The
 * first group controls the server's reply itself and checks when the configuration is asked for,
 * when the SDK is started and how daily counts are carried over. The bonus test works on single
 * slots without a manager. The last group starts with slots ready for use, delivers SDK callbacks
 * in various orders, and checks that each show is answered once, paid at most once and followed by
 * the right number of loads.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "net/LoginManager.h"
#include "store/AdTestSupport.h"
#include "store/ads/MediationAdHelper.h"
#include "support/TestIsolation.h"

namespace tolvaro {
namespace {

using testing::AdConfigReply;
using testing::kCoinUnit;
using testing::kGetAdConfig;
using testing::kSpinUnit;
using Callback = sdk::AdMediation::Callback;

// Milliseconds in a day, 24 * 60 * 60 * 1000. Integer division of a UTC time by it gives the day
// number: 172,800,000 ms is the start of day 2.
constexpr int64_t kDayMs = 86'400'000;

// Starts a player on island 3 but leaves the ad configuration unrequested, so each test decides
// when init runs and what the server answers.
class AdConfigTest : public testing::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(3);
    }
    static AdManager& Ads() { return AdManager::Instance(); }
    static sdk::AdMediation& Sdk() { return sdk::AdMediation::Instance(); }
};

TEST_F(AdConfigTest, AskedOncePerLoginAndAgainOnlyAfterAFailure) {
    Ads().init();
    // The second call comes while the first request is still open and must not send another.
    Ads().init();
    ASSERT_EQ(Sent(kGetAdConfig), 1u);
    EXPECT_EQ(connector->Last(kGetAdConfig)->body.at("islandId"), 3);

    // An error reply leaves the manager as if never initialised: no slots, nothing ready and the
    // SDK not started. That is what allows the next init to ask again.
    ASSERT_TRUE(Reply(kGetAdConfig, R"({"type":"S2CGetAdConfigNew","errorCode":5})"));
    EXPECT_FALSE(Ads().isInit());
    EXPECT_EQ(Ads().getRewardAdSlot(RewardAdType::SLOT_SCENE), nullptr);
    EXPECT_FALSE(Ads().isRVReady(RewardAdType::SLOT_SCENE));
    EXPECT_TRUE(Sdk().Calls().CallsOf("AdMediation", "Initialize").empty());

    Ads().init();
    ASSERT_EQ(Sent(kGetAdConfig), 2u);
    ASSERT_TRUE(Reply(kGetAdConfig, AdConfigReply()));
    EXPECT_TRUE(Ads().isInit());
    Ads().init();
    EXPECT_EQ(Sent(kGetAdConfig), 2u);
    ASSERT_NE(Ads().getRewardAdSlot(RewardAdType::MERGE_SCENE), nullptr);
    EXPECT_EQ(Ads().getRewardAdSlot(RewardAdType::MERGE_SCENE)->getCDTime(), 600);
    // An id that the configuration does not hold yields null, so callers have to check the result.
    EXPECT_EQ(Ads().getRewardAdSlot(7), nullptr);

    // Loads asked for before the SDK is up go out once it is.
    EXPECT_TRUE(Sdk().Calls().CallsOf("AdMediation", "LoadRewardedAd").empty());
    // The loads wait for the SDK to come up, which takes one more frame after the reply.
    Step(0);
    EXPECT_EQ(Sdk().Calls().CallsOf("AdMediation", "LoadRewardedAd").size(), 4u);
}

TEST_F(AdConfigTest, AnUnansweredRequestLetsTheNextHudAskAgain) {
    Ads().init();
    // Just past the time-out the open request no longer blocks, so a second one may go out.
    Advance(AdManager::kConfigTimeout + 0.5);
    Ads().init();
    EXPECT_EQ(Sent(kGetAdConfig), 2u);
}

TEST_F(AdConfigTest, TheSdkGetsThePlayerAndTheKeyWhichNoCallRecords) {
    Ads().init();
    ASSERT_TRUE(Reply(kGetAdConfig, AdConfigReply()));
    const auto init = Sdk().Calls().CallsOf("AdMediation", "Initialize");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].args.at("userId"), "p1");
    EXPECT_EQ(init[0].args.at("keyGiven"), true);
    const std::string key = MediationAdHelper::DefaultSettings().appKey;
    EXPECT_TRUE(MediationAdHelper::IsWellFormedKey(key));
    // The recorded call tells only that a key was given. Every call's arguments are searched as
    // serialised text, so the key would be found in a nested value too.
    for (const auto& call : Sdk().Calls().Calls())
        EXPECT_EQ(boost::json::serialize(call.args).find(key), std::string::npos) << call.method;
}

TEST_F(AdConfigTest, AMalformedKeySettingKeepsTheSdkOff) {
    for (const char* key : {"", "short", "has space in it"}) {
        // The setting has to be changed before init, which leads to the SDK being started with it.
        // The server's reply is good in each row, so the key is the only reason for the SDK to
        // stay off.
        MediationAdHelper::DefaultSettings().appKey = key;
        Ads().init();
        ASSERT_TRUE(Reply(kGetAdConfig, AdConfigReply()));
        Step(0);
        EXPECT_TRUE(Sdk().Calls().Calls().empty()) << key;
        EXPECT_FALSE(Ads().isRVReady(RewardAdType::SLOT_SCENE));
        EXPECT_FALSE(Ads().showRewardVideo(RewardAdType::SLOT_SCENE, nullptr, "slotIcon"));
        // Drops the manager so that the next row begins with a new one, which sends its own
        // configuration request.
        AdManager::Release();
    }
}

TEST_F(AdConfigTest, ANewUtcDayStartsEveryCountAgainAndTheSameDayKeepsThem) {
    const int64_t today = LoginManager::Instance().getServerTime() / kDayMs;
    struct Case {
        int64_t storedDay;
        int32_t expectedCount;
    };
    // Same day keeps the stored 2, while yesterday's day number and 0, as for a player who never
    // watched a video, both start again at 0.
    for (Case c : {Case{today, 2}, Case{today - 1, 0}, Case{0, 0}}) {
        // Day and counts are written before init, because the manager takes them over while it
        // sets up the slots.
        LocalStorage::SetInt(LocalStorage::Key::watchVideoDay, c.storedDay,
                             LocalStorage::Scope::Player);
        LocalStorage::SetInt(AdSlot::StorageKey(1), 2, LocalStorage::Scope::Player);
        LocalStorage::SetInt(AdSlot::StorageKey(2), 2, LocalStorage::Scope::Player);
        Ads().init();
        ASSERT_TRUE(Reply(kGetAdConfig, AdConfigReply()));
        EXPECT_EQ(Ads().getRewardAdSlot(RewardAdType::SLOT_SCENE)->getWatchCount(),
                  c.expectedCount);
        EXPECT_EQ(Ads().getRewardAdSlot(RewardAdType::ISALND_SCENE)->getWatchCount(),
                  c.expectedCount);
        // The default of -1 tells a missing entry from a stored 0, so this proves that the reset
        // was saved and not just made in memory.
        EXPECT_EQ(LocalStorage::GetInt(AdSlot::StorageKey(1), -1, LocalStorage::Scope::Player),
                  c.expectedCount);
        EXPECT_EQ(
            LocalStorage::GetInt(LocalStorage::Key::watchVideoDay, 0, LocalStorage::Scope::Player),
            today);
        AdManager::Release();
    }
}

TEST(AdSlotBonus, TheTierFollowsTheCountAndAnEmptyTableYieldsNothing) {
    // Builds a slot from JSON with the given tiers and sets its count directly, so no manager,
    // storage or server is involved.
    auto slotOf = [](const char* tiers, int32_t watched) {
        auto v = boost::json::parse(std::string(R"({"id":9,"placementId":"u","limitPerDay":9,)") +
                                    R"("countBonus":)" + tiers + "}");
        AdSlot slot(v.as_object(), true);
        slot.watchCount = watched;
        return slot;
    };
    // An end of -1 leaves the last tier open, so every video from the third on pays 20.
    const char* openEnded =
        R"([{"countStart":1,"countEnd":2,"items":[{"itemType":2,"itemCount":10}]},
            {"countStart":3,"countEnd":-1,"items":[{"itemType":2,"itemCount":20}]}])";
    const char* closed =
        R"([{"countStart":1,"countEnd":2,"items":[{"itemType":0,"itemCount":100}]},
            {"countStart":3,"countEnd":4,"items":[{"itemType":0,"itemCount":300}]}])";
    struct Case {
        const char* tiers;
        int32_t watched;
        // False asks for the video to come, number watched + 1; true asks for the one just
        // finished, number watched. With 2 watched, false looks up video 3 and gets the second
        // tier. With 1 watched, true looks up video 1 and gets the first.
        bool justWatched;
        int64_t expected;  // -1: no items
    };
    const Case cases[] = {
        {openEnded, 0, false, 10},  // the next (first) video
        {openEnded, 2, false, 20},  // the next (third) video
        {openEnded, 5, true, 20},   // the fifth, just watched
        {openEnded, 1, true, 10},  {closed, 4, true, 300},
        {closed, 7, false, 300},  // beyond every tier: the last
        {"[]", 0, false, -1},      {"[]", 3, true, -1},
    };
    for (const Case& c : cases) {
        const std::vector<Item> items = slotOf(c.tiers, c.watched).getBonus(c.justWatched);
        // An empty table must give no items at all, rather than an item with a count of zero.
        if (c.expected < 0) {
            EXPECT_TRUE(items.empty()) << c.watched;
            continue;
        }
        ASSERT_EQ(items.size(), 1u) << c.watched;
        EXPECT_EQ(items[0].itemCount, c.expected) << c.watched << " " << c.justWatched;
    }
}

// Here the configuration has already been answered, so the slots exist from the first line of a
// test; what is still lacking is a loaded video.
class AdShowTest : public testing::AdTest {};

TEST_F(AdShowTest, AVideoIsOfferedOnlyWhileReadyUnderTheLimitAndConfigured) {
    EXPECT_FALSE(Ads().isRVReady(RewardAdType::SLOT_SCENE));
    EXPECT_FALSE(Ads().showRewardVideo(RewardAdType::SLOT_SCENE, nullptr, "slotIcon"));
    Fill(kSpinUnit);
    EXPECT_TRUE(Ads().isRVReady(RewardAdType::SLOT_SCENE));
    // Each slot has its own ad unit, so a video loaded for spins does not make the coin slot
    // ready.
    EXPECT_FALSE(Ads().isRVReady(RewardAdType::ISALND_SCENE));
    EXPECT_FALSE(Ads().showRewardVideo(static_cast<RewardAdType>(9), nullptr, "x"));
    // The video is still loaded, but at three watched the slot has reached its limit and is no
    // longer ready.
    Ads().getRewardAdSlot(RewardAdType::SLOT_SCENE)->watchCount = 3;
    EXPECT_FALSE(Ads().isRVReady(RewardAdType::SLOT_SCENE));
    EXPECT_TRUE(Sdk().Calls().CallsOf("AdMediation", "ShowRewardedAd").empty());
}

// The SDK's callbacks of one shown video, in the orders networks tell them.
TEST_F(AdShowTest, EachOrderOfCallbacksAnswersTheShowOnceAndPaysAtMostOnce) {
    struct Case {
        const char* name;
        std::vector<Callback> order;
        int paid;  // videos counted; the close action hears true once per paid video
        bool answered;
    };
    const Case cases[] = {
        {"watched", sdk::AdMediation::WatchedToTheEnd(), 1, true},
        {"reward after hidden",
         {Callback::Displayed, Callback::Hidden, Callback::RewardReceived},
         1,
         true},
        {"reward told twice",
         {Callback::Displayed, Callback::RewardReceived, Callback::RewardReceived, Callback::Hidden,
          Callback::RewardReceived},
         1,
         true},
        {"reward before displayed",
         {Callback::RewardReceived, Callback::Displayed, Callback::Hidden},
         1,
         true},
        {"closed early", {Callback::Displayed, Callback::Clicked, Callback::Hidden}, 0, true},
        {"display failed", {Callback::DisplayFailed}, 0, true},
        {"display failed then hidden", {Callback::DisplayFailed, Callback::Hidden}, 0, true},
        {"nothing told yet", {Callback::Displayed}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdSlot* slot = Ads().getRewardAdSlot(RewardAdType::SLOT_SCENE);
        // All rows use the same slot, so both the count in memory and the stored one go back to 0;
        // otherwise a paid row would raise the next row's numbers. The video has to be filled
        // again as well, since a show uses it up.
        slot->watchCount = 0;
        slot->saveToStorage(0);
        Fill(kSpinUnit);
        std::vector<bool> heard;
        ASSERT_TRUE(Ads().showRewardVideo(
            RewardAdType::SLOT_SCENE, [&heard](bool rewarded) { heard.push_back(rewarded); },
            "slotIcon"));
        Play(kSpinUnit, c.order);
        // The reward may arrive after the video is hidden, so the manager waits a grace time
        // before it answers false. The checks are made once that time is over.
        Advance(AdManager::kRewardGraceSeconds + 0.1);
        EXPECT_EQ(slot->getWatchCount(), c.paid);
        EXPECT_EQ(LocalStorage::GetInt(AdSlot::StorageKey(1), -1, LocalStorage::Scope::Player),
                  c.paid);
        if (!c.answered) {
            EXPECT_TRUE(heard.empty());
            EXPECT_TRUE(Ads().showing());
            // With only Displayed told, the show stays open however long it lasts. Hiding it ends
            // the show, and after the grace time the close action hears false.
            Play(kSpinUnit, {Callback::Hidden});
            Advance(AdManager::kRewardGraceSeconds + 0.1);
            EXPECT_EQ(heard, std::vector<bool>{false});
            continue;
        }
        // Comparing the whole vector checks two things at once: the close action ran exactly once,
        // and it heard the right value.
        EXPECT_EQ(heard, std::vector<bool>{c.paid == 1});
        EXPECT_FALSE(Ads().showing());
        EXPECT_TRUE(Ads().adFrom().empty());
    }
}

TEST_F(AdShowTest, AVideoWatchedTwiceInARowPaysTwiceAndNoMore) {
    int loadOver = 0;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::LoadAdOver, [&](IEventParam*) { ++loadOver; });
    std::vector<std::string> impressions;
    int rewarded = 0;
    for (int i = 0; i < 2; ++i) {
        Fill(kSpinUnit);
        ASSERT_TRUE(Ads().showRewardVideo(
            RewardAdType::SLOT_SCENE, [&](bool r) { rewarded += r; }, "slotIcon"));
        Play(kSpinUnit, sdk::AdMediation::WatchedToTheEnd());
        // A further reward after the video has ended belongs to no open show and must not be paid,
        // so two rounds give 2 and not 4.
        Play(kSpinUnit, {Callback::RewardReceived});
        impressions.push_back(Ads().rewardedImpression(RewardAdType::SLOT_SCENE));
    }
    Advance(5);
    EXPECT_EQ(rewarded, 2);
    EXPECT_EQ(loadOver, 2);
    EXPECT_EQ(Ads().getRewardAdSlot(RewardAdType::SLOT_SCENE)->getWatchCount(), 2);
    ASSERT_EQ(impressions.size(), 2u);
    // Each show has an impression of its own, so a payment can be tied to one particular video
    // even when the same slot is used twice in a row.
    EXPECT_FALSE(impressions[0].empty());
    EXPECT_NE(impressions[0], impressions[1]);
    EXPECT_EQ(impressions[1], Sdk().Impression(kSpinUnit));
}

TEST_F(AdShowTest, TheLimitReachedRaisesAdReachLimitAndLoadsNoMore) {
    std::vector<int32_t> limits;
    testing::TestConnections() +=
        EventManager::Instance().AddListener(EventManager::Keys::AdReachLimit, [&](IEventParam* p) {
            if (auto* ad = dynamic_cast<adParam*>(p))
                limits.push_back(ad->adType);
        });
    // The limit is 3, so the next reward is the one that reaches it.
    Ads().getRewardAdSlot(RewardAdType::SLOT_SCENE)->watchCount = 2;
    Fill(kSpinUnit);
    const size_t loadsBefore = LoadsOf(kSpinUnit);
    ASSERT_TRUE(Ads().showRewardVideo(RewardAdType::SLOT_SCENE, nullptr, "popSpin"));
    Sdk().Deliver(Callback::Displayed, kSpinUnit);
    Sdk().Deliver(Callback::RewardReceived, kSpinUnit);
    // The event names slot 1 and is raised once, right on the reward and before the video is
    // hidden.
    EXPECT_EQ(limits, std::vector<int32_t>{1});
    EXPECT_EQ(LoadsOf(kSpinUnit), loadsBefore);
    // The SDK's own reload after the video went is not retried once it fails.
    Sdk().Deliver(Callback::Hidden, kSpinUnit);
    Sdk().Deliver(Callback::LoadFailed, kSpinUnit);
    Advance(AdManager::interval * 3);
    // The one extra load is the SDK's own. Three intervals pass without the manager adding a
    // retry, as the slot can show nothing more today.
    EXPECT_EQ(LoadsOf(kSpinUnit), loadsBefore + 1);
    Fill(kSpinUnit);
    EXPECT_FALSE(Ads().isRVReady(RewardAdType::SLOT_SCENE));
}

TEST_F(AdShowTest, AFailedLoadIsRetriedEveryIntervalABoundedNumberOfTimes) {
    const size_t first = LoadsOf(kCoinUnit);
    // Goes two failures past the bound, so that it also sees the retries stop.
    for (int i = 0; i < AdManager::kMaxReloads + 2; ++i) {
        Sdk().Deliver(Callback::LoadFailed, kCoinUnit);
        Advance(AdManager::interval - 0.5);
        // The count is taken half a second before the interval ends and compared half a second
        // after it, so a retry that came too early would fail the check just like one that never
        // came.
        const size_t before = LoadsOf(kCoinUnit);
        Advance(1);
        EXPECT_EQ(LoadsOf(kCoinUnit), before + (i < AdManager::kMaxReloads ? 1u : 0u)) << i;
    }
    EXPECT_EQ(LoadsOf(kCoinUnit), first + AdManager::kMaxReloads);
    // A video that loads starts the count again; once it is shown, its next load may fail.
    Fill(kCoinUnit);
    ASSERT_TRUE(Ads().showRewardVideo(RewardAdType::ISALND_SCENE, nullptr, "buildIcon"));
    Sdk().Deliver(Callback::Hidden, kCoinUnit);
    Sdk().Deliver(Callback::LoadFailed, kCoinUnit);
    // Taken after the hidden callback, which makes the SDK load by itself, so the one load still
    // to come is the manager's retry.
    const size_t before = LoadsOf(kCoinUnit);
    Advance(AdManager::interval + 0.5);
    EXPECT_EQ(LoadsOf(kCoinUnit), before + 1);
}

TEST_F(AdShowTest, AStrayRewardPaysNothingAndReleaseEndsTheAdapter) {
    Fill(kSpinUnit);
    // A video is loaded but none is being shown, so the reward has no show to pay for.
    Sdk().Deliver(Callback::RewardReceived, kSpinUnit);
    EXPECT_EQ(Ads().getRewardAdSlot(RewardAdType::SLOT_SCENE)->getWatchCount(), 0);

    std::vector<bool> heard;
    ASSERT_TRUE(Ads().showRewardVideo(
        RewardAdType::SLOT_SCENE, [&](bool r) { heard.push_back(r); }, "slotIcon"));
    // Leaves a retry pending when the manager is released. Two intervals are run afterwards to see
    // that neither the retry nor the late reward has any effect.
    Sdk().Deliver(Callback::LoadFailed, kCoinUnit);
    AdManager::Release();
    Sdk().Deliver(Callback::RewardReceived, kSpinUnit);
    Advance(AdManager::interval * 2);
    EXPECT_TRUE(heard.empty());
    // Read from storage, because the slot went with the released manager.
    EXPECT_EQ(LocalStorage::GetInt(AdSlot::StorageKey(1), -1, LocalStorage::Scope::Player), 0);
}

TEST_F(AdShowTest, ShowingAnotherVideoAnswersTheOneTheSdkNeverEnded) {
    Fill(kSpinUnit);
    Fill(kCoinUnit);
    std::vector<std::string> heard;
    ASSERT_TRUE(Ads().showRewardVideo(
        RewardAdType::SLOT_SCENE, [&](bool r) { heard.push_back(r ? "spin+" : "spin-"); }, "a"));
    // The first show has had no callback at all. Starting another one closes it with false, so its
    // caller is not left waiting.
    ASSERT_TRUE(Ads().showRewardVideo(
        RewardAdType::ISALND_SCENE, [&](bool r) { heard.push_back(r ? "coin+" : "coin-"); }, "b"));
    Play(kCoinUnit, sdk::AdMediation::WatchedToTheEnd());
    // The spin video's callbacks arrive after its show was given up, so they neither pay nor call
    // the close action a second time.
    Play(kSpinUnit, sdk::AdMediation::WatchedToTheEnd());
    EXPECT_EQ(heard, (std::vector<std::string>{"spin-", "coin+"}));
    EXPECT_EQ(Ads().getRewardAdSlot(RewardAdType::SLOT_SCENE)->getWatchCount(), 0);
}

}  // namespace
}  // namespace tolvaro
