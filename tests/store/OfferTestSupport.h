/*
 * Sets up a client with the offers wired in and makes what an offer needs: a product, an artwork
 * bundle and an open special offer event. OfferTest builds on StoreTest and notes the purchase
 * events in heard in the order they arrive. A test puts the products in the store and writes the
 * bundle itself, so it can also leave either out.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/OfferWiring.h"
#include "core/EventManager.h"
#include "core/EventParams.h"
#include "data/ResUtil.h"
#include "events/EventTestSupport.h"
#include "store/QKStoreRewardController.h"
#include "store/SpecialOfferActivity.h"
#include "store/StoreTestSupport.h"
#include "support/BundleWriter.h"

namespace tolvaro::testing {

// The bundle res/Remote/SpecialOffer/<name>.bdl, as the login download leaves it.
inline void WriteSpecialOfferBundle(const std::string& name) {
    // Despite its ending, the source is a directory. Its files are read whole and packed into one
    // bundle of the same name, each under its bare file name.
    const std::filesystem::path source = std::filesystem::path(TOLVARO_SOURCE_DIR) / "res" /
                                         "Remote" / "SpecialOffer" / (name + ".bdl");
    std::map<std::string, std::string> entries;
    for (const auto& file : std::filesystem::directory_iterator(source)) {
        std::ifstream in(file.path());
        entries[file.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    WriteBundle(
        std::filesystem::path(ResUtil::PersistDataPath()) / "SpecialOffer" / (name + ".bdl"),
        entries);
}

// A product of the event offers' list: `items` is its JSON array of goods.
inline std::shared_ptr<Product> OfferProduct(
    const std::string& id, int32_t cents, const std::string& priceText,
    const std::string& items = R"([{"itemType":0,"itemCount":100000}])",
    int32_t discountPercent = 300) {
    // The texts are pasted in without escaping: id and priceText must hold no quotes or
    // backslashes, and items must be valid JSON itself.
    const auto parsed =
        json::Parse(R"({"id":")" + id + R"(","price":)" + std::to_string(cents) +
                        R"(,"priceText":")" + priceText + R"(","discountPercent":)" +
                        std::to_string(discountPercent) + R"(,"items":)" + items + "}",
                    "OfferProduct");
    auto product = std::shared_ptr<Product>(Product::Parse(parsed.value_or(json::value())));
    product->productType = Product::SubStoreType::SuperSale;
    return product;
}

// The store with its catalogue, the offers wired as the client wires them, and the offers'
// artwork bundles of res/Remote/SpecialOffer in the download cache on demand.
class OfferTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        InstallOfferWiring();
        // An entry reads like "OnPurchaseSuccess o.a". Both events must carry a
        // PurchaseEventParam, as the cast is not checked. The listener captures this, so its
        // connection must not outlive the test object.
        for (auto key :
             {EventManager::Keys::OnPurchaseSuccess, EventManager::Keys::OnPurchaseAnimOver})
            TestConnections() +=
                EventManager::Instance().AddListener(key, [this, key](IEventParam* p) {
                    heard.push_back(std::string(key) + " " +
                                    dynamic_cast<PurchaseEventParam*>(p)->productId);
                });
    }
    static void WriteOfferBundle(const std::string& name) { WriteSpecialOfferBundle(name); }
    // A special offer selling `productIds` with `limits`, on sale at `index` with `counts`.
    static SpecialOfferActivity& Offer(int32_t id, const std::string& name,
                                       const std::vector<std::string>& productIds,
                                       const std::vector<int32_t>& limits, int32_t index = 0,
                                       std::vector<int32_t> counts = {}) {
        boost::json::array list;
        // Limits are matched to products by position, so limits needs at least as many entries as
        // productIds.
        for (size_t i = 0; i < productIds.size(); ++i)
            list.push_back(
                boost::json::object{{"productId", productIds[i]}, {"countLimit", limits[i]}});
        ActivityData record = EventRecord(id, SpecialOfferActivity::kType);
        record.productIndex = index;
        // Empty counts turn into one 0 for each product, so this helper cannot make a record
        // without counts.
        record.buyCounts = counts.empty() ? std::vector<int32_t>(productIds.size(), 0) : counts;
        auto& event = OpenEvent(id, SpecialOfferActivity::kType, name,
                                boost::json::object{{"superSaleProducts", list}}, record);
        // The cast throws unless the wiring registered the store's class for this type, which is
        // why SetUp installs it first.
        return dynamic_cast<SpecialOfferActivity&>(event);
    }
    template <class T>
    static T* Find() {
        return UIManager::Instance().FindUI<T>();
    }
    // The marker tells a label that is missing from one whose text is empty.
    static std::string TextOf(const Handle<Text>& label) { return label ? label->text : "<none>"; }
    QKStoreRewardController* RewardPopup() { return Find<QKStoreRewardController>(); }

    std::vector<std::string> heard;
};

}  // namespace tolvaro::testing
