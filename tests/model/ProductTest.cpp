/*
 * Checks how shop products and sections of products are read from JSON. Product::Parse handles a
 * single product and derives productKey from its id, while the section parsers walk a products
 * list and also set the type on what they read. Doc supplies the parsed text for both.
 */
#include "model/Product.h"

#include <gtest/gtest.h>
#include <boost/json.hpp>

namespace tolvaro {
namespace {

json::value Doc(std::string_view text) {
    auto v = json::Parse(text, "ProductTest");
    EXPECT_TRUE(v) << text;
    return v ? *v : json::value();
}

TEST(ProductTest, ParsesKeysAndDerivesTheKey) {
    auto p = Product::Parse(Doc(R"({"id":"com.quillory.velmorastin.coins_3","price":499,
        "priceText":"$4.99","items":[{"itemType":0,"itemCount":5000},{"itemType":6,"itemId":7}],
        "label":1,"discountPercent":20,"discountText":"-20%"})"));
    ASSERT_TRUE(p);
    // The key is what follows the last dot of the id; an id without dots, like "nodots" below, is
    // its own key.
    EXPECT_EQ(p->productKey, "coins_3");
    EXPECT_EQ(p->price, 499);
    // Parsed by itself a product has no section, so its type is None.
    EXPECT_EQ(p->productType, Product::SubStoreType::None);
    ASSERT_EQ(p->items.size(), 2u);
    EXPECT_EQ(p->items[0].itemCount, 5000);
    EXPECT_EQ(p->getItemIdListByType(ItemType::Card), std::vector<int32_t>{7});
    std::vector<std::string> keys;
    for (const auto& kv : p->ToJson())
        keys.emplace_back(kv.key());
    // Writing uses a fixed key order, not that of the input, where priceText came third. The
    // derived productKey is not written.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "price", "items", "label", "discountPercent",
                                              "discountText", "priceText"}));

    auto bare = Product::Parse(Doc(R"({"id":"nodots"})"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->productKey, "nodots");
    EXPECT_TRUE(bare->items.empty());
    EXPECT_FALSE(Product::Parse(json::value()));
    EXPECT_FALSE(Product::Parse(Doc("[1]")));
}

TEST(ProductTest, SectionsStampTheirTypeOnEveryProduct) {
    auto doc = Doc(R"({"subStoreType":13,"products":[{"id":"a.t1","packName":"p","duration":60000},
        null,{"id":"a.t2"}]})");
    auto triggers = ParseTriggerSection(&doc);
    ASSERT_TRUE(triggers);
    // The null between the two products is skipped and leaves no gap, so later code need not
    // expect null entries from it.
    ASSERT_EQ(triggers->size(), 2u);
    // Neither product names a type in the text; it is filled in while the section is read.
    for (const auto& t : *triggers)
        EXPECT_EQ(t->productType, Product::SubStoreType::Trigger);
    EXPECT_EQ((*triggers)[0]->packName, "p");
    EXPECT_EQ((*triggers)[0]->duration, 60000);

    json::value null;
    EXPECT_FALSE(ParseProductSection(nullptr));
    EXPECT_FALSE(ParseProductSection(&null));
    auto empty = Doc(R"({"subStoreType":7})");
    auto section = ParseProductSection(&empty);
    // A section without a products key gives an empty list, while a null section gives no list at
    // all.
    ASSERT_TRUE(section);
    EXPECT_TRUE(section->empty());
}

}  // namespace
}  // namespace tolvaro
