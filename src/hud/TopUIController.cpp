/*
 * Runs the HUD around five panels numbered 0 to 4. Init(Args) binds the nodes and must come before
 * Init(int), which subscribes to events, records where the edge groups rest and places the bar.
 * Taps on the bar and completed swipes meet in onClickBottomButton, which changes _bottomIndex;
 * refreshBottomButton then moves the bar, switches the panel and slides the edge groups. Update
 * follows a swipe from press to release, and _bottomAnimFlag holds off new switches until the
 * bar's highlight has arrived. The tutorial and daily wheel handlers hide, show or restrict the
 * same parts.
 */
#include "hud/TopUIController.h"

#include <algorithm>
#include <cmath>

#include "core/DeviceHelper.h"
#include "core/EventManager.h"
#include "core/LogManager.h"
#include "core/SceneSwitcher.h"
#include "data/TableManager.h"
#include "engine/DeviceInfo.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/ScreenTemplate.h"
#include "hud/CurrencyController.h"
#include "hud/HudFeatures.h"
#include "merge/EquipEntranceController.h"
#include "profile/HProfileManager.h"
#include "social/FacebookManager.h"
#include "social/GiftsManager.h"
#include "store/ShopPanelController.h"
#include "store/StoreController.h"
#include "store/ads/AdManager.h"
#include "store/ads/VideoEntranceController.h"
#include "ui/GuideUtil.h"
#include "ui/RedPointController.h"
#include "ui/StarController.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr std::string_view kTag = "TopUIController";
// The position in this list is the panel index used throughout: 0 shop, 1 card, 2 slot, 3 build, 4
// rank. Reordering it would also break the numbers written out in the handlers and the two panel
// tests below.
constexpr const char* kButtonNames[TopUIController::kPanelCount] = {
    "ShopButton", "CardButton", "SlotButton", "BuildButton", "RankButton"};
// Entries 0 and 5, the top and the bar, move along y; 1 to 4 move along x. EdgeHiddenOffset,
// EdgeValue, SetEdgeValue and MoveEdge depend on this order.
constexpr const char* kEdgeNames[TopUIController::kEdgeCount] = {
    "Top", "LeftGroup", "RightGroup", "SlotGroup/LeftBottomGroup", "SlotGroup/RightBottomGroup",
    "Bar"};
constexpr float kSideHide = 150;

// The video entrance of kind T on `node`, added and started once.
template <class T>
void StartEntrance(Node* node) {
    if (!node)
        return;
    T* entrance = node->GetComponent<T>();
    if (!entrance)
        entrance = &node->AddComponent<T>();
    entrance->init();
}

// Panels 0, 1 and 4 scroll, so a swipe has to hold their scroll, and the top and side groups slide
// away while one of them is selected. The other two, 2 and 3, keep those groups on screen.
bool IsListPanel(int panel) {
    return panel == 0 || panel == 1 || panel == 4;
}

bool IsSlotOrIsland(int panel) {
    return panel == 2 || panel == 3;
}

// The widget on `node`, added when the template did not bring it.
template <class T>
Handle<T> Attach(Node* node) {
    if (!node)
        return {};
    if (T* own = node->GetComponent<T>())
        return Handle<T>(own);
    return Handle<T>(&node->AddComponent<T>());
}

// A list panel's scroll is held while a swipe moves the panels.
void SetPanelScroll(int panel, bool enabled) {
    if (IsListPanel(panel))
        hud::SetPanelScroll(panel, enabled);
}

void SetActive(const Handle<Node>& node, bool active) {
    if (Node* n = node.Get())
        n->SetActive(active);
}

}  // namespace

// Falls back to the currency display's own node when it has no image holder; null means there is
// no currency display.
Node* TopUIController::CoinTarget() const {
    CurrencyController* coins = currencyController.Get();
    if (!coins)
        return nullptr;
    return coins->CoinImageHolder ? coins->CoinImageHolder : &coins->node();
}

StarController* TopUIController::Stars() const {
    return starCtrl.Get();
}

// The HUD is stored in UIManager before Init(int) runs, so the handle is already set during that
// setup. Returns null when the panel could not be opened.
Node* TopUIController::OpenOverPlayerScene(int panelIndex) {
    UIManager& ui = UIManager::Instance();
    auto* hud = ui.OpenPanel<TopUIController>();
    if (!hud)
        return nullptr;
    ui.topUIController = Handle<Component>(hud);
    hud->Init(panelIndex);
    return &hud->node();
}

