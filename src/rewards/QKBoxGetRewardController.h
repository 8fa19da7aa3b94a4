#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"
#include "rewards/BoxGrid.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// A random box (type 9) the player was granted: the chest flies in, drops and opens at a tap,
// its plain rewards fly out (up to five), then its cards and equipment are dealt into a grid;
// with the cards-boom event on, the card count first shows two thirds and then grows. It
// credits nothing: the presentation credited the box before. Stages: 0 opening, 1 waiting for
// the tap, 2 the chest opens and items fly, 3 done (the next tap closes). The close callback
// runs once, when the popup is gone. Without a chest look the items are shown at once.
class QKBoxGetRewardController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKBoxGetRewardController";
    using Action = std::function<void()>;

    Item _boxEffectItem;
    std::vector<Item> _cardOrEquipItems;
    std::vector<Item> _otherItems;
    bool isCardChest = false;
    Vector3 _boxStartPos;
    int _stage = 0;
    float _itemTargetScale = 0.32f;
    BoxGrid grid;
    double flyCardWait = 0.3;
    double flyCardGap = 0.15;
    double flyCardDura = 0.5;
    double scaleCardDura = 0.3;
    Ease moveEase = Ease::Linear;

    Handle<Image> bg;
    Handle<Node> contentNode, otherContentNode, chestHolder, chest, dropTo, equipBornHolder,
        countNode, cardsBoomTitle, cardsBoomLabel, moreCardsNode;
    Handle<Text> tapText, countLabel, moreCardsLabel;

    static QKBoxGetRewardController* createAndpopup(const Item& boxEffectItem, Vector3 boxStartPos,
                                                    Action callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void ShowOver() override;
    void Close() override;
    void DestroySelf() override;
    void FakeHide(bool hideMask) override;
    void OnClick();

    // The count shown on the chest before the cards are dealt.
    int shownCount() const { return _shownCount; }
    // Views dealt into the grid so far.
    size_t dealtCount() const;

  protected:
    void OnDestroy() override;

  private:
    void OnChestOpened();
    Routine FlyOtherItems();
    Routine ShowCount();
    Routine FlyCards();
    void RunCloseCallback();

    Action _closeCallback;
    int _shownCount = 0;
};

}  // namespace tolvaro
