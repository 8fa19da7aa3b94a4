/*
 * Opens the sales popup of a trigger pack and computes the time left, which the HUD icon uses too.
 * createAndPopup checks that the pack's bundle is present, registers the template path and opens
 * the popup, passing the continuation along. The popup's countdown text is built from the same
 * seconds.
 */
#include "store/QKTriggerPackMainController.h"

#include <algorithm>

#include "core/CallOnce.h"
#include "core/LocaleManager.h"
#include "core/TimeUtil.h"
#include "data/ResManager.h"
#include "net/LoginManager.h"
#include "store/PackHelpers.h"
#include "store/StoreManager.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {

std::string TriggerPackBundle(const TriggerProduct& product) {
    return OfferBundlePath(product.packName);
}

int64_t TriggerPackSecondsLeft() {
    if (!StoreManager::HasInstance() || !LoginManager::HasInstance())
        return 0;
    // Server time is divided down from milliseconds to match an expiry in seconds. With an expiry
    // of 1000 and a server time of 940500, now is 940 and 60 seconds are left.
    const int64_t now = LoginManager::Instance().getServerTime() / 1000;
    return std::max<int64_t>(0, StoreManager::Instance().getTriggerPackExpire() - now);
}

QKTriggerPackMainController* QKTriggerPackMainController::createAndPopup(
    const TriggerProduct& product, std::function<void()> callback) {
    // The same wrapped callback goes to the popup and to the failure paths below, so it runs only
    // once even if both call it.
    std::function<void()> once = callback ? CallOnce(std::move(callback)) : nullptr;
    const std::string bundle = TriggerPackBundle(product);
    if (bundle.empty() || !ResManager::Instance().IsDownloadResExist(bundle)) {
        if (once)
            once();
        return nullptr;
    }
    RegisterPackHelpers();
    UIPathHelper::setUIPath(
        ClassName, std::string(ResManager::SpecialOfferPath) + product.packName + "/PackPopup");
    // The trigger product is converted to a plain Product because Open asks for argument 0 by that
    // type.
    auto* popup =
        UIManager::Instance().OpenPopup<QKTriggerPackMainController>({Product(product), once});
    if (!popup && once)
        once();
    return popup;
}

void QKTriggerPackMainController::Open(const Args& args) {
    UIPopupBase::Open(args);
    const std::optional<Product> product = ArgAt<Product>(args, 0);
    OpenFor(product ? &*product : nullptr, ArgAt<std::function<void()>>(args, 1).value_or(nullptr));
}

std::string QKTriggerPackMainController::timeText() const {
    return LocaleManager::LFormat(
        "goldentrade_ends_in",
        TimeUtil::getLetterTime(static_cast<int32_t>(TriggerPackSecondsLeft()), true));
}

}  // namespace tolvaro
