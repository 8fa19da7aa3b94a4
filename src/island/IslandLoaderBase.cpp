/*
 * Prepares an island for display: fetches its resources behind a delayed loading popup, builds its
 * template hidden under the loader, and puts cached pictures on its buildings. A derived loader
 * calls DownloadIsland, then BuildIsland and InitIslandTextures, and the finished node is handed
 * over by ObtainIslandObj. The popup timer, the popup handle and the input flag belong together:
 * whatever ShowLoading starts, HideLoading or OnDestroy has to end. Callbacks that can outlive the
 * loader reach it through a Handle.
 */
#include "island/IslandLoaderBase.h"

#include "core/LogManager.h"
#include "data/DownloadManager.h"
#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "island/BuildingLevelProperty.h"
#include "island/IslandBundleFiles.h"
#include "island/IslandController.h"
#include "island/QKTargetIslandLoadingController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "IslandManagerBase";
}

bool IslandLoaderBase::CheckNeedDownloadIsland(bool isSlot) {
    return !ResManager::Instance().IsIslandPrefabExists(_islandName, isSlot);
}

// Clears the handle as it returns the node, so a second call gives null until another island is
// built.
Node* IslandLoaderBase::ObtainIslandObj() {
    Node* island = _islandObj.Get();
    _islandObj.Reset();
    return island;
}

Node* IslandLoaderBase::BuildHidden(const TemplatePtr& prefab) {
    if (!prefab)
        return nullptr;
    Node& built = ScreenTemplate::Instantiate(*prefab, &node());
    // The default transform drops the placement the template brought, and the node stays inactive
    // until its new owner shows it.
    built.transform() = Transform{};
    built.SetActive(false);
    return &built;
}

IslandController* IslandLoaderBase::BuildIsland(const TemplatePtr& prefab) {
    Node* built = BuildHidden(prefab);
    // Assigned before the null check, so a failed build also drops the handle to an earlier
    // island.
    _islandObj = Handle<Node>(built);
    if (!built)
        return nullptr;
    Log::Info(kTag, "the island " + _islandName + " is built from its bundle");
    return built->GetComponent<IslandController>();
}

// Runs to the end within the call: the files are read at once and initTexturesOver is called
// before it returns. A null controller or an empty property list still sets _textureInited and
// calls back, so a caller waiting for the textures goes on.
void IslandLoaderBase::InitIslandTextures(IslandController* ctrl,
                                          std::function<void()> initTexturesOver) {
    std::vector<BuildingLevelProperty*> properties;
    if (ctrl)
        properties = GetNecessaryProperties(*ctrl);
    if (properties.empty()) {
        _textureInited = true;
        if (initTexturesOver)
            initTexturesOver();
        Log::Info(kTag,
                  "[IslandManagerBase] InitIslandTextures(): No need to load building textures.");
        return;
    }
    const std::string root = ResUtil::PersistDataPath() + "Island";
    for (BuildingLevelProperty* property : properties) {
        Image* renderer = property->node().GetComponent<Image>();
        if (!property->DownloadTexture || !renderer)
            continue;
        // The suffix comes from a downloaded template; it may only name a file in the cache.
        std::string relative = property->ImageUrlSuffix;
        // One leading slash is dropped so that the suffix is relative to the root: "/a/b.png"
        // becomes "a/b.png", and its sprite name "Island/a/b.png".
        if (relative.starts_with("/"))
            relative.erase(0, 1);
        auto file = ResUtil::JoinSafe(root, relative, kTag);
        auto bytes = file ? ResUtil::ReadFile(*file) : std::nullopt;
        if (!bytes)
            continue;  // the template's own picture stays
        // The sprite and the asset added to the controller share this name, which ties the picture
        // to its bytes.
        renderer->sprite = "Island/" + relative;
        ctrl->AddTexture(
            std::make_shared<const BinaryAsset>(BinaryAsset{renderer->sprite, *bytes}));
    }
    _textureInited = true;
    if (initTexturesOver)
        initTexturesOver();
}

