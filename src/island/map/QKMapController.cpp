/*
 * Carries the island map popup from opening to closing. Open builds the entry list and, after a
 * completed island, forbids touches; Start lays out the reusable cells; ShowOver reports the map
 * as shown and in that mode also schedules the sail, which ends in Close. HideOver gives touches
 * back and reports the close, and OnDestroy does whatever of this is still owed. Both callbacks
 * are emptied as they are called, so neither runs twice for one opening.
 */
#include "island/map/QKMapController.h"

#include <utility>

#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "data/AtlasLoader.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "island/map/IslandMapIcons.h"
#include "island/map/QKMapItem.h"
#include "island/map/QKMapScrollView.h"
#include "profile/HProfileManager.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "QKMapController";
constexpr const char* kCellPath = "ScrollView/Content/Cell";
constexpr float kCellSpacing = 20;

}  // namespace

QKMapController* QKMapController::createAndPopup(bool fromMenu) {
    return UIManager::Instance().OpenPopup<QKMapController>(Args{fromMenu});
}

QKMapController* QKMapController::createAndPopup(bool fromMenu, Action shown, Action closed) {
    auto* map = UIManager::Instance().OpenPopup<QKMapController>(Args{fromMenu, shown, closed});
    if (!map) {
        Log::Error(kTag, "createAndPopup(): the map could not be opened; the player goes on");
        if (shown)
            shown();
        if (closed)
            closed();
    }
    return map;
}

void QKMapController::DownloadIslandMapIconsNearBy() {
    IslandMapIcons::DownloadNearBy();
}

void QKMapController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    closeButton = bind.Find("CloseButton");
    _cellTemplate = bind.Find(kCellPath);
    if (Node* view = bind.Find("ScrollView"))
        _scrollView = Handle<QKMapScrollView>(&view->AddComponent<QKMapScrollView>());
    BindClick(bind.Get<Button>("CloseButton"), this, &QKMapController::Close);
}

void QKMapController::Open(const Args& args) {
    UIPopupBase::Open(args);
    // Without the flag the map opens in menu mode, which leaves touches on and the close button
    // visible.
    isFromMenu = ArgAt<bool>(args, 0).value_or(true);
    // The callbacks are read only when both were passed; the menu overload passes the flag alone.
    if (args.size() > 2) {
        onShowOver = ArgAt<Action>(args, 1).value_or(nullptr);
        onClose = ArgAt<Action>(args, 2).value_or(nullptr);
    }
    islandExtras.clear();
    if (const auto* rows = TableManager::GetIslandExtras())
        islandExtras = *rows;
    // The extra entry takes the number after the last table row: with 10 rows it has id 11 and
    // index 10. It is added even when there is no table, so after Open the list is never empty and
    // its last entry is the coming-soon one, which GetData relies on for isMax.
    TableIslandExtra soon;
    soon.id = static_cast<int32_t>(islandExtras.size()) + 1;
    soon.displayName = LocaleManager::Instance().GetStringByKey("map_coming_soon");
    islandExtras.push_back(soon);
    LogManager::logMapShow(isFromMenu ? "menu" : "island_complete");
    Log::Info(kTag, std::string("Open(): ") + (isFromMenu ? "from the menu" : "after the island") +
                        ", " + std::to_string(islandExtras.size()) + " entries, centred on entry " +
                        std::to_string(GetCurrIslandIdx() + 1));
    if (!isFromMenu) {
        UIManager::Instance().ForbidInteract(true);
        // Remembers that this map set the ban, so that HideOver or OnDestroy lifts it once, and
        // only if it was set here.
        _forbidden = true;
        if (Node* close = closeButton.Get())
            close->SetActive(false);
    }
}

void QKMapController::Start() {
    totalCount = static_cast<int>(islandExtras.size());
    QKMapScrollView* view = _scrollView.Get();
    Node* cellTemplate = _cellTemplate.Get();
    // The prefab object is needed as well as the template node: cells are instantiated from the
    // prefab, while the node only gives the cell height.
    if (!view || !cellTemplate || !loader().PrefabObj) {
        Log::Error(kTag, "Start(): the map has no list to show");
        return;
    }
    const float cellHeight = cellTemplate->transform().size.y;
    SpriteAtlasPtr atlas =
        AtlasLoader::HasInstance() ? AtlasLoader::Instance().commonAtlas : nullptr;
    // Each cell gets both the list's cell component and the map item, which is bound to that cell
    // and to this map. The atlas is captured by value, so the function holds its own reference to
    // it; it may be null when there is no atlas loader.
    auto makeCell = [this, atlas](Node& content) -> Node* {
        Node* cell = ScreenTemplate::InstantiatePart(*loader().PrefabObj, kCellPath, &content);
        if (!cell)
            return nullptr;
        auto& c = cell->AddComponent<QKMapScrollViewCell>();
        auto& item = cell->AddComponent<QKMapItem>();
        item.mapAtlas = atlas;
        item.Bind(c, *this);
        return cell;
    };
    // The template is the content's first child; it leaves before the cells are laid out.
    cellTemplate->SetParent(&node());
    cellTemplate->SetActive(false);
    view->Init(totalCount, ShowingItemNum, makeCell, this, GetCurrIslandIdx(), true, cellHeight,
               kCellSpacing);
}

