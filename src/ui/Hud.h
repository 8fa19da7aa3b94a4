#pragma once

#include "engine/Node.h"

namespace tolvaro {

class Component;
class IEventParam;
class StarController;

// What the screens and features below the HUD (src/hud) need of it: the nodes their flying
// rewards aim at, its edges and bottom bar, its tutorial pointers and its icon columns. The HUD
// implements it and registers itself for its lifetime. Main thread only.
class Hud {
  public:
    // The HUD while it lives; null before the player scene first opened it.
    static Hud* Current();
    // Its root node, under which the entrances the player scene attaches find themselves.
    static Node* CurrentRoot();

    // Where flying coins (the counter's image, else the counter), stars, level rewards and
    // equipment land, and the side-menu button; null when the template lacks the node.
    virtual Node* CoinTarget() const = 0;
    virtual StarController* Stars() const = 0;
    virtual Node* LevelUpRewardTarget() const = 0;
    virtual Node* EquipEntranceNode() const = 0;
    virtual Node* MenuButton() const = 0;

    // The bottom bar and the edges: the time a panel switch takes, the switch as if the
    // player tapped panel `index`'s button, the edges shown or hidden, and a refresh of both.
    virtual float SwitchPanelTime() const = 0;
    virtual void onClickBottomButton(int index) = 0;
    enum class Edges { Hidden, Shown };
    enum class Motion { Instant, Animated };
    virtual void showEdgeNode(Edges edges, Motion motion) = 0;
    virtual void Refresh(IEventParam* param) = 0;

    // The tutorial's pointers on the HUD.
    virtual void RefreshGuide() = 0;
    virtual void GuideToSlot() = 0;
    virtual void guideToSlotOver() = 0;
    // Whether the swipe-left pointer shows.
    virtual bool GuidesSwipeLeft() const = 0;
    // Whether a tutorial step holds the HUD's buttons.
    virtual void SetGuideFlag(bool on) = 0;

    // The icon columns: the offer column made again, and an event's icon.
    virtual void createPackIcon() = 0;
    virtual Vector3 getActivityEntrancePos(int activityId) const = 0;
    virtual bool hasActivityEntrance(int activityId) const = 0;

  protected:
    // Makes `self` (the HUD's own component) the current HUD until it is destroyed.
    static void Register(Component& self);
    ~Hud() = default;
};

}  // namespace tolvaro
