/*
 * Runs a prize wheel screen with a common and a golden wheel and free, video and purchased spins.
 * The outcome is known before the wheel moves: a click asks DailyWheelManager for a reward index
 * and coins, onGetRewardIndex starts the rotor, StopAt gives it the matching angle and ShowResult
 * offers the coins. Collecting credits them after a short flight, then SetUpWheel brings the
 * screen back to rest. From the answer until that reset, wheelAnimFlag blocks new spins and
 * leaving. Delayed callbacks check a handle to the screen first, so one that outlives it does
 * nothing.
 */
#include "rewards/QKDailyWheelController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/DeviceHelper.h"
#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/LogicSceneStack.h"
#include "core/SceneSwitcher.h"
#include "core/TimeUtil.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "model/Product.h"
#include "net/LoginManager.h"
#include "net/NetErrorCode.h"
#include "profile/HProfileManager.h"
#include "rewards/DailyWheelManager.h"
#include "store/StoreManager.h"
#include "store/ads/AdManager.h"
#include "ui/HudServices.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "QKDailyWheelController";
constexpr const char* kAtlasButton = "daily_wheel_button";
constexpr const char* kGreyButton = "common_button_grey";
// The store's logic scene while the wheel shows.
// The text of a reply the client cannot use.
constexpr int kBadReplyCode = -1;

// These helpers skip an empty handle, so a prefab that lacks a node loses just that part of the
// display.
void SetActive(const Handle<Node>& node, bool active) {
    if (Node* n = node.Get())
        n->SetActive(active);
}

void SetText(const Handle<Text>& label, std::string text) {
    if (Text* t = label.Get())
        t->text = std::move(text);
}

// Changes one axis in place; the other two keep their values.
void SetY(const Handle<Node>& node, float y) {
    if (Node* n = node.Get())
        n->transform().position.y = y;
}

void SetX(const Handle<Node>& node, float x) {
    if (Node* n = node.Get())
        n->transform().position.x = x;
}

DailyWheelManager& Manager() {
    return DailyWheelManager::Instance();
}

// Without a profile manager the level label and the logs carry 0.
int32_t IslandId() {
    return HProfileManager::HasInstance() ? HProfileManager::Instance().IslandId() : 0;
}

}  // namespace

// Searches the same table SetUpWheel labels the grids from, so the grid found is the one that
// shows this reward's coins. An index that is not in the table gives -1, which StopAt turns into
// an aborted spin.
int32_t QKDailyWheelController::GridOfRewardIndex(int32_t rewardIndex) {
    for (int32_t g = 0; g < gridCount; ++g)
        if (resultArr[static_cast<size_t>(g)] == rewardIndex)
            return g;
    return -1;
}

// Aims at the middle of the grid, half a step past its edge, and counts backwards from 360 because
// Rotate applies the angle negated. With eight grids and no origin offset, grid 2 gives 360 - (90
// + 22.5) = 247.5.
float QKDailyWheelController::StopAngleOfGrid(int32_t grid) {
    const float step = 360.0f / gridCount;
    return 360.0f - (originOffset + step * static_cast<float>(grid) + step * 0.5f);
}

WheelMotion QKDailyWheelController::Motion() {
    WheelMotion m;
    m.acceleration = ROTATE_ACCELERATION;
    m.topSpeed = ROTATE_STEADY_SPEED;
    m.minSpeed = ROTATE_MIN_SPEED;
    m.slowDistance = ROTATE_SLOW_DIS;
    m.extraTurns = 720;
    m.waitSeconds = 0;
    m.holdSeconds = resultWaitingTime;
    m.step = WheelMotion::Step::MoveThenDecide;
    m.clock = WheelMotion::Clock::Float;
    return m;
}