TopUIController::TopUIController() {
    Register(*this);
    const float width = static_cast<float>(std::max(DeviceInfo::Get().screenWidth, 0));
    // Both thresholds follow the screen's width: at 1080 a swipe starts after 21.6 and changes the
    // panel beyond 108. Update compares them with the pointer's movement before any scaling.
    moveSensitivity = width * 0.02f;
    changeSensitivity = width * 0.1f;
}

void TopUIController::Init(const Args& args) {
    UIPanelBase::Init(args);
    NodeBinder bind(node(),
                    loader().PrefabName.empty() ? std::string(ClassName) : loader().PrefabName);
    currencyController = Attach<CurrencyController>(bind.Find("Top/Coins"));
    starCtrl = Attach<StarController>(bind.Find("Top/Star"));
    menuBtnObj = bind.Find("Top/MenuButton");
    menuRedPoint = bind.Get<RedPointController>("Top/MenuButton/RedPoint");
    if (RedPointController* red = menuRedPoint.Get())
        red->numText = Handle<Text>(bind.Get<Text>("Top/MenuButton/RedPoint/Num"));
    shieldBack = bind.Get<Image>("Top/Shield");
    for (int i = 0; i < kMaxShields; ++i)
        shieldArr[i] = bind.Get<Image>("Top/Shield/Icon" + std::to_string(i));
    attackProtectNode = bind.Find("Top/Shield/AttackProtect");
    attackProtectLabel = bind.Get<Text>("Top/Shield/AttackProtect/Label");
    buttonGoDailyWheel = bind.Find("LeftGroup/DailyWheelButton");
    rechargeNode = bind.Find("LeftGroup/RechargeNode");
    activityNode = bind.Find("RightGroup/ActivityNode");
    slotGroup = bind.Find("SlotGroup");
    equipEntrance = bind.Find("SlotGroup/LeftBottomGroup/EquipEntrance");
    videoCoinController = bind.Find("SlotGroup/LeftBottomGroup/VideoCoin");
    videoSpinController = bind.Find("SlotGroup/RightBottomGroup/VideoSpin");
    bottomCenter = bind.Find("Bar");
    bottomHolder = bind.Find("Bar/Holder");
    bottomSelect = bind.Find("Bar/Select");
    levelUpRewardNode = bind.Find("LevelUpRewardNode");
    guideSwipeLeftObj = bind.Find("GuideSwipeLeft");
    for (int i = 0; i < kPanelCount; ++i) {
        const std::string button = std::string("Bar/") + kButtonNames[i];
        bottomButtonNodeList[i] = bind.Find(button);
        bottomButtonList[i] = bind.Find(button + "/Icon");
        bottomLabelList[i] = bind.Find(button + "/Label");
        splitLineList[i] = bind.Find("Bar/Split" + std::to_string(i));
    }
    for (int i = 0; i < kEdgeCount; ++i)
        EdgeNodeList[i] = bind.Find(kEdgeNames[i]);
    // A failed lookup does not stop the HUD; Init(int) logs it, and the handlers check their nodes
    // one by one.
    _bound = bind.ok();

    // A missing node is passed over here, so the remaining buttons still get their handlers.
    auto onClick = [&](const Handle<Node>& target, void (TopUIController::*handler)()) {
        if (Node* n = target.Get()) {
            BindClick(n->GetComponent<Button>(), this, handler);
        }
    };
    onClick(bottomButtonNodeList[0], &TopUIController::onClickBottomShop);
    onClick(bottomButtonNodeList[1], &TopUIController::onClickBottomCard);
    onClick(bottomButtonNodeList[2], &TopUIController::onClickBottomSlot);
    onClick(bottomButtonNodeList[3], &TopUIController::onClickBottomBuild);
    onClick(bottomButtonNodeList[4], &TopUIController::onClickBottomRank);
    onClick(menuBtnObj, &TopUIController::OnClickMenu);
    onClick(buttonGoDailyWheel, &TopUIController::onClickDailyWheel);
    onClick(attackProtectNode, &TopUIController::onClickAttackProtect);
    onClick(Handle<Node>(bind.Find("Top/ShopButton")), &TopUIController::onClickShop);
}

void TopUIController::Open(const Args& args) {
    UIPanelBase::Open(args);
    SetPermanent(true);
}

