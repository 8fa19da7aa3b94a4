/*
 * Sits through a visit to a friend's island: waits for the visit scene, reads its panel for a
 * moment, closes it and waits for the player scene to return. It is a coroutine whose waits end
 * the part early when they fail. The visit may end during any wait, so the manager is fetched anew
 * and the panel is held by a handle.
 */
#include <string>

#include "app/SceneManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "island/IslandHelper.h"
#include "island/TargetSceneBase.h"
#include "island/VisitIslandManager.h"
#include "island/VisitPanelController.h"
#include "player/Await.h"
#include "player/ScriptedPlayer.h"
#include "player/SessionView.h"

namespace tolvaro::player {
namespace {

// The visit scene and its island come from the friend's bundle.
constexpr double kVisitSeconds = 30;

// The type is checked before the static_cast, which relies on a Visit scene being a
// TargetSceneBase. Any other scene, or none, gives null.
VisitIslandManager* ShownVisit() {
    IScene* shown = ShownScene();
    if (!shown || shown->Type() != SceneType::Visit)
        return nullptr;
    return dynamic_cast<VisitIslandManager*>(static_cast<TargetSceneBase*>(shown)->Manager());
}

}  // namespace

Routine ScriptedPlayer::PlayFriendVisit(Part& part) {
    auto inVisit = [&] {
        IScene* shown = ShownScene();
        return shown && shown->Type() == SceneType::Visit;
    };
    if (!co_await Until(part, inVisit, kVisitSeconds, "the friend's island"))
        co_return;
    VisitIslandManager* visit = ShownVisit();
    // A handle rather than a raw pointer, so the tests after each wait can tell that the panel has
    // gone.
    Handle<VisitPanelController> panel(visit ? visit->visitPanel() : nullptr);
    if (!panel) {
        part.GiveUp("the visit shows no island");
        // Without a panel there is no close button to tap, so the scene is switched back directly.
        SceneManager::Instance().SwitchBack();
        co_return;
    }
    // The player looks at the friend's island for a moment before closing it.
    const double lookedAt = Time::time() + kReadCardSeconds;
    auto looked = [&] {
        // A vanished panel also ends the wait, instead of letting it run to its limit; the check
        // after the wait tells the two cases apart.
        return !panel || (Time::time() >= lookedAt && panel->node().Find("CloseButton"));
    };
    if (!co_await Until(part, looked, kVisitSeconds, "the visit panel's close button"))
        co_return;
    visit = ShownVisit();
    if (!panel || !visit) {
        part.GiveUp("the visit ended before the player closed it");
        co_return;
    }
    Log::Info(kTag, "the visit shows \"" + panel->nameText->text + "\" (island " +
                        std::to_string(visit->GetIslandData().Id) + ", buildings " +
                        IslandHelper::GetBuildingFixStatusStr(&visit->GetIslandData()) + ", " +
                        std::to_string(visit->SmokeCount()) + " smoking), coins " +
                        panel->coinText->text + "; the player closes it");
    if (!Tap(part, *panel->node().Find("CloseButton"), "the visit's close button")) {
        // The tap missed, so the panel is closed directly and the part ends without waiting for
        // the player scene.
        panel->Close();
        co_return;
    }
    auto back = [&] { return ShownScene() && InPlayerScene(); };
    if (!co_await Until(part, back, kVisitSeconds, "the player scene after the visit"))
        co_return;
    Log::Info(kTag, "back from the visit");
}

}  // namespace tolvaro::player
