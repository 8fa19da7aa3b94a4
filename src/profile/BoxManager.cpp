/*
 * Fetches a box table for an island and turns its JSON rows into display texts on request. `init`
 * sends the request, `OnGetBoxConfig` stores the reply, and `getRewardBox` parses one entry at
 * each call. The flag `isInit` ties them together: lookups give nothing while it is false, and
 * `init` fetches only then or for a higher island.
 */
#include "profile/BoxManager.h"

#include <boost/json.hpp>

#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "net/NetManager.h"
#include "net/messages/GeneralMessages.h"
#include "profile/HProfileManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "BoxManager";

std::string RangeText(int64_t low, int64_t high, std::string_view key) {
    return Util::toThreeParts(low) + "-" + Util::toThreeParts(high) + "\n" + LocaleManager::L(key);
}

}  // namespace

BoxItem BoxItem::parse(const json::value& row, bool cardsBoom, std::string_view owner) {
    json::Reader r(row, owner);
    BoxItem item;
    item.itemType = static_cast<ItemType>(r.Int32("itemType"));
    int64_t low = 0;
    int64_t high = 0;
    // Only the first entry of `itemRanges` is used, and an absent or empty one leaves both bounds
    // at 0.
    if (const json::array* ranges = r.Array("itemRanges"); ranges && !ranges->empty()) {
        json::Reader first(ranges->front(), owner);
        if (const json::array* range = first.Array("itemRange"); range && !range->empty()) {
            // The reader looks values up by key, so a bare array element is wrapped in a small
            // object to be read the same way.
            auto number = [&](const json::value& v) {
                json::object wrap{{"v", v}};
                return json::Reader(wrap, owner).Int("v");
            };
            // A range with a single number gives equal bounds.
            low = number(range->front());
            high = number(range->back());
        }
    }
    switch (item.itemType) {
        case ItemType::Coin:
            item.itemValue = RangeText(low, high, "common_coins");
            break;
        case ItemType::Spins:
            item.itemValue = RangeText(low, high, "common_spins");
            break;
        case ItemType::Card: {
            // Cards show the low bound only. Multiplying before the integer division keeps the
            // half until the end: 5 cards become 15 / 2 = 7.
            const int64_t cards = cardsBoom ? low * 3 / 2 : low;
            item.itemValue = std::to_string(cards) + "x\n" + LocaleManager::L("common_cards");
            const int32_t wild = r.Int32("wildCardInCount");
            if (r.Int("wildCardId") != 0 && wild > 0)
                item.jokeCardValue = wild;
            break;
        }
        case ItemType::Equip:
            item.itemValue =
                std::to_string(r.Int("equipCount")) + "x\n" + LocaleManager::L("reward_equipment");
            break;
        case ItemType::Gem:
            item.itemValue = RangeText(low, high, "reward_gems");
            break;
        case ItemType::RandomCard:
            item.itemValue = LocaleManager::L("reward_goldencard");
            break;
        case ItemType::PetExp:
            item.itemValue = RangeText(low, high, "reward_pet_xp");
            break;
        case ItemType::PetFoodComm:
            item.itemValue = RangeText(low, high, "reward_pet_food");
            break;
        // Other types keep an empty text.
        default:
            break;
    }
    return item;
}

RewardBox RewardBox::parse(const json::value& entry, bool cardsBoom, std::string_view owner) {
    json::Reader r(entry, owner);
    RewardBox box;
    box.boxId = r.Int32("itemId");
    box.itemName = r.String("itemName");
    // A negative count is raised to 0, since the cast to `size_t` below would turn it into a huge
    // size.
    const int32_t count = std::max(0, r.Int32("itemRandomCount"));
    box.boxItems.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const std::string key = "itemRandom" + std::to_string(i + 1);
        const json::value* row = r.Value(key);
        // Keys count from 1. A missing row still adds a default item, so with a count of 3 and no
        // `itemRandom2`, `itemRandom3` stays at index 2.
        box.boxItems.push_back(row ? BoxItem::parse(*row, cardsBoom, owner) : BoxItem{});
    }
    return box;
}

BoxManager::BoxManager() {
    _connections += EventManager::Instance().AddListener(EventManager::Keys::OnGoToNextIsland, this,
                                                         &BoxManager::OnGoToNextIsland);
}

BoxManager::~BoxManager() = default;

void BoxManager::Release() {
    Singleton<BoxManager>::Release();
}

void BoxManager::init(int32_t islandId) {
    // With the table of island 3 loaded, `init(3)` and `init(2)` return at once, while `init(4)`
    // clears the flag, so lookups give nothing until the new reply is stored.
    if (isInit) {
        // A table of a lower island is replaced; the same or a higher one is kept.
        if (_islandId > 0 && _islandId < islandId)
            isInit = false;
        else
            return;
    }
    _islandId = islandId;
    if (!NetManager::HasInstance())
        return;
    NetManager& net = NetManager::Instance();
    // `init` can run many times, but the listener is added only once.
    if (!_registered) {
        _registered = true;
        _connections +=
            net.RegisterS2C("QKS2CGetBoxConfig",
                            [this](const NetManager::S2CPtr& reply) { OnGetBoxConfig(reply); });
    }
    QKC2SGetBoxConfig request;
    request.islandId = islandId;
    Log::Info(kTag, "init(): the box table of island " + std::to_string(islandId) + " is fetched");
    net.Request(
        request, "QKS2CGetBoxConfig",
        [](const NetManager::S2CPtr& reply) {
            // The manager may have been released before the reply comes, so the callback goes
            // through the singleton check instead of capturing `this`.
            if (HasInstance())
                Instance().OnGetBoxConfig(reply);
        },
        [](NetManager::TimeoutReason) {
            Log::Warning(kTag, "init(): the box table did not come in time");
        },
        kRequestTimeout);
}

void BoxManager::OnGetBoxConfig(const std::shared_ptr<QKS2C>& base) {
    auto reply = std::dynamic_pointer_cast<QKS2CGetBoxConfig>(base);
    if (!reply || !reply->Succeed() || !reply->boxConfig) {
        Log::Error(kTag, "OnGetBoxConfig(): no box table");
        // The flag stays false after a failed reply, so the next `init` asks again, even for the
        // same island.
        isInit = false;
        return;
    }
    boxConfig = *reply->boxConfig;
    isInit = true;
}

void BoxManager::OnGoToNextIsland(IEventParam*) {
    if (HProfileManager::HasInstance())
        init(HProfileManager::Instance().IslandId());
}

// Table keys are the ids as decimal text. The box is parsed afresh and returned by value, so each
// call can use a different `cardsBoom`.
std::optional<RewardBox> BoxManager::getRewardBox(int32_t boxId, bool cardsBoom) const {
    if (!isInit)
        return std::nullopt;
    const json::value* entry = boxConfig.if_contains(std::to_string(boxId));
    if (!entry)
        return std::nullopt;
    return RewardBox::parse(*entry, cardsBoom, "RewardBox");
}

}  // namespace tolvaro
