#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// The game's message dialog: a title, a text and one or two buttons, optionally behind a
// count-down that keeps the buttons hidden for a few seconds. Each Show opens a new dialog over
// whatever is open.
//
// Arguments by position: 0 title, 1 text, 2 confirm callback, 3 count-down in seconds, 4 cancel
// callback (its presence shows the cancel button).
class NoticeController : public UIHighestPopupBase {
  public:
    static constexpr std::string_view ClassName = "NoticeController";
    using Callback = std::function<void()>;

    Handle<Text> title, content, countdownText, labelYes, labelNo;
    Handle<Button> btnYes, btnNo;
    Handle<Node> countdownObj;

    std::string titleStr;
    std::string contentStr;
    Callback onYesCallback;
    Callback onNoCallback;

    // The dialog, or null when it cannot be opened; then its callbacks never run.
    static NoticeController* Show(std::string title, std::string content, Callback yesCallback = {},
                                  int countDown = -1, Callback noCallback = {});

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void refreshUI();
    void RefreshCountdown();
    void onClickYes();
    void onClickNo();

    int CountDown() const { return _countDown; }
    bool ShowsNo() const { return _showNo; }

    // An empty title, or "notice" in any case, becomes the localised notice title.
    static std::string ResolveTitle(std::string_view title);
    // "00:" and the seconds with at least two digits: "00:05".
    static std::string CountdownText(int seconds);

  protected:
    void OnDestroy() override;

  private:
    void OnCountdownTick();
    void Answer(Callback callback);

    int _countDown = -1;
    bool _showNo = false;
    bool _bound = false;
    bool _answered = false;
    TimerHandle _countdownTimer;
};

}  // namespace tolvaro
