/*
 * Fills a popup with the coin offers of one viking event and keeps their prices current. Open
 * finds the event by the id in its arguments and enters each offered cell in a map by product id;
 * price updates and purchase events are then matched through that map. The popup also marks store
 * orders with its scene while it is open, and DestroySelf takes back that mark and the event
 * listeners.
 */
#include "viking/QKStoreVikingController.h"

#include "core/EventManager.h"
#include "core/EventParams.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "model/TableRows.h"
#include "store/StoreManager.h"
#include "ui/UIManager.h"
#include "viking/VikingQuestActivity.h"

namespace tolvaro {
namespace {

// Null when the shop table is absent or its "coins" entry is missing or not an object. The cells
// are then filled with a null section.
const json::object* CoinsSection() {
    const TableShop* shop = TableManager::getShopCfg();
    if (!shop)
        return nullptr;
    const json::value* section = shop->configObject.if_contains("coins");
    return section ? section->if_object() : nullptr;
}

}  // namespace

QKStoreVikingController* QKStoreVikingController::createAndPopup(VikingQuestActivity* activity) {
    if (!activity)
        return nullptr;
    // At most one of these popups is opened here: a further call returns the one already open.
    if (auto* open = UIManager::Instance().FindUI<QKStoreVikingController>())
        return open;
    return UIManager::Instance().OpenPopup<QKStoreVikingController>(
        Args{activity->getActivityId()});
}

void QKStoreVikingController::Init(const Args& args) {
    UIPopupBase::Init(args);
    for (size_t i = 0; i < kCells; ++i) {
        if (Node* anchor = node().Find("Cell" + std::to_string(i)))
            coinCellList[i] = QKStoreCellController::Create(*anchor);
    }
    if (Node* n = node().Find("BtnClose"))
        BindClick(n->GetComponent<Button>(), this, &QKStoreVikingController::Close);
}

void QKStoreVikingController::Open(const Args& args) {
    activityId = ArgAt<int32_t>(args, 0).value_or(0);
    UIPopupBase::Open(args);
    _connections += EventManager::Instance().AddListener(
        EventManager::Keys::OnPurchaseSuccess, this, &QKStoreVikingController::OnPurchaseSuccess);
    _connections += EventManager::Instance().AddListener(EventManager::Keys::OnStoreUpdate, this,
                                                         &QKStoreVikingController::OnStoreUpdate);
    if (StoreManager::HasInstance()) {
        StoreManager::Instance().cahceOrderContext("order_scene", "viking");
        // Remembers that this popup set the context, so that DestroySelf does not clear one it
        // never set.
        _contextSet = true;
    }
    VikingQuestActivity* event = VikingQuestActivity::getVikingQuestActivity(activityId);
    const auto* products = event ? &event->getProducts() : nullptr;
    const json::object* section = CoinsSection();
    for (size_t i = 0; i < kCells; ++i) {
        QKStoreCellController* cell = coinCellList[i].Get();
        if (!cell)
            continue;
        // Without an event the product list is null and every cell is hidden; with two offers,
        // cells 0 and 1 show and cell 2 is hidden.
        const bool offered = products && i < products->size();
        if (Node* anchor = cell->node().parent())
            anchor->SetActive(offered);
        if (!offered)
            continue;
        cell->setProductData((*products)[i], section, 0);
        storeDic[(*products)[i]->id] = cell;
    }
    // Prices already known are shown at once; those that come later arrive through OnStoreUpdate.
    // This must follow the loop, which fills the map it searches.
    RefreshLocalizedPrice();
}

void QKStoreVikingController::RefreshLocalizedPrice() {
    if (!StoreManager::HasInstance())
        return;
    const auto& prices = StoreManager::Instance().getLocalizedPriceDic();
    if (!prices)
        return;
    // Prices of products not offered here are passed over, and so is a cell whose handle no longer
    // gives an object.
    for (const auto& [id, price] : *prices)
        if (auto it = storeDic.find(id); it != storeDic.end())
            if (QKStoreCellController* cell = it->second.Get())
                cell->RefreshLocalizedPrice(price);
}

void QKStoreVikingController::OnStoreUpdate(IEventParam*) {
    RefreshLocalizedPrice();
}

void QKStoreVikingController::OnPurchaseSuccess(IEventParam* param) {
    auto* purchase = dynamic_cast<PurchaseEventParam*>(param);
    // An event of another parameter type casts to null and is ignored, as is the purchase of a
    // product not sold here.
    if (purchase && storeDic.count(purchase->productId))
        Close();
}

void QKStoreVikingController::DestroySelf() {
    // Read before the base call, which may change the answer; a repeated call then skips the
    // clean-up below.
    const bool once = !IsDestroyed();
    UIPopupBase::DestroySelf();
    if (!once)
        return;
    if (_contextSet && StoreManager::HasInstance())
        StoreManager::Instance().clearOrderContext();
    _contextSet = false;
    _connections.Clear();
}

}  // namespace tolvaro
