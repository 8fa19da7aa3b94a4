/*
 * Drives the friend, request, sign-in, share and invitation calls of one shared manager, with
 * queued SDK results on one side and scripted server replies on the other. A typical test makes a
 * call, steps the clock so that the request goes out or the queued result arrives, and then checks
 * both the callback and the state left behind. Answer replies to a request the client made, while
 * Push delivers a message nobody asked for, which is how the tests make a cached friend list
 * stale. Time-outs are reached by advancing the clock past the limit without answering.
 */
#include <gtest/gtest.h>

#include "core/LocalStorage.h"
#include "engine/Log.h"
#include "sdk/SocialNetwork.h"
#include "social/FacebookManager.h"
#include "social/SocialIds.h"
#include "social/SocialTestSupport.h"

namespace tolvaro {
namespace {

using testing::SocialTest;
using Key = LocalStorage::Key;

// The two friends have different socialType values, 0 and 1, so that each adds one to its own slot
// of getFriendCount and the result is {1, 1}. The two requests give a new-friend count of 2.
constexpr const char* kTwoRequests = R"({"type":"S2CGetFriends",
    "friends":[{"_id":"f1","stars":5,"socialType":0},{"_id":"f2","stars":9,"socialType":1}],
    "nativeFriendRequests":[{"_id":"r1","socialType":2},{"_id":"r2","socialType":2}]})";

class FacebookManagerTest : public SocialTest {
  protected:
    FacebookManager& Fb() { return FacebookManager::Instance(); }
    // A request goes out only when no fresh list is cached. A test that calls this twice must
    // first push something that makes the list stale, or there is no request for Answer to reply
    // to.
    void LoadFriends(std::string_view reply = kTwoRequests) {
        Fb().getFriendList(nullptr);
        Step(0);
        Answer(kFriends, reply);
    }
};

TEST_F(FacebookManagerTest, FriendListIsOneRequestForAllWaitersAndAFailureAnswersThemToo) {
    // A null pointer means the list could not be had, which keeps a failure apart from an empty
    // list. The pointer is read after the callback has returned, so the list has to outlive the
    // call.
    std::vector<const std::vector<HPlayer>*> answers;
    auto waiter = [&](const std::vector<HPlayer>* list) { answers.push_back(list); };
    Fb().getFriendList(waiter);
    // The second call comes before the Step, while the first is still open. It must join that
    // request, so one reply fills both entries of answers.
    Fb().getFriendList(waiter);
    Step(0);
    EXPECT_EQ(Sent(kFriends), 1u);
    Answer(kFriends, R"({"type":"S2CGetFriends","errorCode":5})");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], nullptr);
    EXPECT_EQ(answers[1], nullptr);
    EXPECT_EQ(ui->notices.size(), 1u) << "the server's error text is shown";
    EXPECT_FALSE(Fb().isFriend("f1"));
    EXPECT_EQ(Fb().getFriendCount(), (std::array<int, 2>{0, 0}));

    // The failure must not be cached: the next call has to ask the server again, which brings the
    // number of friend requests from 1 to 2.
    answers.clear();
    Fb().getFriendList(waiter);
    Step(0);
    EXPECT_EQ(Sent(kFriends), 2u);
    Answer(kFriends, kTwoRequests);
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_NE(answers[0], nullptr);
    EXPECT_EQ(answers[0]->size(), 2u);
    EXPECT_TRUE(Fb().isFriend("f2"));
    EXPECT_EQ(Fb().getFriendCount(), (std::array<int, 2>{1, 1}));
    // The cache answers at once.
    Fb().getFriendList(waiter);
    // No Step comes between the call and this check, so the callback has to run inside
    // getFriendList itself.
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(Sent(kFriends), 2u);

    // A time-out answers the waiters as well.
    Push(R"({"type":"S2CPushGameMessage","gameMessage":{"type":0,"player":{"_id":"f3"}}})");
    // Without a stale list the next call would be served from the cache and the time-out below
    // could not be reached.
    EXPECT_TRUE(Fb().needRequest());
    Fb().getFriendList(waiter);
    Advance(NetManager::kDefaultTimeoutSec + 0.1);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2], nullptr);
}

