/*
 * Draws one cell of the island map and redraws it each time the scroll view gives the cell another
 * entry. Bind collects handles to the child parts and hooks Refresh to the cell, so it has to run
 * before a refresh shows anything. Refresh sets the name, badge, path, ship and colours itself and
 * leaves the picture to RefreshIcon. That looks in the controller's cache, then on disk, and last
 * starts a download whose callback ends in UseTexture. Because cells are reused, a refresh first
 * stops the download of the entry shown before.
 */
#include "island/map/QKMapItem.h"

#include <system_error>

#include "data/DownloadHelper.h"
#include "data/ResUtil.h"
#include "engine/Log.h"
#include "island/map/IslandMapIcons.h"
#include "island/map/QKMapController.h"
#include "island/map/QKMapScrollView.h"
#include "profile/HProfileManager.h"
#include "social/AvatarAndNameHelper.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "QKMapItem";

Color ToColor(UIColorValue v) {
    return Color{v.R(), v.G(), v.B(), v.A()};
}

// Logs a missing child or component and still returns an empty handle, so a cell without one of
// its parts keeps working. That is why the code below tests Get() before each use.
template <class T>
Handle<T> Part(Node& root, const char* path) {
    Node* n = root.Find(path);
    T* c = n ? n->GetComponent<T>() : nullptr;
    if (!c)
        Log::Error(kTag, std::string("the cell has no ") + path);
    return Handle<T>(c);
}

Handle<Node> PartNode(Node& root, const char* path) {
    return Handle<Node>(root.Find(path));
}

void SetShown(const Handle<Image>& image, bool shown) {
    if (Image* i = image.Get())
        i->node().SetActive(shown);
}

}  // namespace

void QKMapItem::Bind(QKMapScrollViewCell& cell, QKMapController& controller) {
    ctrl = &controller;
    Node& root = node();
    iconImage = Part<Image>(root, "Icon");
    lockImage = Part<Image>(root, "Lock");
    pathImage = Part<Image>(root, "Path");
    shipImage = Part<Image>(root, "Ship");
    comingSoonImage = Part<Image>(root, "ComingSoon");
    badgeImage = Part<Image>(root, "Badge");
    nameText = Part<Text>(root, "Name");
    shipFrom = PartNode(root, "ShipFrom");
    shipTo = PartNode(root, "ShipTo");
    shipNormal = PartNode(root, "ShipNormal");
    // The callback goes through _guard, which OnDestroy disconnects, because the cell holds a
    // lambda that captures this item.
    cell.OnRefresh = _guard.Guard([this](int index, QKMapController*) { Refresh(index); });
}

void QKMapItem::Refresh(int index) {
    if (!ctrl)
        return;
    bool isMax = false;
    const TableIslandExtra* row = ctrl->GetData(index, isMax);
    SetShown(comingSoonImage, isMax);
    SetShown(iconImage, !isMax);
    Text* name = nameText.Get();
    // No row for this index: the reused cell still carries the previous entry's name, picture and
    // badge, so they are cleared here, and a running download is stopped before it can put its
    // picture in.
    if (!row) {
        _download.Stop();
        if (name) {
            name->text = "unknown";
            name->node().transform().position.x = 0;
        }
        if (Image* icon = iconImage.Get())
            icon->picture.reset();
        SetShown(pathImage, true);
        SetShown(badgeImage, false);
        return;
    }
    if (name)
        name->text = std::to_string(row->id) + ". " + row->displayName;
    const int badge = AvatarAndNameHelper::Instance().getIslandBadge(row->id);
    const std::string badgeSprite = "map_badge" + std::to_string(badge);
    // The badge needs a positive number, an atlas and a sprite of that name in it, for example
    // "map_badge3" for badge 3. If one of them is missing the badge is hidden and the name goes
    // back to x 0, since an earlier entry may have shifted it.
    if (badge <= 0 || !mapAtlas || !mapAtlas->HasSprite(badgeSprite)) {
        SetShown(badgeImage, false);
        if (name)
            name->node().transform().position.x = 0;
    } else if (Image* b = badgeImage.Get()) {
        b->sprite = badgeSprite;
        b->node().SetActive(true);
        if (name) {
            name->node().transform().position.x = kBadgedNameX;
            // The badge sits left of the name by half the name's width plus the gap: a name 100
            // wide gives -50 - 23 = -73.
            b->node().transform().position.x = -name->node().transform().size.x * 0.5f - kBadgeGap;
        }
    }
    HProfileManager& profile = HProfileManager::Instance();
    const int32_t islandId = profile.IslandId();
    const bool lastReached = profile.ReachedMaxIsland();
    bool lockColours = false;
    if (!isMax) {
        RefreshIcon(*row);
        // Entries above the player's island take the lock colours: on island 5, entry 6 is locked
        // and entry 5 is not.
        lockColours = row->id > islandId;
    } else {
        // The closing entry shows the coming-soon image instead of an icon, so it skips
        // RefreshIcon and has to stop the old download and hide the lock itself.
        _download.Stop();
        SetShown(lockImage, false);
        if (Image* soon = comingSoonImage.Get())
            soon->material = lastReached ? ImageMaterial::Default : ImageMaterial::GrayScale;
        lockColours = !lastReached;
    }
    SetColours(lockColours);
    // Island 1 has no island below it, so it shows no path.
    SetShown(pathImage, row->id > 1);
    // The ship shows on one entry: the player's own island, or the closing entry once the last
    // island has been reached. The two cases exclude each other through lastReached.
    const bool ship = isMax ? lastReached : (!lastReached && row->id == islandId);
    if (Image* s = shipImage.Get()) {
        s->node().SetActive(ship);
        // The position is set again on each refresh, as isFromMenu decides which anchor node
        // applies.
        if (Node* anchor = (ctrl->isFromMenu ? shipNormal : shipFrom).Get())
            s->node().transform().position = anchor->transform().position;
    }
}

