#include "model/CardData.h"

#include <gtest/gtest.h>
#include <boost/json.hpp>

namespace tolvaro {
namespace {

TEST(CardDataTest, AddUpdateCostKeepArrivalOrder) {
    CardData data;
    EXPECT_EQ(data.GetCardCount(101), 0);
    EXPECT_TRUE(data.AddCard(305, 1));
    EXPECT_TRUE(data.AddCard(101, 1));
    EXPECT_FALSE(data.AddCard(305, 2));  // a repeat copy is no first arrival
    data.UpdateCard(702, 4);
    EXPECT_EQ(data.getSpareCardIdList(), (std::vector<int32_t>{305, 702}));
    data.CostCard(305, 4);  // spent to 0: the card leaves the list
    data.CostCard(999, 1);  // unknown: nothing
    EXPECT_FALSE(data.HasCard(305));
    EXPECT_EQ(data.GetCardCount(305), 0);
    ASSERT_TRUE(data.cards());
    EXPECT_EQ(data.cards()->size(), 2u);
    EXPECT_EQ(data.cards()->front().id, 101);
    EXPECT_TRUE(data.AddCard(305, 1));  // back again: a first arrival, last in the list
    EXPECT_EQ(data.cards()->back(), (CardData::Card{305, 1}));
    data.UpdateCard(101, 0);  // the server's count of 0 keeps the card listed, held no more
    EXPECT_EQ(data.cards()->size(), 3u);
    EXPECT_FALSE(data.HasCard(101));
    EXPECT_TRUE(data.AddCard(101, 2));
    EXPECT_EQ(data.GetCardCount(101), 2);

    json::value written = data.ToJson();
    auto back = CardData::Parse(&written);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, data);
}

}  // namespace
}  // namespace tolvaro
