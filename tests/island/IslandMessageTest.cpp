/*
 * Follows island messages from the server to the player's profile, the stored time, the banners
 * and the news list. The first fetch after login only lists messages and decides whether there is
 * news, because the login's profile already includes their effects. Pushed messages, and newer
 * ones from a later fetch, enter a queue that applies one message at a time and waits for its
 * banner to end. Message times are in milliseconds while the stored latest time is in seconds, and
 * the tests depend on that rounding. Pet defences are summed on the side until the login check
 * shows them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "core/LocaleManager.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Engine.h"
#include "engine/ui/Input.h"
#include "hud/QKMenuController.h"
#include "island/IslandMessageChecks.h"
#include "island/IslandMessageManager.h"
#include "island/PlayerIslandManager.h"
#include "island/QKIslandMessageController.h"
#include "island/QKIslandMessageRealTimeController.h"
#include "model/ReceivedRealTimeIslandMessageParam.h"
#include "social/AvatarAndNameHelper.h"
#include "support/NetTestSupport.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kFetch = "logic.logicHandler.getIslandMessages";
constexpr int64_t kNowMs = 1767225600000;  // 2026-01-01 00:00:00 UTC
// Holds whole seconds, whereas messages carry milliseconds, so two times within the same second
// compare as equal.
constexpr std::string_view kStored = LocalStorage::Key::LatestIslandMessageTime;

// An island message as the server sends it.
std::string Msg(int type, int64_t timeMs, const std::string& extra = {},
                const std::string& name = "Rival") {
    // The extra part is pasted in after the player object and so must bring its own leading comma.
    // The sender's id is built from the time, so two messages made with the same time look
    // identical to the manager.
    return R"({"type":)" + std::to_string(type) + R"(,"time":)" + std::to_string(timeMs) +
           R"(,"player":{"_id":"r-)" + std::to_string(timeMs) + R"(","name":")" + name + R"("})" +
           extra + "}";
}
// Type 1 takes coins; the amount is passed on as the server claims it, even when it exceeds what
// the player holds.
std::string Raid(int64_t timeMs, int64_t coins) {
    return Msg(1, timeMs, R"(,"raidCoins":)" + std::to_string(coins));
}
// Type 0 is an attack and attackResult 0 means it was stopped. Extra can add a petSkillRet, which
// makes it a block by the pet.
std::string Blocked(int64_t timeMs, const std::string& extra = {}) {
    return Msg(0, timeMs, R"(,"attackResult":0)" + extra);
}
std::string Destroyed(int64_t timeMs) {
    return Msg(0, timeMs,
               R"(,"attackResult":1,"buildingType":2,"buildingLevel":3,"addedStars":-4)");
}

// A logged-in player "p1" (500 coins, 1 shield, 40 stars, the turtle at level 5) who fetches
// the island messages as every login of the running game does, with the UI for banners and the
// news.
class IslandMessageTest : public testing::NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        // Pins the clock to the login's server time, so message ages such as "2h ago" come out the
        // same on every run.
        Engine::Instance().SetUtcNowMs(kNowMs);
        LocaleManager::Instance().Init();
        TableManager::ResetLocaleTexts();
        connector = &LoginGuest(R"({"type":"S2CLogin","serverTime":1767225600000,
            "profile":{"_id":"p1","name":"Me","coins":500,"shields":1,"stars":40,
            "petData":{"pets":{"3":{"id":3,"level":5,"curExp":70,"status":1}}},
            "island":{"id":2,"name":"isle2"}}})");
        // Sends the fetch but leaves it unanswered; each test chooses the reply through
        // AnswerFetch. The frame lets the request reach the connector first.
        IslandMessageManager::Instance().RequestIslandMessages();
        Step(0);
        bus = EventManager::Instance().AddListener(
            EventManager::Keys::IslandBeAttacked, [this](IEventParam* p) {
                // Parameters of another type cast to null and are skipped. The hit is stored by
                // value, so the test can read it after the event is over.
                if (auto* hit = dynamic_cast<IslandBeAttackedParam*>(p))
                    attacked.push_back(*hit);
            });
        received = EventManager::Instance().AddListener(
            EventManager::Keys::OnReceivedRealTimeIslandMessage, [this](IEventParam* p) {
                if (auto* r = dynamic_cast<ReceivedRealTimeIslandMessageParam*>(p))
                    receivedTimes.push_back(r->Msg.time);
            });
    }
    void TearDown() override {
        // The listeners write into this fixture's vectors, so they are disconnected before the
        // teardown can raise further events.
        bus.Disconnect();
        received.Disconnect();
        UIManager::DestroySelf();
        Step(0);
        IslandMessageManager::Release();
        AvatarAndNameHelper::Release();
        ResManager::Release();
        AudioManager::Release();
        LocaleManager::Release();
        NetTest::TearDown();
    }

    static IslandMessageManager& Manager() { return IslandMessageManager::Instance(); }
    static HProfileManager& Profile() { return HProfileManager::Instance(); }
    // Answers the latest fetch sent, so a request must have gone out before. The messages keep
    // their given order in the reply, and an empty list is a valid answer.
    void AnswerFetch(const std::vector<std::string>& messages) {
        std::string list;
        for (const auto& m : messages)
            list += (list.empty() ? "" : ",") + m;
        const auto* sent = connector->Last(kFetch);
        ASSERT_NE(sent, nullptr);
        connector->Answer(
            sent->id, Obj(R"({"type":"S2CGetIslandMessages","islandMessages":[)" + list + "]}"));
        Step(0);
    }
    void Push(const std::string& msg) {
        connector->Push(Obj(R"({"type":"S2CPushIslandMessage","islandMessage":)" + msg + "}"));
        Step(0);
    }
    // The banner showing now, or null.
    static QKIslandMessageRealTimeController* Banner() {
        return UIManager::Instance().FindUI<QKIslandMessageRealTimeController>();
    }
    // Lets the shown banner run to its end (its time on screen and its hide animation).
    static void PlayBanner() {
        // Runs in steps of 0.1 seconds, so that timers and animations pass through their stages.
        // By the end the next queued message, if there is one, has been applied and has its banner
        // up.
        Advance(QKIslandMessageRealTimeController::kShowSeconds + 0.5, 0.1);
    }

    testing::FakeNetConnection* connector = nullptr;
    ScopedConnection bus, received;
    std::vector<IslandBeAttackedParam> attacked;
    std::vector<int64_t> receivedTimes;
};

TEST_F(IslandMessageTest, TheFirstFetchListsInReplyOrderAndDecidesTheNewsByTheStoredSecond) {
    struct Case {
        const char* name;
        int64_t stored;
        std::vector<int64_t> times;
        bool news;
        int64_t storedAfter;
    };
    // A time past 2038 in seconds, which no 32-bit count holds.
    const int64_t far = 4102444800123;
    const std::vector<Case> cases = {
        {"nothing newer", kNowMs / 1000, {kNowMs - 5000, kNowMs + 999}, false, kNowMs / 1000},
        {"one newer",
         kNowMs / 1000 - 60,
         {kNowMs - 120000, kNowMs - 5000},
         true,
         kNowMs / 1000 - 5},
        {"64-bit times", 0, {far, kNowMs}, true, far / 1000},
        {"no messages", 7, {}, false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the first fetch of a manager's life decides the news, so each case needs a fresh
        // manager. The stored second is set before the manager is used again.
        IslandMessageManager::Release();
        LocalStorage::SetInt(kStored, c.stored, LocalStorage::Scope::Player);
        Manager().RequestIslandMessages();
        Step(0);
        std::vector<std::string> messages;
        for (int64_t t : c.times)
            messages.push_back(Raid(t, 100));
        AnswerFetch(messages);
        EXPECT_EQ(Manager().HasNewMessage(), c.news);
        EXPECT_EQ(LocalStorage::GetInt(kStored, 0, LocalStorage::Scope::Player), c.storedAfter);
        ASSERT_EQ(Manager().GetIslandMessages().size(), c.times.size());
        for (size_t i = 0; i < c.times.size(); ++i)
            EXPECT_EQ(Manager().GetIslandMessages()[i].time, c.times[i]);
        EXPECT_EQ(Profile().Coins(), 500) << "the login's profile already holds these losses";
        // Listed messages are not queued: they must neither raise banners nor take the coins a
        // second time.
        EXPECT_EQ(Manager().QueueLength(), 0u);
    }
}

TEST_F(IslandMessageTest, AFailedFetchChangesNothing) {
    const auto* sent = connector->Last(kFetch);
    ASSERT_NE(sent, nullptr) << "the login fetches the messages";
    // Written out by hand because AnswerFetch builds successful replies only. The reply carries a
    // raid beside its error code, to show that the list is ignored along with the rest.
    connector->Answer(sent->id, Obj(R"({"type":"S2CGetIslandMessages","errorCode":3,
        "islandMessages":[)" + Raid(kNowMs, 100) +
                                    "]}"));
    Step(0);
    EXPECT_FALSE(Manager().RequestedMessages());
    EXPECT_TRUE(Manager().GetIslandMessages().empty());
    // The key must not exist at all; a stored time here would make later messages look already
    // seen.
    EXPECT_FALSE(LocalStorage::HasKey(kStored, LocalStorage::Scope::Player));
}

// Each PlayBanner ends one banner and brings up the next message, so the effects are checked step
// by step: first the destroyed building, then the coins, then the shield.
TEST_F(IslandMessageTest, PushesApplyOnceEachAndShowTheirBannersOneAfterAnother) {
    AnswerFetch({});
    Push(Destroyed(kNowMs + 1000));
    Push(Raid(kNowMs + 2000, 1500));
    Push(Blocked(kNowMs + 3000));

    // The first is applied and shown; the others wait for its banner.
    ASSERT_EQ(attacked.size(), 1u);
    EXPECT_EQ(attacked[0].BuildingType, 2);
    EXPECT_EQ(attacked[0].BuildingLevel, 3);
    EXPECT_EQ(attacked[0].AddedStars, -4);
    EXPECT_EQ(receivedTimes, (std::vector<int64_t>{kNowMs + 1000}));
    EXPECT_EQ(Profile().Coins(), 500);
    ASSERT_NE(Banner(), nullptr);
    EXPECT_EQ(UIManager::Instance().InstanceCount<QKIslandMessageRealTimeController>(), 1);
    // The stored time takes the newest push on arrival, although two of the three messages are
    // still waiting to be applied.
    EXPECT_EQ(LocalStorage::GetInt(kStored, 0, LocalStorage::Scope::Player),
              (kNowMs + 3000) / 1000);

    PlayBanner();
    // The raid took more than the local copy holds: the purse empties, never below zero.
    EXPECT_EQ(Profile().Coins(), 0);
    EXPECT_EQ(Profile().Shields(), 1);
    ASSERT_NE(Banner(), nullptr);
    // The banner names the amount the server sent, with a thousands separator, not the 500 that
    // really left the purse.
    EXPECT_NE(Banner()->infoText->text.find("1,500"), std::string::npos)
        << Banner()->infoText->text;

    PlayBanner();
    EXPECT_EQ(Profile().Shields(), 0);
    PlayBanner();
    EXPECT_EQ(Banner(), nullptr);
    EXPECT_EQ(Manager().QueueLength(), 0u);

    // A second blocked attack finds no shield left: the count stays at zero.
    Push(Blocked(kNowMs + 4000));
    PlayBanner();
    EXPECT_EQ(Profile().Shields(), 0);
    EXPECT_EQ(receivedTimes.size(), 4u);
    ASSERT_EQ(Manager().GetIslandMessages().size(), 4u);
    EXPECT_EQ(Manager().GetIslandMessages().front().time, kNowMs + 4000) << "newest first";
}

TEST_F(IslandMessageTest, AMessageSeenTwiceIsAppliedOnceAndTheStoredTimeOnlyGrows) {
    AnswerFetch({Raid(kNowMs - 60000, 50)});
    ASSERT_TRUE(Manager().HasNewMessage());
    // Cleared by hand so that the last check of this test can tell whether the second fetch raised
    // the flag again.
    Manager().SetHasNewMessage(false);
    const int64_t stored = LocalStorage::GetInt(kStored, 0, LocalStorage::Scope::Player);
    // The server sends a message the first fetch listed, then one push twice.
    Push(Raid(kNowMs - 60000, 50));
    Push(Raid(kNowMs + 5000, 100));
    Push(Raid(kNowMs + 5000, 100));
    PlayBanner();
    // One banner is due; the second wait leaves room for a duplicate to be applied, which would
    // then show up in the coins.
    PlayBanner();
    // Of the three pushes just one counts: 500 - 100 = 400. The raid of 50 was listed by the first
    // fetch and is dropped as known.
    EXPECT_EQ(Profile().Coins(), 400);
    EXPECT_EQ(receivedTimes, (std::vector<int64_t>{kNowMs + 5000}));
    EXPECT_GT(LocalStorage::GetInt(kStored, 0, LocalStorage::Scope::Player), stored);

    // An older message pushed late is applied but does not take the stored time back.
    Push(Raid(kNowMs - 30000, 100));
    // Being older than the stored time does not stop a push: what matters for applying it is
    // whether this message was seen before, so the coins go to 300.
    PlayBanner();
    EXPECT_EQ(Profile().Coins(), 300);
    EXPECT_EQ(LocalStorage::GetInt(kStored, 0, LocalStorage::Scope::Player),
              (kNowMs + 5000) / 1000);

    // After a relogin the fetch queues only what is newer than the stored time and unseen.
    Manager().RequestIslandMessages();
    Step(0);
    // The first message was already pushed and is skipped. The raid and the block after it are
    // queued, which brings the coins from 300 to 200 and uses the shield.
    AnswerFetch({Raid(kNowMs + 5000, 100), Raid(kNowMs + 9000, 100), Blocked(kNowMs + 9500)});
    EXPECT_EQ(Manager().QueueLength(), 2u);
    PlayBanner();
    PlayBanner();
    EXPECT_EQ(Profile().Coins(), 200);
    EXPECT_EQ(Profile().Shields(), 0);
    // 9500 milliseconds past the start are cut to 9 whole seconds.
    EXPECT_EQ(LocalStorage::GetInt(kStored, 0, LocalStorage::Scope::Player),
              (kNowMs + 9500) / 1000);
    EXPECT_FALSE(Manager().HasNewMessage()) << "only the first fetch of a life decides the news";
}

TEST_F(IslandMessageTest, TheBannerEscapesTheNameAndADestroyedBannerHandsOnOnce) {
    AnswerFetch({});
    Push(Msg(2, kNowMs + 1000, {}, "<b>Eve</color>"));
    Push(Raid(kNowMs + 2000, 10));
    QKIslandMessageRealTimeController* banner = Banner();
    ASSERT_NE(banner, nullptr);
    // Each "<" of the name is wrapped so that it prints as a plain character, which is enough to
    // stop a name from opening or closing a tag; ">" stays as it is. The message part follows in a
    // colour with alpha 00, so it takes up room without being seen.
    EXPECT_EQ(banner->nameText->text,
              "<noparse><</noparse>b>Eve<noparse><</noparse>/color> <color=#FFFFFF00>" +
                  LocaleManager::L("message_join") + "</color>");
    // Finding the text at position 0 means it starts with it: here the name is the transparent
    // part, escaped in the same way.
    EXPECT_EQ(banner->infoText->text.rfind("<color=#FFFFFF00><noparse><</noparse>b>", 0), 0u);
    EXPECT_EQ(Profile().Coins(), 500) << "a friend joining changes nothing";

    // The banner goes before its time is up: the raid comes next, once, and nothing hides.
    banner->DestroySelf();
    Step(0);
    EXPECT_EQ(receivedTimes.size(), 2u);
    EXPECT_EQ(Profile().Coins(), 490);
    ASSERT_NE(Banner(), nullptr);
    EXPECT_FALSE(Banner()->hiding());
    PlayBanner();
    EXPECT_EQ(Banner(), nullptr);
    EXPECT_EQ(receivedTimes.size(), 2u);
}

TEST_F(IslandMessageTest, ThePetsDefenceIsSummedForTheCheckQueue) {
    // A row gives the experience needed to pass a level: 100 for level 4. Only the oldest message
    // carries the table, and it serves for the whole sum.
    const std::string levels =
        R"(,"petLevelConfigList":[{"level":4,"exp":100},{"level":5,"exp":200}])";
    AnswerFetch(
        {Blocked(kNowMs - 9000,
                 R"(,"petSkillRet":{"skillUsed":1,"skillExp":10,"levelSrc":4,"srcExp":30)" +
                     levels + "}"),
         Blocked(kNowMs - 5000,
                 R"(,"petSkillRet":{"skillUsed":1,"skillExp":15,"levelSrc":4,"srcExp":60})"),
         Blocked(kNowMs - 3000)});
    ASSERT_TRUE(Manager().getPetSkillRet().has_value());
    // The uses add up, 10 + 15 = 25, while the start comes from the oldest one, level 4 with 30.
    // The plain block has no pet result and adds nothing.
    EXPECT_EQ(Manager().getPetSkillRet()->skillExp, 25);
    EXPECT_EQ(Manager().getPetSkillRet()->srcExp, 30);
    // Starting at 30, a gain of 25 gives 55 and does not pass level 4's 100. The expected 5
    // matches the level the login gave the pet.
    EXPECT_EQ(Manager().getPetSkillRet()->levelDest, 5);
    // The pet stands where it stood before its skill's first use, for the popup to count up.
    EXPECT_EQ(Profile().Profile().pets.at(3).level, 4);
    EXPECT_EQ(Profile().Profile().pets.at(3).curExp, 30);

    // A pushed block by the pet spends the shield and adds the pet's stars.
    Manager().clearPetSkillRet();
    Push(Blocked(
        kNowMs + 1000,
        R"(,"petSkillRet":{"skillUsed":1,"skillExp":5,"levelSrc":4,"levelDest":5,"srcExp":20,"starsAdd":3})"));
    EXPECT_EQ(Profile().Shields(), 0);
    // 40 stars from the login and the 3 in starsAdd make 43.
    EXPECT_EQ(Profile().Stars(), 43);
    ASSERT_TRUE(Manager().getPetSkillRet().has_value());
    EXPECT_EQ(Manager().getPetSkillRet()->levelDest, 5);
    EXPECT_NE(Banner()->infoText->text.find(LocaleManager::L("message_turtle")), std::string::npos);
}

TEST_F(IslandMessageTest, ThePetsDefencesCountOnceInWhateverOrderTheyAreListed) {
    // The login says the turtle stands at level 5 with 70 experience.
    const std::string levels =
        R"(,"petLevelConfigList":[{"level":4,"exp":100},{"level":5,"exp":200}])";
    // Its 80 plus 30 experience is 110, which passes level 4's 100 and leaves 10 at level 5. That
    // is where the newer message starts, so the two form one unbroken run.
    const std::string older =
        Blocked(kNowMs - 9000, R"(,"petSkillRet":{"skillUsed":1,"skillExp":30,"levelSrc":4,)"
                               R"("srcExp":80)" +
                                   levels + "}");
    const std::string newer = Blocked(
        kNowMs - 5000, R"(,"petSkillRet":{"skillUsed":1,"skillExp":45,"levelSrc":5,"srcExp":10})");
    struct Case {
        const char* order;
        std::vector<std::string> listed;
    };
    const Case cases[] = {{"newest first", {newer, older}}, {"oldest first", {older, newer}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        IslandMessageManager::Release();
        // Without a stored time both messages count as new again, and the pet is put back to the
        // login's state, so the two orders start out equal.
        LocalStorage::DeleteKey(kStored, LocalStorage::Scope::Player);
        PetInfo& turtle = Profile().ForTests().profile->pets.at(3);
        turtle.level = 5;
        turtle.curExp = 70;
        Manager().Init();
        Manager().RequestIslandMessages();
        AnswerFetch(c.listed);
        ASSERT_TRUE(Manager().getPetSkillRet().has_value());
        // The start is chosen by message time and not by place in the list: taking the first one
        // listed would give level 5 with 10 when the newest comes first.
        EXPECT_EQ(turtle.level, 4);
        EXPECT_EQ(turtle.curExp, 80);
        int continued = 0;
        CheckPetDefenseResult(0, [&continued] { ++continued; });
        // The popup counts 80 + 75 up from level 4; the pet then stands where the login put
        // it, whatever the messages add up to.
        EXPECT_EQ(turtle.level, 5);
        EXPECT_EQ(turtle.curExp, 70);
        EXPECT_FALSE(Manager().getPetSkillRet().has_value());
        UIManager::DestroySelf();
        Step(0);
        // The continuation runs once even though the popup is destroyed rather than closed by a
        // tap, so the login's queue cannot stall on it.
        EXPECT_EQ(continued, 1);
        // Checked again after the popup is gone, because its end must not add the experience a
        // second time.
        EXPECT_EQ(turtle.curExp, 70);
    }
}

TEST_F(IslandMessageTest, APetDefenceWithoutItsLevelRowIsDropped) {
    AnswerFetch(
        {Blocked(kNowMs - 9000,
                 R"(,"petSkillRet":{"skillUsed":1,"skillExp":10,"levelSrc":4,"srcExp":30})")});
    // Nothing supplies a row for level 4 here, so the gain cannot be counted up. The result is
    // discarded and the pet keeps its login level instead of being set back.
    EXPECT_FALSE(Manager().getPetSkillRet().has_value());
    EXPECT_EQ(Profile().Profile().pets.at(3).level, 5);
}

TEST_F(IslandMessageTest, TheNewsListsEveryMessageWithItsIconAndClearsTheNewsFlag) {
    AnswerFetch({Destroyed(kNowMs - 7200000), Blocked(kNowMs - 120000),
                 Blocked(kNowMs - 90000, R"(,"petSkillRet":{"skillUsed":1})"),
                 Raid(kNowMs - 3000, 12345), Msg(2, kNowMs - 500)});
    // No time was ever stored for this player, so the messages count as newer than it.
    ASSERT_TRUE(Manager().HasNewMessage());
    int closed = 0;
    auto* news = QKIslandMessageController::createAndPopup([&] { ++closed; });
    ASSERT_NE(news, nullptr);
    Step(0);
    // Opening the news is enough to clear the flag; no row has to be tapped or closed first.
    EXPECT_FALSE(Manager().HasNewMessage());
    EXPECT_FALSE(news->itemTemplate->activeSelf());
    struct Row {
        const char* icon;
        const char* time;
    };
    // Rows keep the order of the reply. Ages are cut down to whole units, so 90 seconds read as
    // one minute and 500 milliseconds as zero seconds. The third row is a block like the second,
    // but its petSkillRet gives it the pet's icon in place of the shield.
    const std::vector<Row> rows = {{"AttackIcon", "2h ago"},
                                   {"ShieldIcon", "2m ago"},
                                   {"PetIcon", "1m ago"},
                                   {"RaidIcon", "3s ago"},
                                   {"FriendIcon", "0 seconds ago"}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        QKIslandMessageItem* row = news->Row(static_cast<int>(i));
        ASSERT_NE(row, nullptr);
        // Checks all five icons in each row, so that a row showing two of them fails as well as
        // one showing the wrong one.
        for (const char* icon : {"AttackIcon", "ShieldIcon", "RaidIcon", "FriendIcon", "PetIcon"})
            EXPECT_EQ(row->node().Find(icon)->activeSelf(), std::string(icon) == rows[i].icon)
                << icon;
        EXPECT_EQ(row->timeText->text, rows[i].time);
        EXPECT_EQ(row->nameText->text, "Rival");
    }
    EXPECT_EQ(news->Row(3)->infoText->text, LocaleManager::LFormat("message_raid", "12,345"));
    // Goes through the real input path, so the test also fails if something covers the close
    // button.
    ASSERT_TRUE(Input::Tap("UIRoot/PopupRoot/" + news->node().name() + "/CloseButton"))
        << Input::LastMiss();
    Advance(0.5, 0.1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKIslandMessageController>());
}

TEST_F(IslandMessageTest, TheLoginCheckOpensTheNewsOnlyWhenThereIsNews) {
    AnswerFetch({Raid(kNowMs - 1000, 5)});
    int next = 0;
    // The callback stands for the next step of the login's queue. With news waiting it is held
    // until the popup has closed; without news it is called before this function returns.
    CheckIslandMessages([&] { ++next; });
    Step(0);
    auto* news = UIManager::Instance().FindUI<QKIslandMessageController>();
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->messages.size(), 1u);
    EXPECT_EQ(next, 0) << "the queue waits for the popup";
    news->Close();
    Advance(0.5, 0.1);
    EXPECT_EQ(next, 1);

    // Seen: the next run of the step goes on at once; the menu's entry opens the news anyway.
    CheckIslandMessages([&] { ++next; });
    EXPECT_EQ(next, 2);
    QKMenuController* menu = QKMenuController::createAndPopup();
    ASSERT_NE(menu, nullptr);
    // The menu does not look at the news flag, so messages that were already seen can be opened
    // again.
    menu->onClickIslandNews();
    Step(0);
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKIslandMessageController>());
}

TEST_F(IslandMessageTest, AnEmptyNewsShowsNoRows) {
    AnswerFetch({});
    // The close callback may be null. With no messages there is no row 0, and the template must
    // stay hidden or it would look like an entry.
    auto* news = QKIslandMessageController::createAndPopup(nullptr);
    ASSERT_NE(news, nullptr);
    Step(0);
    EXPECT_EQ(news->Row(0), nullptr);
    EXPECT_FALSE(news->itemTemplate->activeSelf());
}

}  // namespace
}  // namespace tolvaro
