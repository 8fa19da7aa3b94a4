/*
 * Lets the player choose the card to use a wild card on. Open resets choice and filter, BuildRows
 * makes the rows, and ShowRows hands them to the scroll list, whose cells read rows and
 * selectCardId back from the popup. A tap goes from the cell to OnTapCard, which changes the
 * choice and redraws; OnSelect passes the choice to the confirm popup. A repeating timer keeps the
 * expiry text current.
 */
#include "cards/QKWildCardController.h"

#include "cards/CardItemShow.h"
#include "cards/WildCardPopups.h"
#include "core/LocaleManager.h"
#include "core/TimeUtil.h"
#include "core/Util.h"
#include "data/TableManager.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "net/LoginManager.h"
#include "profile/HProfileManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kRowTemplate = "List/RowTemplate";

// The card view is made on first use and named "Face", so the next call for the same slot finds it
// and only gives it another card. An id of 0 hides the slot but keeps its view.
void ShowCard(Node& slot, int32_t cardId) {
    slot.SetActive(cardId != 0);
    if (cardId == 0)
        return;
    Node* face = slot.Find("Face");
    CardItemShow* card = face ? face->GetComponent<CardItemShow>() : nullptr;
    if (card == nullptr) {
        card = CardItemShow::createCardItem(cardId, slot);
        if (card != nullptr)
            card->node().SetName("Face");
    }
    if (card != nullptr)
        card->Init(cardId);
}

}  // namespace

void QKWildCardCellController::Bind(QKWildCardController& screen) {
    _screen = &screen;
    for (int k = 0; k < WildCardRows::kCardColumn; ++k) {
        Node* slot = node().Find("Card" + std::to_string(k));
        auto* button = slot ? slot->GetComponent<Button>() : nullptr;
        if (button == nullptr)
            continue;
        // The slot number is copied into the action, but the card is looked up at the tap, because
        // each Fill may put another card into the slot.
        BindClick(button, this, [k](QKWildCardCellController& owner) {
            if (owner._screen && owner.CardAt(k) != 0)
                owner._screen->OnTapCard(owner.CardAt(k));
        });
    }
}

// Gives 0 for a slot without a card. In a row with one card, slots 1 and 2 give 0, which hides
// them and makes their taps do nothing.
int32_t QKWildCardCellController::CardAt(int slot) const {
    return slot >= 0 && slot < static_cast<int>(_cell.cardList.size())
               ? _cell.cardList[static_cast<size_t>(slot)]
               : 0;
}

void QKWildCardCellController::Fill(const QKWildCardCell& cell) {
    // Must come before the slots are filled, since CardAt reads _cell and not the argument.
    _cell = cell;
    Node* title = node().Find("Title");
    if (title != nullptr)
        title->SetActive(cell.isTitle);
    if (cell.isTitle && title != nullptr && _screen != nullptr) {
        const TableCardPack* pack = TableManager::GetCardPackById(cell.cardPackID);
        const int32_t owned = _screen->rows.cardPackCardCountDic[cell.cardPackID];
        const size_t total = pack && pack->cards ? pack->cards->size() : 0;
        if (Node* n = title->Find("Label"))
            if (auto* label = n->GetComponent<Text>())
                label->text = (pack ? pack->name : std::string()) + " " + std::to_string(owned) +
                              "/" + std::to_string(total);
        if (Node* n = title->Find("Complete"))
            n->SetActive(cell.isComplete);
        if (Node* reward = title->Find("Reward")) {
            reward->SetActive(!cell.isComplete);
            std::string text;
            for (const Item& item : cell.completeReward.value_or(std::vector<Item>{}))
                if (item.itemType == ItemType::Spins || item.itemType == ItemType::PetExp ||
                    item.itemType == ItemType::PetFoodComm)
                    text = Util::toThreeParts(item.itemCount);
            if (Node* n = reward->Find("Label"))
                if (auto* label = n->GetComponent<Text>())
                    label->text = text;
        }
    }
    for (int k = 0; k < WildCardRows::kCardColumn; ++k) {
        Node* slot = node().Find("Card" + std::to_string(k));
        if (slot == nullptr)
            continue;
        // A title row passes 0 for each slot, which hides cards the cell may have shown in an
        // earlier use.
        const int32_t id = cell.isTitle ? 0 : CardAt(k);
        ShowCard(*slot, id);
        if (Node* mark = slot->Find("Mark"))
            mark->SetActive(id != 0 && _screen && id == _screen->selectCardId);
    }
    if (Node* badge = node().Find("LastBadge"))
        badge->SetActive(!cell.isTitle && cell.cardList.size() == 1 && _screen &&
                         _screen->rows.cardPackLastCardList.contains(cell.cardList[0]));
}

