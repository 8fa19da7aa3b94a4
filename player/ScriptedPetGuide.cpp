/*
 * Plays the pets' guide from the unlock popup to the return to the slot, as one coroutine of
 * waits, taps and log lines. The waits poll small lambdas that look the screen, the tip and the
 * popup up again on each call, so no pointer to them has to survive a suspension. In the pet room,
 * idle and nextTip pace the steps: a tip is acted on once the room is at rest and its text differs
 * from the last one. A failed wait or tap ends the routine, and an unmet expectation found between
 * waits is reported through GiveUp.
 */
#include "player/ScriptedPetGuide.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Widgets.h"
#include "pets/PetCellItemController.h"
#include "pets/PetManager.h"
#include "pets/PetSkillInfoController.h"
#include "pets/PetUIController.h"
#include "player/Await.h"
#include "player/ScriptedPetRoom.h"
#include "player/SessionView.h"
#include "slot/SlotManager.h"
#include "ui/GuideMaskController.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

namespace tolvaro::player {

namespace {

constexpr const char* kUnlockClose = "UIRoot/PopupRoot/QKPetUnlockController000/CloseButton";
// The login's checks (rewards, events, offers) run before the unlock popup.
constexpr double kChecksSeconds = 60;
constexpr double kRoomSeconds = 30;
// A tip closed by a touch anywhere takes it only once it has been up this long.
constexpr double kTouchAnyDelay = 0.7;
// Somewhere on the screen away from every button.
constexpr Vector2 kAnywhere{-250, 400};

Vector2 Centre(const Node& node) {
    const Vector3 at = WorldPosition(node);
    return {at.x, at.y};
}

// Checked together at the end of the routine. PetClickEntrance is left out because it is checked
// on its own right after its tap.
constexpr GuideStep kRoomSteps[] = {GuideStep::PetClickEgg,    GuideStep::PetClickFood,
                                    GuideStep::PetShowTip,     GuideStep::PetClickExp,
                                    GuideStep::PetShowLevelUp, GuideStep::PetClickInfo};

// Waits out the delay before a tip that is only read takes a touch, then touches the screen
// away from every button.
Awaiting TouchAnywhere(Part& part, const std::string& what) {
    // The clock starts at this call and not when the tip appeared, so the wait covers the delay
    // even if the tip was noticed late. shownAt and what are captured by value because the lambdas
    // can run after this function has returned; part is held by reference and must outlive the
    // wait.
    const double shownAt = Time::time();
    return Awaiting(
        part, [shownAt] { return Time::time() - shownAt >= kTouchAnyDelay; }, kScreenSeconds,
        what + " taking touches", [&part, what] { return TapAt(part, kAnywhere, what); });
}

const GuideMaskWithTipController* Tip() {
    return UIGuider::HasInstance() ? UIGuider::Instance().ShownTip() : nullptr;
}

// An empty result stands for no tip, no label or a label without text alike.
std::string TipText() {
    const GuideMaskWithTipController* tip = Tip();
    const Text* label = tip ? tip->contentLabel.Get() : nullptr;
    return label ? label->text : std::string();
}

}  // namespace

Routine PlayPetGuide(Part& part) {
    if (!co_await TapWhenReady(part, kUnlockClose, kChecksSeconds))
        co_return;
    Log::Info(kTag, "the pets' unlock popup showed; the player closed it");

    // The circle stands over the slot's pet button; the tap through it opens the pet room.
    auto petButton = [&]() -> Node* {
        // Null unless the slot exists and its button is active, so a hidden button is not taken as
        // a target.
        SlotManager* slot = SlotManager::Current();
        Node* button = slot ? slot->petBtn() : nullptr;
        return button && button->activeInHierarchy() ? button : nullptr;
    };
    auto circled = [&] {
        return petButton() && UIGuider::HasInstance() && UIGuider::Instance().ShownMask() &&
               TouchAllowed();
    };
    if (!co_await Until(part, circled, kScreenSeconds, "the circle over the pet button"))
        co_return;
    if (!TapAt(part, Centre(*petButton()), "the circled pet button"))
        co_return;
    // The step's state is read after the touch has landed; read straight after the tap, it could
    // still show the step as unfinished.
    if (!co_await TouchLanded(part))
        co_return;
    if (!GuideUtil::IsGuideFinished(GuideStep::PetClickEntrance)) {
        part.GiveUp("the tap on the circled pet button did not finish its step");
        co_return;
    }
    Log::Info(kTag, "the player tapped the pet button through the circle");

    UIManager& ui = UIManager::Instance();
    // The room counts as absent while touches are not allowed, so idle() covers that case as well
    // as the animation and network flags. Code that follows a wait on idle() dereferences screen()
    // directly and relies on that wait.
    auto screen = [&] { return TouchAllowed() ? ui.FindUI<PetUIController>() : nullptr; };
    auto idle = [&] { return screen() && !screen()->isAnimating() && !screen()->netBusy(); };
    if (!co_await Until(part, idle, kRoomSeconds, "the pet room"))
        co_return;
    // The egg's cell is found through the id of the pet waiting to hatch; without such a cell the
    // guide cannot go on.
    PetCellItemController* egg = screen()->cell(screen()->hatchPetId());
    if (!egg) {
        part.GiveUp("the pet room shows no egg");
        co_return;
    }
    Log::Info(kTag, "the pet room opens on the egg; the player taps it");
    if (!Tap(part, egg->node(), "the egg"))
        co_return;
    auto collectShown = [&] { return CollectButtonShown(screen()); };
    if (!co_await Until(part, collectShown, kRoomSeconds, "the hatched pet's collect button"))
        co_return;
    if (!Tap(part, screen()->collectButton->node(), "the collect button"))
        co_return;

    // The guide's tips in turn, each told from the one before by its text.
    std::string said;
    // said holds the text of the last tip dealt with, so a tip still up from the step before does
    // not count as new. It starts empty, which lets the first tip with any text through. Two tips
    // in a row with the same text would not be told apart, and the wait for the second would not
    // be met.
    auto nextTip = [&] { return idle() && Tip() && TipText() != said; };
    if (!co_await Until(part, nextTip, kRoomSeconds, "the tip over the food"))
        co_return;
    // This update has to follow each nextTip wait, or the next wait could be met at once by the
    // same tip.
    said = TipText();
    Log::Info(kTag, "the tip over the food says \"" + said + "\"; the player feeds the pet");
    // Tapped by its screen position and not as a node, since the tip stands over the button.
    if (!TapAt(part, Centre(screen()->foodButton->node()), "the food under the tip"))
        co_return;

    // The meal woke the pet's skill: its icon's tip and its description's, each only read.
    for (const char* what : {"the skill icon's tip", "the skill description's tip"}) {
        if (!co_await Until(part, nextTip, kRoomSeconds, what))
            co_return;
        said = TipText();
        Log::Info(kTag, std::string(what) + " says \"" + said + "\"; the player reads it");
        if (!co_await TouchAnywhere(part, what))
            co_return;
    }

    if (!co_await Until(part, nextTip, kRoomSeconds, "the tip over the experience food"))
        co_return;
    said = TipText();
    // Read before the feeding tap, so that the later log line can show the level the pet started
    // from.
    const int32_t level = PetManager::Instance().getPetInfo(1).level;
    Log::Info(kTag, "the tip over the experience food says \"" + said +
                        "\"; the player feeds it all " +
                        std::to_string(PetManager::Instance().getPetExp()));
    if (!TapAt(part, Centre(screen()->expButton->node()), "the experience food under the tip"))
        co_return;
    if (!co_await Until(part, nextTip, kRoomSeconds, "the tip over the level reached"))
        co_return;
    said = TipText();
    Log::Info(kTag, "pet 1 went from level " + std::to_string(level) + " to " +
                        std::to_string(PetManager::Instance().getPetInfo(1).level) +
                        "; the tip says \"" + said + "\"; the player reads it");
    if (!co_await TouchAnywhere(part, "the level's tip"))
        co_return;

    if (!co_await Until(part, nextTip, kRoomSeconds, "the tip over the skill information"))
        co_return;
    said = TipText();
    Log::Info(kTag,
              "the tip over the information button says \"" + said + "\"; the player taps it");
    if (!TapAt(part, Centre(screen()->infoButton->node()), "the information under the tip"))
        co_return;
    // canClose is part of the test because the next touch is meant to close the popup, and one
    // made too early may be ignored.
    auto info = [&] {
        auto* popup = ui.FindUI<PetSkillInfoController>();
        return popup && popup->canClose && TouchAllowed();
    };
    if (!co_await Until(part, info, kScreenSeconds, "the skill information"))
        co_return;
    const Text* skill = ui.FindUI<PetSkillInfoController>()->skillText.Get();
    Log::Info(kTag, "the skill information reads \"" + (skill ? skill->text : std::string()) +
                        "\"; the player touches the screen");
    if (!TapAt(part, kAnywhere, "the skill information"))
        co_return;
    // The room must be idle as well as the popup gone, because the code below dereferences
    // screen() to find the back button.
    auto infoClosed = [&] { return idle() && !ui.FindUI<PetSkillInfoController>(); };
    if (!co_await Until(part, infoClosed, kScreenSeconds, "the skill information closed"))
        co_return;
    // Seeing the tips on screen does not prove that the guide recorded its steps, so the recorded
    // state is checked separately before leaving the room. The first unfinished step ends the
    // routine and is named in the reason.
    for (GuideStep step : kRoomSteps)
        if (!GuideUtil::IsGuideFinished(step)) {
            part.GiveUp("the pet room's guide left " + std::string(GuideStepName(step)) +
                        " unfinished");
            co_return;
        }
    Log::Info(kTag, "the pets' guide is over; the player goes back to the slot");

    Node* back = screen()->node().Find("BackButton");
    if (!back) {
        part.GiveUp("the pet room has no back button");
        co_return;
    }
    if (!Tap(part, *back, "the pet room's back button"))
        co_return;
    auto onSlot = [&] { return InPlayerScene() && ShownScene() && TouchAllowed(); };
    if (!co_await Until(part, onSlot, kScreenSeconds, "the player scene after the pet room"))
        co_return;
    Log::Info(kTag, "back on the slot; " + Purse());
}

}  // namespace tolvaro::player
