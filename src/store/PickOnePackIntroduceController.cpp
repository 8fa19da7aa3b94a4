/*
 * Runs a two-tap choice among the offered products. A cell's tap goes through onClickBuy to the
 * popup's buyProduct: the first tap stores selectIndex, locks the other cells and puts up the
 * hand, and a second tap on the same cell takes the product from the activity's list. _showHand
 * tells whether a choice stands, and _clickButton tells Update that the choice was made since its
 * last run. Init has to fill cellHelperList before createProductView places controllers on those
 * nodes.
 */
#include "store/PickOnePackIntroduceController.h"

#include <utility>

#include "core/LocaleManager.h"
#include "engine/ui/Pointer.h"
#include "store/MultiTiersPackActivity.h"

namespace tolvaro {

void PickOnePackCellController::setProductData(PackIntroducePopupBase& popup,
                                               std::shared_ptr<Product> product, int32_t index) {
    // The product is moved into the base class here, so the parameter must not be read after this
    // line.
    PackCellBase::setProductData(popup, std::move(product), index);
    if (Node* n = node().Find("Tip"))
        tipLabel = n->GetComponent<Text>();
    if (Text* tip = tipLabel.Get())
        tip->text = LocaleManager::L("pick_one_best_valve");
}

void PickOnePackCellController::refreshUI() {
    showGoods(false);
    // Every product shows its own price text, a free one too.
    showPrice(false);
}

void PickOnePackCellController::refreshLocks(int32_t selectIndex) {
    // With -1 no cell is locked. With selectIndex 1 among cells 0 to 2, cells 0 and 2 show the
    // lock and cell 1 does not.
    if (Node* lock = lockImage.Get())
        lock->SetActive(selectIndex != -1 && selectIndex != _index);
}

void PickOnePackCellController::onClickBuy() {
    if (auto* popup = dynamic_cast<PickOnePackIntroduceController*>(controller()))
        popup->buyProduct(_index);
}

PickOnePackIntroduceController* PickOnePackIntroduceController::createAndPopup(
    const std::string& path, int32_t activityId, std::function<void()> continuation) {
    return OpenFrom<PickOnePackIntroduceController>(path, activityId, std::move(continuation));
}

void PickOnePackIntroduceController::Init(const Args& args) {
    PackIntroducePopupBase::Init(args);
    animNode = node().Find("AnimNode");
    if (Node* hand = animNode.Get())
        hand->SetActive(false);
    cellHelperList = templateCells();
}

void PickOnePackIntroduceController::createProductView() {
    placeCells<PickOnePackCellController>(cellHelperList);
}

void PickOnePackIntroduceController::buyProduct(int32_t index) {
    if (animFlag || claimFlag)
        return;
    // No choice stands yet, so this tap only chooses. _clickButton keeps the next Update from
    // taking the choice back on the same release.
    if (!_showHand) {
        _clickButton = true;
        selectIndex = index;
        refreshLocks();
        showHand();
        return;
    }
    // A tap on another cell does not move the choice. The second tap counts only while _showHand
    // is still set, so it must arrive before Update handles its release.
    if (index != selectIndex)
        return;
    MultiTiersPackActivity* event = getActivity();
    const auto* list = event ? event->getProductList() : nullptr;
    // The index is checked against the list as it is now, and the popup closes when there is no
    // activity, no list or no product at that place.
    const Product* product = list && index >= 0 && static_cast<size_t>(index) < list->size()
                                 ? (*list)[static_cast<size_t>(index)].get()
                                 : nullptr;
    if (!product) {
        Close();
        return;
    }
    hideHand();
    takeProduct(*product);
}

void PickOnePackIntroduceController::refreshLocks() {
    for (const auto& cell : cellControllerList)
        if (auto* c = dynamic_cast<PickOnePackCellController*>(cell.Get()))
            c->refreshLocks(selectIndex);
}

void PickOnePackIntroduceController::showHand() {
    Node* holder = animNode.Get();
    if (!holder)
        return;
    if (!_weakGuideObj) {
        Node& hand = Node::Create("Hand", holder);
        hand.AddComponent<Image>().sprite = "guide_hand";
        hand.transform().position = {0, 0, 0};
        _weakGuideObj = Handle<Node>(&hand);
    }
    // Over the chosen cell's button, in the popup's own space.
    if (PackCellBase* cell = cellAt(selectIndex))
        if (Node* button = cell->buttonNode.Get()) {
            Vector3 at{0, 0, 0};
            // Adds up the positions from the button to just below the popup's root: a button at
            // (10, -20) in a cell at (100, 50) under a parent at (0, 30) gives (110, 60). Scale
            // and rotation of the parents are not counted.
            for (Node* n = button; n && n != &node(); n = n->parent()) {
                at.x += n->transform().position.x;
                at.y += n->transform().position.y;
            }
            holder->transform().position = at;
        }
    holder->SetActive(true);
    _showHand = true;
}

void PickOnePackIntroduceController::hideHand() {
    if (Node* holder = animNode.Get())
        holder->SetActive(false);
    // selectIndex keeps its old value, so the locks are switched off one by one below;
    // refreshLocks() would put them back.
    _showHand = false;
    for (const auto& cell : cellControllerList)
        if (PackCellBase* c = cell.Get())
            if (Node* lock = c->lockImage.Get())
                lock->SetActive(false);
}

void PickOnePackIntroduceController::Update() {
    if (!_showHand)
        return;
    // The release that chose a cell keeps the choice; any later one takes it back.
    if (!_clickButton && Pointer::GetUp())
        hideHand();
    _clickButton = false;
}

}  // namespace tolvaro