void QKMapController::ShowOver() {
    UIPopupBase::ShowOver();
    if (onShowOver)
        std::exchange(onShowOver, nullptr)();
    if (isFromMenu)
        return;
    Handle<QKMapController> self(this);
    _sailTimer = Timer::Delay(kSailDelay, [self] {
        if (self)
            self->Sail();
    });
}

// Puts the ship at the start point of the current island's cell and moves it evenly to the end
// point. Counted from ShowOver, the map waits 1 second, sails for 3 and closes 1 second later,
// about 5 seconds in all.
void QKMapController::Sail() {
    QKMapScrollView* view = _scrollView.Get();
    QKMapScrollViewCell* cell = view ? view->GetCell(GetCurrIslandIdx()) : nullptr;
    QKMapItem* item = cell ? cell->node().GetComponent<QKMapItem>() : nullptr;
    Image* ship = item ? item->shipImage.Get() : nullptr;
    // Testing ship first also covers item, since ship is null whenever item is.
    if (!ship || !item->shipFrom || !item->shipTo) {
        Log::Warning(kTag, "Sail(): no cell shows the player's island; the map closes");
        // In this mode the close button is hidden and touches are forbidden, so without this call
        // the player would be stuck on the map.
        Close();
        return;
    }
    Log::Info(kTag, "Sail(): the ship sails to entry " + std::to_string(cell->index + 1));
    AudioManager::Instance().playEffectSound("sea_sound");
    ship->node().transform().position = item->shipFrom->transform().position;
    Handle<QKMapController> self(this);
    _sail = DOLocalMove(ship->node(), item->shipTo->transform().position, kSailSeconds,
                        Ease::Linear, [self] {
                            if (!self)
                                return;
                            self->_closeTimer = Timer::Delay(kCloseAfterSail, [self] {
                                if (self)
                                    self->Close();
                            });
                        });
}

void QKMapController::HideOver() {
    if (hideOnce)
        return;
    UIPopupBase::HideOver();
    // Touches come back before onClose runs, so that what the callback starts is not blocked by
    // this map's ban.
    if (std::exchange(_forbidden, false))
        UIManager::Instance().ForbidInteract(false);
    if (onClose)
        std::exchange(onClose, nullptr)();
}

// Turns an island id, counted from 1, into an entry index, counted from 0: island 4 is entry 3.
// Once the last island is reached it gives the coming-soon entry, index 10 of 11. The list must be
// filled first, as an empty one would give -1 there.
int QKMapController::GetCurrIslandIdx() const {
    const int count = static_cast<int>(islandExtras.size());
    if (!HProfileManager::HasInstance())
        return 0;
    HProfileManager& profile = HProfileManager::Instance();
    return profile.ReachedMaxIsland() ? count - 1 : profile.IslandId() - 1;
}

// The pointer leads into islandExtras, so it holds only until Open fills the list again. A null
// result leaves isMax false.
const TableIslandExtra* QKMapController::GetData(int idx, bool& isMax) const {
    isMax = false;
    if (idx < 0 || idx >= static_cast<int>(islandExtras.size()))
        return nullptr;
    isMax = idx == static_cast<int>(islandExtras.size()) - 1;
    return &islandExtras[static_cast<size_t>(idx)];
}

std::shared_ptr<Texture> QKMapController::CachedTexture(const std::string& suffix) const {
    auto it = mapTextureDic.find(suffix);
    return it == mapTextureDic.end() ? nullptr : it->second;
}

void QKMapController::CacheTexture(const std::string& suffix, std::shared_ptr<Texture> texture) {
    // A null texture is dropped, so it neither replaces a stored picture nor leaves an empty entry
    // behind.
    if (texture)
        mapTextureDic[suffix] = std::move(texture);
}

void QKMapController::OnDestroy() {
    // The tween and both timers stop first, so none of them acts on the map while it is being torn
    // down.
    _sail.Kill();
    _sailTimer.Cancel();
    _closeTimer.Cancel();
    mapTextureDic.clear();
    // Gone before its close ended: touches come back and the sequence goes on, once.
    if (std::exchange(_forbidden, false) && UIManager::HasInstance())
        UIManager::Instance().ForbidInteract(false);
    // A map destroyed before it was shown still owes both calls, and they run in the usual order,
    // shown before closed.
    if (onShowOver)
        std::exchange(onShowOver, nullptr)();
    if (onClose)
        std::exchange(onClose, nullptr)();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
