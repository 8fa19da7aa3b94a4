#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "model/CardsForChestInfo.h"
#include "model/TableRows.h"

namespace tolvaro {

class QKCardForChestBuyController;
class RewardItemController;

// One chest of the chest list (part "Cells/Chest<k>" of "UI/Card/CardForChestBuyPopup": "Box",
// "BuyNode" with "BuyNode/CoinLabel", "ExchangeNode" with "ExchangeNode/StarLabel",
// "LockLabel", "LockImage", "TimeNode" with "TimeNode/TimeLabel", "BuyButton"). Its state comes
// from the table row, the player's island and the chest's record; while cooling down it
// counts the time left every second.
class QKCardForChestBuyCellController : public Component {
  public:
    static constexpr const char* kLock = "lock";
    static constexpr const char* kDisable = "disable";
    static constexpr const char* kExchange = "exhange";
    static constexpr const char* kBuy = "buy";
    static constexpr float kShadedAlpha = 150.0f / 255.0f;

    int32_t index = 0;
    std::optional<TableCardsForChest> itemChest;
    QKCardForChestBuyController* controller = nullptr;
    CardsForChestInfo cardsForChestInfo;
    std::string status;
    Handle<RewardItemController> rewardItem;
    Handle<Node> buyNode;
    Handle<Text> coinLabel;
    Handle<Node> exchangeNode;
    Handle<Text> starLabel;
    Handle<Text> lockLabel;
    Handle<Node> lockImage;
    Handle<Node> timeNode;
    Handle<Text> timeLabel;
    Handle<Image> buyButton;

    // The state of a chest for a player on `islandId` at server time `now` (ms).
    static std::string StatusOf(const TableCardsForChest& row, int32_t islandId,
                                const CardsForChestInfo& info, int64_t now);

    void Bind();
    void Init(int32_t cellIndex, const TableCardsForChest& row, QKCardForChestBuyController& list);
    void refreshButton();
    void refreshTime();
    void onClick();

  private:
    void SetBoxAlpha(float alpha);
    TimerHandle _timer;
};

}  // namespace tolvaro
