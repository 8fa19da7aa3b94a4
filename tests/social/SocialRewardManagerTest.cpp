/*
 * Follows invitations and fanpage codes from the link or the local storage to the server request.
 * The parsing and the rule for early invitations are tested as static functions, without a player;
 * the fixture tests then look at both the requests sent and what is still stored. An inviter's id
 * moves through three places: CachedInviterId before there is a profile, InviterNewId during the
 * tutorial, and InviterId while the request is open. Only an answer clears the stored inviter or
 * fanpage code, so silence from the server does not lose it.
 */
#include <gtest/gtest.h>

#include "core/LocalStorage.h"
#include "sdk/DynamicLinks.h"
#include "social/FacebookManager.h"
#include "social/SocialRewardManager.h"
#include "social/SocialTestSupport.h"
#include "ui/GuideUtil.h"

namespace tolvaro {
namespace {

using testing::SocialTest;
using Link = SocialRewardManager::Link;
constexpr const char* kDomain = "https://127.0.0.1/link";
constexpr const char* kInviter = "logic.socialHandler.rewardNativeInviter";
constexpr const char* kFanpage = "logic.socialHandler.getFanpageReward";

TEST(SocialRewardLinks, OnlyWellFormedLinksOfTheDomainAreTaken) {
    struct Case {
        std::string link;
        // The kind and value expected, or nothing where the link has to be refused.
        std::optional<std::pair<Link::Kind, std::string>> want;
    };
    const std::string d = kDomain;
    // A value is refused when it is empty, too long (65 characters already are) or holds
    // characters such as a slash or a percent sign; the underscore and digit in SUMMER_5 are
    // accepted. A wrong parameter name or another host is refused as well.
    const std::vector<Case> cases{
        {d + "/invite?id=p42", {{Link::Kind::Invite, "p42"}}},
        {d + "/fanpage?code=SUMMER_5", {{Link::Kind::Fanpage, "SUMMER_5"}}},
        {d + "/invite?id=p42&x=1", std::nullopt},  // a further parameter: three parts
        {d + "/invite?id=", std::nullopt},
        {d + "/invite?uid=p42", std::nullopt},
        {d + "/invite?id=../../etc", std::nullopt},
        {d + "/fanpage?code=a%20b", std::nullopt},
        {d + "/fanpage?code=" + std::string(65, 'a'), std::nullopt},
        {d + "/invite?id=" + std::string(600, 'a'), std::nullopt},
        {"https://elsewhere/invite?id=p42", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // Cut to 80 characters, because one of the links carries 600 letters.
        SCOPED_TRACE(c.link.substr(0, 80));
        auto got = SocialRewardManager::ParseLink(d, c.link);
        // Checked with ASSERT, so that `want` surely holds a value wherever `got` does in the
        // branch below.
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (got) {
            EXPECT_EQ(got->kind, c.want->first);
            EXPECT_EQ(got->value, c.want->second);
        }
    }
}

TEST(SocialRewardLinks, AnEarlyInviteWaitsForTheTutorialIsDroppedInItOrGoesAfterIt) {
    using E = SocialRewardManager::EarlyInvite;
    struct Case {
        int spins;
        E want;
    };
    // With 0 spins the invitation is kept for the tutorial, from 1 to 17 it is dropped, and from
    // 18 on it is sent at once; 17 and 18 are the two sides of that limit.
    for (Case c : {Case{0, E::KeepForGuide}, Case{1, E::Drop}, Case{5, E::Drop}, Case{17, E::Drop},
                   Case{18, E::SendNow}, Case{400, E::SendNow}})
        EXPECT_EQ(SocialRewardManager::EarlyInviteFor(c.spins), c.want) << c.spins;
}

class SocialRewardManagerTest : public SocialTest {
  protected:
    SocialRewardManager& Rewards() { return SocialRewardManager::Instance(); }
};

TEST_F(SocialRewardManagerTest, AnInviteLinkReachesTheServerAndTheInviterBecomesARequest) {
    Rewards().Init();
    sdk::DynamicLinks::Instance().Deliver(std::string(kDomain) + "/invite?id=p42");
    Step(0);
    ASSERT_NE(connector->Last(kInviter), nullptr);
    // `isOldUser` is 1 for an invitation sent straight from its link; one held back until the
    // tutorial's end carries 0, as a later test shows.
    EXPECT_EQ(json::Serialize(connector->Last(kInviter)->body),
              R"({"inviterId":"p42","inviteeName":"Me","isOldUser":1})");
    EXPECT_EQ(Rewards().InviterId(), "p42");
    Answer(kInviter, R"({"type":"S2CRewardNativeInviter","nativeFriendRequest":{"_id":"p42"}})");
    EXPECT_EQ(Rewards().InviterId(), "");
    FacebookManager::Instance().getFriendList(nullptr);
    Step(0);
    // The server's list is empty, so the one request found below was added by the inviter's
    // answer, and loading the list afterwards must not wipe it.
    Answer(kFriends, R"({"type":"S2CGetFriends","friends":[],"nativeFriendRequests":[]})");
    ASSERT_EQ(FacebookManager::Instance().getNativeFriendRequests().size(), 1u);
    EXPECT_EQ(FacebookManager::Instance().getNativeFriendRequests()[0]._id, "p42");

    // The player's own link is no invitation.
    const size_t sent = Sent(kInviter);
    sdk::DynamicLinks::Instance().Deliver(std::string(kDomain) + "/invite?id=p1");
    Step(0);
    EXPECT_EQ(Sent(kInviter), sent);
}

TEST_F(SocialRewardManagerTest, InviterRetriesBackOffAndStopWhileTheIdStaysStored) {
    Rewards().Init();
    sdk::DynamicLinks::Instance().Deliver(std::string(kDomain) + "/invite?id=p42");
    Step(0);
    // Not one answer: each time-out waits longer before the next try, and the tries end.
    Advance(600, 0.5);
    // The 600 seconds leave room for all the growing waits, so the count has to be exactly
    // kMaxAttempts: no try is missing and none follows.
    EXPECT_EQ(Sent(kInviter), static_cast<size_t>(SocialRewardManager::kMaxAttempts));
    EXPECT_EQ(Rewards().InviterId(), "p42");
}

TEST_F(SocialRewardManagerTest, AFanpageCodeIsClaimedOnceAndItsWaiterAlwaysGoesOn) {
    LocalStorage::SetString(LocalStorage::Key::FanpageCode, "SUMMER_5",
                            LocalStorage::Scope::Player);
    int finished = 0;
    Rewards().ResolveFanpageReward([&] { ++finished; });
    Step(0);
    EXPECT_EQ(json::Serialize(connector->Last(kFanpage)->body), R"({"code":"SUMMER_5"})");
    // A refusal is an answer too: the waiter goes on, the code is cleared and the player sees the
    // notice. WINTER below gets no answer and stays stored.
    Answer(kFanpage, R"({"type":"S2CGetFanpageReward","errorCode":12})");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Rewards().FanpageCode(), "");
    EXPECT_EQ(ui->notices.back().code, 12);

    Rewards().ResolveFanpageReward([&] { ++finished; });
    EXPECT_EQ(finished, 2) << "no code: nothing to wait for";

    LocalStorage::SetString(LocalStorage::Key::FanpageCode, "WINTER", LocalStorage::Scope::Player);
    Rewards().handleOfflineFanpageCode();
    // The request for WINTER is already under way from the line above. This waiter still has to be
    // called once when the tries run out, which takes `finished` from 2 to 3.
    Rewards().RequestFanpageReward("WINTER", [&] { ++finished; });
    Advance(600, 0.5);
    EXPECT_EQ(finished, 3) << "given up after the bounded tries";
    EXPECT_EQ(Rewards().FanpageCode(), "WINTER") << "kept for the next login";
}

TEST_F(SocialRewardManagerTest, ALinkBeforeTheProfileWaitsForTheLoginAndTheTutorial) {
    // Brings back the state before a login: neither a profile nor a stored player id, so the link
    // can only be cached.
    HProfileManager::Release();
    LocalStorage::ClearPlayerId();
    Rewards().Init();
    sdk::DynamicLinks::Instance().Deliver(std::string(kDomain) + "/invite?id=p42");
    Step(0);
    EXPECT_EQ(Rewards().CachedInviterId(), "p42");
    EXPECT_EQ(Sent(kInviter), 0u);
    HProfile p;
    p._id = "p1";
    p.name = "Me";
    HProfileManager::Instance().SetProfile(p, 0);
    // This is the KeepForGuide case: the cached id moves on to InviterNewId and nothing is sent.
    Rewards().handleCacheInvite();  // a new player: no spins yet
    EXPECT_EQ(Sent(kInviter), 0u);
    EXPECT_EQ(Rewards().InviterNewId(), "p42");
    Rewards().handleInviteLinkAfterGuide();
    Step(0);
    ASSERT_NE(connector->Last(kInviter), nullptr);
    EXPECT_EQ(json::Serialize(connector->Last(kInviter)->body),
              R"({"inviterId":"p42","inviteeName":"Me","isOldUser":0})");
    // Already empty although no answer has come: sending the request is enough to clear this
    // place.
    EXPECT_EQ(Rewards().InviterNewId(), "");
}

TEST_F(SocialRewardManagerTest, InviteLinksComeShortFromTheServiceOrLongWithoutIt) {
    std::vector<std::pair<bool, std::string>> got;
    auto cb = [&](bool ok, const std::string& url) { got.emplace_back(ok, url); };
    // Before Init the callback runs within the call, with false and no address.
    Rewards().GetInviteLink(cb, true);
    EXPECT_EQ(got, (std::vector<std::pair<bool, std::string>>{{false, ""}})) << "not ready";
    Rewards().Init();
    Rewards().GetInviteLink(cb, false);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[1].first);
    // The long link is ready without a step. It carries the invite address as an escaped
    // parameter, so the question mark and the equals sign appear as %3F and %3D.
    EXPECT_NE(got[1].second.find("invite%3Fid%3Dp1"), std::string::npos) << got[1].second;
    sdk::DynamicLinks::ShortLinkAnswer answer;
    answer.url = "https://127.0.0.1/link/abc";
    // Queued before the call, so that the service has its answer ready; unlike the long link, the
    // short one arrives only after further steps.
    sdk::DynamicLinks::Instance().QueueShortLink(answer);
    Rewards().GetInviteLink(cb, true);
    Step(0);
    Step(0);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2], std::make_pair(true, std::string("https://127.0.0.1/link/abc")));
}

}  // namespace
}  // namespace tolvaro
