/*
 * Carries a queue's continuation through one video offer. Open stores the slot and the
 * continuation and lets the subclass write the reward text, and onClick starts the video. A paid
 * video passes the continuation on to the reward popup; otherwise it stays here until OnDestroy
 * runs it.
 */
#include "store/ads/VideoOfferPopup.h"

#include <utility>

#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "store/ads/AdManager.h"
#include "store/ads/QKAdRewardController.h"

namespace tolvaro {

void VideoOfferPopup::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    contentLabel = bind.Get<Text>("Content");
    BindClick(bind.Get<Button>("WatchButton"), this, &VideoOfferPopup::onClick);
    BindClick(bind.Get<Button>("CloseButton"), this, &VideoOfferPopup::onClose);
}

void VideoOfferPopup::Open(const Args& args) {
    if (args.size() >= 2) {
        // A first argument that cannot be read as a slot leaves the current slot in place.
        adType = ArgAt<RewardAdType>(args, 0).value_or(adType);
        closeCallback = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    }
    UIPopupBase::Open(args);
    const AdSlot* slot = AdManager::Instance().getRewardAdSlot(adType);
    if (!slot)
        return;
    for (const Item& item : slot->getBonus(false))
        ShowItem(item);
}

void VideoOfferPopup::onClick() {
    AdManager& ads = AdManager::Instance();
    if (!ads.isRVReady(adType)) {
        Close();
        return;
    }
    Handle<VideoOfferPopup> self(this);
    const RewardAdType type = adType;
    const bool shown = ads.showRewardVideo(
        type,
        [self, type](bool rewarded) {
            VideoOfferPopup* popup = self.Get();
            if (rewarded) {
                // The reward is counted: it is claimed even when this popup went meanwhile.
                QKAdRewardController::createAndPopup(
                    type, popup ? std::exchange(popup->closeCallback, nullptr) : nullptr);
            }
            // After a paid video closeCallback is already empty, so this close does not run it
            // again; after an unpaid one it is still set and runs in OnDestroy.
            if (popup)
                popup->Close();
        },
        PlaceName());
    if (!shown)
        Close();
}

void VideoOfferPopup::onClose() {
    Close();
}

void VideoOfferPopup::OnDestroy() {
    // The member is emptied before the call, so a continuation that leads back here finds nothing
    // to repeat.
    if (auto then = std::exchange(closeCallback, nullptr))
        then();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
