#pragma once

#include <string>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Http.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Texture.h"
#include "engine/ui/Widgets.h"
#include "ui/UIColor.h"

namespace tolvaro {

class QKMapController;
class QKMapScrollViewCell;
struct TableIslandExtra;

// One entry of the island map: number and name in the lock or unlock colours, the badge, the
// island's picture (from the map's cache, the disk or the content server), the lock, the path
// to the island below and the ship on the player's island.
class QKMapItem : public Component {
  public:
    static constexpr int DOWNLOAD_RETRY_LIMIT = 2;
    static constexpr float kBadgedNameX = 13;
    static constexpr float kBadgeGap = 23;
    static constexpr UIColorValue unlockOutline{0x87, 0x4C, 0xD6, 255};
    static constexpr UIColorValue unlockShadow{0x33, 0x04, 0x5F, 255};
    static constexpr UIColorValue lockOutline{0x72, 0x70, 0x74, 255};
    static constexpr UIColorValue lockShadow{0x26, 0x26, 0x26, 255};

    Handle<Image> iconImage, lockImage, pathImage, shipImage, comingSoonImage, badgeImage;
    Handle<Text> nameText;
    Handle<Node> shipFrom, shipTo, shipNormal;
    SpriteAtlasPtr mapAtlas;

    // Binds the parts of the cell under it and redraws whenever the cell does.
    void Bind(QKMapScrollViewCell& cell, QKMapController& controller);
    void Refresh(int index);

    int tryDownloadCnt = 0;
    bool locked = false;
    bool ShipShown() const;
    bool IconShown() const;
    const std::string& NameShown() const;

  protected:
    void OnDestroy() override;

  private:
    void RefreshIcon(const TableIslandExtra& row);
    void TryDownload(const std::string& suffix);
    void UseTexture(std::shared_ptr<Texture> texture);
    void SetColours(bool lockColours);

    QKMapController* ctrl = nullptr;
    HttpHandle _download;
    CallbackGuard _guard;
};

}  // namespace tolvaro
