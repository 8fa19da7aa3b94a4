#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"
#include "ui/TipLayout.h"
#include "ui/UITipsBase.h"

namespace tolvaro {

// What a reward holds, beside the touched reward picture; one at a time. Arguments: 0 items,
// 1 position, 2 height offset (world units between the point and the tip).
class QKRewardTipController : public UITipsBase {
  public:
    static constexpr std::string_view ClassName = "QKRewardTipController";
    static constexpr std::string_view RewardTipPath = "UI/Popup/CommonRewardTip";
    static constexpr std::string_view WildCardTipPath = "UI/Popup/CommonWildCardTip";

    Handle<Node> rewardTransform, arrow;
    Handle<RectTransform> rootNode, bgNode;
    Handle<Text> jokeCardItem;  // the wild-card chance line; the plain tip has none
    TipLayout::Point fromPos;
    std::vector<Item> _rewardItems;
    float heightOffset = 0;
    TipLayout::RewardTipContent shown;

    // A single dynamic card or event item opens its own service's screen instead; a wild card
    // gets the wild-card template. Null when another tip of this kind is open.
    static QKRewardTipController* createAndPopup(std::vector<Item> items, TipLayout::Point pos,
                                                 float heightOffset);

    // Hooks of the services that own those kinds: the single-item screens and the contents of
    // random boxes. Until they are set a dynamic card or event item gets the ordinary tip and a
    // box shows as one without contents.
    using SingleItemTip = std::function<void(const Item&, TipLayout::Point, float)>;
    static void SetDynamicCardTip(SingleItemTip open);
    static void SetItemToActivityTip(SingleItemTip open);
    static void SetBoxContents(TipLayout::BoxContentsLookup lookup);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void refreshUI();

    // One reward cell (picture and count) under `parent`.
    static Node& CreateCell(Node& parent, ItemType type, int64_t count, int32_t itemId);
};

// The same contents, as cells only, with the arrow rule of the reward tip.
class QKRewardDetailTipController : public UITipsBase {
  public:
    static constexpr std::string_view ClassName = "QKRewardDetailTipController";

    Handle<Node> rewardTransform, arrow;
    Handle<RectTransform> rootNode;
    TipLayout::Point fromPos;
    std::vector<Item> _rewardItems;
    float heightOffset = 0;

    static QKRewardDetailTipController* createAndPopup(std::vector<Item> items,
                                                       TipLayout::Point pos, float heightOffset);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void refreshUI();
};

}  // namespace tolvaro
