/*
 * Shows a tip about the event that an item grants, with a picture, a limited-time text and extra
 * badges for some event types, next to the point it was opened from. Init binds the widgets, Open
 * stores the arguments, and refreshUI does the rest: it reads the configuration, picks the art by
 * activity type and takes pivot, arrow and position from TipLayout. Widgets are checked for null
 * before use, so a template may lack some of them.
 */
#include "events/ItemToActivityTipController.h"

#include <boost/json/object.hpp>

#include "core/LocaleManager.h"
#include "engine/Json.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "events/ItemEventArt.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "ItemToActivityTipController";

void ShowImage(Image* image, const std::optional<std::string>& sprite) {
    if (!image)
        return;
    // The node is shown even without a sprite; the image then keeps the one it already has.
    image->node().SetActive(true);
    if (sprite)
        image->sprite = *sprite;
}

void HideImage(Image* image) {
    if (image)
        image->node().SetActive(false);
}

void SetText(Text* label, std::string text) {
    if (label)
        label->text = std::move(text);
}

}  // namespace

ItemToActivityTipController* ItemToActivityTipController::createAndPopup(int32_t activityId,
                                                                         TipLayout::Point position,
                                                                         float heightOffset) {
    // Allows one tip at a time; callers get null while another is open.
    if (UIManager::Instance().ExistsUI<ItemToActivityTipController>())
        return nullptr;
    return UIManager::Instance().OpenTips<ItemToActivityTipController>(
        Args{activityId, position, heightOffset});
}

void ItemToActivityTipController::Init(const Args& args) {
    UITipsBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    rootNode = bind.Get<RectTransform>("Root");
    bgNode = bind.Get<RectTransform>("Root/Background");
    introduceImage = bind.Get<Image>("Root/Introduce");
    introduceLabel = bind.Get<Text>("Root/Label");
    arrow = bind.Find("Root/Arrow");
    islandManiaDiscountImage = bind.Get<Image>("Root/ManiaDiscount");
    // A badge's label sits below its image in the tree, so hiding the image's node takes the text
    // with it.
    islandManiaDiscountLabel = bind.Get<Text>("Root/ManiaDiscount/Label");
    islandManiaEntireImage = bind.Get<Image>("Root/ManiaEntire");
    islandManiaEntireLabel = bind.Get<Text>("Root/ManiaEntire/Label");
    coinBoomDiscountImage = bind.Get<Image>("Root/BoomDiscount");
    coinBoomDiscountLabel = bind.Get<Text>("Root/BoomDiscount/Label");
}

void ItemToActivityTipController::Open(const Args& args) {
    activeTapToClose(0.5f, true);
    UITipsBase::Open(args);
    activityId = ArgAt<int32_t>(args, 0).value_or(0);
    fromPos = ArgAt<TipLayout::Point>(args, 1).value_or(TipLayout::Point{});
    heightOffset = ArgAt<float>(args, 2).value_or(0);
    // Maps a banner name to the picture's height and has to be filled before refreshUI looks it
    // up. The "treasure_voyage" picture is put at y 20; a banner not listed keeps the template's
    // height.
    introduceOffsetDic = {{"treasure_voyage", 20}};
    refreshUI();
}

void ItemToActivityTipController::refreshUI() {
    const boost::json::object* config =
        ActivityManager::Instance().getItemToActivityConfig(activityId);
    const std::optional<std::string> picture = ItemEventSprite(config, "introduce");
    // A null configuration also ends here, since ItemEventSprite finds nothing for it. Neither the
    // texts nor the placement below are touched then.
    if (!picture) {
        HideImage(introduceImage.Get());
        return;
    }
    ShowImage(introduceImage.Get(), picture);
    // Both badges start hidden, and only the ISLAND_MANIA case below shows them again.
    HideImage(islandManiaDiscountImage.Get());
    HideImage(islandManiaEntireImage.Get());
    if (config) {
        const std::string banner = ItemEventBannerName(config);
        json::Reader r(*config, kTag);
        if (auto it = introduceOffsetDic.find(banner); it != introduceOffsetDic.end())
            if (Image* image = introduceImage.Get())
                image->node().transform().position.y = static_cast<float>(it->second);
        switch (r.Int32("activityType")) {
            case ActivityType::VikingQuest:
                // Comes after the banner's offset and sets the whole position, so it wins over the
                // map for this type.
                if (Image* image = introduceImage.Get())
                    image->node().transform().position = {10, 20, 0};
                break;
            case ActivityType::COIN_BOOM: {
                ShowImage(coinBoomDiscountImage.Get(), ItemEventSprite(config, "title"));
                const boost::json::object* boom = r.Object("boomConfig");
                // The configuration holds the extra share and the label shows the total: 50
                // becomes "150%", and a missing boomConfig gives "100%".
                const int32_t percent = boom ? json::Reader(*boom, kTag).Int32("boomPercent") : 0;
                SetText(coinBoomDiscountLabel.Get(), std::to_string(percent + 100) + "%");
                break;
            }
            case ActivityType::ISLAND_MANIA: {
                ShowImage(islandManiaDiscountImage.Get(), ItemEventSprite(config, "brand"));
                // Stands in for a missing discountConfig, so the reads below need no branch of
                // their own. It is static so that it outlives the reader built on it.
                static const boost::json::object kNone;
                const boost::json::object* discount = r.Object("discountConfig");
                json::Reader d(discount ? *discount : kNone, kTag);
                SetText(islandManiaDiscountLabel.Get(),
                        LocaleManager::LFormat("island_mania_discount",
                                               std::to_string(d.Int32("discountPercent")) + "%"));
                const boost::json::array* types = d.Array("buildingTypes");
                // Exactly five building types count as the entire island; with fewer, more or no
                // list the second badge stays hidden.
                if (types && types->size() == 5) {
                    ShowImage(islandManiaEntireImage.Get(), ItemEventSprite(config, "brand2"));
                    SetText(islandManiaEntireLabel.Get(),
                            LocaleManager::L("island_mania_entire_island"));
                }
                break;
            }
            default:
                break;
        }
    }
    SetText(introduceLabel.Get(),
            LocaleManager::LFormat("common_limited_time", ItemEventDuration(config)));
    // The placement needs the root's size, so without a root the tip keeps its texts and stays
    // where the template puts it.
    RectTransform* root = rootNode.Get();
    if (!root)
        return;
    const Vector2 size = root->sizeDelta();
    const TipLayout::Placement p = TipLayout::PlaceRewardTip(size.x, size.y, fromPos, heightOffset);
    if (Node* a = arrow.Get()) {
        // The horizontal place is optional, and without one the arrow keeps its current x. Height
        // and rotation are set either way, so a flip from an earlier refresh does not linger.
        if (p.arrowX)
            a->transform().position.x = *p.arrowX;
        a->transform().position.y = p.arrowY;
        a->transform().rotation.z = p.arrowFlipped ? 180.0f : 0.0f;
    }
    root->pivot = {p.pivotX, p.pivotY};
    // The background gets the root's pivot so that both extend the same way from the anchor point.
    if (RectTransform* bg = bgNode.Get())
        bg->pivot = {p.pivotX, p.pivotY};
    // The position belongs to the pivot set above; changing one without the other would shift the
    // tip away from fromPos.
    TipLayout::ApplyPosition(node(), p.position);
}

}  // namespace tolvaro