void TopUIController::Init(int panelIndex) {
    if (!_bound)
        Log::Error(kTag, "Init(): the template lacks parts of the HUD; those parts stay idle");
    RegisterEvents();
    RefreshGuide();
    SetActive(buttonGoDailyWheel, hud::CanShowDailyWheelEntrance());
    Refresh(nullptr);
    initActivityIcon();
    AdManager::Instance().init();
    StartEntrance<VideoSpinEntranceController>(videoSpinController.Get());
    StartEntrance<VideoCoinEntranceController>(videoCoinController.Get());
    EquipEntranceController::AttachTo(node());
    GiftsManager::Instance().initGiftsRedCount();
    // Read once, and before bottomCenterMove can shift the bar. A later reading could take a
    // hidden position for the resting one, and each following move would start from the wrong
    // base.
    if (!_edgeOffsetsRead) {
        for (int i = 0; i < kEdgeCount; ++i)
            edgeIconOriginOffset[i] = EdgeValue(i);
        _edgeOffsetsRead = true;
    }
    bottomCenterMove(false);
    // Index 0 or one out of range leaves the stored indices as they are. Otherwise both get the
    // same value, so the first placement does not look like a change of panel.
    if (panelIndex > 0 && panelIndex < kPanelCount) {
        _bottomIndex = panelIndex;
        _lastBottomIndex = panelIndex;
    }
    refreshBottomButton(false, false);
}

// Also the listener for a successful purchase, hence the unused parameter. The equip entrance
// needs both its function opened and its guide step finished.
void TopUIController::Refresh(IEventParam*) {
    if (StarController* stars = starCtrl.Get())
        stars->Refresh();
    refreshShield();
    SetActive(equipEntrance, TableManager::isFunctionOpen("equip") &&
                                 GuideUtil::IsGuideFinished(GuideStep::EquipEntry));
}

bool TopUIController::IsServerGuideFinish() const {
    return GuideUtil::IsServerGuideFinish();
}

void TopUIController::RefreshGuide() {
    SetActive(menuBtnObj, IsServerGuideFinish());
    SetActive(buttonGoDailyWheel, hud::CanShowDailyWheelEntrance());
}

// The album's store button: the shop panel, scrolled to its card chests.
void TopUIController::onShowShopChests(IEventParam*) {
    // The shop panel is looked up before switching, so without one the event changes nothing on
    // screen.
    ShopPanelController* shop = hud::ShopPanel();
    if (!shop)
        return;
    onClickBottomShop();
    shop->scrollToView(StoreController::kOpenAtCardChests);
}

void TopUIController::RegisterEvents() {
    // The guard covers the pad layout and the timer as well as the listeners, so a repeated
    // Init(int) neither subscribes twice nor starts a second timer.
    if (_registeredEvents)
        return;
    _registeredEvents = true;
    auto& events = EventManager::Instance();
    using K = EventManager::Keys;
    _connections += events.AddListener(K::ItemChanged, this, &TopUIController::OnItemChanged);
    _connections += events.AddListener(K::OnPurchaseSuccess, this, &TopUIController::Refresh);
    _connections +=
        events.AddListener(K::GiftsCountRefresh, this, &TopUIController::onGiftsCountChange);
    _connections +=
        events.AddListener(K::FriendCountRefresh, this, &TopUIController::onFriendCountChange);
    _connections +=
        events.AddListener(K::OnEnterDailyWheel, this, &TopUIController::OnEnterDailyWheel);
    _connections +=
        events.AddListener(K::OnExitDailyWheel, this, &TopUIController::OnExitDailyWheel);
    _connections +=
        events.AddListener(K::OnInitDailyWheel, this, &TopUIController::OnInitDailyWheel);
    _connections += events.AddListener(K::JoinActivity, this, &TopUIController::onJoinActivity);
    _connections +=
        events.AddListener(K::CreateNewActivity, this, &TopUIController::onCreateNewActivity);
    _connections +=
        events.AddListener(K::CreateNewTriggerPack, this, &TopUIController::onCreateNewTriggerPack);
    _connections += events.AddListener(K::UpdateActivityIconPos, this,
                                       &TopUIController::onUpdateActivityIconPos);
    _connections +=
        events.AddListener(K::BuildRandomBuilding, this, &TopUIController::onBuildRandomBuilding);
    _connections += events.AddListener(K::ShowShopChests, this, &TopUIController::onShowShopChests);

    if (DeviceHelper::Instance().IsPad()) {
        if (Node* holder = bottomHolder.Get())
            holder->transform().size.y = 70;
        // The pad scale and height are set once here. They last because refreshBottomButton
        // changes only the width and x of these nodes; its scaling goes to the icons inside them.
        for (const auto& button : bottomButtonNodeList) {
            if (Node* n = button.Get()) {
                n->transform().scale = {0.77f, 0.77f, 1};
                n->transform().position.y = -15;
            }
        }
    }
    // The callback holds a handle, not a bare pointer, and does nothing once the HUD is gone.
    Handle<TopUIController> self(this);
    _secondTimer = Timer::Repeat(1.0, [self] {
        if (self)
            self->refreshTimer();
    });
    refreshAttackProtect();
}

