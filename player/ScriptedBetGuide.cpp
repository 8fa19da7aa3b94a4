/*
 * Drives a scripted player from the last unfinished building of one island to a raised bet on the
 * next, as one coroutine of waits and taps. The wait predicates look the screen up afresh at each
 * check, because popups and scenes come and go between frames. A wait or tap that fails ends the
 * routine at once, so later steps can rely on the earlier ones. Two values are read before the
 * actions that change them, the island id at the start and the bet just before its button is
 * tapped, and later steps compare against them.
 */
#include "player/ScriptedBetGuide.h"

#include "data/ConfigManager.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/ui/Widgets.h"
#include "island/BuildingController.h"
#include "island/IslandUpgradeItem.h"
#include "island/PlayerIslandManager.h"
#include "island/PlayerScene.h"
#include "island/QKIslandFinishController.h"
#include "player/Await.h"
#include "player/SessionView.h"
#include "profile/HProfileManager.h"
#include "slot/SlotManager.h"
#include "slot/ui/HSlotOperationController.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

namespace tolvaro::player {

namespace {

constexpr const char* kBuildButton = "UIRoot/PanelRoot/TopUIController000/Bar/BuildButton";
// The next island's bundles download before the finish popup offers to sail.
constexpr double kNextIslandSeconds = 60;

PlayerIslandManager* Island() {
    auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
    return scene ? scene->getPlayerIslandManager() : nullptr;
}

// The price tag of the island's first building still to build, once the island shows it.
Node* OpenTag(int32_t& type) {
    PlayerIslandManager* island = Island();
    if (!island)
        return nullptr;
    const TableIsland* row = TableManager::GetIslandById(island->GetIslandData().Id);
    // Without a table row the maximum falls to 0, no building counts as below it, and the caller's
    // wait simply goes on. With a maximum of 5, a building at level 5 is passed over and one at
    // level 4 qualifies.
    const int32_t max = row ? row->maxBuildingLevel : 0;
    for (int32_t t = 0; t < static_cast<int32_t>(IslandData::kBuildingCount); ++t) {
        const BuildingData* data = island->GetIslandData().GetBuildingData(t);
        BuildingController* building = island->GetBuildingCtrl(t);
        IslandUpgradeItem* tag = building ? building->UpgradeItem() : nullptr;
        if (data && data->Level < max && tag && tag->node().activeInHierarchy()) {
            // The type is written only together with a found tag, so after a null result the
            // caller's variable keeps its former value.
            type = t;
            return &tag->node();
        }
    }
    return nullptr;
}

// Gives null while the slot, its operation bar or the button is absent, and also while the button
// is hidden, so a caller may use the result as a plain "can be seen" test.
Button* BetButton() {
    SlotManager* slot = SlotManager::Current();
    HSlotOperationController* bar = slot ? slot->slotController() : nullptr;
    Button* bet = bar ? bar->m_betButton.Get() : nullptr;
    return bet && bet->node().activeInHierarchy() ? bet : nullptr;
}

}  // namespace

Routine PlayBetGuide(Part& part) {
    // Read before the first tap, because the profile's island id moves on once the player sails
    // and the arrival is recognised by that change.
    const int32_t from = HProfileManager::Instance().IslandId();
    if (!co_await TapWhenReady(part, kBuildButton))
        co_return;
    int32_t type = -1;
    auto tagShown = [&] {
        auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
        // OpenTag also fills in the type that the log below prints. It stands behind the panel
        // test, so a tag is looked for only while the island panel is the one shown.
        return scene && scene->ShownPanel() == PanelEnum::Island && OpenTag(type) && TouchAllowed();
    };
    if (!co_await Until(part, tagShown, kScreenSeconds, "the last building's price tag"))
        co_return;
    Log::Info(kTag, "island " + std::to_string(from) + " has building " + std::to_string(type) +
                        " left to build; the player taps its price tag; " + Purse());
    const Vector3 at = WorldPosition(*OpenTag(type));
    if (!TapAt(part, {at.x, at.y}, "the last building's price tag"))
        co_return;

    UIManager& ui = UIManager::Instance();
    // Returns the popup itself rather than a bool, so the same lambda serves as the wait's
    // condition and, after the wait, as the lookup for its island id and its node.
    auto finished = [&] {
        auto* finish = ui.FindUI<QKIslandFinishController>();
        return finish && finish->ButtonsShown() && TouchAllowed() ? finish : nullptr;
    };
    if (!co_await Until(part, finished, kNextIslandSeconds, "the island's finish popup"))
        co_return;
    Log::Info(kTag, "island " + std::to_string(from) + " is complete and island " +
                        std::to_string(finished()->islandId()) + " loaded; the player taps next");
    Node* next = finished()->node().Find("subCanvas/buttonNode/NextButton");
    if (!next || !Tap(part, *next, "the finish popup's next button"))
        co_return;

    // The new island's checks play; at their end the hand stands over the bet button.
    auto pointed = [&] {
        // The comparison is strict: coming from island 3, the wait needs 4 or higher. The mask
        // test matters too, since the bet button may be visible before the guide has darkened the
        // screen around it.
        return HProfileManager::Instance().IslandId() > from && BetButton() &&
               UIGuider::HasInstance() && UIGuider::Instance().ShownMask() && TouchAllowed();
    };
    if (!co_await Until(part, pointed, kNextIslandSeconds, "the hand over the bet button"))
        co_return;
    const int32_t bet = HProfileManager::Instance().Bet();
    Log::Info(kTag, "on island " + std::to_string(HProfileManager::Instance().IslandId()) +
                        " (the bet multiplier opens at island " +
                        std::to_string(ConfigManager::Instance().betOpenIsland()) +
                        ") the hand points at the bet button, bet " + std::to_string(bet) +
                        "; the player taps it");
    if (!TapAt(part, WorldRectOf(BetButton()->node()).center(), "the bet button under the hand"))
        co_return;
    if (!co_await TouchLanded(part))
        co_return;
    // The finished guide step and the higher bet are both required. With a bet of 1 before the
    // tap, 2 passes and an unchanged 1 gives the part up.
    if (!GuideUtil::IsGuideFinished(GuideStep::ChangeBet) ||
        HProfileManager::Instance().Bet() <= bet) {
        part.GiveUp("the tap through the hole did not raise the bet and finish its step");
        co_return;
    }
    Log::Info(kTag, "the bet is " + std::to_string(HProfileManager::Instance().Bet()) +
                        "; the bet guide is over; " + Purse());
}

}  // namespace tolvaro::player
