/*
 * Builds the shop cell of a pet pack and keeps it in step with its product. Create instantiates
 * the template and binds its parts, setProductData only stores what is to be shown, and refreshUI
 * draws it, so new data needs both calls. A tap passes the stored product to StoreManager. On a
 * level-up the cell looks for the current version of the same product and redraws itself with it.
 */
#include "store/QKStorePetCellController.h"

#include "core/LocaleManager.h"
#include "core/Util.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "store/StoreManager.h"
#include "ui/UIUtil.h"

namespace tolvaro {

QKStorePetCellController* QKStorePetCellController::Create(Node& parent,
                                                           const std::string& prefab) {
    TemplatePtr tmpl = ResManager::Instance().LoadScenePrefab("Store", prefab);
    if (!tmpl) {
        Log::Error(ClassName, "Create(): no template " + prefab);
        return nullptr;
    }
    Node& node = ScreenTemplate::Instantiate(*tmpl, &parent);
    auto& cell = node.AddComponent<QKStorePetCellController>();
    cell.Bind(prefab);
    return &cell;
}

void QKStorePetCellController::Bind(const std::string& prefab) {
    NodeBinder bind(node(), prefab);
    priceText = bind.Get<Text>("BuyButton/Price");
    foodText = bind.Get<Text>("Food");
    expText = bind.Get<Text>("Exp");
    productImage = bind.Get<Image>("Image");
    tagImage = bind.Get<Image>("Tag");
    discountNode = bind.Find("Discount");
    discountText = bind.Get<Text>("Discount/Label");
    BindClick(node(), "BuyButton", this, &QKStorePetCellController::onBuy);
}

// The product is shared with the caller, while the table section is copied, so the caller's JSON
// need not outlive this call. A null obj clears the section, and refreshUI then leaves the picture
// alone.
void QKStorePetCellController::setProductData(std::shared_ptr<Product> product,
                                              const boost::json::object* obj) {
    _product = std::move(product);
    _obj = obj ? std::optional<boost::json::object>(*obj) : std::nullopt;
}

void QKStorePetCellController::refreshUI() {
    if (!_product)
        return;
    // This writes the server's price text into the same label that RefreshLocalizedPrice uses, so
    // a localised price has to be applied again after each redraw.
    if (Text* price = priceText.Get())
        price->text = _product->priceText;
    if (Image* tag = tagImage.Get()) {
        // Label 2 gives the popular badge and 1 the best-offer badge. With any other value the
        // badge is hidden and its sprite stays as it was.
        tag->node().SetActive(_product->label == 1 || _product->label == 2);
        if (_product->label == 2)
            tag->sprite = "store_popular";
        else if (_product->label == 1)
            tag->sprite = "store_bestoffer";
    }
    // The picture changes only if the section has an object under the product key, its imageName
    // is a string and the atlas holds that sprite. Failing any of these, the current picture
    // stays.
    if (Image* image = productImage.Get(); image && _obj)
        if (const auto* entry = _obj->if_contains(_product->productKey))
            if (const auto* row = entry->if_object())
                if (const auto* name = row->if_contains("imageName"); name && name->is_string())
                    if (UIUtil::AtlasCatalog().hasSprite("store_ui_atlas", name->get_string()))
                        image->sprite = std::string(name->get_string());
    const bool boom = _product->productType == Product::SubStoreType::Boom;
    // Items other than pet experience and common pet food are passed over. Counts are not added
    // up: if two items are of the same kind, the later one overwrites the text of the earlier.
    for (const Item& item : _product->items) {
        const bool exp = item.itemType == ItemType::PetExp;
        if (!exp && item.itemType != ItemType::PetFoodComm)
            continue;
        Text* text = exp ? expText.Get() : foodText.Get();
        if (!text)
            continue;
        text->text =
            boom ? "+" + Util::toThreeParts(item.itemCount)
                 : LocaleManager::LFormat(exp ? EnumTextKey::store_xp : EnumTextKey::store_food,
                                          item.itemCount);
    }
    if (Node* discount = discountNode.Get()) {
        // A discount appears only on a boom pack with a percentage above 0. For 20 the text
        // receives "20%"; when the node is hidden, its label is left untouched.
        const bool shown = boom && _product->discountPercent > 0;
        discount->SetActive(shown);
        if (Text* label = discountText.Get(); label && shown)
            label->text = LocaleManager::LFormat(EnumTextKey::common_count_more2,
                                                 std::to_string(_product->discountPercent) + "%");
    }
}

void QKStorePetCellController::onBuy() {
    if (_product && StoreManager::HasInstance())
        StoreManager::Instance().buyProduct(*_product);
}

void QKStorePetCellController::RefreshLocalizedPrice(const std::string& price) {
    if (Text* text = priceText.Get())
        text->text = price;
}

void QKStorePetCellController::onLevelUp() {
    if (!_product || !StoreManager::HasInstance())
        return;
    // Products are matched by id, since the list may hold a different object for the same pack. If
    // no entry matches, the cell keeps its old product and is not redrawn.
    for (const auto& fresh : StoreManager::Instance().GetPetProducts())
        if (fresh && fresh->id == _product->id) {
            _product = fresh;
            refreshUI();
            return;
        }
}

}  // namespace tolvaro
