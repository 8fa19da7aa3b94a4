/*
 * These tests check that the content server's files agree with each other and with what the client
 * needs. One walks the manifest and compares each entry with the file served, one runs a real
 * login download and looks up cards and sets in the installed tables, and one requests a picture
 * for each linked friend in a fixture. The loops are backed by checks that they had something to
 * visit, since an empty list would otherwise pass.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "core/Util.h"
#include "data/ConfigManager.h"
#include "data/DownloadManager.h"
#include "data/ProjectVersion.h"
#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "data/TableManager.h"
#include "engine/Json.h"
#include "profile/HProfileManager.h"
#include "support/LiveNetTest.h"
#include "support/TempDataDir.h"

namespace tolvaro {
namespace {

constexpr const char* kBase = "android/v50/";

// What the local content server publishes, read as the client reads it.
class IntegrationPublishedContentTest : public testing::LiveNetTest {
  protected:
    // This runs after each test, including those that never start a download. The client
    // singletons go before the base fixture is torn down.
    void TearDown() override {
        DownloadManager::Release();
        HProfileManager::Release();
        TableManager::ReleaseForTests();
        ConfigManager::Release();
        ResManager::Release();
        LiveNetTest::TearDown();
    }
    // The whole reply is returned, not just the body, so callers can tell an error page from
    // content by its status.
    testing::HttpReply Published(const std::string& relative) const {
        return Server().GetContent("/" + std::string(kBase) + relative);
    }
    // Fatal gtest assertions can't be used in a function that returns a value, so a bad status is
    // recorded and parsing goes on. Callers have to check the pointer for null.
    ProjectVersion::Ptr Manifest() const {
        const testing::HttpReply reply = Published(ProjectVersion::kPath);
        EXPECT_EQ(reply.status, 200);
        return ProjectVersion::parse(reply.body);
    }

    testing::TempDataDir data;
};

TEST_F(IntegrationPublishedContentTest, EveryManifestEntryNamesTheDigestAndSizeOfWhatIsServed) {
    const ProjectVersion::Ptr manifest = Manifest();
    ASSERT_NE(manifest, nullptr);
    size_t files = 0;
    for (const auto& [group, entries] : manifest->getFileList()) {
        ASSERT_TRUE(entries.is_object()) << group;
        for (const auto& [path, entry] : entries.get_object()) {
            SCOPED_TRACE(std::string(path));
            const testing::HttpReply file = Published(std::string(path));
            // This one is fatal because the size and digest of an error reply would only add
            // misleading failures.
            ASSERT_EQ(file.status, 200);
            EXPECT_EQ(manifest->EntrySize(group, path), file.body.size());
            EXPECT_EQ(manifest->EntryMd5(group, path), Util::getMd5(file.body));
            ++files;
        }
    }
    EXPECT_GT(files, 30u);
}

TEST_F(IntegrationPublishedContentTest, TheLoginInstallsCardTablesThatHoldEveryCardAndSet) {
    ASSERT_TRUE(GuestLogin());
    ASSERT_TRUE(firstLogin && firstLogin->profile && firstLogin->profile->cardData);
    HProfileManager::Instance().SetProfile(*firstLogin->profile, 0);
    ConfigManager::Instance().initConfig(nullptr);
    // The callback writes to these locals by reference, so they must stay alive until it has
    // fired. Error as the starting value keeps a silent task from looking successful.
    int ends = 0;
    DownloadResult result = DownloadResult::Error;
    std::string error;
    DownloadManager::Instance().downloadAll(
        [&](DownloadResult r, const std::string& e) {
            ++ends;
            result = r;
            error = e;
        },
        nullptr, true);
    ASSERT_TRUE(WaitFor([&] { return ends > 0; }, 20));
    ASSERT_EQ(result, DownloadResult::Succeed) << error;
    // The cached tables are compared byte for byte with the served ones first, so a failed lookup
    // further down points to the content and not to the download.
    for (const char* table : {"Config/cards_en.json", "Config/cardpacks_en.json"}) {
        SCOPED_TRACE(table);
        const auto cached =
            ResUtil::ReadFile(std::filesystem::path(ResUtil::PersistDataPath()) / table);
        ASSERT_TRUE(cached.has_value());
        EXPECT_EQ(*cached, Published(table).body);
    }

    TableManager::ReleaseForTests();  // read the tables the download installed
    const std::vector<TableCardPack>* packs = TableManager::GetCardPacks();
    ASSERT_NE(packs, nullptr);
    ASSERT_NE(TableManager::GetCardList(), nullptr);
    ASSERT_TRUE(firstLogin->profile->cardData->cards());
    // Cards the guest account already holds must have a row too, or the client would own a card it
    // can't look up.
    for (const CardData::Card& held : *firstLogin->profile->cardData->cards())
        EXPECT_NE(TableManager::GetCardById(held.id), nullptr) << "held card " << held.id;
    const ProjectVersion::Ptr manifest = Manifest();
    ASSERT_NE(manifest, nullptr);
    // An empty list of sets would skip the loop below and let the test pass without checking
    // anything.
    ASSERT_FALSE(packs->empty());
    for (const TableCardPack& pack : *packs) {
        SCOPED_TRACE("set " + std::to_string(pack.id));
        const std::string set = "card_pack_" + std::to_string(pack.id);
        // Only the presence of the entry matters here. For set 3 the path is
        // "Card/card_pack_3/card_pack_3.version".
        EXPECT_TRUE(manifest->EntryMd5("Card", "Card/" + set + "/" + set + ".version"));
        ASSERT_TRUE(pack.cards && !pack.cards->empty());
        for (int32_t card : *pack.cards) {
            const TableCard* row = TableManager::GetCardById(card);
            ASSERT_NE(row, nullptr) << card;
            // Integer division drops the last two digits, so card 307 belongs to set 3 and a set
            // has room for the numbers 300 to 399.
            EXPECT_EQ(row->id / 100, pack.id) << "a set's cards are numbered after it";
        }
    }
}

// The width and height a PNG's header announces; nullopt for other bytes.
std::optional<std::pair<uint32_t, uint32_t>> PngSize(const std::string& bytes) {
    // The 8 signature bytes are followed by the header chunk's length and type, 4 bytes each,
    // which puts the width at 16 and the height at 20. The last byte read is number 23, hence the
    // minimum of 24.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return std::nullopt;
    auto word = [&bytes](size_t at) {
        uint32_t v = 0;
        // PNG numbers are big-endian: 00 00 00 64 in hex gives 100. The cast matters where char is
        // signed, as a byte of 0x80 or more would otherwise be sign-extended and overwrite the
        // higher bits with ones.
        for (size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return std::pair{word(16), word(20)};
}

TEST_F(IntegrationPublishedContentTest, EveryFriendOfTheFixturesHasASquarePicture) {
    // The fixture is read from the source tree, not requested from the server, so this test needs
    // no login.
    const auto text = ResUtil::ReadFile(std::filesystem::path(TOLVARO_SOURCE_DIR) /
                                        "devserver/fixtures/logic.socialHandler.getFriends.json");
    ASSERT_TRUE(text.has_value());
    const auto doc = json::Parse(*text, "IntegrationPublishedContentTest");
    ASSERT_TRUE(doc && doc->is_object());
    const json::value* friends = doc->get_object().if_contains("friends");
    ASSERT_TRUE(friends && friends->is_array());
    int pictures = 0;
    for (const json::value& person : friends->get_array()) {
        const json::value* fbId =
            person.is_object() ? person.get_object().if_contains("fbId") : nullptr;
        // The field must be present and a string even for a friend without a link, who has it
        // empty.
        ASSERT_TRUE(fbId && fbId->is_string());
        const std::string id(fbId->get_string());
        if (id.empty())
            continue;  // a friend not linked to the social network shows the game's avatar
        ++pictures;
        SCOPED_TRACE(id);
        const testing::HttpReply picture =
            Server().GetContent("/social/" + id + "/picture?width=100&height=100&type=normal");
        ASSERT_EQ(picture.status, 200);
        const auto size = PngSize(picture.body);
        ASSERT_TRUE(size.has_value());
        // The sides must be equal and above zero, but they aren't held to the 100 asked for in the
        // request.
        EXPECT_EQ(size->first, size->second);
        EXPECT_GT(size->first, 0u);
    }
    // If no friend in the fixture were linked, the loop would skip them all and prove nothing.
    EXPECT_GT(pictures, 0);
}

}  // namespace
}  // namespace tolvaro