void TopUIController::UnregisterEvents() {
    _connections.Clear();
}

void TopUIController::OnDestroy() {
    UnregisterEvents();
    _secondTimer.Cancel();
    _buildGuideDelay.Cancel();
    UIPanelBase::OnDestroy();
}

// --- Buttons -------------------------------------------------------------------------------

bool TopUIController::canClick(bool stopAuto) const {
    // With stopAuto set, the question itself stops the slot's auto-spin. The slot is asked first,
    // so this happens even when the island's building then refuses the click.
    return !hud::SlotHolds(stopAuto) && !hud::IslandBuilding();
}

void TopUIController::onClickBottomButton(int index) {
    // The range test comes before canClick, so a bad index never disturbs the auto-spin. The test
    // for the current panel comes after it, so tapping the slot button while on the slot still
    // stops the auto-spin.
    if (index < 0 || index >= kPanelCount || !canClick(true) || index == _bottomIndex ||
        _bottomAnimFlag)
        return;
    _bottomIndex = index;
    refreshBottomButton(true, false);
    // Updated only after the refresh, which needs the old value: going from 2 to 3, the edge
    // animation must see last 2 and current 3 to recognise a change between slot and island.
    _lastBottomIndex = _bottomIndex;
}

// Gives a finished swipe the same path as a tap. Here the auto-spin is asked to stop, whereas
// canMoveScreen, asked at the press, leaves it running.
void TopUIController::OnMoved(int panelIndex) {
    if (panelIndex >= 0 && panelIndex < kPanelCount && canClick(true))
        onClickBottomButton(panelIndex);
}

void TopUIController::OnClickMenu() {
    if (canClick(true))
        hud::OpenMenu();
}

void TopUIController::onClickShop() {
    if (guideSwipeLeftFlag)
        return;
    if (IsServerGuideFinish()) {
        const std::string scene =
            SceneSwitcher::Current() ? SceneSwitcher::Current()->getShowSceneName() : "";
        // Over the daily wheel the store opens as a popup; elsewhere the button just selects the
        // shop panel.
        if (scene != "daily_wheel") {
            onClickBottomButton(0);
            return;
        }
        StoreController::createAndPopup(StoreController::kOpenAtTop, nullptr, nullptr);
        return;
    }
    // During the tutorial the guide arrow would lie over the store, so it is hidden first and
    // brought back by the store's callback.
    ShowGuideArrow(false);
    StoreController::createAndPopup(StoreController::kOpenAtTop, nullptr,
                                    [] { ShowGuideArrow(true); });
}

void TopUIController::onClickDailyWheel() {
    if (canClick(true))
        hud::SwitchDailyWheel();
}

// --- Swipe gesture -------------------------------------------------------------------------

bool TopUIController::canMoveScreen() const {
    if (guideFlag)
        return false;
    // Before the server guide is finished, swiping is locked except in the step that teaches it,
    // which sets guideSwipeLeftFlag.
    if (!IsServerGuideFinish() && !guideSwipeLeftFlag)
        return false;
    // Asks with false because this runs on a mere press, which must not stop the auto-spin.
    if (_bottomAnimFlag || !canClick(false))
        return false;
    if (!hud::PlayerSceneOnDisplay())
        return false;
    return UIManager::Instance().canTouchPanel();
}

// Unsigned angle to the positive x axis, from 0 to 180 degrees: (5, 0) gives 0, (0, 5) and (0, -5)
// give 90, (-5, 0) gives 180. A vector of almost no length gives 0 and avoids the division.
float TopUIController::AngleToRight(Vector2 v) {
    const double length = std::sqrt(double{v.x} * v.x + double{v.y} * v.y);
    if (length < 1e-15)
        return 0;
    // Rounding can push the quotient slightly past 1, where acos would return NaN.
    const double cosine = std::clamp(v.x / length, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846);
}

// Accepts a start close to horizontal in either direction: with a limit of 30, angles up to 30 and
// from 150 pass. List panels have their own limit, because a steeper drag there belongs to the
// scrolling list.
bool TopUIController::touchMoved() const {
    const float a =
        IsSlotOrIsland(_bottomIndex) ? normalAngleSensitivity : scrollViewAngleSensitivity;
    const float theta = AngleToRight(_firstMoveVec);
    return theta <= a || (theta >= 180 - a && theta <= 180);
}

