#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/CardChestGrid.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class CardItemGain;
class QKCardChestController;

// An opened card chest (template "UI/Card/CardGetPopup": "Bg", "TitleReward", "TitleRaid",
// "TapText", "CardsBoomTitle", "CardsBoomLabel", "MoreCards" with "MoreCards/Label",
// "ChestHolder", "DropTo", "Content", "StarFlyTo"): the chest flies in, opens on a tap and deals
// its cards face down into a grid, where each turns over; with the cards-boom event the extra
// cards are counted in first. New cards send their stars to "StarFlyTo"; once they have all
// arrived the star counters are told, and from then a tap closes the popup and runs its close
// action.
class QKCardGetPopupController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKCardGetPopupController";
    using Action = std::function<void()>;

    std::optional<Item> chestData;
    std::vector<Item> cardDatas;
    std::string fromWhere = "reward";
    Vector3 chestStartPos;
    Action closeCallback;
    int stage = 0;
    Handle<Image> bg;
    Handle<Node> titleReward, titleRaid, tapText;
    Handle<Image> cardsBoomTitle;
    Handle<Text> cardsBoomLabel;
    Handle<Node> moreCardsNode;
    Handle<Text> moreCardsLabel;
    Handle<Node> chestHolder, dropTo, contentNode, starFlyToHolder;
    Handle<QKCardChestController> chest;
    std::vector<Handle<CardItemGain>> dealt;

    float flyCardWait = 0.3f;
    float flyCardGap = 0.15f;
    float flyCardDura = 0.5f;
    float scaleCardDura = 0.3f;
    Ease moveEase = Ease::Linear;
    Ease scaleEase = Ease::OutCubic;
    int itemWidth = 150;
    int itemHeight = 190;

    // Arguments: the chest item, then optionally where it came from ("reward", "raid"), its
    // start position and the action run once the popup is gone.
    static QKCardGetPopupController* createAndPopup(const Item& chest,
                                                    const std::string& fromWhere = "reward",
                                                    Vector3 fromPos = {}, Action onClosed = {});

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void OnClick();
    void DestroySelf() override;

    // The grid the cards are dealt into, and whether the cards-boom count shows first.
    CardChestGrid Grid() const;
    bool ShowsBoomBonus() const;
    // Every dealt card has turned over and its stars have reached `starFlyToHolder`.
    bool StarsArrived() const;

  protected:
    void OnDestroy() override;

  private:
    void StartDealing();
    Routine BoomBonus();
    Routine Deal();
    void RunCloseCallback();
};

}  // namespace tolvaro