TEST_F(FacebookManagerTest, NewFriendCountCountsDistinctUnseenPlayers) {
    // Count hands back a reference, so later reads of refreshed include the events raised since
    // then.
    int& refreshed = Count("FriendCountRefresh");
    LoadFriends();
    EXPECT_EQ(Fb().newFriendCount(), 2);
    // A second list with the same requests adds nothing.
    Push(R"({"type":"S2CPushGameMessage","gameMessage":{"type":0,"player":{"_id":"r1"}}})");
    LoadFriends();
    EXPECT_EQ(Fb().newFriendCount(), 2);
    Push(R"({"type":"S2CPushIslandMessage","islandMessage":{"type":2,"player":{"_id":"n9"}}})");
    Push(R"({"type":"S2CPushIslandMessage","islandMessage":{"type":2,"player":{"_id":"n9"}}})");
    Push(R"({"type":"S2CPushIslandMessage","islandMessage":{"type":0,"player":{"_id":"a1"}}})");
    // Three messages raise the count from 2 to 3. The repeated n9 cannot count twice, and the type
    // 0 message about a1 does not add a further one.
    EXPECT_EQ(Fb().newFriendCount(), 3);
    // The pushes above may have raised the event too, so the clear is measured against this
    // snapshot and not against zero.
    const int before = refreshed;
    Fb().clearNewFriendCount();
    EXPECT_EQ(Fb().newFriendCount(), 0);
    EXPECT_EQ(refreshed, before + 1);
    Fb().clearNewFriendCount();
    EXPECT_EQ(refreshed, before + 1) << "nothing to clear raises nothing";
}

TEST_F(FacebookManagerTest, EarlyFriendRequestWaitsForTheListAndAFriendsRequestMarksItStale) {
    HPlayer a, b, f1;
    a._id = "a";
    b._id = "b";
    f1._id = "f1";
    // No list has been loaded yet, and until then there is room for a single early request.
    Fb().addFriendRequest(a);
    Fb().addFriendRequest(b);  // replaces the first
    LoadFriends();
    auto pending = Fb().getNativeFriendRequests();
    // r1 and r2 from the reply plus the held request for b make 3. If a had been kept as well,
    // there would be 4.
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending.back()._id, "b");
    EXPECT_EQ(pending.back().socialType, FacebookManager::kSocialRequest);
    EXPECT_FALSE(Fb().needRequest());
    // f1 is already in the cached friend list, so a request from that player contradicts the cache
    // and marks it stale. The request is still recorded, 3 + 1 = 4. The request from b, who is no
    // friend, left the list fresh.
    Fb().addFriendRequest(f1);
    EXPECT_TRUE(Fb().needRequest());
    EXPECT_EQ(Fb().getNativeFriendRequests().size(), 4u);
    Fb().addFriendRequest(f1);
    EXPECT_EQ(Fb().getNativeFriendRequests().size(), 4u) << "already pending";
}

TEST_F(FacebookManagerTest, AcceptMovesTheRequestAndATimeOutAnswersFalseOnConfirm) {
    LoadFriends();
    std::vector<std::tuple<bool, int, std::string>> answers;
    auto cb = [&](bool ok, int type, const std::string& id) { answers.emplace_back(ok, type, id); };
    Fb().handleFriendRequest("r1", FacebookManager::kHandleAccept, cb);
    Step(0);
    // The overlay count is held from the request until its reply, and every ending has to give it
    // back or the screen stays covered.
    EXPECT_EQ(ui->Overlay(), 1);
    Answer("logic.socialHandler.handleNativeFriendReq", R"({"type":"S2CHandleNativeFriendReq"})");
    EXPECT_EQ(ui->Overlay(), 0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::make_tuple(true, 1, std::string("r1")));
    EXPECT_TRUE(Fb().isFriend("r1"));
    // The accepted player is appended to the friend list with a new socialType and leaves the
    // pending requests, so 2 become 1. No new friend list is fetched for this.
    EXPECT_EQ(Fb().friends()->back().socialType, FacebookManager::kSocialNative);
    EXPECT_EQ(Fb().getNativeFriendRequests().size(), 1u);

    Fb().handleFriendRequest("r2", FacebookManager::kHandleRefuse, cb);
    // Nothing is answered here. The time-out shows a notice first and keeps the callback waiting,
    // so the caller does not go on while the notice is still open.
    Advance(FacebookManager::kRequestTimeoutSec + 0.1);
    ASSERT_EQ(ui->notices.size(), 1u);
    EXPECT_EQ(ui->notices[0].code, -200);
    EXPECT_EQ(answers.size(), 1u) << "answered when the player confirms";
    // Calling onYes by hand plays the confirming tap. Only then does the callback run, with false,
    // 0 and an empty id instead of "r2".
    ui->notices[0].onYes();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], std::make_tuple(false, 0, std::string()));

    std::vector<std::pair<bool, std::string>> removed;
    Fb().removeFriend("f2", [&](bool ok, const std::string& id) { removed.emplace_back(ok, id); });
    Step(0);
    Answer("logic.socialHandler.removeNativeFriend",
           R"({"type":"S2CRemoveNativeFriend","errorCode":3})");
    // A refused removal leaves the friend in place and passes an empty id, so a caller that needs
    // to know which removal failed has to remember the id itself.
    EXPECT_EQ(removed, (std::vector<std::pair<bool, std::string>>{{false, ""}}));
    EXPECT_TRUE(Fb().isFriend("f2"));
}

