/*
 * Shares the picture reveal and the cell template lookup between the flip popups. A bought-out
 * pack gets its picture at once through showsWholePicture(); otherwise showAllTaken() starts
 * showFinishAnim(), whose cells gather and then hand over to showFinishImage(). On the animated
 * path animFlag is cleared only when the reveal has ended.
 */
#include "store/FlipPackPopupBase.h"

#include <memory>
#include <string>

#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/ui/NodeTweens.h"
#include "store/FlipPackCellBase.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "FlipPackPopupBase";

}  // namespace

bool FlipPackPopupBase::showsWholePicture(MultiTiersPackActivity::MultiTierSubType flipType) {
    MultiTiersPackActivity* event = getActivity();
    // Stored before the early return, because showAllTaken() later chooses its path by this flag.
    _flip = event->getSubType() == flipType;
    if (!_flip || !event->isOpen() || event->isAvaliable())
        return false;
    showFinishImage(false);
    return true;
}

TemplatePtr FlipPackPopupBase::tierCellTemplate(const Node* content) {
    MultiTiersPackActivity* event = getActivity();
    TemplatePtr cell = event->hasSafeName() ? ResManager::Instance().LoadActivityPrefab(
                                                  event->getActivityName(), "TierCellItem")
                                            : nullptr;
    if (cell && content)
        return cell;
    Log::Error(kTag, "tierCellTemplate(): event " + std::to_string(activityId()) +
                         " has no TierCellItem or the popup no scroll content");
    delayClose();
    return nullptr;
}

void FlipPackPopupBase::showAllTaken() {
    if (_flip)
        showFinishAnim();
    else
        animFlag = false;
}

void FlipPackPopupBase::showFinishAnim() {
    if (Text* text = textLabel.Get())
        DOFade(*text, 0.0f, 0.2);
    // Shared by all the gathering cells: the first to finish reveals the picture, and the
    // callbacks of the others do nothing.
    auto shown = std::make_shared<bool>(false);
    Handle<FlipPackPopupBase> self(this);
    bool any = false;
    for (int32_t i = 0; i < kGatheredCells; ++i) {
        auto* cell = dynamic_cast<FlipPackCellBase*>(cellAt(i));
        if (!cell)
            continue;
        any = true;
        // A cell may have been hidden outside the visible part of the popup; it has to be active
        // to take part in the gathering.
        cell->node().SetActive(true);
        cell->showGatherAnim([self, shown] {
            if (*shown || !self)
                return;
            *shown = true;
            self->showFinishImage(true);
        });
    }
    // With no flip cell to gather, no callback would come, so the picture is revealed directly.
    if (!any)
        showFinishImage(true);
}

void FlipPackPopupBase::showFinishImage(bool animated) {
    if (!fullImage)
        makePicture();
    MultiTiersPackActivity* event = getActivity();
    if (Image* picture = fullImage.Get()) {
        picture->node().SetActive(true);
        if (event)
            picture->sprite =
                event->getSpriteByName(event->getActivityName() + "_full").value_or(std::string());
    }
    if (Text* text = textLabel.Get())
        text->node().SetActive(false);
    if (!animated)
        return;
    Image* mask = maskImage.Get();
    // Without a mask there is no fade whose end could clear animFlag, so it is cleared here.
    if (!mask) {
        animFlag = false;
        return;
    }
    // The mask starts opaque white over the picture and fades out in 0.4 seconds, which uncovers
    // it.
    mask->color = {1, 1, 1, 1};
    Handle<FlipPackPopupBase> self(this);
    DOFade(*mask, 0.0f, 0.4, Ease::InSine, [self] {
        if (self)
            self->animFlag = false;
    });
}

}  // namespace tolvaro
