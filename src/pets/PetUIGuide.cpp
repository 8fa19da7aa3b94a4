// The pet screen's guide: hatching the first egg, its first meal, the skill it gained, the
// experience food, the level it reached and the skill information (steps 303 to 308).
#include "core/LocaleManager.h"
#include "engine/ui/Widgets.h"
#include "pets/PetSkillInfoController.h"
#include "pets/PetUIController.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"

namespace tolvaro {
namespace {

using MaskType = UIGuider::MaskType;
constexpr float kGuideScale = 0.7f;

// A null node gives the origin, so the result can always be used as a position.
Vector2 At(const Node* node) {
    const Vector3 p = node ? WorldPosition(*node) : Vector3{};
    return {p.x, p.y};
}

Vector3 Beside(Vector2 at, float dx, float dy) {
    return {at.x + dx, at.y + dy, 0};
}

// A tip over `target` that closes on a tap inside its hole, or anywhere with `touchAny`.
void Tip(const Node* target, Vector2 hole, Vector2 tipOffset, EnumTextKey text, bool touchAny,
         Vector2 handOffset, bool transparent, std::function<void()> onTap) {
    // The target's position is read once, when the tip opens, and the tip's place is an offset
    // from it. A target at (3, 1) with `tipOffset` {0, 2} puts the hole at (3, 1) and the tip at
    // (3, 3).
    const Vector2 at = At(target);
    UIGuider::Instance().GuideWithTip(
        at, hole, Beside(at, tipOffset.x, tipOffset.y), LocaleManager::L(text), touchAny, true,
        handOffset, std::move(onTap), transparent, MaskType::CircleHole, kGuideScale);
}

}  // namespace

// Gate shared by the guide methods below: the step must be unfinished and `petShowId` must be 1.
// Their own null checks on the widgets come on top of it.
bool PetUIController::GuideApplies(GuideStep step) const {
    return petShowId == 1 && !GuideUtil::IsGuideFinished(step);
}

void PetUIController::GuideClickEgg() {
    if (!GuideApplies(GuideStep::PetClickEgg) || !row)
        return;
    // Only the hand: the egg's own tap hatches it, and the hatch finishes the step.
    UIGuider::Instance().WeakGuide(*row.Get(), Vector2{0, 70});
}

void PetUIController::GuideClickFood() {
    if (!GuideApplies(GuideStep::PetClickFood) || !foodButton)
        return;
    // The tap callback may run after this controller is gone, so it holds a handle and tests it
    // before each use. The step is marked finished either way.
    Handle<PetUIController> self(this);
    Tip(&foodButton->node(), {1.9f, 1.4f}, {0, 2}, EnumTextKey::pet_guide_feed, false, {}, false,
        [self] {
            // The guide is taken down and the step recorded before the feeding starts, so
            // `onCommonFood` runs with this step already finished.
            UIGuider::Instance().Hide();
            GuideUtil::SetGuideFinished(GuideStep::PetClickFood);
            if (self)
                self->onCommonFood();
        });
}

// Chains two tips, first on the skill icon and then on its description. The result tells the
// caller whether the first tip was shown.
bool PetUIController::GuideShowTip() {
    if (!GuideApplies(GuideStep::PetShowTip) || !skillIcon || !skillDesText)
        return false;
    Handle<PetUIController> self(this);
    Tip(&skillIcon->node(), {1.2f, 1.2f}, {1.5f, 2}, EnumTextKey::pet_guide_active, true, {0, -50},
        false, [self] {
            UIGuider::Instance().Hide();
            // Leaving here keeps PetShowTip unfinished, so the tip can be offered again; only the
            // tap on the second tip finishes it.
            if (!self || !self->skillDesText)
                return;
            Tip(&self->skillDesText->node(), {1, 1}, {2.5f, 1.8f}, EnumTextKey::pet_guide_ability,
                true, {200, 0}, true, [self] {
                    GuideUtil::SetGuideFinished(GuideStep::PetShowTip);
                    // Hands over to the next step, which checks its own conditions and may show
                    // nothing.
                    if (self)
                        self->GuideClickExp();
                });
        });
    return true;
}

void PetUIController::GuideClickExp() {
    if (!GuideApplies(GuideStep::PetClickExp) || !expButton)
        return;
    Handle<PetUIController> self(this);
    Tip(&expButton->node(), {1.9f, 1.4f}, {-1.3f, 2.5f}, EnumTextKey::pet_guide_xp, false, {},
        false, [self] {
            UIGuider::Instance().Hide();
            GuideUtil::SetGuideFinished(GuideStep::PetClickExp);
            if (self)
                self->onExp();
        });
}

// True means the tip is up. Its tap finishes the step and leads on to `GuideClickInfo`.
bool PetUIController::GuideShowLevelUp() {
    if (!GuideApplies(GuideStep::PetShowLevelUp) || !skillDesText)
        return false;
    Handle<PetUIController> self(this);
    Tip(&skillDesText->node(), {1, 1}, {2, 1.2f}, EnumTextKey::pet_guide_increased, true,
        {200, -50}, true, [self] {
            GuideUtil::SetGuideFinished(GuideStep::PetShowLevelUp);
            if (self)
                self->GuideClickInfo();
        });
    return true;
}

void PetUIController::GuideClickInfo() {
    if (!GuideApplies(GuideStep::PetClickInfo) || !infoButton)
        return;
    Handle<PetUIController> self(this);
    Tip(&infoButton->node(), {0.8f, 0.8f}, {-2, 1.5f}, EnumTextKey::pet_guide_moreinfo, false, {},
        false, [self] {
            // Same order as the other button steps: hide, record, then run the button's own action
            // through the handle.
            UIGuider::Instance().Hide();
            GuideUtil::SetGuideFinished(GuideStep::PetClickInfo);
            if (self)
                self->onInfo();
        });
}

}  // namespace tolvaro
