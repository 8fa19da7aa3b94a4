#pragma once

#include <cstdint>
#include <string_view>

#include "core/IEventParam.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "ui/UIBase.h"

namespace tolvaro {

// The HUD icon of the achievement pack: the seconds left of the pack's current showing window,
// counted down once a second, hidden when they run out or the pack is no longer to be had;
// a tap opens the pack's popup. A purchase of the pack refreshes it (it hides once the
// purchase limit is reached). Template "UI/TopUI/AchievementPackIcon": a "Time" text and a
// button on the icon.
class QKAchievementPackEntranceController : public UIBase {
  public:
    static constexpr std::string_view ClassName = "QKAchievementPackEntranceController";

    Handle<Text> timeLabel;
    TimerHandle timer;
    int64_t expireTime = 0;
    int32_t interval = 1;

    static QKAchievementPackEntranceController* CreateEntranceIcon();

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void refreshUI();
    void refreshTime();
    void onClick();

  protected:
    void OnDestroy() override;

  private:
    void onPurchase(IEventParam* param);

    ScopedConnections _connections;
};

}  // namespace tolvaro
