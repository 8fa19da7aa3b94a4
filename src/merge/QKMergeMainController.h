#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/ui/Input.h"
#include "engine/ui/Widgets.h"
#include "merge/WeaponTile.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class BubbleItemController;
class FlashItem;
class IEventParam;
class QKMergeTipController;
class WeaponItemController;

// The merge board screen (template "UI/Merge/MergeMain": "CloseButton", "StoreButton",
// "TipButton", "InfoButton", "Header" with "WeaponIcon", "LevelLabel", "BonusLabel" and
// "NextLabel", "Tabs" with "GunSelected", "ShovelSelected", "Gun" and "Shovel", "StarLabel",
// "GemLabel", "Central/Content" with "BackLayer", "DragLayer", "AnimLayer" and "GuideTarget",
// "Bubbles" and "TipLabel"). A drag moves a piece onto an empty cell, swaps it with a different
// piece, or merges it with the identical pieces touching the drop cell, previewed while
// dragging. Pieces whose cool-down has (nearly) ended are confirmed with the server once a
// second in one request; a tap finishes a piece free or opens the speed-up popup; a finished
// piece better than the worn one opens the wear popup. "TipButton" opens the worn piece's level
// tip below it, "InfoButton" the rules. A new player is led through the board by its tutorial
// steps (QKMergeGuide.cpp): one guide of the screen or its pieces at a time.
class QKMergeMainController : public UIPopupBase, public DragHandler {
  public:
    static constexpr std::string_view ClassName = "QKMergeMainController";
    using Action = std::function<void()>;
    // exchangeGridItem's answers.
    enum Exchange { Refused = 0, Moved = 1, Displaced = 2, Merged = 3 };
    static constexpr const char* kTipMerge3 = "Merge at least 3 identical items";
    static constexpr const char* kTipNoEmptyGrid = "there is no empty grid!";

    std::map<int32_t, Handle<WeaponItemController>> weaponDic;
    std::map<int32_t, Handle<Node>> gridItemLDic;
    std::map<int32_t, Handle<FlashItem>> flashItemDic;
    std::vector<Handle<BubbleItemController>> bubbles;
    Handle<WeaponItemController> dragGo;
    bool dragFlag = false;
    Vector3 dragBeginPos;
    double dragStayTime = -1;
    int32_t mergeAnimIndex = -1;
    std::vector<Handle<WeaponItemController>> canMergeWeaponItemList;
    std::set<int64_t> upgradeDic;
    int32_t originGems = 0;
    bool isGridCreated = false;
    Action closeCallback;
    bool _isInTip = false;                  // the floating tip label is showing
    Handle<QKMergeTipController> levelTip;  // the level tip while it is open
    // Tutorial steps in progress: the first merge of three, the merge of five, the new
    // equipment's bonus and the way back from the board.
    bool _guidingMerge = false;
    bool _guidingMerge5 = false;
    bool _guidingNewEquip = false;
    bool _guidingGoBack = false;

    Handle<Node> backLayer, dragLayer, animLayer, content, central, bubbleStrip, guideTarget,
        closeButton;
    Handle<Image> weaponIcon;
    Handle<Text> levelLabel, bonusLabel, nextLabel, starLabel, gemLabel, tipLabel;
    Handle<Node> tabBtns[4];  // selected gun, selected shovel, plain gun, plain shovel
    Handle<Node> tipButton;

    // Opens the board; `closeCallback` runs when the screen is destroyed.
    static QKMergeMainController* createAndPopup(Action closeCallback = {});

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void refreshUI();
    void refreshTab();
    void updateUpgradeTime();
    void createBubbles();
    void addMoveTips(const std::string& text);
    void setStarNum(int64_t star);
    void refreshGemNum(int32_t gems, bool anim);
    void onClose();
    void onClickTabCannon();
    void onClickTabShovel();
    void onClickStore();
    // The level tip of the current tab's worn piece, unless one is open already.
    void onClickTip();
    void onClickInfo();
    void OnClickItemFree(WeaponItemController& controller);
    void OnPointerClick(WeaponItemController& controller);
    int exchangeGridItem(int32_t fromIndex, int32_t toIndex);
    // The cell whose touch image holds the world point; -1 for none.
    int32_t CellAt(Vector2 worldPoint) const;
    // A cell's place in the board's content, relative to its centre.
    Vector3 CellPosition(int32_t index) const;
    WeaponItemController* ViewAt(int32_t index) const;
    // The cell's touch image.
    Node* CellNode(int32_t index) const;

    // ---- the tutorial (QKMergeGuide.cpp) ----
    // On opening: step 202, the guided merge of the three pieces from cell 0 onto cell 2.
    void checkMergeGuide();
    // When the wear popup has closed: step 204 (the header's new bonus, then step 205), or
    // once that is finished step 207 (the way back).
    void checkNewEquipGuide();
    // After step 204: step 205, the guided merge of the five pieces on cells 3 to 7.
    void checkMerge5Guide();
    // A tutorial step of this screen or of one of its pieces is in progress.
    bool GuideRunning() const;
    // A piece's countdown step may begin: no other guide runs, and the screen is not opening
    // (where the merge step goes first).
    bool CountdownGuideMayStart() const { return !_opening && !GuideRunning(); }

    void OnBeginDrag(Vector2 point) override;
    void OnDrag(Vector2 point) override;
    void OnEndDrag(Vector2 point) override;

  protected:
    void OnDestroy() override;

  private:
    // During the guided merges only the guided piece may be dragged and only the guided cells
    // count as drops; any other drop cell counts as none (-1).
    bool GuideAllowsDrag(int32_t cell) const;
    int32_t GuidedDropCell(int32_t cell) const;
    // A merge ends the guided merges, each reporting its step.
    void EndMergeGuides();
    // Takes this screen's guides off the screen without reporting them and ends its pieces'
    // countdown steps: the screen closes, or an error notice must be in reach.
    void StopGuides();
    // Puts the tutorial's drag target over the cells `first` to `last`.
    Node* PlaceGuideTarget(int32_t first, int32_t last);
    WeaponItemController* MakeView(int32_t index);
    void ShowPreview(int32_t target);
    void StopPreview(bool snap);
    void AnimateMerge(const std::vector<WeaponTile>& group, const std::vector<WeaponTile>& filled,
                      int64_t draggedGuid);
    void OnBubbleClick(BubbleItemController& bubble);
    void ClearViews();
    void OnItemChanged(IEventParam* param);
    void OnMergeError(IEventParam* param);
    void OnMergeSpeedEnd(IEventParam* param);
    void OnMergeUpgradeEnd(IEventParam* param);
    void OnMergeGetNewEquip(IEventParam* param);
    void FinishPieces(const std::vector<int32_t>& cells);
    void RunCloseCallback();

    ScopedConnections _connections;
    TimerHandle timer;
    TimerHandles _timers;
    bool _logicScenePushed = false;
    bool _closing = false;
    bool _opening = false;
};

}  // namespace tolvaro