TEST_F(FacebookManagerTest, SignInCachesTheIdentityAndTheTokenLivesOnlyForTheSession) {
    std::vector<std::string> lines;
    // Collects each line logged during the sign-in, so that the token can be searched for
    // afterwards.
    Log::SetSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    sdk::SocialNetwork::LoginResult answer;
    answer.loggedIn = true;
    answer.token = "tok-SECRET-123";
    answer.userId = "1000000001";
    answer.profile = sdk::SocialNetwork::Profile{"Ana", "Ana Lima"};
    sdk::SocialNetwork::Instance().QueueLogin(answer);
    std::vector<std::string> got;
    Fb().Login([&](int result, const std::string& token, const std::string& id,
                   const std::string& first, const std::string& full) {
        // On success the result is 0 and the strings are token, id, first name and full name, in
        // that order.
        got = {std::to_string(result), token, id, first, full};
    });
    Step(0);
    // The sink holds a reference to the local vector, so it is detached before that vector goes
    // out of scope.
    Log::SetSink(nullptr);
    EXPECT_EQ(got,
              (std::vector<std::string>{"0", "tok-SECRET-123", "1000000001", "Ana", "Ana Lima"}));
    EXPECT_EQ(LocalStorage::GetString(Key::fbToken), "tok-SECRET-123");
    EXPECT_EQ(Fb().getFbId(), "1000000001");
    EXPECT_EQ(Fb().getFbFullName(), "Ana Lima");
    // Searching for a middle part of the token also catches a log line that prints it cut short,
    // as long as that part is in it.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;

    // An empty id leaves the stored one.
    Fb().cacheFbId("");
    EXPECT_EQ(Fb().getFbId(), "1000000001");
    // The stored token is gone: the SDK's current one is taken and stored again.
    Fb().cacheFbToken("");
    EXPECT_EQ(Fb().getFbToken(), "tok-SECRET-123");
    EXPECT_TRUE(LocalStorage::HasKey(Key::fbToken));

    std::string out;
    Fb().Logout([&](const std::string& r) { out = r; });
    // Checked before any time passes: the stored token is removed inside Logout, while the
    // callback is only expected once the clock has moved on.
    EXPECT_FALSE(LocalStorage::HasKey(Key::fbToken)) << "the session's token goes with it";
    Advance(0.6);
    EXPECT_EQ(out, "logout");
    EXPECT_EQ(Fb().getFbToken(), "");
    Fb().Logout([&](const std::string& r) { out = r; });
    // With no session there is nothing to wait for, so the refusal comes back inside the call.
    EXPECT_EQ(out, "Not logged in");
}

TEST_F(FacebookManagerTest, SignInFailuresReportTheirReasonAndAFailedBindCallsBack) {
    struct Case {
        // An absent value stands for no response at all. It differs from a default LoginResult,
        // which is a response that says the player is not logged in.
        std::optional<sdk::SocialNetwork::LoginResult> answer;
        std::string reason;
    };
    sdk::SocialNetwork::LoginResult error, cancelled, notIn;
    error.error = "denied";
    cancelled.cancelled = true;
    std::vector<Case> cases{{std::nullopt, "Null Response"},
                            {error, "denied"},
                            {cancelled, "Cancelled"},
                            {notIn, "not login"}};
    for (const Case& c : cases) {
        sdk::SocialNetwork::Instance().QueueLogin(c.answer);
        // No case has an empty reason, so a callback that never ran cannot pass the comparison.
        std::pair<int, std::string> got{-1, ""};
        Fb().Login([&](int r, const std::string& reason, const std::string&, const std::string&,
                       const std::string&) {
            got = {r, reason};
        });
        Step(0);
        // The second argument, which carries the token on success, carries the reason on failure.
        // Callers must look at the result code before using it.
        EXPECT_EQ(got, std::make_pair(FacebookManager::ERROR, c.reason));
    }
    sdk::SocialNetwork::Instance().QueueLogin(cancelled);
    std::optional<int> bound;
    Fb().bindFb([&](int r, const std::string&) { bound = r; });
    Step(0);
    // The bind depends on a sign-in, so the cancelled login queued above is what fails it. The
    // stored flag must stay unset.
    EXPECT_EQ(bound, FacebookManager::ERROR);
    EXPECT_FALSE(LocalStorage::GetBool(Key::BindFBOver));
}

