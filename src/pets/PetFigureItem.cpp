/*
 * Plays a pet's named actions on its skeleton and tells waiting callers when an action is over.
 * playAnim records the running action in playingAction and keeps callbacks in animEndCallbackDic
 * under the action's name. The skeleton's completion signal leads to onPetAnimEnd, which runs the
 * callback and falls back to an idle if nothing else was started. Callbacks may start actions or
 * destroy the driver, so state is updated before they run and handles are checked after.
 */
#include "pets/PetFigureItem.h"

#include <utility>

#include "engine/ui/Animator.h"

namespace tolvaro {

// The text is at once the skeleton's animation name, the callback key and the input to Loops, so
// renaming one affects all three.
std::string_view PetFigureItem::ActionName(PetAction action) {
    switch (action) {
        case PetAction::pet_appear:
            return "pet_appear";
        case PetAction::pet_eat_exp:
            return "pet_eat_exp";
        case PetAction::pet_eat_food:
            return "pet_eat_food";
        case PetAction::pet_full_idle:
            return "pet_full_idle";
        case PetAction::pet_hunger_eat:
            return "pet_hunger_eat";
        case PetAction::pet_hunger_idle:
            return "pet_hunger_idle";
        case PetAction::pet_select:
            return "pet_select";
        case PetAction::pet_skill:
            return "pet_skill";
        case PetAction::pet_touch:
            return "pet_touch";
        case PetAction::pet_upgrade:
            return "pet_upgrade";
    }
    return "";
}

bool PetFigureItem::Loops(std::string_view name) {
    // Looping follows from the name: "pet_full_idle" loops, "pet_hunger_eat" plays once.
    return name.find("idle") != std::string_view::npos;
}

void PetFigureItem::init(int32_t petId, SkeletonAnimation* anim, bool isHungry) {
    _petId = petId;
    petAnim = Handle<SkeletonAnimation>(anim);
    hungry = isHungry;
    _animEnd = anim ? anim->onComplete.Connect(
                          [this](int track, const std::string& name) { onPetAnimEnd(track, name); })
                    : ScopedConnection();
}

float PetFigureItem::playAnim(PetAction action, std::function<void()> callback) {
    SkeletonAnimation* anim = petAnim.Get();
    if (!anim)
        return 0;
    const std::string name(ActionName(action));
    if (name == playingAction) {
        // The same action goes on; whoever asked for it hears when it ends.
        if (!Loops(name))
            Store(name, std::move(callback));
        return 0;
    }
    // An action cut short is over for whoever waited for it.
    Handle<PetFigureItem> self(this);
    Handle<SkeletonAnimation> skeleton(anim);
    // playingAction is emptied before the callback runs, so a nested playAnim does not see the old
    // action as still running. If pet_select interrupts pet_touch, the waiter for pet_touch is
    // told first, then pet_select starts.
    if (!playingAction.empty())
        RunCallback(std::exchange(playingAction, std::string()));
    // The callback may have destroyed this driver or its skeleton, and neither may be touched
    // then.
    if (!self || !skeleton)
        return 0;
    Store(name, std::move(callback));
    if (!anim->SetAnimation(0, name, Loops(name))) {
        // A figure without this action has nothing to wait for.
        RunCallback(name);
        return 0;
    }
    // Set only once the skeleton accepted the action, so a missing animation is not taken for a
    // running one.
    playingAction = name;
    return static_cast<float>(anim->AnimationLength(name));
}

void PetFigureItem::petIdle() {
    playAnim(hungry ? PetAction::pet_hunger_idle : PetAction::pet_full_idle);
}

void PetFigureItem::onPetAnimEnd(int, const std::string& name) {
    // A loop completes on every pass; treating that as an end would keep restarting the idle.
    if (Loops(name))
        return;
    // Cleared before the callback, which may then replay the same action; if it is still empty
    // afterwards, the idle takes over.
    if (name == playingAction)
        playingAction.clear();
    Handle<PetFigureItem> self(this);
    RunCallback(name);
    // A callback that started another action keeps it.
    if (self && playingAction.empty())
        petIdle();
}

void PetFigureItem::Store(const std::string& name, std::function<void()> callback) {
    // An empty function must not be joined below, as calling it would throw
    // std::bad_function_call.
    if (!callback)
        return;
    auto& slot = animEndCallbackDic[name];
    if (!slot) {
        slot = std::move(callback);
        return;
    }
    // Both waiters of one play are told, in the order they asked.
    slot = [first = std::move(slot), second = std::move(callback)] {
        first();
        second();
    };
}

void PetFigureItem::RunCallback(const std::string& name) {
    auto it = animEndCallbackDic.find(name);
    if (it == animEndCallbackDic.end())
        return;
    auto callback = std::move(it->second);
    // Removed before the call, so the callback can store a new waiter under the same name without
    // losing it.
    animEndCallbackDic.erase(it);
    if (callback)
        callback();
}

void PetFigureItem::OnDestroy() {
    _animEnd.Disconnect();
    // The map is swapped out first, so a callback that stores or removes entries does not disturb
    // this loop.
    auto pending = std::exchange(animEndCallbackDic, {});
    for (auto& [name, callback] : pending)
        if (callback)
            callback();
}

}  // namespace tolvaro
