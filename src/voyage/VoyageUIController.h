#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Timer.h"
#include "model/Item.h"
#include "ui/UIBase.h"
#include "voyage/VoyageMapController.h"
#include "voyage/VoyageRewardBoardController.h"

namespace tolvaro {

class VoyageDiceItemController;
class VoyageRewardItemController;
class VoyageTreasureActivity;

// The voyage's stage screen: four cups, the map, the bank, the information and quit buttons.
// Each round shows the stage's rewards under the cups, shuffles them while the stage's result
// is fetched, and waits for a tap; the tapped cup reveals the result, which goes to the bank,
// or the clown, which opens the revive popup. Its template is the event's "VoyageUI":
// "DiceNode" and its part "DiceItem" (a cup), "RewardNode", "RewardBoard", "NextRewardNode",
// "QuitButton" with "QuitButton/Text", "TopLeft/BtnInfo", "DiceAnim", "GoldenDiceAnim",
// "Map/Viewport/MapNode" with "Map/Viewport/MapNode/Ship", the part "Map/MapItem" and
// "Map/MaxStageLabel".
class VoyageUIController : public UISceneBase {
  public:
    static constexpr std::string_view ClassName = "VoyageUIController";
    static constexpr double kShuffleSeconds = 1.0;
    static constexpr double kNextRoundPause = 0.5;
    static constexpr float kDisabledAlpha = 150.0f / 255.0f;
    static constexpr Vector2 kGuideDialogPos{0, -100};
    static constexpr float kGuideInfoFallbackX = -2.4f;
    static constexpr float kGuideScale = 0.7f;

    // Null without a voyage event (or when the screen cannot be opened).
    static VoyageUIController* createAndPop();

    void Init(const Args& args) override;
    void Open(const Args& args) override;

    bool canLeaveScene() const { return clickFlag; }
    void startNewRound(bool isNext);
    void setDiceCupClickFlag(bool flag);
    void onOpenDiceCup(const Item& item);
    void onOpenDiceCupOver();
    void flyRewardAnim(const Item& item, Vector3 start, double flyTime);
    void playSound(const std::string& name);
    // The tapped cup has no result to reveal: codes that end the visit leave the scene; any
    // other refusal (or no answer yet) is told, the event fetched anew and the round replayed.
    void handleNetError(int32_t code);
    void onClickBack();
    void onClickInfo();

    VoyageDiceItemController* cup(int index) const;
    VoyageMapController& mapController() { return _mapController; }
    VoyageRewardBoardController& rewardBoardController() { return _rewardBoard; }
    bool shuffling() const { return _shuffling; }
    bool quitEnabled() const { return _quitEnabled; }
    const std::string& shuffleAnimName() const { return _shuffleAnimName; }
    const std::vector<std::string>& playedSounds() const { return _playedSounds; }

    TemplatePtr voyageRewardItemTemplate;
    bool clickFlag = false;

  protected:
    void OnDestroy() override;

  private:
    void startGuide();
    void guideInfoButton();
    // Where the guide circles the information button; a fixed point at the top left when the
    // template lacks the button.
    Vector2 infoButtonPosition() const;
    void chooseStart();
    void recoverToLastStage();
    void openRevivePopup();
    void afterCupsShown();
    void shuffleOnce();
    void forEachCup(const std::function<void(VoyageDiceItemController&)>& fn);
    void setQuitEnabled(bool enabled);
    void leaveScene();

    std::array<Handle<VoyageDiceItemController>, 4> diceItemList;
    VoyageMapController _mapController;
    VoyageRewardBoardController _rewardBoard;
    Handle<VoyageRewardItemController> flyRewardItem;
    Handle<Node> _rewardNode, _diceAnim, _goldenDiceAnim, _quitButton;
    bool _netOverFlag = false;
    bool _shuffling = false;
    bool _quitEnabled = false;
    bool _logicScenePushed = false;
    std::string _shuffleAnimName;
    std::vector<std::string> _playedSounds;
    TimerHandles _timers;
    TimerHandle _shuffleTimer;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tolvaro
