#pragma once

#include "engine/Routine.h"
#include "player/Part.h"

namespace tolvaro::player {

// On the next island the player opens the merge board from the HUD's equipment button: the
// pieces whose cool-down has ended are confirmed in one request, the player drags a piece onto
// two identical ones and they merge (one "equipMerge"), taps the new cooling piece, speeds it
// up with the merge video (the server takes its slot's time off) or, when none is ready or time
// is left, with gems, wears the better gun it becomes, reads the worn gun's level tip (closed by
// a tap once half a second has passed) and the rules, and closes the board. The board's
// tutorial leads a new player on the way, and the player follows it: the guided drag from cell
// 0, the countdown's dialog and the hand on the cooling piece, the dialog on the header's new
// bonus, and (when shown) the guided merge of five and the hand on the close button.
// The part finishes once the better piece is worn and, unless the tutorial's hand led the
// player off the board first, the tip and the rules were read; the board is closed on every
// way out.
Routine PlayEquipTrip(Part& part);

}  // namespace tolvaro::player
