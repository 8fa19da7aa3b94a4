#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "model/Item.h"

namespace tolvaro {

// A product bought with real money.
class Product {
  public:
    // The section a product was listed in; the server's "subStoreType" numbers. 2 is unused.
    enum class SubStoreType : int32_t {
        None = -1,
        Spins = 0,
        Coins = 1,
        Special = 3,
        Chest = 4,
        Equip = 5,
        Gems = 6,
        SuperSale = 7,
        Boom = 8,
        DailyWheel = 9,
        Achievement = 10,
        Pet = 11,
        MultiTiers = 12,
        Trigger = 13,
        PirateQuest = 14,
        BattlePass = 15,
    };

    virtual ~Product() = default;

    std::string id;     // dotted; the last segment is productKey
    int32_t price = 0;  // US cents
    std::string priceText;
    std::vector<Item> items;  // the first is the main good
    int32_t label = 0;
    int32_t discountPercent = 0;
    std::string discountText;
    // Not in the product's own JSON: the enclosing section's "subStoreType", set after parsing.
    SubStoreType productType = SubStoreType::None;
    std::string productKey;

    // A product of type None; null or JSON null gives none, so does anything but an object.
    static std::unique_ptr<Product> Parse(const json::value& v);

    virtual json::object ToJson() const;
    std::vector<int32_t> getItemIdListByType(ItemType itemType) const;

  protected:
    virtual void ReadKeys(const json::Reader& r);
};

// A pack offered when the server triggers it, for a limited time.
class TriggerProduct : public Product {
  public:
    std::string packName;
    int32_t duration = 0;  // milliseconds on offer once started

    static std::unique_ptr<TriggerProduct> Parse(const json::value& v);

    json::object ToJson() const override;

  protected:
    void ReadKeys(const json::Reader& r) override;
};

// The pack offered once the player reaches its island, shown in a limited number of windows.
class AchievementProduct : public Product {
  public:
    int32_t maxPopup = 0;
    int32_t dayPopup = 0;
    int32_t islandId = 0;
    std::vector<int32_t> openIslandIds;
    int32_t firstDuration = 0;  // ms
    int32_t laterDuration = 0;  // ms
    int32_t countLimit = 0;

    static std::unique_ptr<AchievementProduct> Parse(const json::value& v);

    json::object ToJson() const override;

  protected:
    void ReadKeys(const json::Reader& r) override;
};

// The products of one store section ({"products": [...], "subStoreType": n}): every product gets
// the section's type. Absent when the section is absent, null or not an object.
std::optional<std::vector<std::shared_ptr<Product>>> ParseProductSection(const json::value* v);
std::optional<std::vector<std::shared_ptr<TriggerProduct>>> ParseTriggerSection(
    const json::value* v);

}  // namespace tolvaro
