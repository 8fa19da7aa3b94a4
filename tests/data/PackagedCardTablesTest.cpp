/*
 * Checks that the card sets, the card table and the cards in the local server's login agree with
 * each other. The tables come through TableManager from the packaged bundle, while LoginCards
 * parses the player's cards from a JSON fixture in the source tree. Both tests end by requiring
 * that no error was logged on the way.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "data/ResUtil.h"
#include "data/TableManager.h"
#include "engine/Json.h"
#include "model/CardData.h"
#include "support/ConfigFixture.h"

namespace tolvaro {
namespace {

// The card tables the client ships with (res/Config/configs.bdl), read with a fresh cache: a
// player below the island that downloads the cards still opens the album from them.
class PackagedCardTablesTest : public testing::ConfigFixture {
  protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        // Follows the base SetUp, so the variable is unset in the test body whatever the base left
        // there.
        unsetenv("TOLVARO_PACKAGED_DIR");  // the build tree's packaged folder
    }
    // The cards the local server's login gives a new player.
    static std::optional<CardData> LoginCards() {
        const auto text = ResUtil::ReadFile(std::filesystem::path(TOLVARO_SOURCE_DIR) /
                                            "devserver/fixtures/connector.entryHandler.login.json");
        // An unreadable file, a document that is not an object and an absent profile each give an
        // empty result, which the ASSERT in the calling test turns into a failure.
        if (!text)
            return std::nullopt;
        const auto doc = json::Parse(*text, "PackagedCardTablesTest");
        if (!doc || !doc->is_object())
            return std::nullopt;
        const json::value* profile = doc->get_object().if_contains("profile");
        if (!profile || !profile->is_object())
            return std::nullopt;
        return CardData::Parse(profile->get_object().if_contains("cardData"));
    }
};

TEST_F(PackagedCardTablesTest, EverySetsCardsAreInTheCardTableAndOpenWithTheirSet) {
    const std::vector<TableCardPack>* packs = TableManager::GetCardPacks();
    ASSERT_NE(packs, nullptr);
    ASSERT_NE(TableManager::GetCardList(), nullptr);
    ASSERT_EQ(packs->size(), 4u);
    for (const TableCardPack& pack : *packs) {
        SCOPED_TRACE("set " + std::to_string(pack.id));
        EXPECT_FALSE(pack.name.empty());
        EXPECT_TRUE(pack.rewardItems && !pack.rewardItems->empty());
        ASSERT_TRUE(pack.cards);
        EXPECT_EQ(pack.cards->size(), 9u);
        for (int32_t id : *pack.cards) {
            const TableCard* card = TableManager::GetCardById(id);
            ASSERT_NE(card, nullptr) << id;
            // Whole division drops the last two digits: a card numbered 305 would belong to set 3.
            EXPECT_EQ(card->id / 100, pack.id) << "a set's cards are numbered after it";
            EXPECT_EQ(card->unlockIslandId, pack.unlockIslandId) << id;
            EXPECT_GT(card->starLevel, 0) << id;
        }
    }
    EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(PackagedCardTablesTest, EveryCardANewPlayerHoldsIsInTheCardTable) {
    const std::optional<CardData> held = LoginCards();
    ASSERT_TRUE(held && held->cards());
    // An empty list would let the loop below pass without a single check.
    ASSERT_FALSE(held->cards()->empty());
    for (const CardData::Card& card : *held->cards())
        EXPECT_NE(TableManager::GetCardById(card.id), nullptr) << card.id;
    EXPECT_EQ(Log::ErrorCount(), 0);
}

}  // namespace
}  // namespace tolvaro
