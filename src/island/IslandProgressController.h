#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Tween.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

class IEventParam;

// The bar above the player's island: the island's number, how many of its building steps are
// built and the chest its completion brings. It slides away while an island is completed.
class IslandProgressController : public Component {
  public:
    static constexpr float kHiddenOffset = 250;
    static constexpr double kMoveSeconds = 0.25;  // half the panels' switch time

    Handle<Image> progressBar, boxIcon;
    Handle<Text> progressLabel, islandLabel;

    // The widget from its template under `parent`; null (logged) without the template.
    static IslandProgressController* Create(Node& parent);

    void init();
    void refreshBuilding();
    void refreshBox();
    void moveAnim(bool show, bool anim);
    void Show();
    void Hide();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnBuildBuilding(IEventParam*);
    void OnGoToNextIsland(IEventParam*);

    float originOffset = 0;
    bool offsetInit = false;
    TweenHandle _move;
    ScopedConnections _connections;
};

}  // namespace tolvaro
