#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"

namespace tolvaro {

class IEventParam;
class RedPointController;

// The red dot on the HUD's album button ("Bar/CardButton/RedPointHolder/RedPoint"): new cards
// since the album was last entered, plus the chests recycling can fill until the album has
// shown them once. The album panel hides the holder while the player is in it.
class CardEntrance : public Component {
  public:
    static constexpr const char* kHolderPath = "Bar/CardButton/RedPointHolder";

    Handle<RedPointController> redPoint;
    Handle<Node> redPointParent;

    // Attaches the entrance to the HUD's album button (once); null when the HUD has none.
    static CardEntrance* AttachTo(Node& hud);
    // The entrance of the open HUD, or null.
    static CardEntrance* Find();

    void Refresh();
    void showRedPoint(bool show);
    // The number the dot shows.
    int Shown() const { return _shown; }

  protected:
    void Awake() override;

  private:
    void OnRefresh(IEventParam*);
    int _shown = 0;
    ScopedConnections _connections;
};

}  // namespace tolvaro
