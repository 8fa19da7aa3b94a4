#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "cards/QKCardForChestBuyCellController.h"
#include "engine/ScopedConnection.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class IEventParam;
class QKS2CSkipCdForChest;

// The list of card-trade chests (template "UI/Card/CardForChestBuyPopup": "StarLabel",
// "Cells/Chest0".."Chest2", "CloseButton"): the spare stars the player holds and one cell per
// chest of the chest table, at most three. A chest that is cooling down may be skipped for
// coins. Closes when a trade ends.
class QKCardForChestBuyController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKCardForChestBuyController";
    static constexpr int kCells = 3;

    std::vector<Handle<QKCardForChestBuyCellController>> cellList;
    Handle<Text> starLabel;
    int64_t currentCardStar = 0;

    static QKCardForChestBuyController* createAndPopup();

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void Fill();
    // Asks the card service for the skip of a chest's cool-down; the coins are taken when the
    // server agrees, whether or not this list is still open.
    void buyChestCD(int32_t boxId, int64_t costCoins);
    void refreshCells();
    bool RequestUnderWay() const { return _netFlag; }
    void Close() override;

  private:
    void OnReply(const std::shared_ptr<QKS2CSkipCdForChest>& reply);
    void OnTimeout();
    void OnCardTradeOver(IEventParam*);

    bool _netFlag = false;
    ScopedConnections _connections;
};

}  // namespace tolvaro