// Derived from the rotor on each call, so there is no second copy of the state to keep in step.
QKDailyWheelController::ROTARYSTATE QKDailyWheelController::State() const {
    switch (_rotor.phase()) {
        case WheelRotor::Phase::Ready:
            return ROTARYSTATE::READY;
        case WheelRotor::Phase::Waiting:
            return ROTARYSTATE::WAIT_TO_ROTATE;
        case WheelRotor::Phase::Accelerating:
            return ROTARYSTATE::ACCELERATE_ROTATE;
        case WheelRotor::Phase::Steady:
            return ROTARYSTATE::STEADY_ROTATE;
        case WheelRotor::Phase::Decelerating:
            return ROTARYSTATE::DECELERATE_ROTATE;
        case WheelRotor::Phase::Holding:
            return ROTARYSTATE::SHOW_RESULT;
    }
    return ROTARYSTATE::READY;
}

void QKDailyWheelController::Init(const Args& args) {
    UISceneBase::Init(args);
    // The prefab's name is passed to the binder, or the class name when the loader has none.
    NodeBinder bind(node(),
                    loader().PrefabName.empty() ? std::string(ClassName) : loader().PrefabName);
    auto button = [&](const std::string& path) {
        WheelButton b;
        b.root = bind.Find(path);
        b.button = bind.Get<Button>(path);
        b.image = bind.Get<Image>(path);
        b.label = bind.Get<Text>(path + "/Label");
        return b;
    };
    freeButton = button("FreeButton");
    videoButton = button("VideoButton");
    goldenButton = button("GoldenButton");
    collectButton = button("CollectButton");
    // The price is the golden button's own label, so SetButtonEnabled recolours it together with
    // the button.
    goldenPriceLabel = goldenButton.label;
    backButton = bind.Get<Button>("BackButton");
    countdownNode = bind.Find("Countdown");
    countdownLabel = bind.Get<Text>("Countdown/Label");
    levelLabel = bind.Get<Text>("LevelLabel");
    goldenBetLabel = bind.Get<Text>("GoldenBetLabel");
    rewardNode = bind.Find("Reward");
    rewardLabel = bind.Get<Text>("Reward/Label");
    floatCoin = bind.Find("FloatCoin");
    // Both wheels share one node layout, which lets SetUpWheel fill them with the same grid
    // number.
    auto wheel = [&](const std::string& path) {
        Wheel w;
        w.root = bind.Find(path);
        w.turntable = bind.Find(path + "/Turntable");
        for (int g = 0; g < gridCount; ++g)
            w.coinLabels[static_cast<size_t>(g)] =
                bind.Get<Text>(path + "/Turntable/Coin" + std::to_string(g));
        return w;
    };
    commonWheel = wheel("CommonWheel");
    goldenWheel = wheel("GoldenWheel");

    auto listen = [&](const Handle<Button>& b, void (QKDailyWheelController::*handler)()) {
        BindClick(b, this, handler);
    };
    listen(freeButton.button, &QKDailyWheelController::onClickFree);
    listen(goldenButton.button, &QKDailyWheelController::onClickGolden);
    listen(videoButton.button, &QKDailyWheelController::onClickVideo);
    listen(collectButton.button, &QKDailyWheelController::onClickCollect);
    listen(backButton, &QKDailyWheelController::onClickBack);
}

void QKDailyWheelController::Open(const Args& args) {
    UISceneBase::Open(args);
    SetY(floatCoin, floatCoinAppearY);
    // The coin flight starts flyDistance below the HUD's coin counter; if the HUD or its counter
    // is not found, y stays at -flyDistance.
    flyCoinStart.x = DeviceHelper::Instance().IsPad() ? -147.2f : 0.0f;
    flyCoinStart.y = -flyDistance;
    if (UIManager::HasInstance())
        if (Component* hud = UIManager::Instance().topUIController.Get())
            if (Node* coins = hud->node().Find("Top/Coins"))
                flyCoinStart.y = WorldPosition(*coins).y * 100 - flyDistance;
    canLeave = true;
    // Set before anything that can call back: the store listener, the countdown and the spin steps
    // all ignore a screen that is not open. OnDestroy also uses it to tell whether there is a
    // logic scene to pop.
    _isOpen = true;
    _connections += EventManager::Instance().AddListener(EventManager::Keys::OnStoreUpdate, this,
                                                         &QKDailyWheelController::OnStoreUpdate);
    Handle<QKDailyWheelController> self(this);
    _countdownTimer = Timer::Repeat(1.0, [self] {
        if (self)
            self->RefreshCountdown();
    });
    SetText(levelLabel, LocaleManager::LFormat("wheel_level", IslandId()));
    SetUpWheel();
    LogManager::logWheelShow(Time::nowMs(), IslandId());
    // Paired with the pop in OnDestroy, which happens only for a screen that was opened.
    LogicSceneStack::Instance().pushLogicScene(LogicScene::wheel);
}

