#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ScopedConnection.h"
#include "engine/ui/Widgets.h"
#include "island/IslandWheelRotor.h"
#include "net/StateRequest.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class QKS2CExchangeRandomBuilding;

// What the server made of a random-building item.
struct RandomBuildingOutcome {
    int32_t buildingType = 0;
    int32_t buildingLevel = 0;
    int32_t addedStars = 0;
};

// The random-building wheel: the big wheel picks the building, the small one its level, both
// stop on what the server chose and the new picture flies onto the island. Its callback runs
// once, when the popup is gone: with the outcome, or with none when the server never gave one
// (an error reply, or every attempt timed out) so that the caller builds nothing. The exchange
// itself is RandomBuildingExchange's: what the server placed without the wheel showing it is
// booked there.
class IslandWheelController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "IslandWheelController";
    using Callback = std::function<void(const std::optional<RandomBuildingOutcome>&)>;

    static constexpr int gridCount = 5;
    static constexpr float originOffset = -36;
    static constexpr double resultWaitingTime = 0.4;
    static constexpr double rotationTime = 1.8;
    static constexpr std::array<float, 5> SMALL_WHEEL_END_ROTATION = {-128.5f, -228.5f, -50, 50, 0};
    static constexpr std::array<const char*, 5> buildingNames = {"house", "statue", "nature", "pet",
                                                                 "vehicle"};
    static constexpr double kRequestTimeout = 10.0;
    static constexpr int kMaxLevel = 5;
    // Sends of one guid; the time-out notice after the last one closes the wheel.
    static constexpr int kMaxAttempts = 3;
#ifdef TOLVARO_DEBUG_TOOLS
    // Debug builds only: a result shown at once, without the server, when both are >= 0.
    static constexpr bool kLocalTestValues = true;
    int testBuildingType = -1;
    int testBuildingLevel = -1;
#else
    static constexpr bool kLocalTestValues = false;
#endif

    // `buildingPosition` gives where a building type stands on the island (world space), for
    // the new picture's flight; null when the island cannot say.
    static IslandWheelController* createAndPop(
        int64_t guid, Callback callback,
        std::function<std::optional<Vector3>(int32_t type)> buildingPosition = nullptr);

    Handle<Node> bigWheel, smallWheel, buttonNode, rootNode, flyIconNode, blackAlpha;
    std::array<Handle<Image>, 5> buildingImageList;
    std::array<Handle<Text>, 5> levelLabelList;
    Handle<Text> resultLabel;
    Handle<Image> resultImage;

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onClickSpin();
    void debugOnWheel();

    // The big wheel is drawn turned by -angle, the small one by +angle.
    float getBigTurntableAngle() const;
    float getSmallTurntableAngle() const;
    void setTurntableAngle(float angle, bool isBig);

    static float BigResultRotation(int32_t buildingType);
    const IslandWheelRotor& bigRotor() const {
        return _big;
    }
    const IslandWheelRotor& smallRotor() const {
        return _small;
    }
    bool RequestPending() const {
        return netFlag;
    }
    int Attempts() const {
        return _attempts;
    }
    bool RewardShowing() const {
        return _rewardShowing;
    }
    // How often the tick of a passed sector and the stop sound have played.
    int Ticks() const {
        return _ticks;
    }
    int Stops() const {
        return _stops;
    }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    Routine FlyIn();
    Routine ShowReward();
    void Send();
    // False when the wheel did not take the placement.
    bool OnEnded(const StateRequest::Result& result, const QKS2CExchangeRandomBuilding* placed);
    void OnTimeout();
    void StartResult(int32_t type, int32_t level, int32_t stars);
    void Fail();
    void Report();

    int64_t guid = 0;
    Callback callback;
    std::function<std::optional<Vector3>(int32_t)> _buildingPosition;
    bool netFlag = false;
    int _attempts = 0;
    std::optional<RandomBuildingOutcome> _outcome;
    IslandWheelRotor _big{720};
    IslandWheelRotor _small{1440};
    bool _rewardShowing = false;
    int _lastTick = -1;
    int _ticks = 0;
    int _stops = 0;
    std::string islandName;
    CallbackGuard _guard;
};

}  // namespace tolvaro
