#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/IEventParam.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "ui/Hud.h"
#include "ui/PanelEnum.h"
#include "ui/UIBase.h"

namespace tolvaro {

class CurrencyController;
class RedPointController;
class StarController;

// The heads-up display of the player scene: counters, the shield row, the side-menu and
// daily-wheel buttons, the event and offer icon columns and the bottom bar of the five panels,
// with the swipe gesture that moves between those panels. Created once by the first OpenPanel
// and permanent from then on; the player scene calls Init each time it is entered.
// Main thread only.
class TopUIController : public UIPanelBase, public Hud {
  public:
    static constexpr std::string_view ClassName = "TopUIController";
    static constexpr int kPanelCount = 5;
    static constexpr int kEdgeCount = 6;
    static constexpr int kMaxShields = 5;
    // Bottom bar: 640 units split in sixths; the selected button takes two.
    static constexpr float kBarUnit = 106.666664f;
    static constexpr float kBarLeft = -320;
    static constexpr float kBottomHiddenOffset = -200;

    // Widgets, bound from the template once.
    Handle<CurrencyController> currencyController;
    Handle<Node> menuBtnObj;
    Handle<RedPointController> menuRedPoint;
    Handle<StarController> starCtrl;
    Handle<Image> shieldBack;
    std::array<Handle<Image>, kMaxShields> shieldArr;
    Handle<Node> attackProtectNode;
    Handle<Text> attackProtectLabel;
    Handle<Node> buttonGoDailyWheel;
    Handle<Node> equipEntrance;
    Handle<Node> videoSpinController;
    Handle<Node> videoCoinController;
    Handle<Node> activityNode;
    Handle<Node> rechargeNode;
    Handle<Node> slotGroup;
    Handle<Node> bottomCenter;
    Handle<Node> bottomHolder;
    Handle<Node> levelUpRewardNode;
    Handle<Node> guideSwipeLeftObj;
    Handle<Node> bottomSelect;
    std::array<Handle<Node>, kPanelCount> splitLineList;
    std::array<Handle<Node>, kPanelCount> bottomButtonList;
    std::array<Handle<Node>, kPanelCount> bottomButtonNodeList;
    std::array<Handle<Node>, kPanelCount> bottomLabelList;
    std::array<Handle<Node>, kEdgeCount> EdgeNodeList;

    std::array<float, kEdgeCount> edgeIconOriginOffset{};
    // What waits for each edge's move to arrive; run too when a later move cuts it short.
    std::array<std::function<void()>, kEdgeCount> _edgeArrivals;
    std::array<int, 3> shieldOffset{42, 28, 21};
    std::map<std::string, Handle<Node>> rechargeIconDic;
    std::map<int, Handle<Node>> activityIconDic;
    int shieldCount = 0;
    bool shieldAnimFlag = false;
    int64_t attackProtectEndTime = 0;
    float switchPanelTime = 0.5f;
    bool guideFlag = false;
    bool guideSwipeLeftFlag = false;

    float moveSensitivity = 0;
    float changeSensitivity = 0;
    float normalAngleSensitivity = 40;
    float scrollViewAngleSensitivity = 30;
    float moveScreenScale = 0.95f;
    float edgeMoveScreenScale = 0.3f;

    TopUIController();

    using UIPanelBase::Init;
    void Init(const Args& args) override;
    void Open(const Args& args) override;
    // Opens the HUD (the first time) as the UI manager's HUD and inits it on `panelIndex`;
    // the player scene asks for this each time it is entered. Null when it could not open.
    static Node* OpenOverPlayerScene(int panelIndex);
    // Called each time the player scene is entered, with the panel it shows.
    void Init(int panelIndex);
    void Refresh(IEventParam* param) override;
    void RefreshGuide() override;

    void onClickBottomButton(int index) override;
    void onClickBottomShop() { onClickBottomButton(0); }
    void onClickBottomCard() { onClickBottomButton(1); }
    void onClickBottomSlot() { onClickBottomButton(2); }
    void onClickBottomBuild() { onClickBottomButton(3); }
    void onClickBottomRank() { onClickBottomButton(4); }
    bool canClick(bool stopAuto) const;
    void OnMoved(int panelIndex);
    bool isTouchMoved() const { return _moving; }
    bool moving() const { return _moving; }
    float getScreenMoveScale() const;
    bool canMoveScreen() const;
    void OnClickMenu();
    void onClickShop();
    void onClickDailyWheel();