// Puts the whole screen into its resting state from what the manager says now. It runs on opening,
// after an aborted spin and after each collection, so whatever a spin hides or disables has to be
// restored here.
void QKDailyWheelController::SetUpWheel() {
    DailyWheelManager& wheel = Manager();
    isGoldenTurntable = wheel.isShowGolden();
    SetActive(collectButton.root, false);
    SetActive(rewardNode, false);
    SetActive(countdownNode, isGoldenTurntable);
    SetActive(goldenButton.root, isGoldenTurntable);
    SetActive(goldenWheel.root, isGoldenTurntable);
    SetActive(freeButton.root, !isGoldenTurntable);
    SetActive(commonWheel.root, !isGoldenTurntable);
    SetActive(Handle<Node>(levelLabel ? &levelLabel->node() : nullptr), true);
    // Must be cleared before RefreshVideoButton below, which hides the video button while the flag
    // is set.
    wheelAnimFlag = false;
    SetText(goldenBetLabel, LocaleManager::LFormat("wheel_10x_better", wheel.buyBet));
    for (int32_t g = 0; g < gridCount; ++g) {
        // A grid's place and its reward index differ; resultArr translates one to the other. The
        // golden wheel shows the same reward multiplied by buyBet: 500 coins at a bet of 10 read
        // as 5000.
        const int64_t coins = wheel.getGridCoins(resultArr[static_cast<size_t>(g)]);
        SetText(commonWheel.coinLabels[static_cast<size_t>(g)], Util::formatNumber(coins));
        SetText(goldenWheel.coinLabels[static_cast<size_t>(g)],
                Util::formatNumber(coins * wheel.buyBet));
    }
    if (isGoldenTurntable)
        RefreshGoldenPrice();
    RefreshVideoButton();
    const bool freeAvailable = wheel.isFreeAvaliable();
    if (!freeAvailable) {
        const HProfile* p = HProfileManager::Instance().HasProfile()
                                ? &HProfileManager::Instance().Profile()
                                : nullptr;
        const int64_t left = p ? p->dailyWheelCD - LoginManager::Instance().getServerTime() : 0;
        // Milliseconds become whole seconds, rounded down and kept within int32: 90,500 ms left
        // gives 90, and a cooldown already past gives 0.
        expireTime = static_cast<int32_t>(
            std::clamp<int64_t>(left / 1000, 0, std::numeric_limits<int32_t>::max()));
        // Draws the first value at once instead of leaving the label stale until the next timer
        // tick.
        RefreshCountdown();
        SetButtonEnabled(goldenButton, !wheel.isReachBuyLimit());
    } else {
        // A negative value means no cooldown is running; RefreshCountdown then takes its expired
        // branch on the next tick.
        expireTime = -1;
    }
    SetButtonEnabled(freeButton, freeAvailable);
}

// With neither a catalogue product nor a localised price the label is formatted with an empty
// price. Store updates call this again, so a price that arrives late replaces it.
void QKDailyWheelController::RefreshGoldenPrice() {
    const std::string& productId = Manager().storeItem;
    const StoreManager& store = StoreManager::Instance();
    std::string price;
    if (const Product* product = store.getDailyWheelProduct(productId))
        price = product->priceText;
    // The store's localised price, when it has one, reads better than the catalogue's.
    if (auto localized = store.localizedPrice(productId))
        price = *localized;
    SetText(goldenPriceLabel, LocaleManager::LFormat("wheel_purchase", price));
}

