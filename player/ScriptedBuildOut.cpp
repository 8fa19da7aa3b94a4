/*
 * Builds on the current island, cheapest affordable building first, until the profile moves to
 * another island. One loop pass waits for the island to rest, judges the build before it, then
 * picks a building and taps its price tag. The island id noted before a build is compared with the
 * id after it, and a difference is what counts as completion. The part is given up when the coins
 * pay for nothing, a tag is missing, a tap starts no build or the build limit is reached.
 */
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "island/BuildingController.h"
#include "island/IslandHelper.h"
#include "island/IslandUpgradeItem.h"
#include "island/PlayerIslandManager.h"
#include "island/PlayerScene.h"
#include "merge/EquipChestManager.h"
#include "player/Await.h"
#include "player/ScriptedPlayer.h"
#include "player/SessionView.h"
#include "profile/HProfileManager.h"
#include "ui/UIManager.h"

namespace tolvaro::player {
namespace {

// A build plays its animation and may fly in an equipment chest, opened before the next one.
constexpr double kBuildSeconds = 60;

PlayerScene* ShownPlayerScene() {
    return InPlayerScene() ? dynamic_cast<PlayerScene*>(ShownScene()) : nullptr;
}

// The building the coins pay that costs least, or -1.
int32_t CheapestBuilding(PlayerIslandManager& island) {
    // A price of 0 or less is skipped as not for sale, and a tie keeps the lower index. With 250
    // coins and prices 300, 200, 200, 0 and 240, the result is 1: the first is too dear and the
    // later 200 is not below the best so far.
    int32_t best = -1;
    int64_t bestPrice = 0;
    for (int32_t t = 0; t < 5; ++t) {
        const int64_t price = island.GetCurrPrice(*island.GetIslandData().GetBuildingData(t));
        if (price > 0 && price <= HProfileManager::Instance().Coins() &&
            (best < 0 || price < bestPrice)) {
            best = t;
            bestPrice = price;
        }
    }
    return best;
}

}  // namespace

Routine ScriptedPlayer::PlayBuildOut(Part& part) {
    // The island, at rest: no build under way, no equipment chest being opened.
    auto idle = [&] {
        // The scene is tested before the island is asked for, so during a scene change the
        // predicate reads false and the wait goes on.
        PlayerIslandManager* island = ShownPlayerScene() ? Island() : nullptr;
        return island && !island->IsBuildIng() &&
               !EquipChestManager::Instance().IsProcessingGetEquip() && TouchAllowed();
    };
    if (!co_await Until(part, idle, kBuildSeconds, "the island at rest"))
        co_return;
    // The price tags float over the island panel: the player goes there first.
    if (ShownPlayerScene()->ShownPanel() != PanelEnum::Island) {
        auto atRest = [&] {
            TopUIController* hud = Hud();
            return ShownPlayerScene() && hud && !hud->bottomAnimFlag() &&
                   UIManager::Instance().canTouchPanel();
        };
        if (!co_await Until(part, atRest, kScreenSeconds, "the bottom bar at rest"))
            co_return;
        Log::Info(kTag, "the player taps BuildButton to build on the island");
        if (!Tap(part, std::string(kBar) + "BuildButton"))
            co_return;
        co_await WaitForFrames(1);
    }
    // The order matters: idle() is true only with a player scene shown, which the panel test
    // behind it dereferences.
    auto onIsland = [&] { return idle() && ShownPlayerScene()->ShownPanel() == PanelEnum::Island; };
    int32_t builtOn = 0;
    // At the top of a pass, builds is the number of builds already started and now finished. It is
    // 0 on the first pass, which therefore has no result to judge.
    for (int builds = 0;; ++builds) {
        if (!co_await Until(part, onIsland, kBuildSeconds,
                            builds == 0 ? "the island panel" : "the build's end"))
            co_return;
        PlayerIslandManager& island = *Island();
        if (builds > 0) {
            Log::Info(kTag, "build " + std::to_string(builds) + " done; " + Purse());
            if (island.GetIslandData().Id != builtOn) {
                Log::Info(kTag, "island " + std::to_string(builtOn) + " is complete");
                co_return;
            }
        }
        // This stands after the completion test, so an island completed by the last permitted
        // build still ends as a success.
        if (builds >= kMaxBuilds) {
            part.GiveUp("the island was not completed after " + std::to_string(builds) +
                        " builds; " + Purse());
            co_return;
        }
        // Noted before the tap, for the next pass to compare: building on island 4 and then
        // reading 5 means that island 4 is complete.
        builtOn = island.GetIslandData().Id;
        const int32_t best = CheapestBuilding(island);
        if (best < 0) {
            part.GiveUp("the coins pay no building; " + Purse());
            co_return;
        }
        // The price tag over the building takes the tap.
        BuildingController* building = island.GetBuildingCtrl(best);
        IslandUpgradeItem* tag = building ? building->UpgradeItem() : nullptr;
        Log::Info(kTag, "the player taps the " + BuildingTypeName(best) + "'s price tag (" +
                            (tag ? tag->priceLabel->text : std::string("none")) + " coins)");
        if (!tag) {
            part.GiveUp("the " + BuildingTypeName(best) + " shows no price tag");
            co_return;
        }
        if (!Tap(part, tag->node(), "the " + BuildingTypeName(best) + "'s price tag"))
            co_return;
        if (!co_await TouchLanded(part))
            co_return;
        // Checked right after the touch has landed, so a tap that started nothing is reported here
        // and is not mistaken for a build that has already ended.
        if (!island.IsBuildIng()) {
            part.GiveUp("the tap on the price tag started no build");
            co_return;
        }
        co_await WaitForFrames(1);
    }
}

}  // namespace tolvaro::player
