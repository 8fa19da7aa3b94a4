/*
 * Turns item types into sprite references, colours and count texts, and offers small helpers for
 * nodes and images. Sprites are chosen by asking an ItemSpriteCatalog, a set of callbacks, so the
 * same rules work with whatever catalog the caller passes; getItemSprite uses the one built on
 * AtlasLoader. The result names an atlas and a sprite and loads no picture itself. The one piece
 * of shared state is the lookup for activity item texts, which SetActivityItemDesLookup fills and
 * getItemCountValue reads.
 */
#include "ui/UIUtil.h"

#include <algorithm>

#include "core/DeviceHelper.h"
#include "core/LocaleManager.h"
#include "core/Util.h"
#include "data/AtlasLoader.h"
#include "data/TableManager.h"
#include "engine/ui/NodeTweens.h"

namespace tolvaro {
namespace {

// Returned by reference so that the setter can assign through it. It starts empty, and
// getItemCountValue tests for that before calling it.
UIUtil::ActivityItemDesLookup& ActivityItemDes() {
    static UIUtil::ActivityItemDesLookup lookup;
    return lookup;
}

// An unset callback counts as "not there", so callers fall back instead of calling an empty
// function.
bool Has(const ItemSpriteCatalog& catalog, std::string_view atlas, std::string_view sprite) {
    return catalog.hasSprite && catalog.hasSprite(atlas, sprite);
}

// A picture of the common atlas: the big one is the name with "_big" when the atlas has it.
ItemSpriteRef Common(std::string sprite, bool isBig, const ItemSpriteCatalog& catalog) {
    // Gem asks for "reward_icon_gem_big" and keeps "reward_icon_gem" if the atlas lacks it. The
    // plain name is not checked.
    if (isBig) {
        std::string big = sprite + "_big";
        if (Has(catalog, UIUtil::CommonAtlas, big))
            sprite = std::move(big);
    }
    return {ItemSpriteRef::Source::CommonAtlas, std::string(UIUtil::CommonAtlas),
            std::move(sprite)};
}

}  // namespace

// Gives the name without "_big". Box and ItemToActivity get no name here because getItemSpriteRef
// settles them before it calls this.
std::optional<std::string> UIUtil::itemSpriteBaseName(ItemType itemType, int32_t itemId) {
    switch (itemType) {
        case ItemType::Coin:
            return "reward_icon_coin";
        case ItemType::Spins:
            return "reward_icon_energy";
        case ItemType::Star:
            return "reward_icon_star";
        case ItemType::Card:
            return "reward_icon_common_card";
        case ItemType::Equip:
            return "reward_icon_common_equip";
        case ItemType::Gem:
            return "reward_icon_gem";
        case ItemType::RandomCard:
            return "reward_icon_common_golden_card";
        case ItemType::DynamicCard:
            return "reward_icon_common_dynamic_card";
        case ItemType::WildCard:
            return "reward_icon_wild_card";
        case ItemType::Pet:
            return "reward_icon_pet";
        case ItemType::PetExp:
            return "reward_icon_exp";
        case ItemType::PetFoodComm:
            return "reward_icon_food";
        case ItemType::GiftBox:
            // Ids outside 1 to 10 take the nearest end: 0 gives "reward_icon_giftbox1" and 37
            // gives "reward_icon_giftbox10".
            return "reward_icon_giftbox" + std::to_string(std::clamp(itemId, 1, 10));
        case ItemType::WoodenChest:
            return "reward_icon_cardPack1";
        case ItemType::GoldenChest:
            return "reward_icon_cardPack2";
        case ItemType::MagicalChest:
            return "reward_icon_cardPack3";
        case ItemType::EquipWoodenChest:
            return "reward_icon_chest1";
        case ItemType::EquipGoldenChest:
            return "reward_icon_chest2";
        case ItemType::EquipMagicalChest:
            return "reward_icon_chest3";
        case ItemType::RandomBuilding:
            return "reward_icon_random_building";
        default:
            return std::nullopt;
    }
}

std::optional<ItemSpriteRef> UIUtil::getItemSpriteRef(ItemType itemType, bool isBig, int32_t itemId,
                                                      const ItemSpriteCatalog& catalog) {
    // Box 4 looks in atlas "box_4" for "box_4_close" when big and "box_4_small_close" otherwise.
    // An id below 1, a missing atlas or a missing sprite all lead to the default box picture.
    if (itemType == ItemType::Box) {
        if (itemId >= 1 && catalog.hasBoxAtlas && catalog.hasBoxAtlas(itemId)) {
            std::string atlas = "box_" + std::to_string(itemId);
            std::string sprite =
                "box_" + std::to_string(itemId) + (isBig ? "" : "_small") + "_close";
            if (Has(catalog, atlas, sprite))
                return ItemSpriteRef{ItemSpriteRef::Source::BoxAtlas, std::move(atlas),
                                     std::move(sprite)};
        }
        return Common("reward_icon_box_default", isBig, catalog);
    }
    // The atlas name stays empty and the sprite name is just "icon" or "icon_big", the same for
    // every activity item, so the caller still needs the item id to find the picture.
    if (itemType == ItemType::ItemToActivity) {
        const std::string_view name = isBig ? "icon_big" : "icon";
        if (catalog.hasActivityItemSprite && catalog.hasActivityItemSprite(itemId, name))
            return ItemSpriteRef{ItemSpriteRef::Source::ActivityItem, {}, std::string(name)};
        return Common("reward_icon_activity_item_default", isBig, catalog);
    }
    std::optional<std::string> name = itemSpriteBaseName(itemType, itemId);
    if (!name)
        return std::nullopt;
    return Common(std::move(*name), isBig, catalog);
}

// Does not assign hasActivityItemSprite. While that is empty, activity items resolve to the
// default picture.
ItemSpriteCatalog UIUtil::AtlasCatalog() {
    ItemSpriteCatalog catalog;
    catalog.hasSprite = [](std::string_view atlasName, std::string_view sprite) {
        SpriteAtlasPtr atlas = AtlasLoader::Instance().GetAtlas(std::string(atlasName));
        return atlas && atlas->HasSprite(sprite);
    };
    catalog.hasBoxAtlas = [](int32_t boxId) {
        return AtlasLoader::Instance().getRandomBoxAtlas(boxId) != nullptr;
    };
    return catalog;
}

std::optional<ItemSpriteRef> UIUtil::getItemSprite(ItemType itemType, bool isBig, int32_t itemId) {
    return getItemSpriteRef(itemType, isBig, itemId, AtlasCatalog());
}

Vector3 UIUtil::fixPosByInPad(Vector3 worldPos, bool reverse) {
    constexpr float kPadScale = 0.77f;
    if (!DeviceHelper::Instance().IsPad())
        return worldPos;
    // The two directions undo each other: x = 77 becomes 100, and 100 with reverse becomes 77
    // again. Depth is left alone.
    const float factor = reverse ? kPadScale : 1 / kPadScale;
    return {worldPos.x * factor, worldPos.y * factor, worldPos.z};
}

// Pops the node in over 0.55 seconds: from almost nothing to 1.1, back to 0.95, then to 1. Each
// step starts from the end of the one before, and the handle is checked each time because the node
// may be destroyed in between.
void UIUtil::popupAnim(Node& target) {
    target.transform().scale = {0.01f, 0.01f, 1};
    Handle<Node> node(&target);
    DOScale(target, 1.1f, 0.35, Ease::Linear, [node] {
        if (!node)
            return;
        DOScale(*node, 0.95f, 0.1, Ease::Linear, [node] {
            if (node)
                DOScale(*node, 1, 0.1);
        });
    });
}

void UIUtil::SetImageGray(Image* img) {
    if (img != nullptr)
        img->material = ImageMaterial::GrayScale;
}

// Undoes both SetImageGray and setImageCardGray. It sets the default material, not one the image
// may have had before them.
void UIUtil::RecoverGrayImage(Image* img) {
    if (img != nullptr)
        img->material = ImageMaterial::Default;
}

void UIUtil::setImageCardGray(Image* img) {
    if (img != nullptr)
        img->material = ImageMaterial::SingleColor;
}

std::shared_ptr<Texture> UIUtil::createTexture2D() {
    return std::make_shared<Texture>(1, 1);
}

// True while an item's own picture is not available yet, which is when getItemSpriteRef would give
// a default one. An unset callback counts as not available. For activity items only "icon" is
// asked for, not "icon_big", and for boxes only the atlas, not the sprite. Other types never need
// loading.
bool UIUtil::needLoading(ItemType itemType, int32_t itemId, const ItemSpriteCatalog& catalog) {
    if (itemType == ItemType::ItemToActivity)
        return !(catalog.hasActivityItemSprite && catalog.hasActivityItemSprite(itemId, "icon"));
    if (itemType == ItemType::Box)
        return !(catalog.hasBoxAtlas && catalog.hasBoxAtlas(itemId));
    return false;
}

UIColorValue UIUtil::getItemColor(ItemType itemType) {
    switch (itemType) {
        case ItemType::Coin:
            return UIColor::CoinColor;
        case ItemType::Spins:
            return UIColor::SpinColor;
        default:
            return UIColor::White;
    }
}

// Gem has its own outline colour here, though getItemColor gives it plain white text.
UIColorValue UIUtil::getItemOutLineColor(ItemType itemType) {
    switch (itemType) {
        case ItemType::Coin:
            return UIColor::CoinOutLineColor;
        case ItemType::Spins:
            return UIColor::SpinOutLineColor;
        case ItemType::Gem:
            return UIColor::GemOutLineColor;
        default:
            return UIColor::OutLineColor;
    }
}

std::string UIUtil::getItemCountValue(ItemType itemType, int64_t itemCount, int32_t itemId,
                                      bool needShow) {
    // Used by types without a format of their own and by a pet with no table row. The other cases
    // ignore needShow, so a Star count of 5 gives "5" even when it is false.
    std::string plain = needShow ? std::to_string(itemCount) : std::string();
    switch (itemType) {
        case ItemType::Coin:
        case ItemType::PetExp:
            return Util::formatNumber(itemCount);
        case ItemType::Spins:
        case ItemType::Gem:
        case ItemType::PetFoodComm:
            return Util::toThreeParts(itemCount);
        case ItemType::Star:
            return std::to_string(itemCount);
        case ItemType::Pet:
            // A pet shows its localized name instead of a count.
            if (const TablePetDes* pet = TableManager::getPetDesCfg(itemId))
                return LocaleManager::L(pet->petName);
            return plain;
        case ItemType::ItemToActivity:
            // The text comes from the item id alone, and is empty until a lookup is set.
            return ActivityItemDes() ? ActivityItemDes()(itemId) : std::string();
        default:
            return plain;
    }
}

std::string UIUtil::getActivityItemCountValue(ItemType itemType, int64_t itemCount, int32_t itemId,
                                              bool needShow) {
    switch (itemType) {
        case ItemType::Spins:
        case ItemType::Gem:
        case ItemType::PetExp:
        case ItemType::PetFoodComm:
            // Below 10000 the full number is kept: 9999 goes to toThreeParts and 10000 to
            // formatNumber. This differs from getItemCountValue, which uses formatNumber for
            // PetExp at any size and toThreeParts for the other three.
            return itemCount >= 10000 ? Util::formatNumber(itemCount)
                                      : Util::toThreeParts(itemCount);
        default:
            return getItemCountValue(itemType, itemCount, itemId, needShow);
    }
}

// Replaces any earlier lookup. An empty one brings back the empty text for activity items.
void UIUtil::SetActivityItemDesLookup(ActivityItemDesLookup lookup) {
    ActivityItemDes() = std::move(lookup);
}

}  // namespace tolvaro