// Dragging right on panel 0 or left on panel 4 leads to no neighbour and uses the edge scale. The
// first direction decides, so the scale does not change when the finger turns back.
float TopUIController::getScreenMoveScale() const {
    if ((_bottomIndex == 4 && _firstMoveVec.x < 0) || (_bottomIndex == 0 && _firstMoveVec.x > 0))
        return edgeMoveScreenScale;
    return moveScreenScale;
}

void TopUIController::Update() {
    if (Pointer::GetDown()) {
        // A refused press returns before _touching is set, so the drag that follows it moves
        // nothing.
        if (!canMoveScreen())
            return;
        if (!_touching) {
            _touching = true;
            _nextPanel = -1;
            _moving = false;
            _beginPos = Pointer::position();
            _firstTouchMove = false;
        }
    }
    if (_touching) {
        _currPos = Pointer::position();
        _movedVec = {_currPos.x - _beginPos.x, _currPos.y - _beginPos.y};
        const float moved2 = _movedVec.x * _movedVec.x + _movedVec.y * _movedVec.y;
        // Squared lengths save the root: more than 4 means a distance above 2. The direction is
        // taken once per touch, so a drag that starts steeply does not turn into a swipe later.
        if (!_firstTouchMove && moved2 > 4) {
            _firstMoveVec = _movedVec;
            _firstTouchMove = true;
        }
        if (!_moving && moved2 >= moveSensitivity * moveSensitivity && _firstTouchMove &&
            touchMoved()) {
            _moving = true;
            // The neighbours are passed unchecked: on panel 0 they are -1 and 1, on panel 4 they
            // are 3 and 5.
            hud::PreShowPanel(_bottomIndex - 1, _bottomIndex + 1);
            disableUIFunction();
        }
        if (_moving) {
            float posX =
                _movedVec.x * DeviceHelper::Instance().getScreenScale() * getScreenMoveScale();
            // The guided swipe goes one way: the panels follow the finger to the right only, and
            // below only the previous panel can become the target.
            if (guideSwipeLeftFlag)
                posX = std::max(0.0f, posX);
            hud::MovePanel(posX);
            // Worked out afresh on each update, so dragging back cancels the change. With a
            // threshold of 108 on panel 2, a movement of 120 to the right selects 1, and returning
            // to 50 gives -1 again.
            _nextPanel = -1;
            if (std::fabs(_movedVec.x) > changeSensitivity) {
                if (_movedVec.x > 0)
                    _nextPanel = _bottomIndex - 1;
                else if (!guideSwipeLeftFlag)
                    _nextPanel = _bottomIndex + 1;
            }
        }
    }
    if (Pointer::GetUp() && _touching) {
        if (_moving) {
            // Has to come before OnMoved, which changes _bottomIndex; the scroll would otherwise
            // be given back to the new panel and stay held on the old one.
            recoverUIFunction();
            // Too short a swipe, or one past either end such as target 5 from panel 4, returns to
            // the current panel with the reset form of the refresh.
            if (_nextPanel < 0 || _nextPanel >= kPanelCount || _nextPanel == _bottomIndex)
                refreshBottomButton(true, true);
            else
                OnMoved(_nextPanel);
        }
        _moving = false;
        _nextPanel = -1;
        _firstTouchMove = false;
        _touching = false;
    }
}

void TopUIController::disableUIFunction() {
    SetPanelScroll(_bottomIndex, false);
    // The button under the finger is switched off so that lifting it after a swipe does not count
    // as a click. It is remembered by handle, since it may be destroyed before the release.
    if (Node* pressed = Pointer::pressedObject()) {
        if (auto* button = pressed->GetComponent<Button>()) {
            button->interactable = false;
            selectObject = Handle<Node>(pressed);
        }
    }
}

void TopUIController::recoverUIFunction() {
    SetPanelScroll(_bottomIndex, true);
    if (Node* kept = selectObject.Get()) {
        if (auto* button = kept->GetComponent<Button>())
            button->interactable = true;
    }
    // Dropping the handle keeps a later swipe that began on no button from enabling this one
    // again.
    selectObject.Reset();
}

// --- Bottom bar and edge groups -----------------------------------------------------------

float TopUIController::BottomButtonLeft(int i, int selected) {
    // The selected button is two units wide, so those to its right shift by one. With panel 2
    // selected, the left edges lie 0, 1, 2, 4 and 5 units from kBarLeft.
    return kBarLeft + i * kBarUnit + (selected < i ? kBarUnit : 0);
}

