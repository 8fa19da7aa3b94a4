#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Routine.h"
#include "engine/ui/Widgets.h"
#include "net/StateRequest.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class QKMergeMainController;

// Offers a finished piece better than the worn gun or shovel (template
// "UI/Merge/MergeUseEquipPopup": "Bg", a full-screen button, "Title", "LevelLabel",
// "StarLabel", "StarImage", "BonusLabel", "TapLabel", "Reward" with "Reward/Light" and
// "Reward/WeaponIcon", and "Stars" with five star images). After its presentation a tap asks
// the merge service to wear the piece, which books the server's answer; once the server has,
// the reward flies to the board's header. A refusal shows its notice and the popup closes with
// it; a time-out or a lost connection lets the player tap again.
class QKMergeUseEquipController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKMergeUseEquipController";
    using Action = std::function<void()>;

    int32_t _itemId = 0;
    std::string _equipType;
    int32_t _index = 0;
    Handle<QKMergeMainController> _controller;
    Action closeCallback;
    bool clickFlag = false;
    bool onceFlag = false;
    bool _isOpen = false;

    Handle<Node> title, starImage, tapLabel, rewardNode, light, starsNode;
    Handle<Text> levelLabel, starLabel, bonusLabel;
    Handle<Image> weaponIcon;

    static QKMergeUseEquipController* createAndPopup(int32_t itemId, const std::string& equipType,
                                                     int32_t index,
                                                     QKMergeMainController* controller,
                                                     Action callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onClickCollect();
    void onUseEquipEnded(const StateRequest::Result& result);
    void onTimeout();

  protected:
    void OnDestroy() override;

  private:
    Routine Present();
    Routine Exit();
    void RunCloseCallback();
    int32_t _starsAdd = 0;
};

}  // namespace tolvaro
