/*
 * Lets the player pick spare cards and send them to one friend. Open collects the ids of the spare
 * cards, decides whether the card passed in starts chosen, and gives the list its callbacks; a row
 * then reads its two ids by position through Fill. A tap goes from the row to OnTapCard, which
 * changes selectCardList, and Refresh redraws the label, slots, rows and send button to match. In
 * that array 0 means an empty slot. OnSend hands the chosen ids to GiftsManager and closes the
 * popup unless the answer is an error.
 */
#include "cards/QKCardChooseController.h"

#include <algorithm>

#include <boost/json.hpp>

#include "cards/CardItemShow.h"
#include "cards/CardManager.h"
#include "cards/QKCardMoveTipsController.h"
#include "cards/QKCardSendController.h"
#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "model/TableRows.h"
#include "social/GiftsManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kRowTemplate = "List/RowTemplate";
constexpr float kTipBelow = 0.25f;

// Shows `cardId` on the card widget under `holder`, made on first use; 0 hides it.
void ShowCard(Node& holder, int32_t cardId) {
    holder.SetActive(cardId != 0);
    if (cardId == 0)
        return;
    Node* face = holder.Find("Face");
    CardItemShow* card = face ? face->GetComponent<CardItemShow>() : nullptr;
    // The new card is named "Face" so that the next call finds and reuses it; without the name
    // each refresh would add another card under the holder.
    if (card == nullptr) {
        card = CardItemShow::createCardItem(cardId, holder);
        if (card != nullptr)
            card->node().SetName("Face");
    }
    if (card != nullptr)
        card->Init(cardId);
}

}  // namespace

void QKCardSelectCellController::Bind(QKCardChooseController& screen) {
    _screen = &screen;
    for (int k = 0; k < kColumns; ++k) {
        Node* slot = node().Find("Card" + std::to_string(k));
        auto* button = slot ? slot->GetComponent<Button>() : nullptr;
        if (button == nullptr)
            continue;
        // The handler captures the column, not the card, and looks the id up when tapped. A row
        // that is filled again for another position therefore reports the card it shows now; an
        // empty column holds 0 and its tap is dropped.
        BindClick(button, this, [k](QKCardSelectCellController& owner) {
            if (owner._screen && owner._cards[static_cast<size_t>(k)] != 0)
                owner._screen->OnTapCard(owner._cards[static_cast<size_t>(k)]);
        });
    }
}

void QKCardSelectCellController::Fill(int row) {
    if (_screen == nullptr)
        return;
    for (int k = 0; k < kColumns; ++k) {
        // With two columns, row 2 and column 1 give index 5; for five spare cards that is past the
        // end, so the id becomes 0 and the column is blank.
        const size_t at = static_cast<size_t>(row) * kColumns + static_cast<size_t>(k);
        const int32_t id = at < _screen->spareCards.size() ? _screen->spareCards[at] : 0;
        _cards[static_cast<size_t>(k)] = id;
        Node* slot = node().Find("Card" + std::to_string(k));
        if (slot == nullptr)
            continue;
        ShowCard(*slot, id);
        // The test for 0 is needed because IsChosen(0) is true whenever a slot is still empty.
        if (Node* mark = slot->Find("Mark"))
            mark->SetActive(id != 0 && _screen->IsChosen(id));
    }
}

QKCardChooseController* QKCardChooseController::createAndPopup(const std::string& friendId,
                                                               int32_t cardId) {
    return UIManager::Instance().OpenPopup<QKCardChooseController>(Args{friendId, cardId});
}

void QKCardChooseController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    tableView = bind.Get<ScrollList>("List");
    label = bind.Get<Text>("Label");
    sendButton = bind.Get<Image>("SendButton");
    if (Node* row = node().Find(kRowTemplate))
        row->SetActive(false);
    using Self = QKCardChooseController;
    BindClick<Self>(node(), "SendButton", this, &Self::OnSend);
    BindClick<Self>(node(), "CloseButton", this, &Self::Close);
}

void QKCardChooseController::Open(const Args& args) {
    UIPopupBase::Open(args);
    friendId = ArgAt<std::string>(args, 0).value_or(std::string());
    const int32_t cardId = ArgAt<int32_t>(args, 1).value_or(0);
    for (const TableCard* row : CardManager::Instance().getSpareCards())
        if (row != nullptr)
            spareCards.push_back(row->id);
    selectCardList.fill(0);
    // Only a card the player can give, today, starts chosen.
    if (cardId != 0 && Allowance() > 0 &&
        std::find(spareCards.begin(), spareCards.end(), cardId) != spareCards.end())
        selectCardList[0] = cardId;
    if (ScrollList* list = tableView.Get()) {
        Handle<QKCardChooseController> self(this);
        list->createCell = [self](Node& parent) -> Node& {
            Node& cell = UIBase::InstantiateRow(self.Get(), kRowTemplate, parent);
            auto& controller = cell.AddComponent<QKCardSelectCellController>();
            if (self)
                controller.Bind(*self);
            return cell;
        };
        list->onBindCell = [](int row, Node& cell) {
            if (auto* controller = cell.GetComponent<QKCardSelectCellController>())
                controller->Fill(row);
        };
        const int columns = QKCardSelectCellController::kColumns;
        // Rounds up so that a last odd card gets a row: 5 cards give (5 + 1) / 2 = 3 rows, and no
        // cards give 0. The callbacks are set first, so rows made from here on can be built and
        // filled.
        list->SetCount((static_cast<int>(spareCards.size()) + columns - 1) / columns);
        list->ScrollTo(0);
    }
    Refresh();
}

