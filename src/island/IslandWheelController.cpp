/*
 * Runs the wheel popup that turns an item into a random building. Open() takes the item's guid and
 * the callbacks and starts the fly-in; a tap on spin sends the exchange, and a timeout may send it
 * again. The wheels turn only once the answer is known: StartResult() stores it in _outcome and
 * works out the stop angles, and Update() drives both rotors until they end. ShowReward() then
 * plays the result and closes the popup. OnDestroy() reports _outcome to the caller, empty when
 * nothing was built.
 */
#include "island/IslandWheelController.h"

#include <cmath>
#include <utility>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Timer.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "island/RandomBuildingExchange.h"
#include "net/NetErrorCode.h"
#include "net/messages/IslandMessages.h"
#include "profile/HProfileManager.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "IslandWheelController";
constexpr int kTimeoutCode = -200;
constexpr Color kTopLevelColor{0.9882353f, 1, 0.007843138f, 1};
constexpr Color kTopLevelOutline{0.67058825f, 0.11372549f, 0.015686275f, 1};

std::string IslandName() {
    HProfileManager& profile = HProfileManager::Instance();
    return profile.HasProfile() && profile.Profile().island ? profile.Profile().island->name
                                                            : std::string();
}

}  // namespace

IslandWheelController* IslandWheelController::createAndPop(
    int64_t guid, Callback callback,
    std::function<std::optional<Vector3>(int32_t type)> buildingPosition) {
    // A copy, since the original is moved into the popup's arguments. If the popup does not open,
    // the caller still gets its answer, an empty one.
    Callback held = callback;
    auto* wheel = UIManager::Instance().OpenPopup<IslandWheelController>(
        Args{guid, std::move(callback), std::move(buildingPosition)});
    if (!wheel) {
        Log::Error(kTag, "createAndPop(): the wheel could not be opened; nothing is built");
        if (held)
            held(std::nullopt);
    }
    return wheel;
}

void IslandWheelController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    rootNode = bind.Find("rootNode");
    bigWheel = bind.Find("rootNode/bigWheel");
    smallWheel = bind.Find("rootNode/smallWheel");
    buttonNode = bind.Find("rootNode/buttonNode");
    flyIconNode = bind.Find("flyIconNode");
    blackAlpha = bind.Find("blackAlpha");
    resultLabel = bind.Get<Text>("rootNode/resultLabel");
    resultImage = bind.Get<Image>("resultImage");
    for (size_t i = 0; i < buildingImageList.size(); ++i) {
        buildingImageList[i] = bind.Get<Image>("rootNode/bigWheel/building" + std::to_string(i));
        // Buildings are numbered from 0 and levels from 1: entry 0 binds "building0" and "level1".
        levelLabelList[i] = bind.Get<Text>("rootNode/smallWheel/level" + std::to_string(i + 1));
    }
    BindClick(bind.Get<Button>("rootNode/buttonNode/SpinButton"), this,
              &IslandWheelController::onClickSpin);
}

void IslandWheelController::Open(const Args& args) {
    UIPopupBase::Open(args);
    // The positions match the Args built in createAndPop(): guid, callback, building position. A
    // missing argument becomes 0 or an empty function.
    guid = ArgAt<int64_t>(args, 0).value_or(0);
    callback = ArgAt<Callback>(args, 1).value_or(nullptr);
    _buildingPosition =
        ArgAt<std::function<std::optional<Vector3>(int32_t)>>(args, 2).value_or(nullptr);
    // Kept for the whole popup, because ShowReward() builds the result picture's name from it too.
    islandName = IslandName();
    for (size_t i = 0; i < buildingImageList.size(); ++i)
        if (Image* image = buildingImageList[i].Get())
            image->sprite = islandName + "_icon_" + buildingNames[i] + "1";
    if (Text* label = resultLabel.Get())
        label->node().SetActive(false);
    if (Image* image = resultImage.Get())
        image->node().SetActive(false);
    Log::Info(kTag, "Open(): the wheel for item " + std::to_string(guid));
    StartRoutine(FlyIn());
}