void TopUIController::refreshBottomButton(bool anim, bool reset) {
    const int s = _bottomIndex;
    // Centre of the highlight, two units left of the middle for panel 0, in the middle for panel 2
    // and two units right for panel 4.
    const float highlightX = (s - 2) * kBarUnit;
    for (int i = 0; i < kPanelCount; ++i) {
        const bool selected = i == s;
        const float width = selected ? 2 * kBarUnit : kBarUnit;
        const float left = BottomButtonLeft(i, s);
        Node* holder = bottomButtonNodeList[i].Get();
        Node* split = splitLineList[i].Get();
        Node* icon = bottomButtonList[i].Get();
        if (holder)
            holder->transform().size.x = width;
        // A swipe that returns has not changed the selection, so labels, icons and positions are
        // left alone; only the highlight, the panels and the edge groups are handled below.
        if (anim && reset)
            continue;
        SetActive(bottomLabelList[i], selected);
        if (icon)
            icon->transform().position.y = selected ? 45.0f : 0.0f;
        if (anim) {
            if (icon) {
                if (selected) {
                    Handle<Node> iconHandle(icon);
                    // The chosen icon grows to 1.1 and settles at 1.0, 0.15 seconds each way. The
                    // second step looks the icon up again, as it may be gone by then.
                    DOScale(*icon, 1.1f, 0.15, Ease::Linear, [iconHandle] {
                        if (Node* n = iconHandle.Get())
                            DOScale(*n, 1.0f, 0.15);
                    });
                } else {
                    icon->transform().scale = {0.8f, 0.8f, 0.8f};
                }
            }
            if (holder) {
                Vector3 to = holder->transform().position;
                to.x = left + width / 2;
                DOLocalMove(*holder, to, switchPanelTime);
            }
            if (split) {
                Vector3 to = split->transform().position;
                to.x = left + width;
                DOLocalMove(*split, to, switchPanelTime);
            }
        } else {
            if (icon) {
                const float scale = selected ? 1.0f : 0.8f;
                icon->transform().scale = {scale, scale, scale};
            }
            if (holder)
                holder->transform().position.x = left + width / 2;
            if (split)
                split->transform().position.x = left + width;
        }
    }
    if (Node* select = bottomSelect.Get()) {
        if (anim) {
            // While this is set, taps and swipes are refused. It is raised only when the highlight
            // exists, because the end of the highlight's move is what clears it.
            _bottomAnimFlag = true;
            Vector3 to = select->transform().position;
            to.x = highlightX;
            Handle<TopUIController> self(this);
            DOLocalMove(*select, to, switchPanelTime, Ease::OutSine, [self] {
                if (self)
                    self->_bottomAnimFlag = false;
            });
        } else {
            select->transform().position.x = highlightX;
        }
    }
    hud::SwitchToPanel(s, anim, _lastBottomIndex);
    edgeIconAnim(anim);
}

// Signed shift from the resting place to the hidden one, along the axis that edge moves on: left
// groups get -150, the top and the right groups +150, the bar its own distance.
float TopUIController::EdgeHiddenOffset(int i) const {
    switch (i) {
        case 0:
            return kSideHide;
        case 1:
        case 3:
            return -kSideHide;
        case 2:
        case 4:
            return kSideHide;
        default:
            return kBottomHiddenOffset;
    }
}

float TopUIController::EdgeValue(int i) const {
    const Node* n = EdgeNodeList[i].Get();
    if (!n)
        return 0;
    return (i == 0 || i == 5) ? n->transform().position.y : n->transform().position.x;
}

void TopUIController::SetEdgeValue(int i, float value) {
    if (Node* n = EdgeNodeList[i].Get()) {
        if (i == 0 || i == 5)
            n->transform().position.y = value;
        else
            n->transform().position.x = value;
    }
}

// Moves one edge group to an absolute position and calls onArrive there. Without animation the
// callback runs before this returns; with a missing node it does not run.
void TopUIController::MoveEdge(int i, float target, bool anim, std::function<void()> onArrive) {
    Node* n = EdgeNodeList[i].Get();
    if (!n)
        return;
    // Ends the move in progress, so two tweens do not pull the same node to different targets.
    Tween::Kill(n);
    // A move cut short still lands what waited for it (the icons swapped behind the edge).
    if (auto pending = std::exchange(_edgeArrivals[i], nullptr)) {
        // The callback was taken out of its slot first, so a nested MoveEdge finds nothing pending
        // and cannot call it again. It may have started a new move of this node, as the return in
        // showBottomEdgeIcon does, hence the second Kill.
        pending();
        Tween::Kill(n);
    }
    if (!anim) {
        SetEdgeValue(i, target);
        if (onArrive)
            onArrive();
        return;
    }
    Vector3 to = n->transform().position;
    if (i == 0 || i == 5)
        to.y = target;
    else
        to.x = target;
    // Kept in a member rather than in the tween's callback, so that the next MoveEdge can find and
    // run it when this move is cut short.
    _edgeArrivals[i] = std::move(onArrive);
    Handle<TopUIController> self(this);
    // Half the panel's time, so that a group going out and coming back takes as long as one panel
    // switch.
    DOLocalMove(*n, to, switchPanelTime * 0.5, Ease::Linear, [self, i] {
        if (self)
            if (auto arrived = std::exchange(self->_edgeArrivals[i], nullptr))
                arrived();
    });
}

