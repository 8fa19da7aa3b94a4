#pragma once

#include <string>

#include "core/IScene.h"
#include "hud/TopUIController.h"

namespace tolvaro::player {

// The scripted session's transcript lines carry the client's own tag.
inline constexpr const char* kTag = "Main";

// True while the player scene is the current one.
bool InPlayerScene();

// The player's purse, for the transcript.
std::string Purse();

// The popups, notices (with their text) and guide widgets on screen, by node name, and the
// network wait when it shows, for a line that says why a part stopped; "no popup" for none.
std::string OnScreen();

// The HUD, or null before the UI is up.
tolvaro::TopUIController* Hud();

// The current scene once no switch is under way, else null.
tolvaro::IScene* ShownScene();

}  // namespace tolvaro::player