Routine IslandWheelController::FlyIn() {
    const Vector2 screen = UIManager::UIScreenSize();
    // Parks the wheel one screen height away; the last step of this routine slides it in.
    if (Node* root = rootNode.Get())
        root->transform().position.y = screen.y;
    // Taps stay blocked for 0.35 + 0.75 + 0.3 = 1.4 seconds, while the icon flies and the wheel is
    // still off screen.
    UIManager::Instance().ForbidInteract(true);
    if (Node* black = blackAlpha.Get())
        black->SetActive(true);
    if (Node* fly = flyIconNode.Get()) {
        fly->SetActive(true);
        fly->transform().scale = {0.3f, 0.3f, 1};
    }
    AudioManager::Instance().playEffectSound("symbol_fly");
    if (Node* fly = flyIconNode.Get())
        DOScale(*fly, 1, 0.2);
    if (Node* black = blackAlpha.Get())
        DOScale(*black, 25, 0.15);
    co_await WaitForSeconds(0.2 + 0.15);
    if (Node* fly = flyIconNode.Get()) {
        DOScale(*fly, 0.3f, 0.6, Ease::InOutSine);
        DOLocalMove(*fly, Vector3{screen.x / 2, screen.y / 2 + 100, 0}, 0.75, Ease::InQuart);
    }
    if (Node* black = blackAlpha.Get())
        DOScale(*black, 0, 0.375, Ease::InQuart);
    co_await WaitForSeconds(0.75);
    if (Node* fly = flyIconNode.Get())
        fly->SetActive(false);
    co_await WaitForSeconds(0.3);
    UIManager::Instance().ForbidInteract(false);
    if (Node* root = rootNode.Get())
        DOLocalMove(*root, Vector3{root->transform().position.x, 0, root->transform().position.z},
                    0.35);
}

void IslandWheelController::onClickSpin() {
#ifdef TOLVARO_DEBUG_TOOLS
    // With both test values set, the wheel shows that result and sends nothing.
    if (testBuildingType >= 0 && testBuildingLevel >= 0) {
        StartResult(testBuildingType, testBuildingLevel, 1);
        return;
    }
#endif
    // netFlag means an exchange is under way, _outcome that the answer is already in. Either way a
    // further tap must not send another.
    if (netFlag || _outcome)
        return;
    netFlag = true;
    Send();
}

void IslandWheelController::debugOnWheel() {
#ifdef TOLVARO_DEBUG_TOOLS
    Log::Info(kTag, "debugOnWheel(): test building " + std::to_string(testBuildingType) +
                        ", level " + std::to_string(testBuildingLevel));
#endif
}

void IslandWheelController::Send() {
    ++_attempts;
    Log::Info(kTag,
              "Send(): attempt " + std::to_string(_attempts) + " for item " + std::to_string(guid));
    // The answer may arrive after the popup is gone. The handle is then empty and the callback
    // returns false.
    Handle<IslandWheelController> self(this);
    RandomBuildingExchange::Instance().Exchange(
        guid, _attempts,
        [self](const StateRequest::Result& result, const QKS2CExchangeRandomBuilding* placed) {
            return self && self->OnEnded(result, placed);
        });
}

void IslandWheelController::OnTimeout() {
    Log::Warning(kTag, "OnTimeout(): attempt " + std::to_string(_attempts) + " timed out");
    // Fixed now, so the notice acts on the attempt that timed out.
    const bool last = _attempts >= kMaxAttempts;
    auto confirm = _guard.Guard([this, last] {
        // Held until the notice is confirmed, so the spin button stays dead behind it. It must be
        // cleared before onClickSpin(), which returns at once while it is set.
        netFlag = false;
        // An answer that came meanwhile has placed the building already.
        if (last || RandomBuildingExchange::Instance().Booked(guid))
            Fail();
        else
            onClickSpin();
    });
    // If the notice can't be shown, its action runs directly; otherwise the wheel would wait for a
    // confirmation that never comes.
    if (!NoticeController::Show("Notice", NetErrorCode::getDescription(kTimeoutCode), confirm))
        confirm();
}

// Returns true only when the wheel goes on to show the placed building, and false when it fails or
// offers another attempt.
bool IslandWheelController::OnEnded(const StateRequest::Result& result,
                                    const QKS2CExchangeRandomBuilding* placed) {
    using Outcome = StateRequest::Outcome;
    // A refusal is final: the wheel closes after the notice and does not retry.
    if (result.outcome == Outcome::Refused) {
        Log::Warning(kTag, "OnEnded(): error " + std::to_string(result.ErrorCode()));
        auto confirm = _guard.Guard([this] { Fail(); });
        if (!NoticeController::Show("Notice", NetErrorCode::getDescription(result.ErrorCode()),
                                    confirm))
            confirm();
        return false;
    }
    // Any outcome other than refused or succeeded is handled as a timeout.
    if (result.outcome != Outcome::Succeeded) {
        OnTimeout();
        return false;
    }
    // An answer the wheel cannot show (or one booked already) builds nothing here.
    if (!placed) {
        Fail();
        return false;
    }
    StartResult(placed->buildingType, placed->buildingLevel, placed->addedStars);
    return true;
}

