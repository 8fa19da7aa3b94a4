/*
 * Fills the popup that sells one discount product. createAndPopup hands the product and the
 * continuation to the inherited Popup; BindParts finds the widgets this template adds, and
 * refreshOffer writes them from the product's first item and its discount. Items after the first
 * are not shown.
 */
#include "store/QKReplenishController.h"

#include <string>

#include "core/LocaleManager.h"
#include "core/Util.h"
#include "engine/Node.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

QKReplenishController* QKReplenishController::createAndPopup(std::shared_ptr<Product> product,
                                                             std::function<void()> callback) {
    return Popup<QKReplenishController>(std::move(product), std::move(callback));
}

void QKReplenishController::BindParts(NodeBinder& bind) {
    countLabel = bind.Get<Text>("Count");
    titleLabel = bind.Get<Text>("Title");
    tipBack = bind.Find("TipBack");
    tipLabel = bind.Get<Text>("TipBack/Tip");
}

void QKReplenishController::refreshOffer(const Product& offer) {
    // With no items the count, picture and title keep what they had, while the tip below is still
    // set.
    if (!offer.items.empty()) {
        const Item& main = offer.items.front();
        if (Text* count = countLabel.Get())
            count->text = "+" + Util::toThreeParts(main.itemCount);
        Image* money = moneyImage.Get();
        Text* title = titleLabel.Get();
        switch (main.itemType) {
            case ItemType::Coin:
                if (money)
                    money->sprite = "store_icon_coins4";
                if (title)
                    title->text = LocaleManager::L("ad_want_coins");
                break;
            case ItemType::Spins:
                if (money)
                    money->sprite = "store_icon_spins4";
                if (title)
                    title->text = LocaleManager::L("ad_want_spins");
                break;
            // Pet goods set no title, so the one already there stays; only the picture and the
            // count's text and colour change.
            case ItemType::PetExp:
            case ItemType::PetFoodComm:
                if (money)
                    money->sprite = "store_icon_pet4";
                if (countLabel)
                    countLabel->color = Color{1, 1, 1, 1};
                break;
            default:
                break;
        }
    }
    // A discount of zero hides the tip; its text is written all the same but sits under the hidden
    // node.
    if (Node* tip = tipBack.Get())
        tip->SetActive(offer.discountPercent > 0);
    if (Text* tip = tipLabel.Get())
        tip->text = LocaleManager::LFormat("common_count_more2",
                                           std::to_string(offer.discountPercent) + "%");
}

}  // namespace tolvaro
