#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"

namespace tolvaro {

class SkeletonAnimation;

// Drives one pet figure's skeletal animation: plays the pets' actions on track 0 and returns
// to the idle loop (hungry or full) after every action. A callback handed with an action runs
// exactly once: when that action's play ends, when another action cuts it short, or when the
// figure goes.
class PetFigureItem : public Component {
  public:
    // The animation of an action has exactly the action's name.
    enum class PetAction {
        pet_appear = 0,
        pet_eat_exp = 1,
        pet_eat_food = 2,
        pet_full_idle = 3,
        pet_hunger_eat = 4,
        pet_hunger_idle = 5,
        pet_select = 6,
        pet_skill = 7,
        pet_touch = 8,
        pet_upgrade = 9,
    };
    static std::string_view ActionName(PetAction action);
    // An action loops exactly when its name holds "idle".
    static bool Loops(std::string_view name);

    void init(int32_t petId, SkeletonAnimation* anim, bool hungry);
    // Seconds the action lasts; 0 without an animation or when the action is already playing
    // (then it goes on, and `callback` joins the ones waiting for its end).
    float playAnim(PetAction action, std::function<void()> callback = {});
    void petIdle();
    // The next playAnim restarts even the action that is playing.
    void resetPlayingAnim() { playingAction.clear(); }
    void refreshHungry(bool value) { hungry = value; }
    void onPetAnimEnd(int track, const std::string& name);

    bool isHungry() const { return hungry; }
    int32_t petId() const { return _petId; }
    const std::string& playing() const { return playingAction; }
    SkeletonAnimation* anim() const { return petAnim.Get(); }

  protected:
    void OnDestroy() override;

  private:
    void RunCallback(const std::string& name);
    void Store(const std::string& name, std::function<void()> callback);

    Handle<SkeletonAnimation> petAnim;
    bool hungry = false;
    std::string playingAction;
    int32_t _petId = 0;
    std::map<std::string, std::function<void()>> animEndCallbackDic;
    ScopedConnection _animEnd;
};

}  // namespace tolvaro