// Passes only changes on to the UI manager, so repeated holds by one loader count as one and a
// release without a hold does nothing.
void IslandLoaderBase::HoldInput(bool hold) {
    if (_inputHeld == hold)
        return;
    _inputHeld = hold;
    if (UIManager::HasInstance())
        UIManager::Instance().ForbidInteract(hold);
}

// An earlier popup is finished before a new one opens, so the loader holds at most one. If none
// can be opened, the handle stays empty and progress is ignored.
void IslandLoaderBase::OpenLoading() {
    if (QKTargetIslandLoadingController* shown = _loadingCtrl.Get())
        shown->OnFinishLoading(nullptr);
    _loadingCtrl.Reset();
    if (QKTargetIslandLoadingController* popup = QKTargetIslandLoadingController::Open()) {
        _loadingCtrl = Handle<QKTargetIslandLoadingController>(popup);
        popup->start();
    }
}

void IslandLoaderBase::ShowLoading(bool wait) {
    if (!wait) {
        OpenLoading();
        return;
    }
    // Input is held only until the popup takes over or HideLoading runs. Restarting the timer
    // makes the delay count from the latest call.
    HoldInput(true);
    _showLoadingTimer.Cancel();
    Handle<IslandLoaderBase> self(this);
    _showLoadingTimer = Timer::Delay(kShowLoadingDelay, [self] {
        if (IslandLoaderBase* loader = self.Get()) {
            loader->HoldInput(false);
            loader->OpenLoading();
        }
    });
}

void IslandLoaderBase::HideLoading() {
    // An active timer means that the popup has not opened and input is still held. Once the timer
    // has fired, it has already given input back.
    if (_showLoadingTimer.IsActive()) {
        _showLoadingTimer.Cancel();
        HoldInput(false);
    }
    if (QKTargetIslandLoadingController* shown = _loadingCtrl.Get())
        shown->OnFinishLoading(nullptr);
    _loadingCtrl.Reset();
}

void IslandLoaderBase::SetLoadingProgress(float progress) {
    if (QKTargetIslandLoadingController* shown = _loadingCtrl.Get())
        shown->setProgress(progress);
}

void IslandLoaderBase::DownloadIsland(int32_t islandId, const IslandData* islandData, bool isAttack,
                                      std::function<void()> then) {
    // Armed before the request, so that an answer arriving during the call already has something
    // for HideLoading to end.
    ShowLoading(true);
    Handle<IslandLoaderBase> self(this);
    DownloadManager::Instance().checkTargetIslandRes(
        islandId, _islandName,
        islandData ? DownloadManager::IslandPart::Files : DownloadManager::IslandPart::Whole,
        islandData ? IslandBundleFiles(_islandName, *islandData, isAttack)
                   : std::vector<std::string>{},
        [self, then](DownloadResult result, const std::string& error) {
            IslandLoaderBase* loader = self.Get();
            if (!loader)
                return;
            if (result != DownloadResult::Succeed)
                Log::Error(kTag, "the island " + loader->_islandName +
                                     " could not be downloaded; loading what is cached: " + error);
            // The popup and the input hold end before the next step runs, so `then` may start a
            // loading of its own.
            loader->HideLoading();
            then();
        },
        [self](float progress) {
            if (IslandLoaderBase* loader = self.Get())
                loader->SetLoadingProgress(progress);
        },
        DownloadManager::Retry::Notice);
}

void IslandLoaderBase::Release() {
    if (!node().IsDestroying())
        Node::Destroy(node());
}

void IslandLoaderBase::OnDestroy() {
    _showLoadingTimer.Cancel();
    // Gives input back even when the loader goes in the middle of a download; otherwise the hold
    // would outlast it.
    HoldInput(false);
    if (QKTargetIslandLoadingController* shown = _loadingCtrl.Get()) {
        shown->OnFinishLoading(nullptr);
        _loadingCtrl.Reset();
        Log::Error(kTag, "IslandLoadingNotDestroy: not call HideLoading");
        LogManager::logError("IslandLoadingNotDestroy", "not call HideLoading");
    }
}

}  // namespace tolvaro