float IslandWheelController::BigResultRotation(int32_t buildingType) {
    const float sector = 360.0f / gridCount;
    // The half sector aims at the middle of the building's field, not its edge. If gridCount were
    // 5 and originOffset 0, type 1 would give 360 - (72 + 36) = 252 degrees.
    return 360 - (originOffset + sector * static_cast<float>(buildingType) + sector * 0.5f);
}

void IslandWheelController::StartResult(int32_t type, int32_t level, int32_t stars) {
    netFlag = false;
    // Setting _outcome is what wakes Update(), and it blocks further spins.
    _outcome = RandomBuildingOutcome{type, level, stars};
    Log::Info(kTag, "StartResult(): building " + std::to_string(type) + " at level " +
                        std::to_string(level) + ", " + std::to_string(stars) + " stars");
    if (Node* button = buttonNode.Get())
        button->SetActive(false);
    _big.Start(0, resultWaitingTime);
    _small.Start(0, resultWaitingTime);
    const float bigStop = BigResultRotation(type);
    // Levels count from 1 and the table from 0, so level 1 uses entry 0.
    const float smallStop = SMALL_WHEEL_END_ROTATION[static_cast<size_t>(level - 1)];
    Handle<IslandWheelController> self(this);
    // The big wheel is told to stop first and the small one a second later, so the building is
    // revealed before its level. Both timers can outlive the popup, hence the handle.
    Timer::Post(rotationTime, [self, bigStop] {
        if (!self)
            return;
        Log::Info(kTag, "_bigResultRotation = " + std::to_string(bigStop));
        self->_big.RequestStop(bigStop);
    });
    Timer::Post(rotationTime + 1, [self, smallStop] {
        if (self)
            self->_small.RequestStop(smallStop);
    });
}

void IslandWheelController::Update() {
    // Idle until an answer is in, and again once the reward routine has taken over.
    if (_rewardShowing || !_outcome)
        return;
    const double dt = Time::deltaTime();
    for (IslandWheelRotor* rotor : {&_big, &_small})
        if (rotor->Tick(dt)) {
            ++_stops;
            AudioManager::Instance().playEffectSound("wheel_getReward");
        }
    setTurntableAngle(_big.angle(), true);
    setTurntableAngle(_small.angle(), false);
    const int sector = 360 / gridCount;
    // Turns the angle into a field number, so the tick sounds once per field passed. With fields
    // of 72 degrees, angle 100 gives 260 / 72 = 3.6, rounded up to 4.
    const int index = static_cast<int>(
        std::ceil((360 - std::fmod(_big.angle(), 360.0f)) / static_cast<float>(sector)));
    if (_big.turning() && index != _lastTick) {
        ++_ticks;
        AudioManager::Instance().playEffectSound("wheel_roll");
    }
    _lastTick = index;
    if (_big.ended() && _small.ended()) {
        Log::Info(kTag, "onRotaryEnd === ");
        // Set before the routine starts, so that the next frame does not start a second one.
        _rewardShowing = true;
        StartRoutine(ShowReward());
    }
}

