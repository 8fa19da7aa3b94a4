/*
 * Lets the player cover a chest's star price with spare cards and trade them for it. Open looks up
 * the chest and builds cardDataHelper, which holds the selection; the Init without arguments then
 * applies automatic selection, adds the box and sets up the list. Rows read their counts through
 * this class, manual changes come back through updateSelectCard, and RefreshProgress draws the
 * total. OnTrade sends the selection: success hides the popup until the second callback runs
 * ReOpen, a refusal closes it after a notice, and a timeout leaves it open.
 */
#include "cards/QKCardForChestController.h"

#include <string>

#include "cards/CardManager.h"
#include "cards/QKCardForChestBuyController.h"
#include "cards/QKCardForChestSelectCell.h"
#include "cards/QKCardMoveTipsController.h"
#include "cards/QKCardPackPopupController.h"
#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "net/NetErrorCode.h"
#include "net/messages/CardMessages.h"
#include "ui/NoticeController.h"
#include "ui/RewardItemController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr int kTimeoutCode = -200;
constexpr float kOverflowTipAbove = 0.3f;
constexpr const char* kRowTemplate = "List/RowTemplate";

}  // namespace

// Returns null for an index outside the table, without opening a popup, so callers must allow for
// null.
QKCardForChestController* QKCardForChestController::createAndPopup(int32_t chestIndex) {
    const auto* rows = TableManager::getCardForChestCfg();
    if (rows == nullptr || chestIndex < 0 || chestIndex >= static_cast<int32_t>(rows->size())) {
        Log::Error(ClassName, "no chest " + std::to_string(chestIndex) + " in the chest table");
        return nullptr;
    }
    return UIManager::Instance().OpenPopup<QKCardForChestController>(Args{chestIndex});
}

void QKCardForChestController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    tableView = bind.Get<ScrollList>("List");
    progressImage = bind.Get<Image>("Progress");
    progressLabel = bind.Get<Text>("ProgressLabel");
    selectImage = bind.Find("AutoButton/Select");
    buttonTrade = bind.Get<Image>("TradeButton");
    boxNode = bind.Find("BoxNode");
    if (Node* row = node().Find(kRowTemplate))
        row->SetActive(false);
    using Self = QKCardForChestController;
    BindClick<Self>(node(), "AutoButton", this, &Self::OnToggleAuto);
    BindClick<Self>(node(), "TradeButton", this, &Self::OnTrade);
    BindClick<Self>(node(), "CloseButton", this, &Self::Close);
}

void QKCardForChestController::Open(const Args& args) {
    UIPopupBase::Open(args);
    chestIndex = ArgAt<int32_t>(args, 0).value_or(0);
    const auto* rows = TableManager::getCardForChestCfg();
    // A bad index leaves itemChest and cardDataHelper as they were, empty on a first opening; the
    // methods that use them test for that.
    if (rows == nullptr || chestIndex < 0 || chestIndex >= static_cast<int32_t>(rows->size()))
        return;
    itemChest = (*rows)[static_cast<size_t>(chestIndex)];
    cardDataHelper.emplace(CardManager::Instance().getForChestSpareCards(), itemChest->costStars);
    Init();
}

void QKCardForChestController::Init() {
    if (!itemChest || !cardDataHelper)
        return;
    // The selection comes before the list is set up, so that the rows have the right counts when
    // they are first filled.
    ApplyAutoSelect();
    // The box is added only to an empty node, so calling this again does not make a second one.
    if (Node* box = boxNode.Get(); box && box->childCount() == 0)
        if (auto* item = RewardItemController::createRewardItem(
                *box, Item(ItemType::Box, 1, itemChest->boxId)))
            item->disableClick();
    if (ScrollList* list = tableView.Get()) {
        Handle<QKCardForChestController> self(this);
        list->createCell = [self](Node& parent) -> Node& {
            Node& cell = UIBase::InstantiateRow(self.Get(), kRowTemplate, parent);
            auto& select = cell.AddComponent<QKCardForChestSelectCell>();
            select.Bind();
            return cell;
        };
        list->onBindCell = [self](int row, Node& cell) {
            // Binding stops once a trade has succeeded, so rows keep what they showed instead of
            // being filled again while the popup is hidden.
            if (!self || self->_rowsFrozen || !self->cardDataHelper)
                return;
            if (auto* select = cell.GetComponent<QKCardForChestSelectCell>())
                select->Fill(row, self->cardDataHelper->getCardIdList(), *self);
        };
        const int kinds = cardDataHelper->getCardKind();
        list->SetCount((kinds + QKCardForChestSelectCell::kColumns - 1) /
                       QKCardForChestSelectCell::kColumns);
        list->ScrollTo(0);
    }
}

// Uses cardDataHelper without a test, as both callers check it first. The rows are not refilled
// here, so OnToggleAuto calls RefreshRows afterwards.
void QKCardForChestController::ApplyAutoSelect() {
    if (Node* tick = selectImage.Get())
        tick->SetActive(autoSelect);
    if (autoSelect)
        cardDataHelper->autoSelect();
    else
        cardDataHelper->clearAutoSelect();
    RefreshProgress();
}

