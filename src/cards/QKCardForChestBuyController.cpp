/*
 * Opens the chest list, fills its cells from the chest table and carries out the paid skip of a
 * cool-down. Init finds the cells, Open subscribes to CardTradeOver and calls Fill, and Fill gives
 * each cell its table row. A cell calls back into buyChestCD; the answer ends in OnReply or
 * OnTimeout, and both clear _netFlag, which lets only one skip run at a time.
 */
#include "cards/QKCardForChestBuyController.h"

#include "cards/CardManager.h"
#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "net/NetErrorCode.h"
#include "net/messages/CardMessages.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr int kTimeoutCode = -200;

}  // namespace

QKCardForChestBuyController* QKCardForChestBuyController::createAndPopup() {
    return UIManager::Instance().OpenPopup<QKCardForChestBuyController>();
}

void QKCardForChestBuyController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    starLabel = bind.Get<Text>("StarLabel");
    for (int i = 0; i < kCells; ++i) {
        // Cells must be numbered without gaps: the search ends at the first missing one, so with
        // no Chest1 a Chest2 would stay unused.
        Node* cell = node().Find("Cells/Chest" + std::to_string(i));
        if (cell == nullptr)
            break;
        auto* controller = cell->GetComponent<QKCardForChestBuyCellController>();
        // Bind runs only for a component added here; one already on the node is taken as bound.
        if (controller == nullptr) {
            controller = &cell->AddComponent<QKCardForChestBuyCellController>();
            controller->Bind();
        }
        cellList.emplace_back(controller);
    }
    BindClick<QKCardForChestBuyController>(node(), "CloseButton", this,
                                           &QKCardForChestBuyController::Close);
}

void QKCardForChestBuyController::Open(const Args& args) {
    UIPopupBase::Open(args);
    _connections += EventManager::Instance().AddListener(
        EventManager::Keys::CardTradeOver, this, &QKCardForChestBuyController::OnCardTradeOver);
    Fill();
    LogManager::logCardRecycleEnter();
}

void QKCardForChestBuyController::Fill() {
    currentCardStar = CardManager::Instance().getSpareCardStar();
    if (Text* label = starLabel.Get())
        label->text = LocaleManager::LFormat("exchange_card_desc3", currentCardStar);
    const auto* rows = TableManager::getCardForChestCfg();
    const size_t count = rows ? rows->size() : 0;
    if (count < cellList.size())
        Log::Error(ClassName, "the chest table has " + std::to_string(count) +
                                  " rows; the cells beyond them stay hidden");
    // A table with fewer chests than cells shows only those it has.
    for (size_t i = 0; i < cellList.size(); ++i) {
        QKCardForChestBuyCellController* cell = cellList[i].Get();
        if (cell == nullptr)
            continue;
        // With 2 rows and 3 cells, the third is hidden and gets no Init, so its itemChest stays
        // empty and refreshCells passes it by. Rows past the last cell are not shown.
        cell->node().SetActive(i < count);
        if (i < count)
            cell->Init(static_cast<int32_t>(i), (*rows)[i], *this);
    }
}

void QKCardForChestBuyController::refreshCells() {
    for (const auto& handle : cellList)
        if (QKCardForChestBuyCellController* cell = handle.Get(); cell && cell->itemChest)
            cell->refreshButton();
}

void QKCardForChestBuyController::buyChestCD(int32_t boxId, int64_t costCoins) {
    if (_netFlag)
        return;
    Handle<QKCardForChestBuyController> self(this);
    // The flag takes the result of the call, so a false result leaves the list ready for another
    // try and writes no log entry. An empty reply is handled as a timeout.
    _netFlag = CardManager::Instance().SkipChestCooldown(
        boxId, costCoins, [self](const std::shared_ptr<QKS2CSkipCdForChest>& reply) {
            if (!self)
                return;
            if (reply)
                self->OnReply(reply);
            else
                self->OnTimeout();
        });
    if (_netFlag)
        LogManager::logCardRecycleSkipCD(boxId, costCoins);
}

void QKCardForChestBuyController::OnReply(const std::shared_ptr<QKS2CSkipCdForChest>& reply) {
    _netFlag = false;
    if (!reply->Succeed()) {
        NoticeController::Show("Notice", reply->showErrorMsg(), [] {});
        return;
    }
    // The cells read their records again from HProfileManager; nothing is taken from the reply
    // itself.
    refreshCells();
}

void QKCardForChestBuyController::OnTimeout() {
    _netFlag = false;
    NoticeController::Show("", NetErrorCode::getDescription(kTimeoutCode));
}

void QKCardForChestBuyController::OnCardTradeOver(IEventParam*) {
    Close();
}

void QKCardForChestBuyController::Close() {
    // Dropped before the base class closes, so that a later CardTradeOver does not reach a closed
    // list.
    _connections.Clear();
    UIPopupBase::Close();
}

}  // namespace tolvaro
