/*
 * Opens the spin offer and writes the spin or coin items of the next video's tier into one label,
 * colouring it by the type of the item.
 */
#include "store/ads/QKMoreSpinController.h"

#include "core/LocaleManager.h"
#include "core/Util.h"
#include "engine/ui/Widgets.h"
#include "ui/UIColor.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

Color Of(const UIColorValue& c) {
    return Color{c.R(), c.G(), c.B(), c.A()};
}

}  // namespace

QKMoreSpinController* QKMoreSpinController::createAndPopup(RewardAdType type,
                                                           std::function<void()> then) {
    auto* popup = UIManager::Instance().OpenPopup<QKMoreSpinController>({type, then});
    // The argument list holds a copy, so the continuation is still intact when no popup came back.
    if (!popup && then)
        then();
    return popup;
}

void QKMoreSpinController::ShowItem(const Item& item) {
    Text* label = contentLabel.Get();
    if (!label)
        return;
    // Text and colour change together, so in a tier with both types the later item decides both;
    // other types change nothing.
    if (item.itemType == ItemType::Spins) {
        label->text = LocaleManager::LFormat("ad_count_spins", std::to_string(item.itemCount));
        label->color = Of(UIColor::SpinColor);
    } else if (item.itemType == ItemType::Coin) {
        label->text = LocaleManager::LFormat("ad_count_coins", Util::formatNumber(item.itemCount));
        label->color = Of(UIColor::CoinColor);
    }
}

}  // namespace tolvaro