Routine IslandWheelController::ShowReward() {
    const RandomBuildingOutcome outcome = *_outcome;
    const size_t type = static_cast<size_t>(outcome.buildingType);
    // These two pointers are used only before the first wait; later steps work from buildingAt and
    // the handles.
    Image* building = buildingImageList[type].Get();
    Text* levelLabel = levelLabelList[static_cast<size_t>(outcome.buildingLevel - 1)].Get();
    if (Text* label = resultLabel.Get()) {
        // The result label starts exactly where the wheel's own level label stands, which is
        // hidden below, so the label seems to lift off the wheel.
        if (levelLabel)
            label->node().transform().position = levelLabel->node().transform().position;
        label->text = "LV" + std::to_string(outcome.buildingLevel);
        if (outcome.buildingLevel == kMaxLevel) {
            label->color = kTopLevelColor;
            if (auto* outline = label->node().GetComponent<Outline>())
                outline->effectColor = kTopLevelOutline;
        }
        label->node().SetActive(true);
    }
    if (levelLabel)
        levelLabel->node().SetActive(false);
    const std::string picture =
        islandName + "_icon_" + buildingNames[type] + std::to_string(outcome.buildingLevel);
    const Vector3 buildingAt = building ? building->node().transform().position : Vector3{};
    if (Text* label = resultLabel.Get()) {
        DOScale(label->node(), 1.5f, 0.3, Ease::InOutSine);
        DOLocalMove(label->node(), Vector3{label->node().transform().position.x, 0, 0}, 0.3,
                    Ease::InOutSine);
    }
    co_await WaitForSeconds(0.3 + 0.5);
    if (Text* label = resultLabel.Get()) {
        DOScale(label->node(), 0.5f, 0.3, Ease::InOutSine);
        DOLocalMove(label->node(), buildingAt, 0.3, Ease::InOutSine);
    }
    co_await WaitForSeconds(0.3);
    if (Text* label = resultLabel.Get())
        label->node().SetActive(false);
    AudioManager::Instance().playEffectSound("multi_bet");
    if (Node* root = rootNode.Get())
        if (Node* boom =
                EffectManager::Instance().getEffectObject("Effect/Prefab/daily_bonus_boom", root))
            boom->transform().position = buildingAt;
    if (Image* b = buildingImageList[type].Get())
        DOScale(b->node(), 0.01f, 0.2);
    co_await WaitForSeconds(0.2);
    if (Image* b = buildingImageList[type].Get()) {
        b->sprite = picture;
        // A bounce of 0.35 + 0.1 + 0.1 = 0.55 seconds: past full size, slightly under it, then to
        // rest.
        for (const auto& [to, seconds] : {std::pair{1.1f, 0.35}, {0.95f, 0.1}, {1.0f, 0.1}}) {
            DOScale(b->node(), to, seconds);
            co_await WaitForSeconds(seconds);
        }
    }
    co_await WaitForSeconds(0.7);
    // This image lies outside rootNode, so it stays visible while the wheel shrinks to nothing.
    if (Image* image = resultImage.Get()) {
        image->sprite = picture;
        image->node().transform().position = buildingAt;
        image->node().SetActive(true);
        const std::optional<Vector3> target =
            _buildingPosition ? _buildingPosition(outcome.buildingType) : std::nullopt;
        if (target && image->node().parent()) {
            const Vector3 from = WorldPosition(*image->node().parent());
            // The tween works in the parent's space, so the parent's world position is subtracted:
            // target x 5 under a parent at 2 moves to 3. Without a target the image shrinks in
            // place.
            DOLocalMove(image->node(),
                        Vector3{target->x - from.x, target->y - from.y, target->z - from.z}, 0.6,
                        Ease::InQuart);
        }
        DOScale(image->node(), 0.6f, 0.6);
    }
    if (Node* root = rootNode.Get())
        DOScale(*root, 0, 0.3);
    // As long as the flight to the island, so the popup closes when the picture lands.
    co_await WaitForSeconds(0.6);
    Close();
}

void IslandWheelController::Fail() {
    // Cleared first, so that Report() hands the caller an empty result.
    _outcome.reset();
    Log::Warning(kTag,
                 "Fail(): the wheel closes without a building for item " + std::to_string(guid));
    Close();
}

// Undoes the sign used by setTurntableAngle(), which turns the two wheels in opposite directions:
// angle 30 is stored as -30 on the big wheel and read back as 30.
float IslandWheelController::getBigTurntableAngle() const {
    const Node* wheel = bigWheel.Get();
    return wheel ? -wheel->transform().rotation.z : 0;
}

float IslandWheelController::getSmallTurntableAngle() const {
    const Node* wheel = smallWheel.Get();
    return wheel ? wheel->transform().rotation.z : 0;
}

void IslandWheelController::setTurntableAngle(float angle, bool isBig) {
    if (Node* wheel = (isBig ? bigWheel : smallWheel).Get())
        wheel->transform().rotation.z = isBig ? -angle : angle;
}

void IslandWheelController::Report() {
    // The callback is taken out before it is called, so a second Report() does nothing, even from
    // inside the callback.
    if (Callback cb = std::exchange(callback, nullptr))
        cb(_outcome);
}

void IslandWheelController::OnDestroy() {
    // Cuts off notice confirmations still pending, which would otherwise act on a destroyed wheel.
    _guard.Disconnect();
    // The server has placed the building once it answered; the island learns it either way.
    if (!_rewardShowing && _outcome)
        Log::Warning(kTag, "OnDestroy(): the wheel went before its result was shown");
    Report();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
