#pragma once

#include <functional>
#include <string_view>

#include "engine/Object.h"
#include "engine/Timer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Widgets.h"
#include "model/IslandMessage.h"
#include "ui/UIBase.h"

namespace tolvaro {

// The banner that slides in for an island message pushed while the player plays: the other
// player's avatar and name and what they did. It shows for kShowSeconds, then hides; once the
// hide animation has ended ("HideOver") it closes and runs its close action. Arguments: the
// message and the close action, which runs exactly once, also when the banner is destroyed
// first or cannot open.
class QKIslandMessageRealTimeController : public UIPanelBase, public AnimationEventReceiver {
  public:
    static constexpr std::string_view ClassName = "QKIslandMessageRealTimeController";
    static constexpr double kShowSeconds = 2.0;

    static QKIslandMessageRealTimeController* createAndOpen(const IslandMessage& msg,
                                                            std::function<void()> closeAction);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void OnAnimationEvent(std::string_view eventName) override;
    void HideOver();

    Handle<Image> avatarImage;
    Handle<Text> nameText;
    Handle<Text> infoText;
    bool isOpen = false;
    bool hiding() const { return _hiding; }

  protected:
    void OnDestroy() override;

  private:
    void Fill(const IslandMessage& msg);
    void StartHide();
    void RunCloseAction();

    std::function<void()> closeAction;
    Handle<Animator> _animator;
    TimerHandle timer;
    bool _hiding = false;
};

}  // namespace tolvaro
