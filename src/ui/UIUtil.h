#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Texture.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"
#include "ui/UIColor.h"

namespace tolvaro {

// Where an item's picture lives: a sprite of an atlas. Pictures of the common atlas follow the
// "_big" rule; a box's picture lives in the box's own atlas; an event item's in its event.
struct ItemSpriteRef {
    enum class Source { CommonAtlas, BoxAtlas, ActivityItem };
    Source source = Source::CommonAtlas;
    std::string atlas;   // "common_atlas", "box_7"; empty for an event item
    std::string sprite;  // the sprite's name
    bool operator==(const ItemSpriteRef&) const = default;
};

// What the picture lookup needs to know about loaded atlases and running events. The atlas
// and event services fill it; an unset question answers "not there".
struct ItemSpriteCatalog {
    std::function<bool(std::string_view atlas, std::string_view sprite)> hasSprite;
    // Whether the atlas "box_{id}" can be had (it is loaded on first request).
    std::function<bool(int32_t boxId)> hasBoxAtlas;
    // Whether the running event of an event item has the picture `name` ("icon", "icon_big").
    std::function<bool(int32_t itemId, std::string_view name)> hasActivityItemSprite;
};

// Shared helpers of the screens: item pictures, colours and count texts.
class UIUtil {
  public:
    static constexpr std::string_view CommonAtlas = "common_atlas";

    // The picture name of the table for an item type in the common atlas, before the "_big"
    // rule; nullopt for types without one and for the box and event types.
    static std::optional<std::string> itemSpriteBaseName(ItemType itemType, int32_t itemId);

    // Where the picture of an item is (nullopt: the type has none).
    static std::optional<ItemSpriteRef> getItemSpriteRef(ItemType itemType, bool isBig,
                                                         int32_t itemId,
                                                         const ItemSpriteCatalog& catalog);

    // The same, answered from the loaded atlases (events have no pictures of their own yet).
    static ItemSpriteCatalog AtlasCatalog();
    static std::optional<ItemSpriteRef> getItemSprite(ItemType itemType, bool isBig,
                                                      int32_t itemId);

    // On a tablet, x and y shrunk by the pad scale (`reverse`) or grown back; else unchanged.
    static Vector3 fixPosByInPad(Vector3 worldPos, bool reverse);

    // Screen points are pixels with the origin at the bottom left; the canvas is scaled to
    // the screen's width (as pointer input sees it).
    // The world point, on the canvas, of a screen point.
    static Vector3 ScreenToUISpace(const Node& parentCanvas, Vector2 screenPos);
    // The same for a world point as the main camera shows it (the canvas centre without one).
    static Vector3 WorldToUISpace(const Node& parentCanvas, Vector3 worldPos);
    // The world point's screen position as the main camera shows it, from the screen centre,
    // in hundreds of pixels (z = 0).
    static Vector3 WorldWithOutCameraMovePos(Vector3 worldPos);
    // Clips a sprite to the visible screen: a mask "maskObj" the size of the screen (its
    // height grown by `screenSizeOffsetY`) takes the sprite's place among its siblings, and the
    // sprite, moved under it with its transform reset, draws only inside it. Null when there
    // is no node or it has no sprite.
    static Node* addScreenMask(Node* transform, const std::string& layerName, int backOrder,
                               int frontOrder, float screenSizeOffsetY);

    // The pop-in: from almost nothing to a little over full size, back under it, then to 1.
    static void popupAnim(Node& target);

    // Draws the image with the grey-scale material, or back with its own.
    static void SetImageGray(Image* img);
    static void RecoverGrayImage(Image* img);
    // Draws the image with the single-colour material of cards not owned yet.
    static void setImageCardGray(Image* img);

    // A new empty 1 x 1 texture for a loaded picture to be decoded into (card art, set icons).
    static std::shared_ptr<Texture> createTexture2D();

    // True while the item's picture cannot be shown yet: an event item whose event has no
    // "icon" picture, or a box whose atlas is not there.
    static bool needLoading(ItemType itemType, int32_t itemId, const ItemSpriteCatalog& catalog);

    static UIColorValue getItemColor(ItemType itemType);
    static UIColorValue getItemOutLineColor(ItemType itemType);

    // The count shown under an item. `needShow` false leaves types shown in plain digits empty.
    static std::string getItemCountValue(ItemType itemType, int64_t itemCount, int32_t itemId,
                                         bool needShow);
    // The same for event rewards: big counts of spins, gems, pet xp and food go short.
    static std::string getActivityItemCountValue(ItemType itemType, int64_t itemCount,
                                                 int32_t itemId, bool needShow);

    // An event item's description (its event's end time; empty without an event) lives with
    // the event service, which sets it.
    using ActivityItemDesLookup = std::function<std::string(int32_t itemId)>;
    static void SetActivityItemDesLookup(ActivityItemDesLookup lookup);
};

}  // namespace tolvaro