// Changes clickability, sprite and label colour together; a button without an image or label just
// skips that part. Visibility is separate and is set on the root node.
void QKDailyWheelController::SetButtonEnabled(WheelButton& b, bool enabled) {
    if (Button* button = b.button.Get())
        button->interactable = enabled;
    if (Image* image = b.image.Get()) {
        image->sprite = enabled ? kAtlasButton : kGreyButton;
        if (enabled)
            UIUtil::RecoverGrayImage(image);
        else
            UIUtil::SetImageGray(image);
    }
    if (Text* label = b.label.Get())
        label->color =
            enabled ? Color{1, 1, 1, 1} : Color{48 / 255.0f, 48 / 255.0f, 48 / 255.0f, 1};
}

// Called once a second, and once directly from SetUpWheel. It shows the remaining time before
// counting down: at 0 it still draws zero and moves to -1, and the following tick handles the
// expiry. The value then stays negative, so each later tick asks the manager again until the free
// spin is granted.
void QKDailyWheelController::RefreshCountdown() {
    if (expireTime < 0) {
        if (_isOpen && isGoldenTurntable)
            SwitchToCommonWheel(true);
        // The cooldown is over: the free spin is back.
        if (_isOpen && !wheelAnimFlag && Manager().isFreeAvaliable())
            SetButtonEnabled(freeButton, true);
        return;
    }
    SetText(countdownLabel, TimeUtil::getLetterTime(expireTime, true));
    --expireTime;
    // Whether an ad is ready can change at any time, so the button is checked again on each tick.
    RefreshVideoButton();
}

// Swaps at once, without the slide of ChangeOverWheels. It does nothing when the common wheel is
// already up. A caller about to spin passes false, so that the free button does not appear.
void QKDailyWheelController::SwitchToCommonWheel(bool showFreeButton) {
    if (!isGoldenTurntable)
        return;
    SetActive(goldenButton.root, false);
    SetActive(countdownNode, false);
    if (showFreeButton)
        SetActive(freeButton.root, true);
    SetActive(videoButton.root, false);
    SetActive(commonWheel.root, true);
    SetActive(goldenWheel.root, false);
    // A slide may have left a wheel off centre, so both go back to the middle.
    SetX(commonWheel.root, 0);
    SetX(goldenWheel.root, 0);
    isGoldenTurntable = false;
}

// The button shows only when no spin is under way, the free spin is used up, the ad slot exists
// and a video is ready. The first two are tested before the slot is even looked up.
void QKDailyWheelController::RefreshVideoButton() {
    const AdSlot* slot = nullptr;
    if (!wheelAnimFlag && !Manager().isFreeAvaliable())
        slot = AdManager::Instance().getRewardAdSlot(DailyWheelManager::REWARD_AD_DAILY_WHEEL);
    const bool show =
        slot && AdManager::Instance().isRVReady(DailyWheelManager::REWARD_AD_DAILY_WHEEL);
    SetActive(videoButton.root, show);
    if (!show)
        return;
    // The label counts what is left, not what was watched: a limit of 5 with 2 watched reads 3/5.
    SetText(videoButton.label,
            LocaleManager::FormatText(
                "{0} {1}/{2}", {LocaleManager::L("common_free"),
                                std::to_string(slot->getLimitCount() - slot->getWatchCount()),
                                std::to_string(slot->getLimitCount())}));
    AdManager::Instance().logAdButtonShow(DailyWheelManager::REWARD_AD_DAILY_WHEEL);
}

// Nothing on screen changes until the answer arrives, so a failed request needs no undoing. The
// wheel type is recorded only if the manager accepted the request, and is later written to the
// spin log.
void QKDailyWheelController::onClickFree() {
    if (wheelAnimFlag || !Manager().isFreeAvaliable())
        return;
    Handle<QKDailyWheelController> self(this);
    if (Manager().runWheel(DailyWheelManager::WHEEL_FREE,
                           [self](std::optional<DailyWheelManager::RunResult> result) {
                               if (self && result)
                                   self->onGetRewardIndex(result->rewardIndex, result->coins);
                           }))
        wheelType = DailyWheelManager::WHEEL_FREE;
}

