#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class QKCardChooseController;

// A row of two sendable cards of the card picker ("Card0", "Card1", each with "Mark").
class QKCardSelectCellController : public Component {
  public:
    static constexpr int kColumns = 2;

    void Bind(QKCardChooseController& screen);
    void Fill(int row);

  private:
    QKCardChooseController* _screen = nullptr;
    std::array<int32_t, kColumns> _cards{};
};

// Picks up to five spare cards for a friend (template "UI/Card/SendCardChoosePopup": "List" with
// the row part "RowTemplate", "Slots/Slot0".."Slot4", "Label", "SendButton", "CloseButton"),
// within what today's limit leaves, and sends them through the gift service.
class QKCardChooseController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKCardChooseController";
    static constexpr int kSlots = 5;

    std::string friendId;
    std::array<int32_t, kSlots> selectCardList{};
    std::vector<int32_t> spareCards;
    Handle<ScrollList> tableView;
    Handle<Text> label;
    Handle<Image> sendButton;

    // Arguments: the friend's id and the card chosen already (0: none).
    static QKCardChooseController* createAndPopup(const std::string& friendId, int32_t cardId);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    // Removes a chosen card, or adds it to the first empty slot while the limit allows.
    void OnTapCard(int32_t cardId);
    bool IsChosen(int32_t cardId) const;
    int ChosenCount() const;
    // Cards that may still be sent today; none while today's count is unknown.
    int Allowance() const;
    void OnSend();
    bool Sending() const { return _sending; }

  private:
    void Refresh();
    bool _sending = false;
};

// Says the cards are on their way (template "UI/Card/CardSendSuccessPopup": "CloseButton").
class QKCardSendSuccessController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKCardSendSuccessController";
    static QKCardSendSuccessController* createAndPopup();
    void Init(const Args& args) override;
};

}  // namespace tolvaro
