#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "events/ActivityBase.h"

namespace tolvaro {

// The five timed boosts. Each changes one rule while its event is open; the server computes
// every amount and these classes only tell the other parts of the game whether a boost is on
// and by how much. Their icons always carry the red dot, and a tap opens their introduce
// popup. The queries ask the registry for the open event of their type.

// Coin results pay more (type 20): "boomConfig" {"boomPercent", "boomTypes"}; the kinds are
// the slot's result item types (0 a spin's coin win, 4 an attack, 5 a raid).
class CoinBoomActivity : public ActivityBase {
  public:
    static CoinBoomActivity* getOpenCoinBoomActivity();

    bool showRedDot() const override { return true; }
    void onEntranceClicked() override;
    void onInit(const boost::json::object& config) override;

    int32_t getBoomPercent() const { return boomPercent; }
    const std::vector<int32_t>& getBoomTypes() const { return boomTypes; }
    // The sprite "<event name>_<name>" of the event's atlas.
    std::optional<std::string> getActivitySpriteByName(const std::string& spriteName) const;

  private:
    int32_t boomPercent = 0;
    std::vector<int32_t> boomTypes;
};

// Album sets pay more (type 15): "extraPercent".
class CardSetBoostActivity : public ActivityBase {
  public:
    // 0 without an open event.
    static int32_t getCardSetBoostPercent();

    bool showRedDot() const override { return true; }
    void onEntranceClicked() override;
    void onInit(const boost::json::object& config) override;
    int32_t getExtraPercent() const { return extraPercent; }

  private:
    int32_t extraPercent = 0;
};

// Card chests hold half as many cards again (type 12).
class CardsBoomActivity : public ActivityBase {
  public:
    static bool isCardBoomAvaliable();

    bool showRedDot() const override { return true; }
    void onEntranceClicked() override;
};

// Buildings cost less (type 19): "discountConfig" {"discountPercent", "buildingTypes"}.
class IslandManiaActivity : public ActivityBase {
  public:
    static bool isIslandManiaOpen();
    // The open event's discount when it covers the building type; otherwise 0.
    static int32_t getIslandManiaPercent(int32_t buildingType);

    bool showRedDot() const override { return true; }
    void onEntranceClicked() override;
    void onInit(const boost::json::object& config) override;
    int32_t getDiscountPercent() const { return discountPercent; }
    const std::vector<int32_t>& getBuildingTypes() const { return buildingTypes; }
    bool isBuildingTypeDiscount(int32_t buildingType) const;
    // The discount for the type whether or not the event is open.
    int32_t getBuildingDiscount(int32_t buildingType) const;

  private:
    int32_t discountPercent = 0;
    std::vector<int32_t> buildingTypes;
};

// The high bet ladder (type 13). The ladder switches on when a record that says open is set
// (login or join) and off only when an update turns an open record closed; each switch is
// announced ("SuperBet" and "BetBlastStart", or "BetBlastEnd").
class BetBlastActivity : public ActivityBase {
  public:
    static bool isBetBlastOpen();

    bool showRedDot() const override { return true; }
    void onEntranceClicked() override;
    void updateActivityData(const ActivityData& record) override;
    void setActivityData(const ActivityData& record) override;
};

}  // namespace tolvaro
