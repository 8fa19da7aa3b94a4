/*
 * Decides which configured product a special offer sells now, whether it can still be bought, and
 * which extra bundles its contents need. onInit() stores the raw configuration and drops what was
 * derived from it; the product list and the two path maps are then built on demand inside const
 * methods, which is why they are mutable. The player's productIndex ties things together: the same
 * index selects the configuration entry, the store product and the purchase count, so these lists
 * must stay aligned.
 */
#include "store/SpecialOfferActivity.h"

#include "data/ResManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "events/ActivityManager.h"
#include "events/ItemEventArt.h"
#include "store/PackHelpers.h"
#include "store/QKPackEntranceController.h"
#include "store/StoreManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "SpecialOfferActivity";

}  // namespace

// The pointers are borrowed from the registry's entries, so callers must not delete them or keep
// them past the activity's life. Testing isOpen() may also build an offer's product list as a side
// effect.
std::vector<SpecialOfferActivity*> SpecialOfferActivity::getOpenSpecialOfferActivities() {
    std::vector<SpecialOfferActivity*> open;
    if (!ActivityManager::HasInstance())
        return open;
    for (const auto& [id, activity] : ActivityManager::Instance().getActivityMap()) {
        if (!activity || activity->getActivityType() != kType || !activity->isMeetVersion())
            continue;
        auto* offer = dynamic_cast<SpecialOfferActivity*>(activity.get());
        if (offer && offer->isOpen())
            open.push_back(offer);
    }
    return open;
}

void SpecialOfferActivity::onInit(const boost::json::object& config) {
    ActivityBase::onInit(config);
    const boost::json::array* list = json::Reader(config, kTag).Array("superSaleProducts");
    superSaleProducts = list ? *list : boost::json::array{};
    // These three caches derive from superSaleProducts, so a new configuration must drop them;
    // otherwise the old products and paths would stay in use.
    activityProducts.reset();
    boxPathDic.reset();
    itemToActivityPathDic.reset();
    const std::string folder = std::string(ResManager::SpecialOfferPath) + _activityName;
    _entrancePrefabPath = folder + "/PackEntrance";
    _popupPrefabPath = folder + "/PackPopup";
}

// Leaves the list unset while the store is absent or has no special offers, so the next caller
// tries again. Once set, it stays until onInit() resets it.
void SpecialOfferActivity::initProductList() const {
    if (activityProducts || !StoreManager::HasInstance())
        return;
    const auto& offers = StoreManager::Instance().getSpecialOfferList();
    if (offers.empty())
        return;
    // One place per configured product, so that an id the store lacks leaves its own place
    // empty instead of moving the later products under the wrong limits and counts.
    std::vector<std::shared_ptr<Product>> list;
    for (const boost::json::value& entry : superSaleProducts) {
        std::shared_ptr<Product> product;
        // An entry that is not an object also keeps its place as null. With products A, B and C
        // and B unknown to the store, the list is A, null, C, and index 2 still means C.
        if (entry.is_object()) {
            const std::string id = json::Reader(entry.get_object(), kTag).String("productId");
            if (auto it = offers.find(id); it != offers.end())
                product = it->second;
            else
                Log::Error(kTag, "event " + std::to_string(_activityId) +
                                     " offers a product the store does not list: " + id);
        }
        list.push_back(std::move(product));
    }
    activityProducts = std::move(list);
}

// The result may also be null for a valid index, when the store did not list that product. The
// pointer is not owned by the caller; the list shares ownership of the product.
Product* SpecialOfferActivity::getCurrentProduct() const {
    initProductList();
    if (!activityProducts || !_activityData)
        return nullptr;
    const int32_t index = _activityData->productIndex;
    if (index < 0 || static_cast<size_t>(index) >= activityProducts->size())
        return nullptr;
    return (*activityProducts)[static_cast<size_t>(index)].get();
}

int32_t SpecialOfferActivity::getBuyLimit() const {
    if (!_activityData)
        return 0;
    const int32_t index = _activityData->productIndex;
    if (index < 0 || static_cast<size_t>(index) >= superSaleProducts.size())
        return 0;
    const boost::json::value& entry = superSaleProducts[static_cast<size_t>(index)];
    return entry.is_object() ? json::Reader(entry.get_object(), kTag).Int32("countLimit") : 0;
}

