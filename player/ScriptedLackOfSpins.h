#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "ui/UIPopupBase.h"

namespace tolvaro::player {

// The out-of-spins checks, as a spin without spins opens them: the discount spin product, the
// trigger pack (its window starts, its bundle is fetched from the content server and its icon
// joins the HUD's offer column), the social-network binding, the invitation and the more-spins
// video offer, each looked at and closed. True while they hold the player.
class ScriptedLackOfSpins {
  public:
    static constexpr double kLookSeconds = 0.5;

    bool Play();
    // True once the checks ended after each of their five popups was looked at and closed.
    bool Finished() const { return _done && _closed == kPopups; }

  private:
    static std::string Text(const tolvaro::Handle<tolvaro::Text>& label);

    tolvaro::Handle<tolvaro::UIPopupBase> _seen;
    double _since = 0;
    bool _started = false;
    bool _done = false;
    static constexpr int kPopups = 5;
    int _closed = 0;
};

}  // namespace tolvaro::player
