/*
 * Exercises the popup that lets a player swap the attack target, with a fake connection standing
 * in for the server. Opening the popup sends requests for enemies and friends, and the rows appear
 * once both are answered. Clicking a row either uses the random target kept by the island manager
 * or queries the chosen player, then reports the result through the switch callback. The fixture
 * records those callbacks, and the tests answer requests by route, so a request must have gone out
 * before its answer is given.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Node.h"
#include "island/AttackIslandManager.h"
#include "island/IslandServices.h"
#include "island/QKAttackChangeController.h"
#include "net/ProtocolSequencer.h"
#include "profile/HProfileManager.h"
#include "support/NetTestSupport.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// Requests are looked up by these routes, so each string has to match what the popup and its
// services send.
constexpr const char* kEnemies = "logic.logicHandler.getEnemies";
constexpr const char* kQuery = "logic.logicHandler.queryTargetInfo";
constexpr const char* kRandom = "logic.islandHandler.randomAttackTargetInfo";
constexpr const char* kFriends = "logic.socialHandler.getFriends";

// The name is derived from the id, so "e1" becomes "name-e1" and two players with different ids
// never share a name.
HPlayer Player(const std::string& id) {
    HPlayer p;
    p._id = id;
    p.name = "name-" + id;
    return p;
}

// A complete target, with both player and island, as the manager needs one to start from. All five
// buildings stand at 1.
TargetInfo Target(const std::string& id) {
    TargetInfo t;
    t.target = Player(id);
    t.island = Island{3, "isle_3", 0, std::vector<int32_t>{1, 1, 1, 1, 1}};
    return t;
}

class AttackChangeControllerTest : public testing::NetTest {
  protected:
    // Static services, the profile and the protocol sequence are reset before the guest logs in,
    // so nothing from an earlier test reaches this connection. The manager comes last and starts
    // on the target "origin", which the tests then expect to be treated as the current opponent.
    void SetUp() override {
        NetTest::SetUp();
        HProfileManager::Release();
        islandServices() = {};
        ProtocolSequencer::Reset();
        connector = &LoginGuest();
        HProfile p;
        p._id = "p1";
        HProfileManager::Instance().ForTests().profile = p;
        Node& m = Node::Create("Manager");
        nodes.emplace_back(&m);
        manager = &m.AddComponent<AttackIslandManager>();
        manager->initWithTarget(Target("origin"), nullptr);
        Step(0);
    }
    void TearDown() override {
        // A popup that closed has already destroyed its own node.
        for (Handle<Node>& n : nodes)
            if (n)
                Node::Destroy(*n);
        Step(0);
        islandServices() = {};
        HProfileManager::Release();
        ProtocolSequencer::Reset();
        NetTest::TearDown();
    }
    // Passes the four arguments the popup requires: the revenge flag, the switch callback, the
    // original player and the manager. The callback only records id and type. The zero step lets
    // the opening requests go out before the test looks for them.
    QKAttackChangeController& Open(bool revenge) {
        QKAttackChangeController::SwitchAction action = [this](const TargetInfo& t,
                                                               TargetType type) {
            switched.emplace_back(t.target->_id, type);
        };
        // Through the UI manager, so the rows come from the popup's own template.
        auto* popup = UIManager::Instance().OpenPopup<QKAttackChangeController>(
            {revenge, action, Player("origin"), manager});
        EXPECT_NE(popup, nullptr);
        Step(0);
        return *popup;
    }
    // Replies to the latest request on the route by its id, so after a repeated click the answer
    // goes to the new request and not to one that timed out. The step then lets the popup handle
    // the reply.
    void Answer(const std::string& route, std::string_view text) {
        connector->Answer(connector->Last(route)->id, Obj(text));
        Step(0);
    }
    // The social service's friend list arrives with these friends.
    void AnswerFriends(std::string_view friends) {
        ASSERT_NE(connector->Last(kFriends), nullptr);
        Answer(kFriends, R"({"type":"S2CGetFriends","friends":)" + std::string(friends) +
                             R"(,"nativeFriendRequests":[]})");
    }
    // Reduces the rows to id and type in display order, so that one comparison covers order,
    // duplicates and kind.
    static std::vector<std::pair<std::string, AttackChangeItemType>> Rows(
        const QKAttackChangeController& c) {
        std::vector<std::pair<std::string, AttackChangeItemType>> rows;
        for (const auto& item : c.Items())
            rows.emplace_back(item->data._id, item->itemType);
        return rows;
    }

    testing::FakeNetConnection* connector = nullptr;
    // Handles instead of plain pointers, because a handle tests false once its node is gone and
    // teardown can skip it.
    std::vector<Handle<Node>> nodes;
    AttackIslandManager* manager = nullptr;
    // One entry per callback, in order; empty means that no switch has happened.
    std::vector<std::pair<std::string, TargetType>> switched;
};

using Row = std::pair<std::string, AttackChangeItemType>;

TEST_F(AttackChangeControllerTest, RevengeListShowsTheRandomTargetOnceAndReusesIt) {
    auto& popup = Open(true);
    EXPECT_EQ(popup.TitleText(), "Revenge!");
    // The overlay blocks the screen while the lists load. It is checked again after both replies,
    // when it has to be down.
    EXPECT_EQ(ui->Overlay(), 1);
    ASSERT_NE(connector->Last(kEnemies), nullptr);
    Answer(
        kEnemies,
        R"({"type":"S2CGetEnemies","enemies":[{"_id":"origin"},{"_id":"e1"},{"_id":"origin"}]})");
    AnswerFriends("[]");
    EXPECT_EQ(ui->Overlay(), 0);
    // The origin player heads the list as the random row; only its last duplicate goes.
    EXPECT_EQ(Rows(popup), (std::vector<Row>{{"origin", AttackChangeItemType::Random},
                                             {"origin", AttackChangeItemType::Revenge},
                                             {"e1", AttackChangeItemType::Revenge}}));
    // The manager already holds full information for the random target, which is why the click
    // below can switch at once.
    ASSERT_TRUE(manager->getRandomTargetInfo());
    // The random row shows its random marker in place of the attack one.
    EXPECT_TRUE(popup.Items()[0]->RandomShown());
    EXPECT_FALSE(popup.Items()[0]->AttackShown());

    // The random row uses the kept target: no query goes out.
    popup.Items()[0]->OnClick();
    Step(0);
    EXPECT_EQ(connector->Last(kQuery), nullptr);
    EXPECT_EQ(switched,
              (std::vector<std::pair<std::string, TargetType>>{{"origin", TargetType::Random}}));
}

TEST_F(AttackChangeControllerTest, OriginFriendGetsANewRandomTargetNotListedTwice) {
    auto& popup = Open(true);
    Answer(kEnemies, R"({"type":"S2CGetEnemies","enemies":[{"_id":"r9"},{"_id":"e1"}]})");
    // The original player turns out to be a friend, so the popup does not offer it as the random
    // target and asks the server for another, excluding that id.
    AnswerFriends(R"([{"_id":"origin"}])");
    ASSERT_NE(connector->Last(kRandom), nullptr);
    EXPECT_EQ(json::Serialize(connector->Last(kRandom)->body), R"({"excludeIds":["origin"]})");
    Answer(
        kRandom,
        R"({"type":"S2CRandomAttackTargetInfo","targetInfo":{"target":{"_id":"r9"},"island":{"id":3,"name":"isle_3",
        "state":0,"buildings":[1,1,1,1,1]}}})");
    // The server picked r9, which is also in the enemy list. The enemy entry is dropped, so r9 and
    // e1 come in as two rows, with r9 only as the random one.
    EXPECT_EQ(Rows(popup), (std::vector<Row>{{"r9", AttackChangeItemType::Random},
                                             {"e1", AttackChangeItemType::Revenge}}));
    // The new pick is stored in the manager, so the click that follows needs no query.
    ASSERT_TRUE(manager->getRandomTarget());
    EXPECT_EQ(manager->getRandomTarget()->_id, "r9");
    popup.Items()[0]->OnClick();
    Step(0);
    EXPECT_EQ(connector->Last(kQuery), nullptr);
    ASSERT_EQ(switched.size(), 1u);
    EXPECT_EQ(switched[0].first, "r9");
}

TEST_F(AttackChangeControllerTest, FriendQueryTimesOutWithANoticeAndAReplySwitches) {
    auto& popup = Open(false);
    EXPECT_EQ(popup.TitleText(), "Attack your friend!");
    // Even the friend list waits for the enemies reply, so an empty one is given first. The friend
    // then appears as an attack row.
    Answer(kEnemies, R"({"type":"S2CGetEnemies","enemies":[]})");
    AnswerFriends(R"([{"_id":"f1"}])");
    ASSERT_EQ(Rows(popup), (std::vector<Row>{{"f1", AttackChangeItemType::Attack}}));
    popup.Items()[0]->OnClick();
    Step(0);
    ASSERT_NE(connector->Last(kQuery), nullptr);
    EXPECT_EQ(json::Serialize(connector->Last(kQuery)->body), R"({"targetId":"f1"})");
    // Waits just past the request interval, so the unanswered query counts as timed out: a notice
    // is shown and no switch is made.
    Advance(NetRequestProcessor::INTERVAL + 0.1);
    ASSERT_FALSE(ui->notices.empty());
    EXPECT_EQ(ui->notices.back().code, QKAttackChangeController::kNoticeQueryTimeout);
    EXPECT_TRUE(switched.empty());

    // The error count keeps growing, so it is noted first and compared afterwards. A reply with an
    // error code is logged and does not switch.
    const int errors = Log::ErrorCount();
    popup.Items()[0]->OnClick();
    Step(0);
    Answer(kQuery, R"({"type":"S2CQueryTargetInfo","errorCode":7})");
    EXPECT_GT(Log::ErrorCount(), errors);
    EXPECT_TRUE(switched.empty());
    // Neither the timeout nor the error leaves the row locked. This third click sends a fresh
    // query, and its full reply makes the only switch.
    popup.Items()[0]->OnClick();
    Step(0);
    Answer(
        kQuery,
        R"({"type":"S2CQueryTargetInfo","targetInfo":{"target":{"_id":"f1"},"island":{"id":3,"name":"isle_3",
        "state":0,"buildings":[1,1,1,1,1]}}})");
    EXPECT_EQ(switched,
              (std::vector<std::pair<std::string, TargetType>>{{"f1", TargetType::Friends}}));
}

TEST_F(AttackChangeControllerTest, EnemiesTimeOutLeavesAnEmptyListAndTooFewArgsDoNothing) {
    auto& popup = Open(true);
    // Neither list is answered. The timeout still lowers the overlay, so the player is not left
    // stuck behind it.
    Advance(NetRequestProcessor::INTERVAL + 0.1);
    EXPECT_EQ(ui->Overlay(), 0);
    ASSERT_FALSE(ui->notices.empty());
    EXPECT_EQ(ui->notices.back().code, QKAttackChangeController::kNoticeTimeout);
    EXPECT_TRUE(popup.Items().empty());

    Node& n = Node::Create("AttackChangeBad");
    nodes.emplace_back(&n);
    auto& bad = n.AddComponent<QKAttackChangeController>();
    const int errors = Log::ErrorCount();
    const size_t sent = connector->requests.size();
    // Two arguments instead of four. The popup logs an error, stays unopened and sends nothing,
    // which the request count taken beforehand confirms.
    bad.Open({true, Player("origin")});
    Step(0);
    EXPECT_GT(Log::ErrorCount(), errors);
    EXPECT_FALSE(bad.Opened());
    EXPECT_EQ(connector->requests.size(), sent);
}

}  // namespace
}  // namespace tolvaro
