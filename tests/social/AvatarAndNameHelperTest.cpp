/*
 * Checks how player pictures, frames and names are fetched, stored and shown. The plain tests
 * cover rules that need no engine, such as badges, robot ids, picture headers and name cutting;
 * the fixtures run the helper and its widgets against a fake HTTP client and a fake server
 * connection. A picture goes from download through a check of its header to a file and the memory
 * cache, and then to the callback or row that asked for it. Downloads are answered during Step,
 * and Answer plays the server's reply to a name change.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "data/AtlasLoader.h"
#include "social/AvatarAndNameHelper.h"
#include "social/AvatarNameController.h"
#include "social/FacebookManager.h"
#include "social/PictureHeader.h"
#include "social/QKSetAvatarController.h"
#include "social/SocialTestSupport.h"
#include "social/SocialWidgets.h"
#include "support/FakeHttp.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using testing::SocialTest;
// A local address for which only the fake client answers.
constexpr const char* kGraph = "http://127.0.0.1:1/graph";

// The first bytes of a PNG file of that size.
std::string Png(uint32_t w, uint32_t h) {
    // The length is passed because the literal contains zero bytes, at which a plain C string
    // would end.
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Each side is written as four bytes with the high byte first, so 80 becomes 00 00 00 50.
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8)
            b += static_cast<char>((v >> s) & 0xFF);
    return b + std::string(8, '\0');
}

// Has to equal the helper's request exactly, since the fake client serves, holds and counts by
// this string.
std::string Url(const std::string& id) {
    return std::string(kGraph) + "/" + id + "/picture?width=80&height=80&type=normal";
}

// The badge is the index of the last threshold that the island has reached: with this list 9 gives
// 1 and 10 gives 2. Island 50 reaches index 4 and is held at 3, while an empty list or an island
// below the first threshold gives 0.
TEST(AvatarBadges, IslandThresholdsGiveAtMostBadgeThree) {
    const std::vector<int> list{1, 5, 10, 20, 40};
    for (auto [island, badge] : std::vector<std::pair<int, int>>{
             {0, 0}, {3, 0}, {5, 1}, {9, 1}, {10, 2}, {25, 3}, {50, 3}})
        EXPECT_EQ(AvatarAndNameHelper::getIslandBadge(island, list), badge) << island;
    EXPECT_EQ(AvatarAndNameHelper::getIslandBadge(30, {1, 2, 3, 4, 5, 6}), 3);
    EXPECT_EQ(AvatarAndNameHelper::getIslandBadge(30, {}), 0);
}

TEST(AvatarRobots, RobotIdsPickAPictureFromTheList) {
    struct Case {
        const char* id;
        size_t list;
        std::optional<size_t> index;
    };
    // An index past the end is held to the last entry: robot_2_10 gives 60 in a list of 400 but 19
    // in a list of 20. A middle number of 0, a missing, extra or non-numeric part, another prefix
    // or an empty list gives no index.
    for (Case c : {Case{"robot_8_3", 400, 3}, Case{"robot_2_10", 400, 60},
                   Case{"robot_7_399", 400, 399}, Case{"robot_2_10", 20, 19},
                   Case{"robot_0_3", 400, std::nullopt}, Case{"robot_2", 400, std::nullopt},
                   Case{"robot_2_x", 400, std::nullopt}, Case{"robot_2_3_4", 400, std::nullopt},
                   Case{"p200001", 400, std::nullopt}, Case{"robot_2_3", 0, std::nullopt}})
        EXPECT_EQ(AvatarAndNameHelper::RobotIndex(c.id, c.list), c.index) << c.id;
}

TEST(AvatarPictures, HeadersOfPngAndJpegGiveTheirSize) {
    // The sides differ so that a reader mixing up width and height would fail.
    auto png = ReadPictureSize(Png(80, 64));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 80);
    EXPECT_EQ(png->height, 64);
    const std::string jpeg(
        "\xFF\xD8\xFF\xE0\x00\x04"
        "ab"
        "\xFF\xC0\x00\x11\x08\x00\x50\x00\x60",
        18);
    auto j = ReadPictureSize(jpeg);
    ASSERT_TRUE(j);
    // A JPEG stores the height before the width, so 0x50 is the height 80 and 0x60 the width 96.
    // The reader must first step over the leading segment by its length.
    EXPECT_EQ(j->width, 96);
    EXPECT_EQ(j->height, 80);
    EXPECT_FALSE(ReadPictureSize("<html>not a picture</html>"));
    // A segment's length includes its own two bytes, so 1 is impossible and the reader has to give
    // up instead of stepping on by it.
    EXPECT_FALSE(ReadPictureSize(std::string("\xFF\xD8\xFF\xE0\x00\x01", 6)));
}

class AvatarAndNameHelperTest : public SocialTest {
  protected:
    void SetUp() override {
        SocialTest::SetUp();
        // Must be set before the first picture is asked for, so that requests go to the addresses
        // built by Url.
        FacebookManager::DefaultSettings().graphEndpoint = kGraph;
        http = testing::FakeHttp::Install();
    }
    AvatarAndNameHelper& Avatars() { return AvatarAndNameHelper::Instance(); }
    std::shared_ptr<testing::FakeHttp> http;
};

TEST_F(AvatarAndNameHelperTest, APictureIsDownloadedOnceCheckedKeptOnDiskAndCachedUpToTwentyFive) {
    http->Serve(Url("111"), Png(80, 80));
    std::vector<std::string> got;
    auto cb = [&](const AvatarPicturePtr& p) { got.push_back(p->key); };
    Avatars().GetFBAvatarSprite("111", cb);
    // Asked for again before any step has run: the two requests share one download, yet each gets
    // its callback.
    Avatars().GetFBAvatarSprite("111", cb);
    Step(0);
    EXPECT_EQ(http->CountOf(Url("111")), 1u);
    EXPECT_EQ(got, (std::vector<std::string>{"fb_111_80", "fb_111_80"}));
    const auto file = AvatarAndNameHelper::PictureFile("fb_111_80");
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

    // Evicted from memory, it comes back from its file without a download.
    for (int i = 0; i < AvatarAndNameHelper::kCacheCapacity; ++i)
        Avatars().AddToCache("k" + std::to_string(i), nullptr);
    // As many new entries as the cache can hold push the picture out; an entry with a null picture
    // takes a place like any other.
    EXPECT_FALSE(Avatars().InCache("fb_111_80"));
    Avatars().GetFBAvatarSprite("111", cb);
    // There is no step in between, so a picture read from its file is handed over within the call
    // itself.
    EXPECT_EQ(got.size(), 3u);
    EXPECT_EQ(http->CountOf(Url("111")), 1u);
    EXPECT_EQ(Avatars().CacheCount(), AvatarAndNameHelper::kCacheCapacity);

    // Not a picture, not square or not an id: nothing is shown or kept.
    http->Serve(Url("222"), "<html>");
    http->Serve(Url("333"), Png(80, 40));
    Avatars().GetFBAvatarSprite("222", cb);
    Avatars().GetFBAvatarSprite("333", cb);
    Avatars().GetFBAvatarSprite("../etc/passwd", cb);
    Avatars().GetFBAvatarSprite("", cb);
    Step(0);
    EXPECT_EQ(got.size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(AvatarAndNameHelper::PictureFile("fb_222_80")));
    // The three are 111, 222 and 333, one request each. The id with path characters and the empty
    // id are turned down before a request is made.
    EXPECT_EQ(http->requested.size(), 3u);
}

TEST_F(AvatarAndNameHelperTest, ALatePictureShowsOnlyWhileItsRowStillShowsThatPlayer) {
    http->Serve(Url("111"), Png(80, 80));
    http->Serve(Url("222"), Png(80, 80));
    // Holds this answer back until AnswerHeld, so the picture asked for second arrives first.
    http->files[Url("111")].hold = true;
    Node& n = Node::Create("Row");
    auto& row = n.AddComponent<AvatarNameController>();
    row.avatarImage = &Node::Create("Avatar", &n).AddComponent<Image>();
    HPlayer first, second;
    first._id = "p2";
    first.fbId = "111";
    second._id = "p3";
    second.fbId = "222";
    row.Init(first);
    Step(0);
    row.Init(second);  // the row is recycled before the first picture arrives
    Step(0);
    EXPECT_EQ(row.avatarImage->sprite, "fb_222_80");
    http->AnswerHeld();
    Step(0);
    // The late picture still goes into the cache; only the row ignores it, because it now shows
    // another player.
    EXPECT_TRUE(Avatars().InCache("fb_111_80"));
    EXPECT_EQ(row.avatarImage->sprite, "fb_222_80");
    Node::Destroy(n);
    Step(0);
}

TEST_F(AvatarAndNameHelperTest, ThePictureFolderKeepsTheNewestFilesUpToItsBound) {
    const auto folder = AvatarAndNameHelper::PictureFile("x").parent_path();
    std::filesystem::create_directories(folder);
    for (size_t i = 0; i < AvatarAndNameHelper::kMaxPictureFiles; ++i)
        std::ofstream(folder / ("old_" + std::to_string(i) + ".png")) << "x";
    // The existing files are dated an hour back so that the new download is clearly the newest.
    // With equal times it would be open which file gets removed.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::last_write_time(entry.path(), old);
    http->Serve(Url("444"), Png(80, 80));
    // A null callback is allowed, and the picture is stored all the same.
    Avatars().GetFBAvatarSprite("444", nullptr);
    Step(0);
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    // The folder was already full, so storing one more file must have removed an old one.
    EXPECT_EQ(count, AvatarAndNameHelper::kMaxPictureFiles);
    EXPECT_TRUE(std::filesystem::exists(AvatarAndNameHelper::PictureFile("fb_444_80")));
}

TEST_F(AvatarAndNameHelperTest, GameAvatarsAndFramesComeFromTheAvatarAtlas) {
    EXPECT_EQ(Avatars().GetGameAvatarSprite(3), std::nullopt) << "no atlas";
    AtlasLoader::Instance().AddLoadedAtlas(
        AtlasName::Avatar,
        SpriteAtlas::Parse(
            AtlasName::Avatar,
            R"({"sprites":["avatar_0","avatar_3","avatar_frame","avatar_frame_2"]})"));
    EXPECT_EQ(Avatars().GetGameAvatarSprite(3), "avatar_3");
    // An id without a sprite in the atlas falls back to avatar_0, whereas a missing atlas gives
    // nothing at all.
    EXPECT_EQ(Avatars().GetGameAvatarSprite(42), "avatar_0");
    Avatars().setBadgeList({1, 5, 10});
    // With thresholds 1, 5 and 10, island 2 has badge 0 and gets the plain frame, and island 12
    // has badge 2. Island 6 has badge 1, and for frames there is no fallback when the sprite is
    // missing.
    EXPECT_EQ(Avatars().getAvatarFrame(2), "avatar_frame");
    EXPECT_EQ(Avatars().getAvatarFrame(12), "avatar_frame_2");
    EXPECT_EQ(Avatars().getAvatarFrame(6), std::nullopt) << "the atlas lacks avatar_frame_1";
}

TEST_F(AvatarAndNameHelperTest, ARefusedNameIsRevertedAndThePlayerToldAndRetriesAreBounded) {
    auto& pm = HProfileManager::Instance();
    Avatars().SetSelfAvatarAndName(4, "Newname");
    // The new name is in the profile before the server has answered, which is why a refusal has to
    // put back both the old name and the old avatar.
    EXPECT_EQ(pm.Profile().name, "Newname");
    Step(0);
    Answer("logic.socialHandler.setAvatarName",
           R"({"type":"S2CSetAvatarName","errorCode":90002,"name":"Newname","avatarId":4})");
    EXPECT_EQ(pm.Profile().name, "Me");
    EXPECT_EQ(pm.Profile().avatarId, 0);
    ASSERT_FALSE(ui->notices.empty());

    Avatars().SetSelfAvatarAndName(5, "Captain");
    Step(0);
    Answer("logic.socialHandler.setAvatarName",
           R"({"type":"S2CSetAvatarName","name":"Captain","avatarId":5})");
    EXPECT_EQ(pm.Profile().name, "Captain");

    Avatars().SetSelfAvatarAndName(6, "Later");
    Advance(120, 0.5);
    // Two requests were sent by the steps above, so the unanswered third change may go out at most
    // five times in two minutes.
    EXPECT_LE(Sent("logic.socialHandler.setAvatarName"), 2u + 5u);
    // The name goes back to the last accepted one, not to the "Me" the test began with.
    EXPECT_EQ(pm.Profile().name, "Captain") << "never answered: the accepted name stays";
}

}  // namespace
}  // namespace tolvaro

namespace tolvaro {
namespace {

// The limit counts characters, not bytes. The accented letters take two bytes each in UTF-8, so a
// cut at twelve bytes would leave only six of them.
TEST(AvatarNames, NamesAreCutToTwelveCharactersOnACopy) {
    struct Case {
        std::string name, shown;
    };
    for (const Case& c : std::vector<Case>{{"Twelve_chars", "Twelve_chars"},
                                           {"Thirteen_char", "Thirteen_cha"},
                                           {"ÁéíóúÁéíóúÁéíóú", "ÁéíóúÁéíóúÁé"},
                                           {"", ""}})
        EXPECT_EQ(social::DisplayName(c.name), c.shown) << c.name;
}

class AvatarWidgetTest : public testing::SocialTest {};

TEST_F(AvatarWidgetTest, TheWidgetShowsTheNameCutOrWholeAndLeavesTheRecord) {
    Node& n = Node::Create("Widget");
    auto& widget = n.AddComponent<AvatarNameController>();
    widget.nameText = &Node::Create("Name", &n).AddComponent<Text>();
    HPlayer p;
    p._id = "robot_8_3";
    p.name = "A very long player name";
    widget.Init(p);
    // The cut falls right after the third word, and the space in twelfth place is kept.
    EXPECT_EQ(widget.nameText->text, "A very long ");
    widget.IniWithoutTrunc(p.name, p);
    EXPECT_EQ(widget.nameText->text, "A very long player name");
    // Both calls received the record itself, and neither may write the cut name back into it.
    EXPECT_EQ(p.name, "A very long player name");
    EXPECT_EQ(p.fbId, "");
    Node::Destroy(n);
    Step(0);
}

TEST_F(AvatarWidgetTest, TheSetAvatarScreenRefusesAnInvalidNameAndSavesOnce) {
    auto* screen = QKSetAvatarController::createAndPopup();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->items.size(), 10u);
    EXPECT_EQ(screen->placeholder->text, "Me");
    // The exclamation mark makes the name invalid: the player gets a notice, the screen stays open
    // and nothing is sent.
    screen->nameInput->SetText("Bad!name");
    screen->OnSave();
    EXPECT_FALSE(screen->closing);
    ASSERT_FALSE(ui->notices.empty());
    EXPECT_EQ(ui->notices.back().code, QKSetAvatarController::kInvalidNameCode);
    EXPECT_EQ(Sent("logic.socialHandler.setAvatarName"), 0u);

    screen->OnClickItem(7);
    EXPECT_TRUE(screen->items[7]->selectedImage->node().activeSelf());
    EXPECT_FALSE(screen->items[0]->selectedImage->node().activeSelf());
    screen->nameInput->SetText("  Captain  ");
    screen->OnSave();
    // Closing right after saving must not send the change a second time.
    screen->OnClose();
    Step(0);
    EXPECT_EQ(Sent("logic.socialHandler.setAvatarName"), 1u);
    // The spaces around the name are trimmed before sending, and the avatar id is the index of the
    // item clicked.
    EXPECT_EQ(json::Serialize(connector->Last("logic.socialHandler.setAvatarName")->body),
              R"({"name":"Captain","avatarId":7})");
    Advance(0.5);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKSetAvatarController>());
}

}  // namespace
}  // namespace tolvaro
