#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "store/MultiTiersPackActivity.h"
#include "store/PackCellBase.h"

namespace tolvaro {

class Node;

// A cell of the tier list or the block grid. In their flip variants each taken tier turns
// into a piece of the final picture: the event's sprite "<name>_back<index+1>", part
// "Background/FinishImage", shown once the tier is taken.
class FlipPackCellBase : public PackCellBase {
  public:
    bool _flip = false;
    Handle<Image> finishImage;

    // Takes the template's parts and whether the event is the flip variant.
    void setProductData(PackIntroducePopupBase& popup, std::shared_ptr<Product> product,
                        int32_t index) override;
    // The goods, the counter, the tier state with the piece of a taken tier, and the price.
    void refreshUI() override;

    // The cell folds into the final picture; the cell hides at its end, after `continuation`.
    virtual void showGatherAnim(std::function<void()> continuation) = 0;

  protected:
    // The event sub-type of the family's flip variant.
    virtual MultiTiersPackActivity::MultiTierSubType flipSubType() const = 0;
    // The node's horizontal scale to `to` in `seconds`.
    static void ScaleX(Node& node, float to, double seconds);
    // Of the flip variant: makes the picture's piece once, hidden.
    void makePicturePiece();
    // Of the flip variant: a tier already taken shows its piece in place of its background.
    void showPieceOfTakenTier();
    void showTakenPicture();
    // The first half of a taken flip tier's turn: the button pops away, the counter fades, the
    // cell turns edge-on and, after kTurnedSeconds, shows its piece without the button.
    void turnIntoPiece();
    static constexpr double kTurnedSeconds = 0.52;
};

}  // namespace tolvaro
