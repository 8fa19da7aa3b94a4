/*
 * Runs a tiered store pack: reads the tiers from the event's configuration, matches them with
 * store products and opens the popup for the sub-type. The product list and the two path maps are
 * caches that const methods fill on first use; onInit drops them with the old tiers. A pack is
 * closed until its product list holds a product, and a closed pack is never available. One tier
 * index addresses the tiers, the products and the server's buy counts alike. At login the packs
 * take turns, each popup's continuation starting the search for the next.
 */
#include "store/MultiTiersPackActivity.h"

#include <algorithm>

#include <utility>

#include "core/CallOnce.h"
#include "data/DownloadManager.h"
#include "data/ResManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "events/ItemEventArt.h"
#include "store/MultiBlocksPackIntroduceController.h"
#include "store/MultiTiersPackIntroduceController.h"
#include "store/OnePlusOnePackIntroduceController.h"
#include "store/PickOnePackIntroduceController.h"
#include "store/StoreManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "MultiTiersPackActivity";

std::vector<std::string> Values(const std::map<std::string, std::string>& map) {
    std::vector<std::string> out;
    out.reserve(map.size());
    for (const auto& [key, path] : map)
        out.push_back(path);
    return out;
}

// The packs of `list` from `index` on, one popup after another, then `next`.
void ShowPacksFrom(std::vector<int32_t> ids, size_t index, std::function<void()> next) {
    // Each turn looks its event up afresh, because a pack may have closed or been used up while
    // the previous popup was on screen. With ids 7, 8, 9 and pack 8 used up, the end of 7 resumes
    // at index 1, skips 8 and opens 9.
    for (; index < ids.size(); ++index) {
        auto* pack = ActivityManager::HasInstance()
                         ? dynamic_cast<MultiTiersPackActivity*>(
                               ActivityManager::Instance().getActivity(ids[index]))
                         : nullptr;
        if (!pack || !pack->isAvaliable())
            continue;
        // The rest of the queue moves into the continuation, so ids and next must not be touched
        // after this call. The continuation moves its captures on in turn, so it can serve only
        // one run; showIntroducePopup wraps it accordingly.
        pack->showIntroducePopup([ids = std::move(ids), index, next = std::move(next)]() mutable {
            ShowPacksFrom(std::move(ids), index + 1, std::move(next));
        });
        return;
    }
    if (next)
        next();
}

}  // namespace

// A pack listed here may still be used up: only type, version and opening are tested, and
// ShowPacksFrom asks isAvaliable when the pack's turn comes.
std::vector<MultiTiersPackActivity*> MultiTiersPackActivity::getAvaliableMultiTiersPacks() {
    std::vector<MultiTiersPackActivity*> packs;
    if (!ActivityManager::HasInstance())
        return packs;
    for (const auto& [id, event] : ActivityManager::Instance().getActivityMap()) {
        auto* pack = dynamic_cast<MultiTiersPackActivity*>(event.get());
        if (pack && pack->getActivityType() == ActivityType::MULTI_TIERS_PACK &&
            pack->isMeetVersion() && pack->isOpen())
            packs.push_back(pack);
    }
    return packs;
}

bool MultiTiersPackActivity::isMultiTiersUIExist() {
    if (!UIManager::HasInstance())
        return false;
    const UIManager& ui = UIManager::Instance();
    return ui.ExistsUI<MultiTiersPackIntroduceController>() ||
           ui.ExistsUI<OnePlusOnePackIntroduceController>() ||
           ui.ExistsUI<MultiBlocksPackIntroduceController>() ||
           ui.ExistsUI<PickOnePackIntroduceController>();
}

void MultiTiersPackActivity::checkMultiTierPacks(std::function<void()> next) {
    // Ids rather than pointers wait in the queue, since it lasts as long as the popups stay open.
    std::vector<int32_t> ids;
    for (MultiTiersPackActivity* pack : getAvaliableMultiTiersPacks())
        ids.push_back(pack->getActivityId());
    ShowPacksFrom(std::move(ids), 0, std::move(next));
}

