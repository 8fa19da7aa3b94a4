/*
 * Walks a new player through the opening guides as one coroutine that alternates waits and taps. A
 * wait or tap that fails ends the routine at once, so a later step can rely on the earlier ones
 * having gone through. Progress is read from the game itself: guide steps marked finished, the
 * avatar dialog gone, the guider's mask in place. The order matters, because the path kDialogOk
 * serves three different dialogs and only the position in the sequence tells them apart.
 */
#include "player/ScriptedNewbieGuides.h"

#include "app/SceneManager.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Widgets.h"
#include "island/BuildingController.h"
#include "island/IslandUpgradeItem.h"
#include "island/PlayerIslandManager.h"
#include "island/PlayerScene.h"
#include "player/Await.h"
#include "player/SessionView.h"
#include "slot/ui/SpinButton.h"
#include "social/QKSetAvatarController.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"

namespace tolvaro::player {

namespace {

// The guide dialog's full-screen mask is its OK control.
constexpr const char* kDialogOk = "UIRoot/GuideRoot/GuideDialogController000/Mask";
constexpr const char* kSaveName = "UIRoot/PopupRoot/QKSetAvatarController000/SaveButton";
constexpr const char* kSlotButton = "UIRoot/PanelRoot/TopUIController000/Bar/SlotButton";

PlayerIslandManager* Island() {
    auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
    return scene ? scene->getPlayerIslandManager() : nullptr;
}

// The house's price tag, where the guide's hand points; null until the island has it.
Node* HouseTag() {
    // A null at one link passes down to the result, so callers can poll this while the scene is
    // still being built. Building 0 is the one whose tag is used.
    PlayerIslandManager* island = Island();
    BuildingController* house = island ? island->GetBuildingCtrl(0) : nullptr;
    IslandUpgradeItem* tag = house ? house->UpgradeItem() : nullptr;
    return tag ? &tag->node() : nullptr;
}

}  // namespace

Routine PlayNewbieGuides(Part& part) {
    // The game opens on the island with the welcome up.
    if (!co_await TapWhenReady(part, kDialogOk))
        co_return;
    Log::Info(kTag, "the new player read the welcome");

    auto tagShown = [&] { return HouseTag() != nullptr && TouchAllowed(); };
    if (!co_await Until(part, tagShown, kScreenSeconds, "the house's price tag"))
        co_return;
    // HouseTag() is dereferenced without a test, which relies on tagShown having just held.
    const Vector3 at = WorldPosition(*HouseTag());
    if (!TapAt(part, {at.x, at.y}, "the house's price tag"))
        co_return;
    auto built = [&] { return GuideUtil::IsGuideFinished(GuideStep::FirstBuilding); };
    if (!co_await Until(part, built, kServerSeconds, "the house built"))
        co_return;
    Log::Info(kTag, "the new player built the house; " + Purse());

    if (!co_await TapWhenReady(part, kDialogOk))
        co_return;
    Log::Info(kTag, "the new player read the star counter");
    if (!co_await TapWhenReady(part, kSaveName))
        co_return;
    // The dialog's component disappearing is taken as the sign that the name was saved. The wait
    // uses the server's time limit, as the one for the house does.
    auto named = [&] { return SceneLoader::FindComponent<QKSetAvatarController>() == nullptr; };
    if (!co_await Until(part, named, kServerSeconds, "the name saved"))
        co_return;
    Log::Info(kTag, "the new player saved the name");

    if (!co_await TapWhenReady(part, kDialogOk))
        co_return;
    if (!co_await TapWhenReady(part, kSlotButton))
        co_return;
    Log::Info(kTag, "the new player went to the slot");

    // The hand stands over the spin button; the tap through it spins.
    auto spinPointed = [&] {
        // A mask alone is not enough: the spin button must exist too, since its rectangle gives
        // the tap point below.
        return UIGuider::HasInstance() && UIGuider::Instance().customMask() != nullptr &&
               SceneLoader::FindComponent<SpinButton>() != nullptr && TouchAllowed();
    };
    if (!co_await Until(part, spinPointed, kScreenSeconds, "the spin step"))
        co_return;
    const Vector2 spin = WorldRectOf(SceneLoader::FindComponent<SpinButton>()->node()).center();
    if (!TapAt(part, spin, "the spin button"))
        co_return;
    auto spun = [&] { return GuideUtil::IsGuideFinished(GuideStep::Spin); };
    if (!co_await Until(part, spun, kScreenSeconds, "the spin step finished"))
        co_return;
    Log::Info(kTag, "the new player made the first spin; " + Purse());
}

}  // namespace tolvaro::player