TEST_F(FacebookManagerTest, ShareReportsSuccessOnlyWithAPostId) {
    struct Case {
        sdk::SocialNetwork::ShareResult answer;
        std::string result;
    };
    // noPost keeps the defaults: no id, no cancellation and no error. That is the one case
    // reported as "failure", whereas an SDK error is reported as "cancel".
    sdk::SocialNetwork::ShareResult posted, noPost, cancelled, failed;
    posted.postId = "post-1";
    cancelled.cancelled = true;
    failed.error = "network";
    for (const Case& c : std::vector<Case>{
             {posted, "success"}, {noPost, "failure"}, {cancelled, "cancel"}, {failed, "cancel"}}) {
        sdk::SocialNetwork::Instance().QueueShare(c.answer);
        std::string got;
        Fb().shareCardLink(12, [&](const std::string& r) { got = r; });
        Step(0);
        EXPECT_EQ(got, c.result);
    }
    auto calls = sdk::SocialNetwork::Instance().Calls().CallsOf("SocialNetwork", "ShareLink");
    ASSERT_FALSE(calls.empty());
    EXPECT_TRUE(std::string(calls[0].args.at("contentUrl").as_string()).ends_with("card_12.html"));
}

TEST_F(FacebookManagerTest, InvitedIdsFromTextOrListAreTheSameAndGoToTheServer) {
    // Both forms drop empty entries, and the text form also drops "abc", which is not a number.
    // The list form accepts the number 222 as well as the string "111".
    json::value text = json::Parse(R"("111,222,,abc")", "t").value();
    json::value list = json::Parse(R"(["111", 222, ""])", "t").value();
    EXPECT_EQ(social::InvitedIds(text), (std::vector<std::string>{"111", "222"}));
    EXPECT_EQ(social::InvitedIds(list), (std::vector<std::string>{"111", "222"}));

    sdk::SocialNetwork::AppRequestResult answer;
    answer.result["to"] = "111,222";
    sdk::SocialNetwork::Instance().QueueAppRequest(answer);
    std::pair<std::string, std::string> got;
    Fb().inviteFriendsByDialog("Come to join with me!", "Tolvaro",
                               [&](const std::string& r, const std::string& ids) {
                                   got = {r, ids};
                               });
    Step(0);
    EXPECT_EQ(got.first, "success");
    // The ids follow 1000000001 with no separator: "1000000001" + "111,222". A reader of this
    // string cannot simply split it at commas. The server message below carries the two invited
    // ids without that prefix.
    EXPECT_EQ(got.second, "1000000001111,222");
    ASSERT_NE(connector->Last("logic.socialHandler.inviteFbFriends"), nullptr);
    EXPECT_EQ(json::Serialize(connector->Last("logic.socialHandler.inviteFbFriends")->body),
              R"({"fbIdList":["111","222"]})");

    // A default result has no "to" entry, so the dialog counts as cancelled and the id string
    // holds the prefix alone.
    sdk::SocialNetwork::Instance().QueueAppRequest({});
    Fb().inviteFriendsByDialog("m", "t", [&](const std::string& r, const std::string& ids) {
        got = {r, ids};
    });
    Step(0);
    EXPECT_EQ(got, std::make_pair(std::string("cancel"), std::string("1000000001")));
}

TEST_F(FacebookManagerTest, PictureUrlsAreMadeOnlyOfDecimalIds) {
    // The endpoint is set before Release, so that the instance created by the next Fb() call
    // starts with it.
    FacebookManager::DefaultSettings().graphEndpoint = "http://127.0.0.1:1/graph";
    FacebookManager::Release();
    EXPECT_EQ(Fb().getFacebookAvatarUrl("1234", 80, 80),
              "http://127.0.0.1:1/graph/1234/picture?width=80&height=80&type=normal");
    // The id becomes part of the URL path, so a slash or a question mark in it would change the
    // address. The last entry has digits only but is 33 long, which shows that length is limited
    // too. A refused id gives an empty string.
    for (const char* bad : {"", "12/../x", "12?a=b", "abc", "123456789012345678901234567890123"})
        EXPECT_EQ(Fb().getFacebookAvatarUrl(bad, 80, 80), "") << bad;
}

}  // namespace
}  // namespace tolvaro
