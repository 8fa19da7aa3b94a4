#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/PackCellBase.h"
#include "store/PackIntroducePopupBase.h"

namespace tolvaro {

// A product of the pick-one popup: its goods, its price as the product names it (a free one
// too), the "best value" tip ("Tip") and a lock while another cell is chosen.
class PickOnePackCellController : public PackCellBase {
  public:
    Handle<Text> tipLabel;

    void setProductData(PackIntroducePopupBase& popup, std::shared_ptr<Product> product,
                        int32_t index) override;
    void refreshUI() override;
    void refreshLocks(int32_t selectIndex);
    void onClickBuy() override;
};

// The pick-one popup (sub-type 430): the player chooses one of the offered products with two
// taps. The first tap on a cell chooses it (the hand points at it, the others lock); a second
// tap on the chosen cell takes its product; any later release of the pointer elsewhere takes
// the choice back. Once the goods are presented the popup closes. The cells are the
// template's own, "Cells/<any name>" in order; a cell without a product hides. The hand hangs
// under "AnimNode".
class PickOnePackIntroduceController : public PackIntroducePopupBase {
  public:
    static constexpr std::string_view ClassName = "PickOnePackIntroduceController";

    int32_t selectIndex = -1;
    bool _showHand = false;
    bool _clickButton = false;
    Handle<Node> animNode;
    Handle<Node> _weakGuideObj;
    std::vector<Handle<Node>> cellHelperList;

    static PickOnePackIntroduceController* createAndPopup(const std::string& path,
                                                          int32_t activityId,
                                                          std::function<void()> continuation);

    void Init(const Args& args) override;
    // A tap on the cell at `index`.
    void buyProduct(int32_t index);
    void refreshLocks();
    void showHand();
    void hideHand();

  protected:
    void Update() override;
    void createProductView() override;
    std::string descKey() const override { return "pick_one_desc"; }
    bool closesAfterGrant() const override { return true; }
};

}  // namespace tolvaro
