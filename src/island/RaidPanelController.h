#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Timer.h"
#include "model/TargetInfo.h"
#include "ui/UIBase.h"

namespace tolvaro {

class Animator;
class Text;

// The raid screen's panel: whose treasure is raided and how much it holds, the coins stolen so
// far (per bet unit, with the extra part), one shovel per dig left, the flying number of each
// dig, the bet badge that multiplies the total at the end, and the place the result card
// opens in. Arguments: target (TargetInfo), result-OK action (std::function<void()>).
class RaidPanelController : public UIPanelBase {
  public:
    static constexpr std::string_view ClassName = "RaidPanelController";
    static constexpr double kNoCoinSeconds = 0.67;
    static constexpr double kCountUpDelay = 1.3;
    static constexpr double kCountUpSeconds = 0.5;

    void Open(const Args& args) override;
    // One dig's coins have come out (per bet unit, the extra included in `coins`): the shovel
    // goes, the number flies and the stolen total counts up; `onFinished` once at the end.
    void OnRaid(int64_t coins, int64_t extra, std::function<void()> onFinished);
    // A dig that found no coins: only the shovel goes.
    void UseShovel();
    // The totals reach their multiple of the bet, then `showResult` opens the card.
    void RaidOver(int64_t raidedCoins, int64_t extraCoins, int32_t bet, bool perfect,
                  std::function<void()> showResult);

    const std::string& RaidedText() const;
    // World position of the raided-coins counter.
    Vector3 RaidedCoinsPosition() const;
    const std::string& NameText() const;
    const std::string& TotalText() const;
    int ShovelsShown() const;
    bool PerfectShown() const;

  private:
    void Init();
    void SetRaided(int64_t coins, int64_t extra);
    void After(double seconds, std::function<void()> fn);

    std::optional<TargetInfo> _targetInfo;
    std::function<void()> _onResultOk;
    int64_t _raidedCoinNum = 0;
    int64_t _totalExtraCoinNum = 0;
    int32_t _bet = 1;
    Handle<Animator> _underRaid;
    Handle<Text> _name;
    Handle<Text> _total;
    Handle<Text> _raided;
    Handle<Animator> _flyNum;
    Handle<Text> _flyText;
    Handle<Node> _betNode;
    Handle<Node> _perfect;
    Handle<Node> _result;
    std::vector<Handle<Node>> _shovels;
    std::vector<TimerHandle> _timers;
};

}  // namespace tolvaro
