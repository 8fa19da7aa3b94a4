#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Widgets.h"
#include "island/AttackRaidResult.h"
#include "island/BattlePassShare.h"
#include "ui/UIBase.h"

namespace tolvaro {

class NodeBinder;

// The card that ends an attack or a raid: who was hit, the coins won (counted up to the bet's
// multiple for an attack, with the coin-boom bonus flown in) and, except for a blocked attack, a
// share button. OK and share both close it and then leave the scene through `onResultOk`,
// which runs once. Arguments: the result and the action that leaves the scene.
class QKAttackRaidResultController : public UIPanelBase, public AnimationEventReceiver {
  public:
    static constexpr std::string_view ClassName = "QKAttackRaidResultController";
    static constexpr std::string_view kTargetNameColor = "E58AFF";
    static constexpr std::string_view kBoomCoinColor = "FFA30E";
    static constexpr double kMultiBetSoundDelay = 1.1;
    static constexpr double kCountUpDelay = 1.3;
    static constexpr double kCountUpSeconds = 0.5;
    static constexpr double kCloseSeconds = 0.3;
    static constexpr double kShareTimeout = BattlePassShare::kTimeout;

    static QKAttackRaidResultController* createAndShow(const AttackRaidResult& result,
                                                       std::function<void()> onResultOk);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void Show(bool isAttack, bool succeeded, int64_t coinNum, int64_t extraCoinNum,
              int64_t boomCoins, int32_t bet, const std::string& targetName,
              std::function<void()> onResultOk);
    void OnResultOk();
    void OnResultShare();
    // The card's show animation has ended (its clip's event).
    void onShowAnimOver();
    void OnAnimationEvent(std::string_view eventName) override;

    // What the card shows (tests and the scripted session read them).
    bool ShareShown() const { return showShare; }
    bool BetBadgeShown() const;
    std::string BetBadgeText() const;
    std::string FirstText() const;
    std::string SecondText() const;
    bool Closing() const { return closing; }

    int32_t bet = 1;
    bool isAttack = true;
    bool succeeded = true;
    int64_t coinNum = 0;
    int64_t extraCoinNum = 0;
    int64_t boomCoins = 0;
    std::string targetName;
    bool showShare = false;

  protected:
    void OnDestroy() override;

  private:
    struct Face {
        Handle<Node> node;
        Handle<Text> desc1;
        Handle<Text> desc2;
        Handle<Node> betBadge;
        Handle<Text> betText;
    };

    const Face& Shown() const { return showShare ? _share : _normal; }
    Face Bind(NodeBinder& bind, const std::string& root);
    void SetCoinNum(int64_t coins, int64_t extra, int64_t boom);
    void setFinalCoinNum(bool animate);
    void FlyBoomIcon();
    void CloseCard(bool ok);
    void Share();
    void StopAnims();

    Face _share;
    Face _normal;
    Handle<Node> _animNode;
    Handle<Animator> _animator;
    TweenHandle _coinTween;
    TimerHandle _betSoundTimer;
    TimerHandle _countTimer;
    TimerHandle _closeTimer;
    std::function<void()> onResultOk;
    bool closing = false;
    bool overToShowAnim = false;
    bool _finalShown = false;
    BattlePassShare _passShare;
};

}  // namespace tolvaro
