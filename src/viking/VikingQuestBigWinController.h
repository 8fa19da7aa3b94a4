#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Timer.h"
#include "ui/UITipsBase.h"

namespace tolvaro {

// The big-win overlay of the viking slot and its bonus wheel: input is blocked while it plays
// (about 5.65 s: the picture grows, fireworks and lights, coins float up, then the picture
// shrinks and the coins fly to the HUD's coin display), then it closes; its going runs the
// callback once, whatever closed it.
class VikingQuestBigWinController : public UITipsBase {
  public:
    static constexpr std::string_view ClassName = "VikingQuestBigWinController";
    static constexpr float flyDistance = 1160;
    static constexpr float floatCoinPosY = -770;
    static constexpr float floatCoinAppearY = -770 - 460;
    static constexpr float kPadFlyCoinPosX = -147.2f;
    // The stages of the sequence: growth to the floating coins, their rise and the pause, the
    // fall and the flight.
    static constexpr double kRiseSeconds = 0.35 + 0.1 + 0.1 + 0.5 + 2.0;
    static constexpr double kFlySeconds = 2.6;

    // Nothing (null) for an empty path; otherwise registers the path for this class and opens
    // the overlay as a tip.
    static VikingQuestBigWinController* createAndPopup(const std::string& templatePath,
                                                       std::function<void()> callback);

    float flyCoinPosX = 0;
    float flyCoinPosY = 0;

    void Open(const Args& args) override;
    void DestroySelf() override;

  private:
    void Fly();
    void Finish();

    std::function<void()> closeCallback;
    Handle<Node> coinFloatObj;
    Handle<Node> coinFlyObj;
    Handle<Node> fireworksObj;
    int floatCoinAudio = -1;
    bool _blocked = false;
    TimerHandle _step;
};

}  // namespace tolvaro
