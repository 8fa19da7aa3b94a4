#include "model/CardData.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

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
    data.CostCard(305, 4);  // down to 0 and no further: stays known with no copies
    data.CostCard(999, 1);  // unknown: nothing
    EXPECT_FALSE(data.HasCard(305));
    EXPECT_EQ(data.GetCardCount(305), 0);
    ASSERT_TRUE(data.cards());
    EXPECT_EQ(data.cards()->size(), 3u);
    EXPECT_EQ(data.cards()->front().id, 305);
    EXPECT_FALSE(data.AddCard(305, 1));  // back again: no first arrival

    json::value written = data.ToJson();
    auto back = CardData::Parse(&written);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, data);
}

}  // namespace
}  // namespace tolvaro
