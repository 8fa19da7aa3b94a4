/*
 * Opens the coin offer and turns the items of the next video's tier into one line of text; the
 * base popup calls ShowItem for each of them while it opens.
 */
#include "store/ads/QKMoreCoinController.h"

#include "core/LocaleManager.h"
#include "core/Util.h"
#include "engine/ui/Widgets.h"
#include "ui/RichText.h"
#include "ui/UIColor.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKMoreCoinController* QKMoreCoinController::createAndPopup(RewardAdType type,
                                                           std::function<void()> then) {
    auto* popup = UIManager::Instance().OpenPopup<QKMoreCoinController>({type, then});
    // The argument list took a copy of the continuation, so it can still be called here.
    if (!popup && then)
        then();
    return popup;
}

void QKMoreCoinController::ShowItem(const Item& item) {
    Text* label = contentLabel.Get();
    if (!label)
        return;
    // Each call overwrites the same label, so the last spin or coin item wins.
    if (item.itemType == ItemType::Spins)
        label->text = LocaleManager::LFormat("ad_count_spins", std::to_string(item.itemCount));
    else if (item.itemType == ItemType::Coin)
        label->text = LocaleManager::LFormat(
            "ad_count_coins", RichText::Colored(RichText::Hex(UIColor::CoinColor),
                                                "+" + Util::formatNumber(item.itemCount)));
}

}  // namespace tolvaro
