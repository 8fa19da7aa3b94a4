/*
 * Gives pack cells their flip behaviour, in which a taken tier's background is replaced by a piece
 * of a picture. setProductData() decides whether the cell flips, so it has to run before
 * refreshUI(), which creates the hidden piece and reveals it for tiers below the current one. When
 * a tier is taken while the popup is open, turnIntoPiece() makes the same swap in the middle of an
 * animation.
 */
#include "store/FlipPackCellBase.h"

#include <string>
#include <utility>

#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/NodeTweens.h"
#include "store/MultiTiersPackActivity.h"

namespace tolvaro {

void FlipPackCellBase::setProductData(PackIntroducePopupBase& popup,
                                      std::shared_ptr<Product> product, int32_t index) {
    PackCellBase::setProductData(popup, std::move(product), index);
    MultiTiersPackActivity* event = activity();
    _flip = event && event->getSubType() == flipSubType();
}

void FlipPackCellBase::refreshUI() {
    showGoods(true);
    refreshBuyLabel();
    makePicturePiece();
    showTierState();
    showPieceOfTakenTier();
    showPrice(true);
}

void FlipPackCellBase::ScaleX(Node& node, float to, double seconds) {
    Handle<Node> n(&node);
    Tween::To(
        &node, node.transform().scale.x, to, seconds,
        [n](double v) {
            if (Node* alive = n.Get())
                alive->transform().scale.x = static_cast<float>(v);
        },
        Ease::Linear, {}, [n] { return static_cast<bool>(n); });
}

void FlipPackCellBase::makePicturePiece() {
    MultiTiersPackActivity* event = activity();
    // refreshUI() may run many times; the finishImage check keeps it from adding a second piece.
    // Cell 0 uses the sprite ending in "_back1".
    if (_flip && event && cellBackground && !finishImage) {
        Node& piece = Node::Create("FinishImage", &cellBackground->node());
        Image& image = piece.AddComponent<Image>();
        image.sprite =
            event->getSpriteByName(event->getActivityName() + "_back" + std::to_string(_index + 1))
                .value_or(std::string());
        piece.SetActive(false);
        finishImage = Handle<Image>(&image);
    }
}

void FlipPackCellBase::showPieceOfTakenTier() {
    MultiTiersPackActivity* event = activity();
    if (_flip && event && _index < event->getTierIndex())
        showTakenPicture();
}

void FlipPackCellBase::showTakenPicture() {
    if (Image* piece = finishImage.Get())
        piece->node().SetActive(true);
    // The piece is a child of this node, so the background only turns transparent and its node
    // stays active.
    if (Image* back = cellBackground.Get())
        back->color.a = 0;
}

void FlipPackCellBase::turnIntoPiece() {
    popButtonAway();
    After(0.16, [this] {
        if (Text* counter = buyCountLabel.Get())
            DOFade(*counter, 0.0f, 0.14);
    });
    After(0.32, [this] { ScaleX(node(), 0, 0.2); });
    // The fold starts at 0.32 and lasts 0.2, so the swap at 0.52 falls when the cell has no width.
    // The scale stays at 0 here; the caller has to open the cell again.
    After(kTurnedSeconds, [this] {
        showTakenPicture();
        if (Node* button = buttonNode.Get())
            button->SetActive(false);
    });
}

}  // namespace tolvaro
