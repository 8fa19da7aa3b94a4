/*
 * Fills the popup that sells one gem pack: the count comes from the product's first item, the
 * picture from the shop table. PackPicture walks the table down to the product's row and gives an
 * empty string when the table or a section is missing, which refreshOffer takes as a cue to leave
 * the picture alone.
 */
#include "store/QKReplenishGemController.h"

#include <string>

#include "core/Util.h"
#include "data/TableManager.h"
#include "engine/Json.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {
namespace {

constexpr std::string_view kTag = "QKReplenishGemController";

// The picture the shop table names for a gem pack: "gems" -> product key -> "imageName".
std::string PackPicture(const Product& product) {
    const TableShop* shop = TableManager::getShopCfg();
    if (!shop)
        return {};
    json::Reader table(shop->configObject, kTag);
    const json::object* gems = table.Object("gems");
    if (!gems)
        return {};
    const json::object* entry = json::Reader(*gems, kTag).Object(product.productKey);
    return entry ? json::Reader(*entry, kTag).String("imageName") : std::string();
}

}  // namespace

QKReplenishGemController* QKReplenishGemController::createAndPopup(std::shared_ptr<Product> product,
                                                                   std::function<void()> callback) {
    return Popup<QKReplenishGemController>(std::move(product), std::move(callback));
}

void QKReplenishGemController::BindParts(NodeBinder& bind) {
    gemLabel = bind.Get<Text>("Gem");
}

void QKReplenishGemController::refreshOffer(const Product& offer) {
    // A product without items leaves the count as it was; the picture goes by the product key and
    // does not need one.
    if (Text* gems = gemLabel.Get(); gems && !offer.items.empty())
        gems->text = "+" + Util::toThreeParts(offer.items.front().itemCount);
    if (Image* money = moneyImage.Get())
        if (std::string picture = PackPicture(offer); !picture.empty())
            money->sprite = std::move(picture);
}

}  // namespace tolvaro
