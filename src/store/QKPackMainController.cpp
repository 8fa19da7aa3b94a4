/*
 * Opens the sales popup for one event's offer and closes it when the event's time runs out.
 * createAndPopup checks that the bundle is there and points the class at the event's own template;
 * Open then stores the event id, through which Offer looks the event up again for each text and
 * each tick, so the popup keeps no pointer to it. An event that cannot be found counts as not on
 * sale.
 */
#include "store/QKPackMainController.h"

#include "core/CallOnce.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "data/ResManager.h"
#include "events/ActivityManager.h"
#include "store/PackHelpers.h"
#include "store/SpecialOfferActivity.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {

QKPackMainController* QKPackMainController::createAndPopup(const Product& product,
                                                           const SpecialOfferActivity& offer,
                                                           std::function<void()> callback) {
    std::function<void()> once = callback ? CallOnce(std::move(callback)) : nullptr;
    const std::string bundle = offer.getResPath();
    if (bundle.empty() || !ResManager::Instance().IsDownloadResExist(bundle)) {
        if (once)
            once();
        return nullptr;
    }
    RegisterPackHelpers();
    UIPathHelper::setUIPath(ClassName, offer.getPopupPrefabPath());
    auto* popup = UIManager::Instance().OpenPopup<QKPackMainController>(
        {product, offer.getActivityId(), once});
    if (!popup && once)
        once();
    return popup;
}

void QKPackMainController::Open(const Args& args) {
    UIPopupBase::Open(args);
    // Set before the first call of Offer, which finds the event by this id.
    activityId = ArgAt<int32_t>(args, 1).value_or(0);
    const std::optional<Product> product = ArgAt<Product>(args, 0);
    std::function<void()> next = ArgAt<std::function<void()>>(args, 2).value_or(nullptr);
    if (const SpecialOfferActivity* offer = Offer())
        LogManager::logActivityShow(offer->getActivityName());
    // The pointer leads into a local, so it is good only for the length of this call.
    OpenFor(product ? &*product : nullptr, std::move(next));
}

const SpecialOfferActivity* QKPackMainController::Offer() const {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<SpecialOfferActivity*>(ActivityManager::Instance().getActivity(activityId));
}

void QKPackMainController::refreshTime() {
    PackPopupBase::refreshTime();
    if (onSale() || isFakeClosed() || _ended)
        return;
    // Set before closing so that later ticks do not call Close again.
    _ended = true;
    Close();
}

bool QKPackMainController::onSale() const {
    const SpecialOfferActivity* offer = Offer();
    return offer && offer->getLeftTime() > 0;
}

std::string QKPackMainController::timeText() const {
    const SpecialOfferActivity* offer = Offer();
    return LocaleManager::LFormat("goldentrade_ends_in",
                                  offer ? offer->getLeftTimeInStr() : std::string("00:00:00"));
}

std::optional<std::string> QKPackMainController::availableText() const {
    const SpecialOfferActivity* offer = Offer();
    // A missing offer takes the same -1 that means no text, so past the test below `offer` is not
    // null. With a limit of 5 and 2 bought the text gets "3/5".
    const int32_t limit = offer ? offer->getBuyLimit() : -1;
    if (limit == -1)
        return std::nullopt;
    return LocaleManager::LFormat("common_available", std::to_string(limit - offer->getBuyCount()) +
                                                          "/" + std::to_string(limit));
}

}  // namespace tolvaro