void QKDailyWheelController::onClickGolden() {
    if (wheelAnimFlag)
        return;
    Handle<QKDailyWheelController> self(this);
    Manager().purchaseForWheel([self](std::optional<DailyWheelManager::RunResult> result) {
        // A purchase that fails or brings no positive reward index leaves the screen, and
        // wheelType, as they were.
        if (!self || !result || result->rewardIndex <= 0)
            return;
        self->wheelType = DailyWheelManager::WHEEL_GOLDEN;
        self->onGetRewardIndex(result->rewardIndex, result->coins);
    });
}

void QKDailyWheelController::onClickVideo() {
    if (wheelAnimFlag)
        return;
    SetActive(videoButton.root, false);
    // Taken before the video starts, so no other spin can begin while it plays and the countdown
    // tick does not bring the button back. Each way out that does not spin must release it: no
    // reward earned, request not sent, or an empty answer.
    wheelAnimFlag = true;
    Handle<QKDailyWheelController> self(this);
    AdManager::CloseCallback closed = [self](bool rewarded) {
        if (!self)
            return;
        QKDailyWheelController& c = *self;
        if (!rewarded) {
            c.wheelAnimFlag = false;
            c.RefreshVideoButton();
            return;
        }
        // A video spin turns the common wheel, so a golden one is swapped out before the request
        // goes off.
        c.SwitchToCommonWheel(false);
        c.wheelType = DailyWheelManager::WHEEL_VIDEO;
        const bool sent =
            Manager().runWheel(DailyWheelManager::WHEEL_VIDEO,
                               [self](std::optional<DailyWheelManager::RunResult> result) {
                                   if (!self)
                                       return;
                                   if (result) {
                                       self->onGetRewardIndex(result->rewardIndex, result->coins);
                                   } else {
                                       self->wheelAnimFlag = false;
                                   }
                               });
        if (!sent)
            c.wheelAnimFlag = false;
    };
    // The screen waits for its answer: a video that could not start answers at once (the ad
    // service does not call `closed` then).
    if (!AdManager::Instance().showRewardVideo(DailyWheelManager::REWARD_AD_DAILY_WHEEL, closed,
                                               ""))
        closed(false);
}

// Starts the spin for an outcome already decided. The rotor turns freely for rotationTime, and
// only then does StopAt tell it where to come to rest. Until ShowResult or AbortSpin, input is
// forbidden and the HUD hidden.
void QKDailyWheelController::onGetRewardIndex(int32_t rewardIndex, int64_t coins) {
    if (!_isOpen)
        return;
    wheelAnimFlag = true;
    Handle<QKDailyWheelController> self(this);
    // A new answer restarts the wheel from where it stands.
    _rotor.Cancel();
    _rotor.Start({.onStopped = {}, .onShown = [self] {
                      if (self)
                          self->ShowResult();
                  }});
    // Keeps onClickCollect inactive until the new result has been shown.
    _resultShown = false;
    _rewardCoins = coins;
    SetHudShown(false);
    SetActive(freeButton.root, false);
    SetActive(goldenButton.root, false);
    SetActive(videoButton.root, false);
    SetActive(countdownNode, false);
    SetActive(Handle<Node>(levelLabel ? &levelLabel->node() : nullptr), false);
    ForbidInteract(true);
    _timers += Timer::Delay(rotationTime, [self, rewardIndex] {
        if (self)
            self->StopAt(rewardIndex);
    });
    LogManager::logWheelSpin(wheelType, rewardIndex, IslandId(), coins);
}

// An index without a grid must not reach the rotor, since there is no angle to stop at.
void QKDailyWheelController::StopAt(int32_t rewardIndex) {
    if (!_isOpen)
        return;
    const int32_t grid = GridOfRewardIndex(rewardIndex);
    if (grid < 0) {
        AbortSpin(rewardIndex);
        return;
    }
    _rewardIndex = rewardIndex;
    _rotor.StopAt(StopAngleOfGrid(grid));
}

