#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// One message for a bar: its text, colour and how long it stays fully visible.
struct MessageInfo {
    std::string infoStr;
    Color color;
    float time = 1;

    MessageInfo(std::string messageStr, Color messageColor, float showTime)
        : infoStr(std::move(messageStr)), color(messageColor), time(showTime) {}
};

// A text bar that fades in, stays for the message's time and fades out.
class UINotifyMessageBar : public Component {
  public:
    static constexpr float fadeTime = 0.5f;

    Handle<CanvasGroup> canvasGroup;
    Handle<Text> infoText;

    bool isShow() const { return _isShow; }
    // Replaces whatever the bar shows.
    void ShowMessage(const MessageInfo& messageInfo);
    // Empties the bar at once.
    void Clear();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    Routine StartShowMessage(MessageInfo messageInfo);
    void Fade(float from, float to);
    void Finish();

    bool _isShow = false;
    RoutineHandle _display;
};

// A stack of message bars fed from a queue (at most `maxShowCount` at once, the newest on top)
// and one single bar for longer messages.
class MessageNotifer : public Component {
  public:
    Handle<UINotifyMessageBar> messagePopup;
    int maxShowCount = 5;
    Handle<Node> messageNode;
    TemplatePtr messageBarPrefab;

    // Black text for one second.
    void ShowMessageBar(const std::string& messageInfoStr);
    void ShowMessageBar(const std::string& messageInfoStr, Color messageInfoColor, float showTime);
    void ShowMessageBar(std::optional<MessageInfo> messageInfo);
    // White text for ten seconds on the single bar, replacing its message.
    void ShowMessagePopup(const std::string& messageInfoStr);
    void ShowMessagePopup(const std::string& messageInfoStr, Color messageInfoColor,
                          float showTime);
    void ShowMessagePopup(std::optional<MessageInfo> messageInfo);
    void ClearMessagePopup();

    size_t QueuedCount() const { return messageInfoQueue.size(); }
    const std::vector<Handle<UINotifyMessageBar>>& Pool() const { return messageBarPool; }

  private:
    Routine ShowNextMessage();
    UINotifyMessageBar* TakeIdleBar();

    std::deque<MessageInfo> messageInfoQueue;
    std::vector<Handle<UINotifyMessageBar>> messageBarPool;
};

}  // namespace tolvaro