void QKMapItem::SetColours(bool lockColours) {
    Text* name = nameText.Get();
    if (!name)
        return;
    // An Outline is also found as a Shadow here, so the cast tells the two apart and gives each
    // its own colour.
    for (Shadow* effect : name->node().GetComponents<Shadow>()) {
        const bool outline = dynamic_cast<Outline*>(effect) != nullptr;
        effect->effectColor = ToColor(outline ? (lockColours ? lockOutline : unlockOutline)
                                              : (lockColours ? lockShadow : unlockShadow));
    }
}

// Relies on Refresh having checked ctrl. The picture is cleared before the lookup, so the entry
// shows none while a download runs or when its name yields no suffix.
void QKMapItem::RefreshIcon(const TableIslandExtra& row) {
    _download.Stop();
    tryDownloadCnt = 0;
    // Has to be set before UseTexture runs, now or later from the download callback, because the
    // grey material is chosen from it.
    locked = HProfileManager::Instance().IslandId() < row.id;
    SetShown(lockImage, locked);
    Image* icon = iconImage.Get();
    if (icon)
        icon->picture.reset();
    const std::optional<std::string> suffix = IslandMapIcons::Suffix(row.name);
    if (!suffix)
        return;
    if (std::shared_ptr<Texture> cached = ctrl->CachedTexture(*suffix)) {
        UseTexture(cached);
        return;
    }
    std::error_code ec;
    const std::filesystem::path path = IslandMapIcons::PathOf(*suffix);
    // The error code overload makes a failing file check count as "not there" instead of throwing.
    if (std::filesystem::exists(path, ec)) {
        auto texture = std::make_shared<Texture>();
        const std::optional<std::string> bytes = ResUtil::ReadFile(path);
        // A file that cannot be read or decoded is not final: control falls through to the
        // download below.
        if (bytes && texture->LoadImage(*bytes)) {
            UseTexture(texture);
            ctrl->CacheTexture(*suffix, texture);
            return;
        }
        Log::Warning(kTag, "RefreshIcon(): " + *suffix + " is not a picture; fetched again");
    }
    if (icon)
        icon->material = ImageMaterial::Default;
    TryDownload(*suffix);
}

// Counts the attempt first and gives up at the limit. With a limit of 2, the first call raises the
// count to 1 and downloads; if that fails, the second call reaches 2, logs the error and stops.
// RefreshIcon sets the count back to 0 for each entry.
void QKMapItem::TryDownload(const std::string& suffix) {
    if (++tryDownloadCnt >= DOWNLOAD_RETRY_LIMIT) {
        Log::Error(kTag,
                   "TryDownload(): " + suffix + " could not be fetched; the entry shows none");
        return;
    }
    _download = DownloadHelper::DownloadImage(
        IslandMapIcons::UrlOf(suffix), IslandMapIcons::SavePathOf(suffix),
        _guard.Guard([this, suffix](DownloadResult result, TexturePtr bytes) {
            // The handle is emptied first, because a failure makes TryDownload store a new one in
            // it.
            _download = {};
            auto texture = std::make_shared<Texture>();
            if (result != DownloadResult::Succeed || !bytes || !texture->LoadImage(bytes->bytes)) {
                TryDownload(suffix);
                return;
            }
            UseTexture(texture);
            if (ctrl)
                ctrl->CacheTexture(suffix, texture);
        }),
        true);
}

void QKMapItem::UseTexture(std::shared_ptr<Texture> texture) {
    Image* icon = iconImage.Get();
    if (!icon || !texture)
        return;
    auto sprite = std::make_shared<Sprite>();
    // An odd height is rounded down to an even one, so a texture 101 high gives a sprite 100 high.
    // The icon node then takes the sprite's size.
    const int height = texture->height() - texture->height() % 2;
    sprite->size = {static_cast<float>(texture->width()), static_cast<float>(height)};
    sprite->texture = std::move(texture);
    icon->picture = sprite;
    icon->node().transform().size = sprite->size;
    icon->material = locked ? ImageMaterial::GrayScale : ImageMaterial::Default;
}

bool QKMapItem::ShipShown() const {
    const Image* s = shipImage.Get();
    return s && s->node().activeSelf();
}

bool QKMapItem::IconShown() const {
    const Image* icon = iconImage.Get();
    return icon && icon->node().activeSelf() && icon->picture != nullptr;
}

const std::string& QKMapItem::NameShown() const {
    // The function returns a reference, so the empty result needs a string that outlives the call.
    static const std::string none;
    const Text* name = nameText.Get();
    return name ? name->text : none;
}

void QKMapItem::OnDestroy() {
    _guard.Disconnect();
    _download.Stop();
}

}  // namespace tolvaro
