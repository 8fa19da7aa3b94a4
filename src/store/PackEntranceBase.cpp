/*
 * Ties an offer's icon to its template's helper and starts its countdown. BindHelper copies the
 * helper's handles, which showDiscount then writes to. refreshUI may be called repeatedly, but it
 * starts the timer only once.
 */
#include "store/PackEntranceBase.h"

#include <utility>

#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "model/Product.h"
#include "store/FirstChargeEntranceController.h"
#include "store/PackHelpers.h"
#include "ui/GuideUtil.h"

namespace tolvaro {

bool PackEntranceBase::BindHelper() {
    auto* helper = node().GetComponent<PackEntranceHelper>();
    if (!helper)
        return false;
    helper->Bind();
    helper->clickEvent.AddListener(OwnerClick(this, &PackEntranceBase::onClick));
    timeNode = helper->timeNode;
    timeLabel = helper->timeLabel;
    discountNode = helper->discountNode;
    discountLabel = helper->discountLabel;
    // A shown share is above 0, so -1 matches none and the first one is written to the newly bound
    // label.
    _shownDiscount = -1;
    return true;
}

void PackEntranceBase::refreshUI() {
    // This return comes before `onceFlag` is set, so a later call, once the tutorial is over, can
    // still start the icon.
    if (!GuideUtil::IsServerGuideFinish()) {
        node().SetActive(false);
        return;
    }
    if (std::exchange(onceFlag, true))
        return;
    node().SetActive(true);
    timer = StartTicking(this, &PackEntranceBase::refreshTime, interval);
}

void PackEntranceBase::showDiscount(const Product* product) {
    const bool shown = product && product->discountPercent > 0;
    if (Node* badge = discountNode.Get())
        badge->SetActive(shown);
    Text* label = discountLabel.Get();
    // At an unchanged share, say 30 on each tick, the text is left alone.
    if (!label || !shown || product->discountPercent == _shownDiscount)
        return;
    label->text = FirstChargeEntranceController::DiscountText(product->discountPercent);
    _shownDiscount = product->discountPercent;
}

void PackEntranceBase::OnDestroy() {
    timer = {};
    ActivityEntranceBase::OnDestroy();
}

}  // namespace tolvaro
