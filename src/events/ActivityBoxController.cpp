/*
 * Opens a gift box animation and tells its caller when the box has finished opening. Open picks
 * the box and instantiates it, then showBoxAnim triggers the clip and keeps the callback. The
 * clip's end event travels through BoxController's animEndEvent to Opened, which runs that
 * callback. Open has to come first, since showBoxAnim without a box calls back at once.
 */
#include "events/ActivityBoxController.h"

#include <algorithm>

#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/ui/ScreenTemplate.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "ActivityBoxController";
constexpr const char* kFirstBox = "gift_box1";

}  // namespace

void BoxController::OnAnimationEvent(std::string_view eventName) {
    if (eventName == "showBoxAnimEnd")
        showBoxAnimEnd();
}

ActivityBoxController* ActivityBoxController::createActivityBox(int32_t boxIndex) {
    return UIManager::Instance().OpenUI<ActivityBoxController>(Args{boxIndex});
}

// Box names count from 1: index 0 gives "gift_box1", index 9 and anything above gives
// "gift_box10", and a negative index gives "gift_box1".
std::string ActivityBoxController::BoxName(int32_t boxIndex) {
    return "gift_box" + std::to_string(std::clamp(boxIndex, 0, kBoxes - 1) + 1);
}

void ActivityBoxController::Open(const Args& args) {
    UIMaskBase::Open(args);
    if (auto index = ArgAt<int32_t>(args, 0))
        _boxIndex = *index;
    _boxIndex = std::clamp(_boxIndex, 0, kBoxes - 1);
    ScreenTemplate::Register<BoxController>("BoxController");
    ResManager& res = ResManager::Instance();
    _shownBox = BoxName(_boxIndex);
    TemplatePtr box = res.loadShareAnimPrefab(_shownBox, _shownBox);
    if (!box && _shownBox != kFirstBox) {
        Log::Error(kTag, "Open(): " + _shownBox + " is missing, the first box stands in");
        _shownBox = kFirstBox;
        box = res.loadShareAnimPrefab(_shownBox, _shownBox);
    }
    if (!box) {
        Log::Error(kTag, "Open(): no gift box animation");
        // The empty name records that no box is shown; _boxController stays unset too.
        _shownBox.clear();
        return;
    }
    Node& shown = ScreenTemplate::Instantiate(*box, &node());
    shown.transform().position = {};
    shown.transform().scale = {1, 1, 1};
    BoxController* controller = shown.GetComponent<BoxController>();
    if (!controller)
        controller = &shown.AddComponent<BoxController>();
    _boxController = controller;
    // A handle rather than a plain pointer, so an end event that arrives after this screen is gone
    // does nothing.
    Handle<ActivityBoxController> self(this);
    controller->animEndEvent.AddListener([self] {
        if (self)
            self->Opened();
    });
}

void ActivityBoxController::showBoxAnim(std::function<void()> callback) {
    _callback = std::move(callback);
    BoxController* box = _boxController.Get();
    Animator* animator = box ? box->GetComponent<Animator>() : nullptr;
    if (!animator || !animator->HasClip("openBox")) {
        // Nothing to play: the reward behind the box must still show.
        Opened();
        return;
    }
    animator->SetTrigger("openBox");
}

void ActivityBoxController::Opened() {
    // The member is emptied before the call, so a repeated end event finds nothing to run and the
    // callback may itself start another showBoxAnim.
    if (auto callback = std::exchange(_callback, nullptr))
        callback();
}

void ActivityBoxController::closeBoxAnim() {
    BoxController* box = _boxController.Get();
    if (Animator* animator = box ? box->GetComponent<Animator>() : nullptr)
        animator->SetTrigger("closeBox");
}

}  // namespace tolvaro