QKWildCardController* QKWildCardController::createAndPopup(const Item& wildCard) {
    return UIManager::Instance().OpenPopup<QKWildCardController>(Args{wildCard});
}

std::string QKWildCardController::ExpiryText(const Item& wildCard) {
    // The division comes before the narrowing to 32 bits, so the cast gets the smaller number. It
    // drops the remainder: a difference of 90500 gives 90.
    const int64_t left = (wildCard.expiredTime - LoginManager::Instance().getServerTime()) / 1000;
    return LocaleManager::LFormat("common_expire_in",
                                  TimeUtil::getLetterTime(static_cast<int32_t>(left), true));
}

void QKWildCardController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    tableView = bind.Get<ScrollList>("List");
    selectButton = bind.Get<Image>("SelectButton");
    lackTick = bind.Find("LackToggle/Tick");
    timerLabel = bind.Get<Text>("TimerLabel");
    if (Node* row = node().Find(kRowTemplate))
        row->SetActive(false);
    using Self = QKWildCardController;
    BindClick<Self>(node(), "SelectButton", this, &Self::OnSelect);
    BindClick<Self>(node(), "LackToggle", this, &Self::OnToggleLack);
    BindClick<Self>(node(), "CloseButton", this, &Self::OnClose);
}

void QKWildCardController::Open(const Args& args) {
    UIPopupBase::Open(args);
    wildCardItem = ArgAt<Item>(args, 0).value_or(Item{});
    // Both fields must be set before the calls below: the button's picture follows selectCardId,
    // and BuildRows filters by showLackOnly.
    selectCardId = 0;
    showLackOnly = true;
    RefreshSelectButton();
    BuildRows();
    ShowRows();
    auto tick = [self = Handle<QKWildCardController>(this)] {
        if (self)
            if (Text* label = self->timerLabel.Get())
                label->text = ExpiryText(self->wildCardItem);
    };
    // Called once directly, so the label has its text from the start, whenever the timer first
    // fires.
    tick();
    _timer = Timer::Repeat(1, tick);
}

// Reads the island and the owned cards anew, so it has to run before ShowRows when the filter
// changes. A changed choice needs only ShowRows, because the rows stay the same.
void QKWildCardController::BuildRows() {
    rows = WildCardRows::Build(HProfileManager::Instance().IslandId(), showLackOnly);
    if (Node* tick = lackTick.Get())
        tick->SetActive(showLackOnly);
}

void QKWildCardController::ShowRows() {
    ScrollList* list = tableView.Get();
    if (list == nullptr)
        return;
    Handle<QKWildCardController> self(this);
    list->createCell = [self](Node& parent) -> Node& {
        Node& cell = UIBase::InstantiateRow(self.Get(), kRowTemplate, parent);
        auto& controller = cell.AddComponent<QKWildCardCellController>();
        if (self)
            controller.Bind(*self);
        return cell;
    };
    list->onBindCell = [self](int row, Node& cell) {
        // The list keeps this callback while BuildRows may replace the rows, so the index is
        // tested against the present ones.
        if (!self || row < 0 || row >= static_cast<int>(self->rows.cells.size()))
            return;
        if (auto* controller = cell.GetComponent<QKWildCardCellController>())
            controller->Fill(self->rows.cells[static_cast<size_t>(row)]);
    };
    list->SetCount(static_cast<int>(rows.cells.size()));
}

void QKWildCardController::RefreshSelectButton() {
    if (Image* button = selectButton.Get())
        button->sprite = selectCardId > 0 ? "common_button_green" : "common_button_grey";
}

void QKWildCardController::OnTapCard(int32_t cardId) {
    const TableCard* card = TableManager::GetCardById(cardId);
    // Cards carry an unlock island of their own besides that of their set, so an open set can hold
    // a card that may not be chosen yet; a tap on it changes nothing.
    if (card == nullptr || card->unlockIslandId > HProfileManager::Instance().IslandId())
        return;
    // A second tap takes the choice back: with 12 chosen, tapping 12 gives 0 and tapping 15 gives
    // 15.
    selectCardId = selectCardId == cardId ? 0 : cardId;
    RefreshSelectButton();
    ShowRows();
}

void QKWildCardController::OnToggleLack() {
    showLackOnly = !showLackOnly;
    BuildRows();
    ShowRows();
}

void QKWildCardController::OnSelect() {
    // RefreshSelectButton changes only the picture and leaves the button clickable, so the test
    // for a choice has to stand here.
    if (selectCardId > 0)
        QKWildCardConfirmController::createAndPopup(wildCardItem, selectCardId);
}

// The close button does not call Close here; it opens the tip popup for the same wild card.
void QKWildCardController::OnClose() {
    QKWildCardTipController::createAndPopup(wildCardItem);
}

}  // namespace tolvaro
