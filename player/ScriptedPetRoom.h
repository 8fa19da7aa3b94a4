#pragma once

#include <cstdint>

#include "engine/Routine.h"
#include "model/PetInfo.h"
#include "pets/PetManager.h"
#include "pets/PetUIController.h"
#include "player/Part.h"

namespace tolvaro::player {

// The hatched pet's collect button has grown in, so a tap reaches it.
bool CollectButtonShown(const tolvaro::PetUIController* screen);

// The pets as the scripted player meets them: the pet in battle stands on the slot's pet
// button, whose tap opens the pet room. There the player taps the egg the login brought, which
// the server hatches, collects the pet, feeds it the free food and then all of its experience
// food, which takes it up two levels; with no experience food left the room offers the pet
// store's discounted experience packs, of which the player buys the first through the
// platform's store stand-in (granted by the server's push, collected from the reward popup,
// which closes the pet store). The stored pets are then checked against the server's rules
// worked from the login's pets and level table, and the screen must hold no lock.
class ScriptedPetRoom {
  public:
    static constexpr const char* kOrder = "session-pet-order-1";

    // Taps the slot's pet button; false when it could not be tapped.
    bool TapEntrance();

    // The first visit (in the pet room) starts the visit, which plays on by itself; true once
    // it is over (or could not be made).
    bool Visit();
    // True once the visit played to its end and the stored pets matched the server's rules.
    bool Finished() const { return _part.Finished(); }

  private:
    static tolvaro::PetManager& Pets() { return tolvaro::PetManager::Instance(); }
    Routine Play(Part& part);
    Routine PlayRoom(Part& part);
    // What the server's rules make of the login's egg: hatched, then the free food's and all
    // the experience food's experience walked through the level table; true when the stored
    // pets match and the screen holds no lock.
    bool CheckAgainstServer(const tolvaro::PetUIController& screen) const;
    static constexpr double kGrantSeconds = 5.0;
    // The hatching, the feeding and its level-ups play their animations before the next tap.
    static constexpr double kStepSeconds = 30.0;
    Part _part{"ScriptedPetRoom"};
    bool _begun = false;
    RoutineOwner _routines;
    tolvaro::PetInfo _login;
    int32_t _loginExpFood = 0;
    int32_t _starsBefore = 0;
};

}  // namespace tolvaro::player
