#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "model/EquipInfo.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// Ends or shortens one piece's cool-down (template "UI/Merge/MergeSpeedUpPopup":
// "CountdownLabel", "GemButton" with "GemButton/Price", "VideoButton" with
// "VideoButton/Label", "CloseButton"): for gems, one for every started `secondPerGems` of the
// time left, or for a rewarded video of the merge slot while one is ready. How much a video
// takes off is the server's: the slot's `equipCDTime` labels the button and goes with the
// request, and the piece the server answers replaces the cooling one. The request goes
// through the merge queue; the popup waits for its answer behind the waiting overlay and
// closes once it has one. It closes by itself once the piece is within the board's automatic
// finish.
class QKMergeSpeedUpController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKMergeSpeedUpController";
    static constexpr double kAnswerTimeout = 10.0;
    static constexpr int32_t kOpGems = 1;
    static constexpr int32_t kOpVideo = 2;
    static constexpr float kGemButtonBesideVideoX = -125;

    int32_t row = 0, col = 0;
    EquipInfo equipInfo;
    bool netFlag = false;
    bool timeoutFlag = false;
    TimerHandle netTimer;
    bool _isOpen = false;

    Handle<Text> countdownLabel, priceLabel;
    Handle<Node> gemButton, videoButton;

    static QKMergeSpeedUpController* createAndPopup(int32_t row, int32_t col);
    // Gems for a cool-down with `seconds` left: every started `secondPerGems` costs one.
    static int32_t GemPrice(int64_t seconds, int32_t secondPerGems);
    // The video button's text: free when a video's `cdSeconds` cover the `seconds` left, else
    // the whole minutes it takes off.
    static std::string VideoLabel(int64_t seconds, int32_t cdSeconds);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    int64_t SecondsLeft() const;
    void refreshTime();
    void onClickGem();
    // Plays the merge slot's video; its reward queues the speed-up, also when the popup went
    // meanwhile, since the video has been counted.
    void onClickVideo();
    void onSpeedUpAnswer(int32_t errorCode, int32_t tileIndex, int32_t opType, int32_t price);
    void handleTimeout();

  protected:
    void OnDestroy() override;

  private:
    void RefreshButtons();
    void SetVideoButtonEnabled(bool enabled);
    void Send(int32_t opType, int32_t cdTime, int32_t price);
    TimerHandle _countdown;
    bool _closeNextTick = false;
    bool _waiting = false;
};

}  // namespace tolvaro
