#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

class IEventParam;

// The HUD's wild-card button ("LeftGroup/WildCardEntrance" with "Badge/Label" and
// "TimeLabel"): shown while the bag holds an unexpired wild card, with their number and the
// time the first one has left. It looks again every second, so a wild card that expires while
// the HUD shows it takes the button away with it, and on "OnWildCardEvent" (one granted or
// exchanged). A tap opens the choice for the first wild card, unless the slot holds the player.
class QKWildCardEntryController : public Component {
  public:
    static constexpr std::string_view ClassName = "QKWildCardEntryController";
    static constexpr const char* kPath = "LeftGroup/WildCardEntrance";
    static constexpr double kRefreshSeconds = 1;

    Handle<Text> countLabel;
    Handle<Text> timeLabel;

    // Attaches the entrance to the HUD's button (once); null when the HUD has no such button.
    static QKWildCardEntryController* AttachTo(Node& hud);
    // The entrance of the open HUD, or null.
    static QKWildCardEntryController* Find();

    void Refresh();
    void onClick();
    // The number the badge shows (0 while hidden).
    int32_t Shown() const { return _shown; }

  private:
    // Binds once; the button starts hidden, so this cannot wait for Awake.
    void init();
    void OnWildCardEvent(IEventParam*);
    int32_t _shown = 0;
    bool _inited = false;
    TimerHandle _timer;
    ScopedConnection _wildCardEvent;
};

}  // namespace tolvaro
