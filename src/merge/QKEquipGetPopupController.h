#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class QKEquipChestController;
class QKEquipGetItem;

// An equipment chest being opened (template "UI/EquipGet/EquipGetPopup": "Bg", a full-screen
// button, "ItemHolders4", "ItemHolders8" and "ItemHolders12" with one child slot per piece,
// "ChestHolder", "DropTo" and "TapToOpenText"). The chest flies in; the first tap drops and
// opens it and its pieces fly into the slots of its kind; the next tap closes the popup, which
// hands the queue on at once, while the pieces fly to the HUD's equipment button with input
// held until they arrive.
class QKEquipGetPopupController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKEquipGetPopupController";
    using Action = std::function<void()>;
    static constexpr double kChestFlyIn = 0.3;
    static constexpr double kFade = 0.3;
    static constexpr double kAfterPieces = 0.5;
    static constexpr double kFlyToButton = 0.5;
    static constexpr float kFlownScale = 0.1f;

    Item _chestData;
    Vector3 _chestFromWorldPos;
    Action _closeCallback;
    Handle<QKEquipChestController> _chestCtrl;
    std::vector<Handle<QKEquipGetItem>> _items;
    std::vector<Handle<Node>> _itemHolders;
    float _itemTargetScale = 1;
    // 0 opening, 1 waiting for the first tap, 2 opening the chest, 3 waiting for the collecting
    // tap, 4 closing while the pieces fly.
    int _stage = 0;

    Handle<Image> bg;
    Handle<Node> itemHolders4, itemHolders8, itemHolders12, chestHolder, dropTo, tapToOpenText;

    float item4TargetScale = 1;
    float item8TargetScale = 0.6f;
    float item12TargetScale = 0.6f;
    float flyItemWait = 0.3f;
    float flyItemGap = 0.15f;
    float flyItemDura = 0.5f;
    float scaleItemDura = 0.3f;
    Ease moveEase = Ease::Linear;
    Ease scaleEase = Ease::OutCubic;

    // Arguments: the chest, the world point it first shows at, and the action run once when
    // the popup closes (or is destroyed before that).
    static QKEquipGetPopupController* createAndPopup(const Item& chest, Vector3 fromWorldPos,
                                                     Action closeCallback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void ShowOver() override;
    void HideOver() override;
    void OnClick();

  protected:
    void OnDestroy() override;

  private:
    // The equipment tutorial is due: the function is open and its chest step not finished.
    static bool TutorialDue();
    Routine PiecesComeOut();
    void FlyToEquipButton();
    void FinishFlight();
    void ContinueTutorial();
    void RunCloseCallback();

    bool _tutorialDue = false;
    bool _flightOver = false;
    bool _hideOverWaiting = false;
};

}  // namespace tolvaro
