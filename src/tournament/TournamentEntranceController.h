#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/IEventParam.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "events/ActivityEntranceBase.h"
#include "net/NetManager.h"

namespace tolvaro {

class NetRequestProcessor;
class TournamentActivity;
class TournamentProgressController;

// The tournament's HUD icon: time left, the player's place and the small progress bar. The
// points of each play land here: symbols fly in, the place pulses when it changed, then the
// ranking board opens (first placing) or the small bar plays; the points' completion runs once
// whatever ends the animation (its end, a failed standings reply, the event's end, the icon
// going). A tap opens the introduction (too few points) or the standings. When the time is up
// the icon asks the server for the final record, backing off between bounded tries, and starts
// the final reward when it waits. Template "/EntranceIcon": a Button on the root, "Time/Label",
// "RankLabel", "Icon", "ProgressNode".
class TournamentEntranceController : public ActivityEntranceBase {
  public:
    static constexpr std::string_view ClassName = "TournamentEntranceController";
    static constexpr int32_t interval = 1;
    static constexpr int kEndQueries = 5;
    // The pause before each end query after the first, so a server that keeps not answering
    // is not asked every second.
    static constexpr std::array<double, kEndQueries - 1> kEndQueryPauses{1, 2, 4, 8};
    static constexpr double kEndQueryTimeout = 10;
    static constexpr double kRankTimeout = 10;
    // First-placing standings that time out are asked again at most this many times.
    static constexpr int kRankRetries = 3;
    static constexpr double kSpeed = 0.8;
    static constexpr int32_t kMaxSymbols = 12;

    Handle<Node> timeNode;
    Handle<Text> timeLabel;
    Handle<Text> rankLabel;
    Handle<Node> iconTransform;
    Handle<Node> progressNode;
    int32_t activityId = 0;
    bool netFlag = false;
    bool rankNetFlag = false;
    Handle<TournamentProgressController> progressController;
    int32_t nowRank = 0;
    bool animFlag = false;
    // What the last points animation flew: symbols, their interval and the lead's label.
    int32_t lastSymbolCount = 0;
    double lastSymbolInterval = 0;
    std::string lastSymbolLabel;

    static TournamentEntranceController* createActivityIcon(const std::string& path);

    void setActivity(int32_t id);
    void refreshUI();
    void refreshRank();
    void refreshTime();
    void onClick();
    // Fetches the standings and opens the ranking board; `callback` runs once unless the board
    // took it (it runs when the board goes).
    void openTournamentMain(bool needRetry, bool boardAnimFlag, std::function<void()> callback);
    void showActivityAnim(TournamentActivity& activity, std::function<void()> callback);
    void activityEndToCallback();
    int EndQueriesSent() const { return _endQueries; }

  protected:
    void OnDestroy() override;

  private:
    TournamentActivity* event() const;
    void onActivityValueChanged(IEventParam* param);
    void sendEndQuery();
    void endQueryUnanswered();
    void onEndQuery(const NetManager::S2CPtr& reply);
    void sendRank(bool needRetry, bool boardAnimFlag, std::function<void()> callback, int attempt);
    void flySymbols(int32_t gained);
    void handOver();
    void endStep();
    void block();
    void unblock();

    TimerHandle _timer;
    TimerHandles _timers;
    ScopedConnection _valueChanged;
    std::unique_ptr<NetRequestProcessor> _endProcessor;
    std::unique_ptr<NetRequestProcessor> _rankProcessor;
    std::function<void()> activityEndCallback;
    int _endQueries = 0;
    double _nextQueryAt = 0;
    int _blocks = 0;
};

}  // namespace tolvaro