void QKDailyWheelController::AbortSpin(int32_t rewardIndex) {
    // A grid the wheel does not have: it would turn for ever with input forbidden.
    Log::Error(kTag, "StopAt(): reward index " + std::to_string(rewardIndex) +
                         " is outside 1..8; the spin is dropped");
    _rotor.Cancel();
    // Dropped with the spin, so no later step can credit an amount that was never shown.
    _rewardCoins = 0;
    SetHudShown(true);
    ForbidInteract(false);
    // Clears wheelAnimFlag and brings back the buttons and the level label hidden at the start of
    // the spin.
    SetUpWheel();
    NoticeController::Show("", NetErrorCode::getDescription(kBadReplyCode));
}

void QKDailyWheelController::Update() {
    if (!_rotor.busy())
        return;
    Rotate(static_cast<float>(Time::deltaTime()));
}

// Advances the rotor, then copies its angle to both wheels, so the hidden one stands at the same
// angle if it is swapped in.
void QKDailyWheelController::Rotate(float dt) {
    auto wrap = [](float angle) {
        angle = std::fmod(angle, 360.0f);
        return angle < 0 ? angle + 360.0f : angle;
    };
    _rotor.Tick(dt);
    for (const Wheel* w : {&commonWheel, &goldenWheel})
        if (Node* t = w->turntable.Get())
            t->transform().rotation.z = -_rotor.angle();
    if (_rotor.turning()) {
        // Numbers the 45-degree sector under the pointer from 1 to 8, counting down as the angle
        // grows: 130 gives 230 / 45, rounded up to 6, and 140 gives 220 / 45, rounded up to 5, so
        // passing between them adds a tick. A frame that crosses several sectors adds only one.
        const int k = static_cast<int>(std::ceil((360.0f - wrap(_rotor.angle())) / 45.0f));
        if (k != lastIndex)
            ++_pointerTicks;
        lastIndex = k;
    }
}

// Run by the rotor's onShown callback. Input is allowed again for the collect button, but
// wheelAnimFlag stays set, so new spins and the back button remain blocked until SetUpWheel.
void QKDailyWheelController::ShowResult() {
    if (!_isOpen)
        return;
    _resultShown = true;
    SetText(rewardLabel, Util::toThreeParts(_rewardCoins));
    if (Node* reward = rewardNode.Get()) {
        reward->SetActive(true);
        // Starts from zero so the tween grows the node; a second spin would otherwise find it at
        // the scale the last one left.
        reward->transform().scale = {0, 0, 1};
        DOScale(*reward, 1, 0.3, Ease::InSine);
    }
    if (Node* coin = floatCoin.Get()) {
        coin->SetActive(true);
        coin->transform().position = {0, floatCoinAppearY, 1};
        DOLocalMove(*coin, {0, floatCoinPosY, 1}, 0.5);
    }
    if (Node* collect = collectButton.root.Get()) {
        collect->SetActive(true);
        collect->transform().scale = {0, 0, 1};
        DOScale(*collect, 1, 0.3);
    }
    ForbidInteract(false);
}

// Accepts one tap per result: _collecting covers the time between the tap and the credit. Showing
// the HUD also sets canLeave, yet the back button still waits for wheelAnimFlag.
void QKDailyWheelController::onClickCollect() {
    if (!_isOpen || !_resultShown || _collecting)
        return;
    _collecting = true;
    ForbidInteract(true);
    SetHudShown(true);
    for (const Handle<Node>& n : {rewardNode, collectButton.root})
        if (Node* node = n.Get())
            DOScale(*node, 0, 0.3);
    if (Node* coin = floatCoin.Get())
        DOLocalMove(*coin, {0, floatCoinAppearY, 1}, kCollectFlySeconds);
    Handle<QKDailyWheelController> self(this);
    _timers += Timer::Delay(kCollectFlySeconds, [self] {
        if (self)
            self->CreditCoins();
    });
}

// Ends the collection. The flags and the amount are reset here, so the same coins cannot be
// credited again by another tap or by OnDestroy.
void QKDailyWheelController::CreditCoins() {
    _collecting = false;
    _resultShown = false;
    SetActive(floatCoin, false);
    if (_rewardCoins > 0)
        HProfileManager::Instance().AddCoins(_rewardCoins, "daily_wheel");
    _rewardCoins = 0;
    AfterCollect();
}