void QKCardForChestController::RefreshRows() {
    ScrollList* list = tableView.Get();
    if (list == nullptr || !cardDataHelper)
        return;
    for (int r = 0; r < list->count(); ++r)
        if (Node* cell = list->CellForRow(r))
            if (auto* select = cell->GetComponent<QKCardForChestSelectCell>())
                select->Fill(r, cardDataHelper->getCardIdList(), *this);
}

void QKCardForChestController::RefreshProgress() {
    if (!itemChest || !cardDataHelper)
        return;
    const int32_t total = cardDataHelper->getTotalStar();
    const int32_t cost = itemChest->costStars;
    // At 30 of 40 stars the bar stands at 0.75; at 50 it is held at 1 and the tip below reports 10
    // too many. A cost of 0 counts as full, which avoids dividing by it.
    if (Image* bar = progressImage.Get())
        bar->fillAmount = cost > 0 ? std::min(1.0f, static_cast<float>(total) / cost) : 1.0f;
    if (Text* label = progressLabel.Get())
        label->text = std::to_string(total) + "/" + std::to_string(cost);
    // The grey sprite does not block the click; OnTrade compares the stars itself.
    if (Image* trade = buttonTrade.Get())
        trade->sprite = total < cost ? "common_button_grey" : "common_button_green";
    if (total > cost) {
        const Node* bar = progressImage ? &progressImage->node() : &node();
        const Vector3 at = WorldPosition(*bar);
        QKCardMoveTipsController::createAndPopup(
            LocaleManager::LFormat("exchange_cardstart_overflow", total - cost),
            {at.x, at.y + kOverflowTipAbove, at.z}, 0);
    }
}

int32_t QKCardForChestController::getSelectCardCount(int32_t cardId) const {
    return cardDataHelper ? cardDataHelper->getSelectCardNum(cardId) : 0;
}

bool QKCardForChestController::canAddCard() const {
    return cardDataHelper && cardDataHelper->canAddCard();
}

void QKCardForChestController::updateSelectCard(int32_t cardId, int32_t count) {
    if (!cardDataHelper)
        return;
    // A manual change ends automatic selection, so the tick goes out and OnTrade sends helpSelect
    // as false. Rows are not refilled here, so the caller has to redraw its own count.
    autoSelect = false;
    if (Node* tick = selectImage.Get())
        tick->SetActive(false);
    cardDataHelper->updateManual(cardId, count);
    RefreshProgress();
}

void QKCardForChestController::OnToggleAuto() {
    if (!cardDataHelper || netFlag)
        return;
    autoSelect = !autoSelect;
    ApplyAutoSelect();
    RefreshRows();
}

void QKCardForChestController::OnTrade() {
    if (!itemChest || !cardDataHelper || netFlag ||
        cardDataHelper->getTotalStar() < itemChest->costStars)
        return;
    CardManager::RecycleOrder order;
    order.boxId = itemChest->boxId;
    order.cardMap = cardDataHelper->toCardMap();
    order.helpSelect = autoSelect;
    order.starOverflow = cardDataHelper->getTotalStar() > itemChest->costStars;
    Handle<QKCardForChestController> self(this);
    // netFlag takes the call's result, so after a false one the player can try again. Both
    // callbacks hold a Handle because the popup may be gone by the time they run.
    netFlag = CardManager::Instance().RecycleCards(
        std::move(order),
        [self](const std::shared_ptr<QKS2CRecycleCards>& reply) {
            if (self)
                self->OnReply(reply);
        },
        [self] {
            if (self)
                self->ReOpen();
        });
}

void QKCardForChestController::OnReply(const std::shared_ptr<QKS2CRecycleCards>& reply) {
    netFlag = false;
    // Without a reply the selection is kept and the popup stays open, so the trade can be sent
    // again.
    if (!reply) {
        NoticeController::Show("", NetErrorCode::getDescription(kTimeoutCode));
        return;
    }
    if (!reply->Succeed()) {
        Handle<QKCardForChestController> self(this);
        // The event is sent from the notice's callback, even when this popup is gone, because the
        // chest list listens for it and closes too.
        NoticeController::Show("Notice", reply->showErrorMsg(), [self] {
            if (self)
                self->Close();
            EventManager::Instance().TriggerEvent(EventManager::Keys::CardTradeOver);
        });
        return;
    }
    // Rows are frozen before the popup is hidden. It is not closed yet, since ReOpen still has to
    // reach it through its Handle.
    _rowsFrozen = true;
    FakeHide(true);
}

// Closes the hidden popup, then opens the card pack popup and, last, the chest list, whose Open
// reads the spare stars again.
void QKCardForChestController::ReOpen() {
    Close();
    QKCardPackPopupController::createAndPopup();
    QKCardForChestBuyController::createAndPopup();
}

}  // namespace tolvaro