int32_t SpecialOfferActivity::getBuyCount() const {
    if (!_activityData || !_activityData->buyCounts)
        return 0;
    const int32_t index = _activityData->productIndex;
    const std::vector<int32_t>& counts = *_activityData->buyCounts;
    // The record's counts may be shorter than the configured list. With three products, counts of
    // {1} and index 2, the answer is 0, meaning not bought yet.
    if (index < 0 || static_cast<size_t>(index) >= superSaleProducts.size() ||
        static_cast<size_t>(index) >= counts.size())
        return 0;
    return counts[static_cast<size_t>(index)];
}

bool SpecialOfferActivity::isAvaliable() const {
    if (!_activityData)
        return false;
    const int32_t index = _activityData->productIndex;
    if (index < 0 || static_cast<size_t>(index) >= superSaleProducts.size())
        return false;
    // A limit of -1 sells without end.
    const int32_t limit = getBuyLimit();
    // With a limit of 3, two purchases leave the offer available and a third ends it. A limit of 0
    // is never available, and -1 skips the count altogether.
    return limit == -1 || getBuyCount() < limit;
}

bool SpecialOfferActivity::isOpen() const {
    initProductList();
    if (!activityProducts || activityProducts->empty())
        return false;
    // The last test closes an event whose current place in the list is null, even if its purchase
    // limit would still allow a sale.
    return ActivityBase::isOpen() && isAvaliable() && getCurrentProduct();
}

std::string SpecialOfferActivity::getResPath() const {
    return OfferBundlePath(_activityName);
}

// Collects paths for the whole product list, not just the product on sale. Both maps stay unset
// until the products are known, so the getters can tell "not known yet" (nullopt) from "nothing to
// fetch" (an empty list).
void SpecialOfferActivity::initDownloadExtraPath() const {
    if (boxPathDic && itemToActivityPathDic)
        return;
    initProductList();
    if (!activityProducts)
        return;
    boxPathDic.emplace();
    itemToActivityPathDic.emplace();
    const ActivityManager* registry =
        ActivityManager::HasInstance() ? &ActivityManager::Instance() : nullptr;
    for (const auto& product : *activityProducts) {
        if (!product)
            continue;
        // Box 12 gets the key "box_12", which is also the file name in its path. The map is keyed
        // by that name, so a box found in several products is listed once.
        for (int32_t id : product->getItemIdListByType(ItemType::Box)) {
            const std::string name = "box_" + std::to_string(id);
            (*boxPathDic)[name] = ResManager::BoxPath + name + ResManager::ABPattern;
        }
        if (!registry)
            continue;
        for (int32_t id : product->getItemIdListByType(ItemType::ItemToActivity)) {
            const boost::json::object* config = registry->getItemToActivityConfig(id);
            if (!config)
                continue;
            const std::string banner = ItemEventBannerName(config);
            const std::string path = ItemEventBundlePath(banner);
            if (!path.empty())
                (*itemToActivityPathDic)[banner] = path;
        }
    }
}

namespace {

// Passes an unset map on as nullopt. The paths come out in the text order of their keys, so
// "box_10" stands before "box_2".
std::optional<std::vector<std::string>> Values(
    const std::optional<std::map<std::string, std::string>>& dic) {
    if (!dic)
        return std::nullopt;
    std::vector<std::string> paths;
    for (const auto& [name, path] : *dic)
        paths.push_back(path);
    return paths;
}

}  // namespace

std::optional<std::vector<std::string>> SpecialOfferActivity::getBoxItemPaths() const {
    initDownloadExtraPath();
    return Values(boxPathDic);
}

std::optional<std::vector<std::string>> SpecialOfferActivity::getItemToActivityPaths() const {
    initDownloadExtraPath();
    return Values(itemToActivityPathDic);
}

// Returns null when there is nothing to sell now or the icon could not be made, so callers must be
// ready for an offer without an entrance.
Node* SpecialOfferActivity::createEntrance(Node& parent) {
    if (!getCurrentProduct())
        return nullptr;
    QKPackEntranceController* icon = QKPackEntranceController::createPackIcon(_entrancePrefabPath);
    if (!icon)
        return nullptr;
    icon->node().SetParent(&parent);
    icon->setActivity(_activityId);
    return &icon->node();
}

}  // namespace tolvaro