int QKCardChooseController::Allowance() const {
    const int sent = GiftsManager::Instance().CardSentCount();
    if (sent < 0)
        return 0;
    // Held at 0 in case the sent count passes the limit: were the limit 5, 3 sent would leave 2,
    // and 6 sent would leave 0 rather than -1.
    return std::max(0, QKCardSendController::kDailyLimit - sent);
}

bool QKCardChooseController::IsChosen(int32_t cardId) const {
    return std::find(selectCardList.begin(), selectCardList.end(), cardId) != selectCardList.end();
}

int QKCardChooseController::ChosenCount() const {
    return static_cast<int>(
        std::count_if(selectCardList.begin(), selectCardList.end(), [](int32_t id) { return id; }));
}

// Ignored while a send is under way, so the slots keep showing the cards that went out with the
// request.
void QKCardChooseController::OnTapCard(int32_t cardId) {
    if (cardId == 0 || _sending)
        return;
    // Emptying a slot leaves the others in place. From {11, 12, 0, 0, 0}, tapping 11 gives {0, 12,
    // 0, 0, 0}, and a next card 13 takes slot 0 if the allowance is at least 2.
    auto it = std::find(selectCardList.begin(), selectCardList.end(), cardId);
    if (it != selectCardList.end()) {
        *it = 0;
    } else if (ChosenCount() < Allowance()) {
        *std::find(selectCardList.begin(), selectCardList.end(), 0) = cardId;
    } else {
        const Node* at = label ? &label->node() : &node();
        const Vector3 p = WorldPosition(*at);
        QKCardMoveTipsController::createAndPopup(LocaleManager::LFormat("card_send_limit1"),
                                                 {p.x, p.y - kTipBelow, p.z}, 1);
        return;
    }
    Refresh();
}

// Redraws what depends on the choice. The label shows what today's limit leaves, which picking
// cards does not lower.
void QKCardChooseController::Refresh() {
    if (Text* text = label.Get())
        text->text = LocaleManager::LFormat("card_have_sent", Allowance());
    for (int i = 0; i < kSlots; ++i)
        if (Node* slot = node().Find("Slots/Slot" + std::to_string(i)))
            ShowCard(*slot, selectCardList[static_cast<size_t>(i)]);
    // A row for which the list has no cell is skipped; it gets its marks from Fill when it is
    // bound.
    if (ScrollList* list = tableView.Get())
        for (int r = 0; r < list->count(); ++r)
            if (Node* cell = list->CellForRow(r))
                if (auto* controller = cell->GetComponent<QKCardSelectCellController>())
                    controller->Fill(r);
    if (Image* button = sendButton.Get()) {
        const bool ready = ChosenCount() > 0;
        button->sprite = ready ? "common_button_green" : "common_button_grey";
        if (auto* click = button->node().GetComponent<Button>())
            click->interactable = ready;
    }
}

void QKCardChooseController::OnSend() {
    if (friendId.empty() || ChosenCount() == 0 || ChosenCount() > Allowance() || _sending)
        return;
    std::vector<int> ids;
    json::array logged;
    for (int32_t id : selectCardList)
        if (id != 0) {
            ids.push_back(id);
            logged.push_back(id);
        }
    // Set before the request because the callback clears it; set afterwards, it could stay on if
    // the answer came at once.
    _sending = true;
    Handle<QKCardChooseController> self(this);
    const std::string cardText = json::Serialize(logged);
    // The popup may be gone when the answer comes, so the handle is tested before each use, while
    // the event, the success popup and the log do not depend on it. On "error" the popup stays
    // open with its choice, ready for another try.
    GiftsManager::Instance().sendCards(ids, friendId, [self, cardText](const std::string& result) {
        if (self)
            self->_sending = false;
        if (result == "error")
            return;
        EventManager::Instance().TriggerEvent(EventManager::Keys::CardRefresh);
        QKCardSendSuccessController::createAndPopup();
        LogManager::logCardSend(cardText);
        if (self)
            self->Close();
    });
}

QKCardSendSuccessController* QKCardSendSuccessController::createAndPopup() {
    return UIManager::Instance().OpenPopup<QKCardSendSuccessController>();
}

void QKCardSendSuccessController::Init(const Args& args) {
    UIPopupBase::Init(args);
    BindClick<QKCardSendSuccessController>(node(), "CloseButton", this,
                                           &QKCardSendSuccessController::Close);
}

}  // namespace tolvaro
