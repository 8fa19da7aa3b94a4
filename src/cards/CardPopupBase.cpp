/*
 * Runs a popup's close action after the base teardown, moved out first so a nested call finds
 * none.
 */
#include "cards/CardPopupBase.h"

namespace tolvaro {

void CardPopupBase::DestroySelf() {
    const bool already = IsDestroyed();
    UIPopupBase::DestroySelf();
    if (already || !closeCallback)
        return;
    auto callback = std::move(closeCallback);
    closeCallback = nullptr;
    callback();
}

}  // namespace tolvaro