// The spin may have changed which wheel the manager wants. If so the wheels slide over first, and
// input stays forbidden until that is done.
void QKDailyWheelController::AfterCollect() {
    if (Manager().isShowGolden() != isGoldenTurntable) {
        ChangeOverWheels();
        return;
    }
    ForbidInteract(false);
    SetUpWheel();
}

void QKDailyWheelController::ChangeOverWheels() {
    // isGoldenTurntable still names the old wheel here; SetUpWheel updates it after the slide.
    const Wheel& from = isGoldenTurntable ? goldenWheel : commonWheel;
    const Wheel& to = isGoldenTurntable ? commonWheel : goldenWheel;
    // The tween's callback gets its own copy of the handle, so it does not depend on this screen
    // still being there.
    Handle<Node> leaving = from.root;
    if (Node* n = from.root.Get())
        DOLocalMove(*n, {-kChangeOverX, n->transform().position.y, n->transform().position.z},
                    kChangeOverSeconds, Ease::InSine, [leaving] {
                        if (Node* gone = leaving.Get()) {
                            gone->SetActive(false);
                            // Back to the centre once hidden, ready for the next time this wheel
                            // is shown.
                            gone->transform().position.x = 0;
                        }
                    });
    if (Node* n = to.root.Get()) {
        n->SetActive(true);
        n->transform().position.x = kChangeOverX;
        DOLocalMove(*n, {0, n->transform().position.y, n->transform().position.z},
                    kChangeOverSeconds, Ease::OutSine);
    }
    Handle<QKDailyWheelController> self(this);
    // Waits as long as the slide takes, so input and the buttons return only when the new wheel is
    // in place.
    _timers += Timer::Delay(kChangeOverSeconds, [self] {
        if (!self)
            return;
        self->ForbidInteract(false);
        self->SetUpWheel();
    });
}

void QKDailyWheelController::onClickBack() {
    SceneSwitcher* scenes = SceneSwitcher::Current();
    if (!canLeave || wheelAnimFlag || !scenes)
        return;
    IScene* current = scenes->GetCurrScene();
    // Goes back only if the wheel is the current scene; otherwise the tap would leave some other
    // scene.
    if (current && current->Type() == SceneType::DailyWheel)
        scenes->SwitchBack();
}

// Hiding the HUD and blocking the back button go together; canLeave follows even when there is no
// UI manager.
void QKDailyWheelController::SetHudShown(bool shown) {
    canLeave = shown;
    if (!UIManager::HasInstance())
        return;
    if (Component* hud = UIManager::Instance().topUIController.Get())
        hud->node().SetActive(shown);
}

void QKDailyWheelController::ForbidInteract(bool forbid) {
    // The input blocker counts its users: this screen holds it at most once.
    if (forbid == _inputForbidden || !UIManager::HasInstance())
        return;
    _inputForbidden = forbid;
    UIManager::Instance().ForbidInteract(forbid);
}

void QKDailyWheelController::OnStoreUpdate(IEventParam*) {
    if (_isOpen)
        RefreshGoldenPrice();
}

// Stops the timers, then settles what they would have done. It also gives back the input blocker
// and the logic scene, both of which are shared with other screens.
void QKDailyWheelController::OnDestroy() {
    // Read before _isOpen is cleared, because the clean-up below applies only to a screen that was
    // opened.
    const bool wasOpen = _isOpen;
    _countdownTimer.Cancel();
    _timers.Clear();
    _connections.Clear();
    _isOpen = false;
    // A screen that goes mid-spin must not leave input forbidden or the HUD hidden.
    if (wasOpen && (wheelAnimFlag || _collecting)) {
        // The collect timer was cleared above, so coins still in flight are credited here instead.
        if (_collecting && _rewardCoins > 0 && HProfileManager::HasInstance())
            HProfileManager::Instance().AddCoins(_rewardCoins, "daily_wheel");
        SetHudShown(true);
    }
    // Has no effect unless this screen holds the blocker, so it needs no condition.
    ForbidInteract(false);
    if (wasOpen && LogicSceneStack::HasInstance())
        LogicSceneStack::Instance().popLogicScene();
    UISceneBase::OnDestroy();
}

}  // namespace tolvaro
