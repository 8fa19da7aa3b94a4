#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "cards/CardDataHelper.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "model/TableRows.h"
#include "net/messages/CardMessages.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// The recycle screen of one chest (template "UI/Card/CardForChestPopup": "List" with the row
// part "RowTemplate", "Progress", "ProgressLabel", "AutoButton" with "AutoButton/Select",
// "TradeButton", "BoxNode", "CloseButton"): the spare cards three to a row, the stars selected
// against the chest's cost and the trade. The automatic selection is on when it opens; a hand
// change turns it off. After a trade the granted goods are presented and the album and the
// chest list open again.
class QKCardForChestController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKCardForChestController";

    int32_t chestIndex = 0;
    std::optional<TableCardsForChest> itemChest;
    std::optional<CardDataHelper> cardDataHelper;
    bool autoSelect = true;
    bool netFlag = false;
    Handle<ScrollList> tableView;
    Handle<Image> progressImage;
    Handle<Text> progressLabel;
    Handle<Node> selectImage;
    Handle<Image> buttonTrade;
    Handle<Node> boxNode;

    // Argument: the chest's index in the chest table. Null when it could not open.
    static QKCardForChestController* createAndPopup(int32_t chestIndex);

    using UIPopupBase::Init;
    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void Init();
    int32_t getSelectCardCount(int32_t cardId) const;
    bool canAddCard() const;
    void updateSelectCard(int32_t cardId, int32_t count);
    void OnToggleAuto();
    void OnTrade();
    void RefreshProgress();

  private:
    void ApplyAutoSelect();
    void RefreshRows();
    // The trade's end: the reply, or null after the time-out. The card service has booked a
    // grant already, so closing this screen mid-trade loses nothing.
    void OnReply(const std::shared_ptr<QKS2CRecycleCards>& reply);
    void ReOpen();

    bool _rowsFrozen = false;
};

}  // namespace tolvaro