void MultiTiersPackActivity::onInit(const boost::json::object& config) {
    ActivityBase::onInit(config);
    // The caches were built from the previous tiers. Left in place, getProductList would go on
    // returning products that no longer match multiTiers.
    activityProducts.reset();
    _boxPathDic.reset();
    _itemToActivityPathDic.reset();
    multiTiers.clear();
    json::Reader r(config, kTag);
    if (const boost::json::array* tiers = r.Array("multiTiers")) {
        for (const boost::json::value& v : *tiers) {
            if (!v.is_object()) {
                Log::Error(kTag, "onInit(): event " + std::to_string(_activityId) +
                                     " has a tier that is not an object");
                continue;
            }
            json::Reader tr(v.get_object(), kTag);
            multiTiers.push_back({tr.String("productId"), tr.Int32("countLimit")});
        }
    }
    // The cast lets through numbers outside the enum; showIntroducePopup meets them in its default
    // case, logs them and lets the caller go on.
    subType = static_cast<MultiTierSubType>(r.Int32("subType"));
}

void MultiTiersPackActivity::onJoinActivity() {
    const std::optional<std::vector<std::string>> boxes = getBoxItemPaths();
    const std::optional<std::vector<std::string>> items = getItemToActivityPaths();
    DownloadManager::Instance().checkActivitySubResExist(
        _activityId, boxes.value_or(std::vector<std::string>{}),
        items.value_or(std::vector<std::string>{}));
}

std::optional<std::vector<std::string>> MultiTiersPackActivity::getItemToActivityPaths() const {
    if (!_itemToActivityPathDic)
        initDownloadExtraPath();
    return Values(*_itemToActivityPathDic);
}

std::optional<std::vector<std::string>> MultiTiersPackActivity::getBoxItemPaths() const {
    if (!_boxPathDic)
        initDownloadExtraPath();
    return Values(*_boxPathDic);
}

void MultiTiersPackActivity::onEntranceClicked() {
    if (checkAppVersion())
        showIntroducePopup(nullptr);
}

bool MultiTiersPackActivity::isOpen() const {
    const Products* products = getProductList();
    // A list of nothing but empty places counts as no list, so a pack none of whose products the
    // store has stays closed.
    if (!products || std::none_of(products->begin(), products->end(),
                                  [](const auto& product) { return product != nullptr; }))
        return false;
    return ActivityBase::isOpen();
}

// The first successful call builds the list and later calls return the same one until onInit. A
// missing store or an empty map is not remembered, so the next call tries again. The pointer leads
// into the cache and must not be held across onInit.
const MultiTiersPackActivity::Products* MultiTiersPackActivity::getProductList() const {
    if (activityProducts)
        return &*activityProducts;
    if (!StoreManager::HasInstance())
        return nullptr;
    const auto& map = StoreManager::Instance().getMultiTiersProducts();
    if (map.empty())
        return nullptr;
    // One place per tier: a product the store lacks leaves its own place empty, so the later
    // tiers keep their products, limits and counts.
    Products list;
    for (const Tier& tier : multiTiers) {
        auto it = map.find(tier.productId);
        if (it != map.end() && it->second) {
            list.push_back(it->second);
            continue;
        }
        Log::Error(kTag, "getProductList(): event " + std::to_string(_activityId) +
                             " names the product " + tier.productId +
                             " that the store does not sell");
        list.emplace_back();
    }
    activityProducts = std::move(list);
    return &*activityProducts;
}

// Null can mean that the store has no products yet, that the index is past the last tier, or that
// the current tier's place is empty.
Product* MultiTiersPackActivity::getCurrentProduct() const {
    const Products* products = getProductList();
    const int32_t index = getTierIndex();
    if (!products || index < 0 || static_cast<size_t>(index) >= products->size())
        return nullptr;
    return (*products)[static_cast<size_t>(index)].get();
}

int32_t MultiTiersPackActivity::getTierIndex() const {
    return _activityData ? _activityData->tierIndex : 0;
}

int32_t MultiTiersPackActivity::getBuyCount(int32_t index) const {
    if (!_activityData || !_activityData->buyCounts || index < 0 ||
        static_cast<size_t>(index) >= _activityData->buyCounts->size())
        return 0;
    return (*_activityData->buyCounts)[static_cast<size_t>(index)];
}