// Loops over edges 0 to 4 only; the bar stays in place whichever panel is selected.
void TopUIController::edgeIconAnim(bool anim) {
    const bool hide = IsListPanel(_bottomIndex);
    if (!anim) {
        for (int i = 0; i < 5; ++i)
            MoveEdge(i, edgeIconOriginOffset[i] + (hide ? EdgeHiddenOffset(i) : 0), false);
        showBottomEdgeIcon(false);
        return;
    }
    // Between slot and island the top and the side groups stay; just the two bottom groups leave,
    // change their contents and return.
    if (IsSlotOrIsland(_bottomIndex) && IsSlotOrIsland(_lastBottomIndex) &&
        _bottomIndex != _lastBottomIndex) {
        showBottomEdgeIcon(true);
        return;
    }
    // Coming from a list panel the groups are still off screen, so their contents can be changed
    // before they slide in.
    if (IsSlotOrIsland(_bottomIndex))
        _showBottomEdgeIcon();
    for (int i = 0; i < 5; ++i)
        MoveEdge(i, edgeIconOriginOffset[i] + (hide ? EdgeHiddenOffset(i) : 0), true);
}

void TopUIController::showBottomEdgeIcon(bool anim) {
    if (!IsSlotOrIsland(_bottomIndex))
        return;
    if (!anim) {
        _showBottomEdgeIcon();
        return;
    }
    Handle<TopUIController> self(this);
    // The contents are swapped when the left group has gone out, at the same time as the right
    // one, so the change is not seen. A group resting at 40 goes to -110 and back.
    MoveEdge(3, edgeIconOriginOffset[3] - kSideHide, true, [self] {
        if (!self)
            return;
        self->_showBottomEdgeIcon();
        self->MoveEdge(3, self->edgeIconOriginOffset[3], true);
    });
    MoveEdge(4, edgeIconOriginOffset[4] + kSideHide, true, [self] {
        if (self)
            self->MoveEdge(4, self->edgeIconOriginOffset[4], true);
    });
}

// The island shows the coin video; the slot shows the spin video and the equip entrance. The index
// is read when the swap runs, and callers have made sure the panel is 2 or 3.
void TopUIController::_showBottomEdgeIcon() {
    const bool island = _bottomIndex == 3;
    SetActive(equipEntrance, !island);
    WantVideoEntrances(!island, island);
}

// An entrance is shown and hidden through its controller instead of by switching the node; a node
// that has no controller is simply turned off.
void TopUIController::WantVideoEntrances(bool spin, bool coin) {
    auto want = [](Node* node, bool wanted) {
        if (!node)
            return;
        auto* entrance = node->GetComponent<VideoEntranceController>();
        if (!entrance)
            node->SetActive(false);
        else if (wanted)
            entrance->showEntrance();
        else
            entrance->hideEntrance();
    };
    want(videoSpinController.Get(), spin);
    want(videoCoinController.Get(), coin);
}

// Unlike edgeIconAnim this includes the bar, and it ignores which panel is selected.
void TopUIController::showEdgeNode(Edges edges, Motion motion) {
    const bool shown = edges == Edges::Shown;
    for (int i = 0; i < kEdgeCount; ++i)
        MoveEdge(i, edgeIconOriginOffset[i] + (shown ? 0 : EdgeHiddenOffset(i)),
                 motion == Motion::Animated);
}

// Until the server guide is finished the bar rests at its hidden offset. The resting places must
// have been read before this is called.
void TopUIController::bottomCenterMove(bool anim) {
    MoveEdge(5, edgeIconOriginOffset[5] + (IsServerGuideFinish() ? 0 : kBottomHiddenOffset), anim);
}

// --- Tutorial flows -------------------------------------------------------------------------

