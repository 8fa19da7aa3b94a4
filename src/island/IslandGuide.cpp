/*
 * Leads a new player through the first build on the island, the star step and the choice of a
 * name. Progress is kept as finished steps in GuideUtil, and the checks read it together with the
 * first building's state to decide whether a step is still due. The welcome dialog leads to a tap
 * on the house; the build request and its end then close the build steps, and the star dialog
 * leads on to the name and the slot. Callbacks that outlast a call hold the island manager through
 * a Handle.
 */
#include "island/IslandGuide.h"

#include "core/LogManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Widgets.h"
#include "island/BuildingController.h"
#include "island/IslandCompletion.h"
#include "island/IslandHelper.h"
#include "island/IslandUpgradeItem.h"
#include "island/PlayerIslandManager.h"
#include "profile/HProfileManager.h"
#include "social/QKSetAvatarController.h"
#include "ui/GuideStep.h"
#include "ui/GuideUtil.h"
#include "ui/Hud.h"
#include "ui/StarController.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "IslandGuide";
constexpr int32_t kHouse = static_cast<int32_t>(BuildingType::House);

bool HasIsland() {
    return HProfileManager::HasInstance() && HProfileManager::Instance().HasProfile() &&
           HProfileManager::Instance().Profile().island;
}

void GuideToSlot() {
    if (Hud* hud = Hud::Current())
        hud->GuideToSlot();
}

// Where the hand points for the first build: the house's price tag, else the house itself.
Vector3 HouseAnchor(PlayerIslandManager& manager) {
    // Falls back step by step, from the price tag to the house and, on an island without one, to
    // the island's own position.
    BuildingController* house = manager.GetBuildingCtrl(kHouse);
    if (!house)
        return WorldPosition(manager.node());
    if (IslandUpgradeItem* tag = house->UpgradeItem())
        return WorldPosition(tag->node());
    return WorldPosition(house->node());
}

void PointAtHouse(Handle<PlayerIslandManager> manager) {
    LogManager::LogNewGuideBuild();
    LogManager::LogNewbie("text_begin");
    PlayerIslandManager* m = manager.Get();
    // The island can go while the dialog is open; then the two log entries are written but no hand
    // appears.
    if (!m)
        return;
    const Vector3 at = HouseAnchor(*m);
    UIGuider::Instance().GuideRect(Vector2{at.x, at.y}, IslandGuide::kShopHoleSize,
                                   IslandGuide::kShopHoleSize,
                                   [manager] {
                                       // Resolved again at the tap, since the island can also go
                                       // while the hand is waiting.
                                       if (PlayerIslandManager* island = manager.Get())
                                           island->OnFixOrShowShop(kHouse);
                                   },
                                   {.showHand = true, .transparentMask = true});
}

// The star step's OK: the name comes next, from the social network's account when there is
// one, else from the avatar-and-name popup, whose close guides the player on to the slot.
void StarConfirmed() {
    UIGuider::Instance().Hide();
    GuideUtil::SetGuideFinished(GuideStep::Star);
    LogManager::LogNewbie("text_star");
    const HProfileManager& profile = HProfileManager::Instance();
    const bool social = profile.HasProfile() && !profile.Profile().fbId.empty();
    if (!social) {
        // With the popup open the name step stays unfinished here. Only the social branch below
        // marks it finished at once, as that player already has a name.
        if (QKSetAvatarController::createAndPopup())
            return;
        Log::Error(kTag,
                   "StarConfirmed(): the avatar-and-name popup could not open; the "
                   "tutorial goes on to the slot");
        GuideToSlot();
        return;
    }
    LogManager::LogNewGuideName("-1", profile.Profile().name, "facebook_name");
    LogManager::LogNewbie("name");
    GuideUtil::SetGuideFinished(GuideStep::AvatarAndName);
    GuideToSlot();
}
}  // namespace

// True only while the player has an island, the first building is not built and the name step is
// open. It is not a pure query, as it can also finish a step.
bool IslandGuide::ShowIslandFirst() {
    // Without the player's island there is nothing to build yet.
    if (!HasIsland())
        return false;
    if (IslandHelper::FirstBuildingBuilt()) {
        // A player who has already built is past this part, so an open name step is closed here
        // and the island is not shown first again.
        if (!GuideUtil::IsGuideFinished(GuideStep::AvatarAndName))
            GuideUtil::SetGuideFinished(GuideStep::AvatarAndName);
        return false;
    }
    return !GuideUtil::IsGuideFinished(GuideStep::AvatarAndName);
}

bool IslandGuide::CheckIslandShop(PlayerIslandManager& manager) {
    if (!HasIsland() || IslandHelper::FirstBuildingBuilt() ||
        GuideUtil::IsGuideFinished(GuideStep::IslandShop))
        return false;
    Log::Info(kTag, "CheckIslandShop(): the new player is welcomed on the island");
    UIGuider::SetGuideFlag(true);
    // Done before the hand is aimed, because HouseAnchor() takes its position from the house's
    // price tag when there is one.
    manager.RefreshPriceTags();
    Handle<PlayerIslandManager> handle(&manager);
    IslandCompletion::ShowNewIslandFlag([handle] {
        UIGuider::Instance().GuideDialog(GuideDialogId::Welcome, false,
                                         [handle] { PointAtHouse(handle); });
    });
    return true;
}

// Finishes the shop step on the first request, so CheckIslandShop() does not welcome the player
// again. The result tells whether this request is for the tutorial's first building.
bool IslandGuide::OnBuildRequested() {
    if (!GuideUtil::IsGuideFinished(GuideStep::IslandShop)) {
        GuideUtil::SetGuideFinished(GuideStep::IslandShop);
        LogManager::LogNewbie("build");
    }
    return !GuideUtil::IsGuideFinished(GuideStep::FirstBuilding) &&
           !IslandHelper::FirstBuildingBuilt();
}

void IslandGuide::EndFirstBuilding(bool built) {
    // After a failed build the step stays open, so the next request counts as the first building
    // again; input is released in both cases.
    if (built)
        GuideUtil::SetGuideFinished(GuideStep::FirstBuilding);
    if (UIManager::HasInstance())
        UIManager::Instance().ForbidInteract(false);
}

// Returns true when the step was started, not when it is done. StarConfirmed() finishes it, so
// without the player's OK the next call shows it again.
bool IslandGuide::CheckStar() {
    if (GuideUtil::IsGuideFinished(GuideStep::Star))
        return false;
    LogManager::LogNewGuideStar();
    UIGuider& guider = UIGuider::Instance();
    const Hud* hud = Hud::Current();
    if (StarController* stars = hud ? hud->Stars() : nullptr) {
        const float height = stars->node().transform().size.y;
        // The offset moves the mark down by half the counter's height, so a height of 80 gives
        // -40. Without a star counter only the dialog is shown.
        guider.GuideCircle(
            stars->node(), nullptr,
            {.showArrow = true, .offset = Vector2{0, -height / 2}, .touchToHide = false});
    }
    guider.GuideDialog(GuideDialogId::Star, true, StarConfirmed);
    return true;
}

bool IslandGuide::HidesOtherPriceTags() {
    return !GuideUtil::IsGuideFinished(GuideStep::AvatarAndName);
}

}  // namespace tolvaro