    void refreshBottomButton(bool anim, bool reset);
    void showEdgeNode(Edges edges, Motion motion) override;
    void bottomCenterMove(bool anim);
    void edgeIconAnim(bool anim);
    void showBottomEdgeIcon(bool anim);

    void GuideToSlot() override;
    void guideToSlotOver() override;
    void GuideToBuild();

    // Shield row, attack protection, shield-gain animation and the side-menu red point.
    void refreshShield();
    void refreshAttackProtect();
    void refreshTimer();
    void onClickAttackProtect();
    void showShieldAnim(int shield, int toSpins);
    void OnItemChanged(IEventParam* param);
    void refreshMenuRedPoint();

    // Event and offer icon columns.
    void initActivityIcon();
    void createActivityIcon();
    void createPackIcon() override;
    void updateActivityIconPos();
    void onJoinActivity(IEventParam* param);
    void onShowShopChests(IEventParam* param);
    void onCreateNewActivity(IEventParam*) { createActivityIcon(); }
    void onCreateNewTriggerPack(IEventParam*) { createPackIcon(); }
    void onUpdateActivityIconPos(IEventParam*) { updateActivityIconPos(); }
    Vector3 getActivityEntrancePos(int activityId) const override;
    bool hasActivityEntrance(int activityId) const override;

    Node* CoinTarget() const override;
    StarController* Stars() const override;
    Node* LevelUpRewardTarget() const override { return levelUpRewardNode.Get(); }
    Node* EquipEntranceNode() const override { return equipEntrance.Get(); }
    Node* MenuButton() const override { return menuBtnObj.Get(); }
    float SwitchPanelTime() const override { return switchPanelTime; }
    bool GuidesSwipeLeft() const override { return guideSwipeLeftFlag; }
    void SetGuideFlag(bool on) override { guideFlag = on; }

    int bottomIndex() const { return _bottomIndex; }
    int lastBottomIndex() const { return _lastBottomIndex; }
    bool bottomAnimFlag() const { return _bottomAnimFlag; }
    int nextPanel() const { return _nextPanel; }
    // Shields the running animation still has to fly, merged from grants that came meanwhile.
    int pendingShieldAnim() const { return _pendingShields; }

    // Angle in degrees between `v` and the x axis; 0 for a vector too short to have one.
    static float AngleToRight(Vector2 v);
    // Left edge of bottom button `i` while `selected` is selected.
    static float BottomButtonLeft(int i, int selected);

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    void RegisterEvents();
    void UnregisterEvents();
    bool IsServerGuideFinish() const;
    // Hides or shows the tutorial's pointer while the store covers it.
    static void ShowGuideArrow(bool show);
    bool touchMoved() const;
    void disableUIFunction();
    void recoverUIFunction();
    void _showBottomEdgeIcon();
    // The HUD wants the spin entrance (slot screen) and the coin entrance (island screen).
    void WantVideoEntrances(bool spin, bool coin);
    void MoveEdge(int i, float target, bool anim, std::function<void()> onArrive = {});
    float EdgeHiddenOffset(int i) const;
    float EdgeValue(int i) const;
    void SetEdgeValue(int i, float value);
    void PlaceActivityIcon(Node& icon, int type, bool right);
    void startAttackProtectShow();
    void endAttackProtectShow();
    void SetShieldSprites(const char* sprite);
    void LandShield(int k, int count, int emptySlots, int lowest, Vector3 target);

    void OnEnterDailyWheel(IEventParam*);
    void OnExitDailyWheel(IEventParam*);
    void OnInitDailyWheel(IEventParam*);
    void onGiftsCountChange(IEventParam*);
    void onFriendCountChange(IEventParam*);
    void onBuildRandomBuilding(IEventParam*);

    bool _bound = false;
    bool _registeredEvents = false;
    bool _edgeOffsetsRead = false;
    int _bottomIndex = 2;
    int _lastBottomIndex = 2;
    bool _bottomAnimFlag = false;

    Vector2 _beginPos, _firstMoveVec, _currPos, _movedVec;
    bool _firstTouchMove = false;
    bool _touching = false;
    int _nextPanel = -1;
    bool _moving = false;
    Handle<Node> selectObject;

    TimerHandle _secondTimer;
    TimerHandle _buildGuideDelay;
    int _pendingShields = 0;
    int _pendingToSpins = 0;
    // Its event-bus listeners: they end with it.
    ScopedConnections _connections;
};

}  // namespace tolvaro