namespace {

// The hand points along the bottom bar while the build step shows it.
void SetGuideHandRotation(float degrees) {
    // The hand belongs to the shared guide arrow, so whoever turns it has to set it back to 0 for
    // the next guide step.
    if (GuideArrowController* arrow = UIGuider::Instance().GetOrCreateArrowGuide()) {
        if (Node* hand = arrow->hand.Get())
            hand->transform().rotation.z = degrees;
    }
}

}  // namespace

// Static, so the store's callback can bring the arrow back without holding on to the HUD.
void TopUIController::ShowGuideArrow(bool show) {
    if (!UIGuider::HasInstance())
        return;
    if (GuideArrowController* arrow = UIGuider::Instance().GetOrCreateArrowGuide())
        arrow->node().SetActive(show);
}

void TopUIController::GuideToSlot() {
    Handle<TopUIController> self(this);
    // The restrictions start when the dialog is confirmed, not when it opens. From then on a swipe
    // is allowed, but only towards the previous panel, and the top shop button is ignored.
    auto onOk = [self] {
        if (!self)
            return;
        SetActive(self->guideSwipeLeftObj, true);
        self->guideSwipeLeftFlag = true;
    };
    UIGuider::Instance().GuideDialog(GuideDialogId::Swipe, true, onOk);
}

void TopUIController::guideToSlotOver() {
    SetActive(guideSwipeLeftObj, false);
    LogManager::LogNewbie("text_nocoins");
    // With the flag cleared, canMoveScreen again refuses swipes until the server guide is
    // finished.
    guideSwipeLeftFlag = false;
}

void TopUIController::GuideToBuild() {
    Handle<TopUIController> self(this);
    auto onOk = [self] {
        if (!self)
            return;
        self->bottomCenterMove(true);
        // Taps are held off while the bar slides in and until the guide can mark its target 0.6
        // seconds later.
        UIManager::Instance().ForbidInteract(true);
        self->_buildGuideDelay = Timer::Delay(0.6, [self] {
            // Lifted first, so that the early return for a missing icon does not leave input
            // blocked.
            UIManager::Instance().ForbidInteract(false);
            if (!self)
                return;
            SetGuideHandRotation(100);
            Node* icon = self->bottomButtonList[3].Get();
            if (!icon)
                return;
            auto onClick = [self] {
                if (self)
                    self->onClickBottomButton(3);
                // Outside the check on the HUD, so the shared hand is turned back and the step
                // recorded even if the HUD has gone.
                SetGuideHandRotation(0);
                LogManager::LogNewbie("swipe_build");
                GuideUtil::SetGuideFinished(GuideStep::SwipeToIsland);
            };
            UIGuider::Instance().GuideRect(*icon, onClick,
                                           {.showHand = true, .transparentMask = true});
        });
    };
    UIGuider::Instance().GuideDialog(GuideDialogId::SwipeToIsland, false, onOk);
}

// --- Daily wheel and counters ----------------------------------------------------------------

void TopUIController::OnEnterDailyWheel(IEventParam*) {
    // Hides the parent of both bottom groups without moving them, so leaving the wheel needs only
    // to activate it again.
    SetActive(slotGroup, false);
    SetActive(buttonGoDailyWheel, false);
    WantVideoEntrances(false, false);
    if (UIGuider::HasInstance())
        UIGuider::Instance().Hide();
    SetActive(bottomCenter, false);
}

void TopUIController::OnExitDailyWheel(IEventParam*) {
    SetActive(slotGroup, true);
    SetActive(bottomCenter, true);
    // Asked again instead of simply shown, as the entrance's condition may have changed during the
    // visit.
    SetActive(buttonGoDailyWheel, hud::CanShowDailyWheelEntrance());
    // The video entrances the wheel hid are wanted again by the panel on show.
    if (IsSlotOrIsland(_bottomIndex))
        WantVideoEntrances(_bottomIndex != 3, _bottomIndex == 3);
}

void TopUIController::OnInitDailyWheel(IEventParam*) {
    SetActive(buttonGoDailyWheel, hud::CanShowDailyWheelEntrance());
}

void TopUIController::onGiftsCountChange(IEventParam*) {
    refreshMenuRedPoint();
}

void TopUIController::onFriendCountChange(IEventParam*) {
    refreshMenuRedPoint();
}

void TopUIController::onBuildRandomBuilding(IEventParam*) {
    refreshAttackProtect();
}

void TopUIController::refreshMenuRedPoint() {
    // One badge stands for both counts, which the side menu shows separately: 2 gifts and 1 new
    // friend give 3.
    const int sum =
        GiftsManager::Instance().GiftsCount() + FacebookManager::Instance().newFriendCount();
    if (RedPointController* red = menuRedPoint.Get())
        red->SetNum(sum);
}

}  // namespace tolvaro