int32_t MultiTiersPackActivity::getBuyLimit(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= multiTiers.size())
        return 0;
    return multiTiers[static_cast<size_t>(index)].countLimit;
}

bool MultiTiersPackActivity::isTierBoughtOut(int32_t index) const {
    // Outside the tiers the limit is 0, so a count of 0 already reads as bought out; a tier
    // configured with limit 0 behaves the same.
    return getBuyCount(index) >= getBuyLimit(index);
}

bool MultiTiersPackActivity::isAvaliable() const {
    if (!isOpen())
        return false;
    const int32_t index = getTierIndex();
    // The list can be dereferenced because isOpen is true only when there is one. With three
    // tiers, index 1 is below 2 and counts as available whatever its own count, index 2 depends on
    // its count, and index 3 is measured against a limit of 0 and is not available.
    const auto products = static_cast<int64_t>(getProductList()->size());
    if (index < products - 1)
        return true;
    return getBuyCount(index) < getBuyLimit(index);
}

// A null continuation, as onEntranceClicked passes, becomes an empty function, so each way out can
// call the wrapper without a test.
void MultiTiersPackActivity::showIntroducePopup(std::function<void()> continuation) {
    // Whichever way the popup ends (opened and closed, refused while opening, never made),
    // the caller goes on once.
    std::function<void()> once = CallOnce(continuation ? std::move(continuation) : [] {});
    if (_introducePrefabPath.empty()) {
        once();
        return;
    }
    const std::string& path = _introducePrefabPath;
    bool opened = false;
    switch (subType) {
        case MultiTierSubType::MULTI_TIER_NO_FLIP:
        case MultiTierSubType::MULTI_TIER_FLIP:
            opened = MultiTiersPackIntroduceController::createAndPopup(path, _activityId, once);
            break;
        case MultiTierSubType::MULTI_BLOCK_NO_FLIP:
        case MultiTierSubType::MULTI_BLOCK_FLIP:
            opened = MultiBlocksPackIntroduceController::createAndPopup(path, _activityId, once);
            break;
        case MultiTierSubType::ONE_PLUS_ONE:
            opened = OnePlusOnePackIntroduceController::createAndPopup(path, _activityId, once);
            break;
        case MultiTierSubType::PICK_ONE:
            opened = PickOnePackIntroduceController::createAndPopup(path, _activityId, once);
            break;
        default:
            Log::Error(kTag, "showIntroducePopup(): event " + std::to_string(_activityId) +
                                 " has the unknown sub-type " +
                                 std::to_string(static_cast<int32_t>(subType)));
    }
    // The popup pointer was reduced to a bool above. If a refused popup has already run the
    // continuation, this second call does nothing.
    if (!opened)
        once();
}

void MultiTiersPackActivity::initDownloadExtraPath() const {
    // Both maps must exist before the product check, because the getters dereference theirs right
    // after this call even when there are no products.
    _boxPathDic.emplace();
    _itemToActivityPathDic.emplace();
    const Products* products = getProductList();
    if (!products)
        return;
    for (const auto& product : *products) {
        if (!product)
            continue;
        for (int32_t id : product->getItemIdListByType(ItemType::Box)) {
            const std::string key = "box_" + std::to_string(id);
            // Box 12 gets the key box_12, and its path puts that key between the box folder and
            // the bundle pattern. A box found in several tiers is listed once, as emplace keeps
            // the first entry.
            _boxPathDic->emplace(key, ResManager::BoxPath + key + ResManager::ABPattern);
        }
        for (int32_t id : product->getItemIdListByType(ItemType::ItemToActivity)) {
            const boost::json::object* config =
                ActivityManager::HasInstance()
                    ? ActivityManager::Instance().getItemToActivityConfig(id)
                    : nullptr;
            if (!config)
                continue;
            const std::string banner = ItemEventBannerName(config);
            const std::string path = ItemEventBundlePath(banner);
            // Items that share a banner share one entry, and an item without a banner name or
            // bundle path adds nothing.
            if (!banner.empty() && !path.empty())
                _itemToActivityPathDic->emplace(banner, path);
        }
    }
}

}  // namespace tolvaro
