#pragma once

#include "engine/Routine.h"
#include "player/Part.h"

namespace tolvaro::player {

// The way in of a short run on a fresh install: waits for the login scene's buttons, taps the
// guest button, agrees to the privacy policy when the platform asks a new account in a country
// with a consent law, and waits through the download until the player scene shows its island
// and takes touches. The part has given up (Part::GaveUp) when any of it never came.
Routine PlayGuestLogin(Part& part);

}  // namespace tolvaro::player
