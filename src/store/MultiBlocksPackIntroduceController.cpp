/*
 * Lays out a pack's tiers as a winding two-column grid and shows a window of it that follows the
 * current tier. createProductView() builds the blocks, places them and scrolls without animation.
 * After a purchase a block plays its finish animation, and afterUnlockPause() lets the popup slide
 * the window on if needed. mainPosIndex, the first tier of the window, is the shared state: block
 * positions, arrows and visibility are all worked out relative to it.
 */
#include "store/MultiBlocksPackIntroduceController.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/CallOnce.h"
#include "core/LocaleManager.h"
#include "engine/Tween.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "store/MultiTiersPackActivity.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

Vector3 At(Vector2 p) {
    return {p.x, p.y, 0};
}

}  // namespace

// Even rows run left to right and odd rows right to left, so consecutive blocks always touch. For
// 100 by 80 cells with spacing 10, k = 2 is row 1, column 1, at (160, -130), right below k = 1.
Vector2 BlockSnake::Position(int k, Vector2 cell, Vector2 spacing) {
    const int row = k / 2;
    const int column = row % 2 == 0 ? k % 2 : 1 - k % 2;
    return {cell.x / 2 + (cell.x + spacing.x) * static_cast<float>(column),
            -cell.y / 2 - (cell.y + spacing.y) * static_cast<float>(row)};
}

int32_t BlockSnake::MainPosIndex(int32_t tierIndex, int32_t count) {
    // Near the end the window stops at the last full view instead of running past the final tier.
    // With fewer tiers than the view holds, count - kViewBlocks is negative and the outer max
    // gives 0.
    return std::max(0, std::min(tierIndex, count - kViewBlocks));
}

// The directions repeat every two rows: right, down, left, down. With a size of 100 by 80, offset
// 1 puts the arrow at (0, -47) and offset 2 at (-59, 0), just outside the block's edge.
BlockSnake::Arrow BlockSnake::ArrowFor(int offset, Vector2 size) {
    const int k = offset % 4;  // a negative offset points right, as the first of a row does
    switch (k) {
        case 1:
        case 3:
            return {-90, {0, -size.y / 2 - 7}, Arrow::Points::Down};
        case 2:
            return {180, {-size.x / 2 - 9, 0}, Arrow::Points::Left};
        default:
            return {0, {size.x / 2 + 9, 0}, Arrow::Points::Right};
    }
}

// ---- the block ----

MultiBlocksPackIntroduceController* MultiBlocksPackCellController::grid() const {
    return dynamic_cast<MultiBlocksPackIntroduceController*>(controller());
}

void MultiBlocksPackCellController::setProductData(PackIntroducePopupBase& popup,
                                                   std::shared_ptr<Product> product,
                                                   int32_t index) {
    FlipPackCellBase::setProductData(popup, std::move(product), index);
    if (Node* n = node().Find("Arrow"))
        arrowImage = n->GetComponent<Image>();
}

void MultiBlocksPackCellController::refreshUI() {
    FlipPackCellBase::refreshUI();
    // Comes after the base refresh; the arrow depends on the block's place in the window, so
    // scrolling has to set it again.
    setArrowDirection(false);
}

void MultiBlocksPackCellController::refreshBuyLabel() {
    MultiTiersPackActivity* event = activity();
    Text* counter = buyCountLabel.Get();
    if (!event || !counter)
        return;
    const int32_t limit = event->getBuyLimit(_index);
    // Shows what is left, not what was bought: a limit of 3 with 1 bought reads "2/3".
    counter->text = "<color=#FFFFFF>" + std::to_string(limit - event->getBuyCount(_index)) + "/" +
                    std::to_string(limit) + "</color> " + LocaleManager::L("common_available2");
}

std::optional<std::string> MultiBlocksPackCellController::lockedSprite() const {
    MultiBlocksPackIntroduceController* popup = grid();
    return popup ? popup->getUnlockCellSprite(_index) : std::nullopt;
}

void MultiBlocksPackCellController::setArrowDirection(bool fade) {
    Image* arrow = arrowImage.Get();
    MultiBlocksPackIntroduceController* popup = grid();
    MultiTiersPackActivity* event = activity();
    if (!arrow || !popup || !event)
        return;
    const int offset = _index - popup->getMainPosIndex();
    Vector2 size{0, 0};
    if (Image* back = cellBackground.Get())
        size = {back->node().transform().size.x, back->node().transform().size.y};
    const BlockSnake::Arrow a = BlockSnake::ArrowFor(offset, size);
    arrow->node().transform().rotation.z = a.rotation;
    arrow->node().transform().position = At(a.position);
    // The last block of the window has no next block in view to point to, and a taken flip tier is
    // part of the picture, so neither shows an arrow.
    const bool shown =
        offset != BlockSnake::kViewBlocks - 1 && !(_flip && _index < event->getTierIndex());
    arrow->node().SetActive(shown);
    if (shown && fade) {
        arrow->color.a = 0;
        DOFade(*arrow, 1.0f, 0.3);
    } else if (shown) {
        // An earlier hideArrowAnim() may have left the arrow at alpha 0, so showing it without a
        // fade has to restore the alpha.
        arrow->color.a = 1;
    }
}

void MultiBlocksPackCellController::hideArrowAnim() {
    if (Image* arrow = arrowImage.Get())
        DOFade(*arrow, 0.0f, 0.3);
}

// Slides the block to its new place in the window while it shrinks briefly. The popup has to
// update mainPosIndex first, since the target is computed from it.
void MultiBlocksPackCellController::showMoveAnim(std::function<void()> continuation) {
    MultiBlocksPackIntroduceController* popup = grid();
    if (!popup) {
        if (continuation)
            continuation();
        return;
    }
    hideArrowAnim();
    const int steps = std::max(0, _index - popup->getMainPosIndex());
    const Vector3 target = At(popup->getBlockPos(steps));
    Handle<Node> self(&node());
    DOScale(node(), 0.9f, 0.2, Ease::Linear,
            [this, self] { After(0.1, [this, self] { DOScale(node(), 1.0f, 0.2); }); });
    // Each step from the window's start adds 0.1 seconds of delay, so the blocks move one after
    // another. A block two steps in starts at 0.2 and continues at 0.7; the last block of the
    // window therefore finishes last.
    After(steps * 0.1, [this, target, continuation = std::move(continuation)]() mutable {
        DOLocalMove(node(), target, 0.5);
        After(0.5, std::move(continuation));
    });
}

// Calls done at once if the window need not move, otherwise when the scroll has settled, so what
// follows sees the blocks in place.
void MultiBlocksPackCellController::afterUnlockPause(std::function<void()> done) {
    MultiBlocksPackIntroduceController* popup = grid();
    if (!popup || popup->isCurrentIndexShow()) {
        done();
        return;
    }
    popup->scrollToCurrent(true, std::move(done));
}

void MultiBlocksPackCellController::showFinishAnim(std::function<void()> continuation) {
    if (!_flip) {
        FlipPackCellBase::showFinishAnim(std::move(continuation));
        return;
    }
    turnIntoPiece();
    // Runs at the moment of the swap: the arrow goes and the block opens to full width again, now
    // showing its piece.
    After(kTurnedSeconds, [this] {
        if (Image* arrow = arrowImage.Get())
            arrow->node().SetActive(false);
        ScaleX(node(), 1.0f, 0.2);
    });
    // The block is open at 0.72; another 0.2 seconds leave the piece in view before the next step
    // begins.
    After(kTurnedSeconds + 0.2 + 0.2, [continuation = std::move(continuation)] {
        if (continuation)
            continuation();
    });
}

void MultiBlocksPackCellController::showGatherAnim(std::function<void()> continuation) {
    // Taken before any movement, so the second half of the animation returns the block exactly to
    // where it started.
    const Vector3 origin = node().transform().position;
    After(0.15, [this, origin] {
        DOScale(node(), 0.8f, 0.35);
        DOLocalMove(node(), {origin.x, origin.y - 35, origin.z}, 0.35, Ease::InOutSine);
    });
    After(0.15 + 0.35 + 0.1, [this, origin] {
        DOScale(node(), 1.0f, 0.35);
        DOLocalMove(node(), origin, 0.35, Ease::InOutSine);
    });
    // Both halves are over at 0.95 seconds. The continuation comes before the hiding, so the
    // picture can be up before the block disappears.
    After(0.15 + 0.35 + 0.1 + 0.35, [this, continuation = std::move(continuation)] {
        if (continuation)
            continuation();
        node().SetActive(false);
    });
}

// ---- the popup ----

MultiBlocksPackIntroduceController* MultiBlocksPackIntroduceController::createAndPopup(
    const std::string& path, int32_t activityId, std::function<void()> continuation) {
    return OpenFrom<MultiBlocksPackIntroduceController>(path, activityId, std::move(continuation));
}

void MultiBlocksPackIntroduceController::Init(const Args& args) {
    FlipPackPopupBase::Init(args);
    scrollContent = node().Find("ScrollView/Content");
    if (Node* n = node().Find("FullImage"))
        fullImage = n->GetComponent<Image>();
    if (Node* n = node().Find("FullImage/MaskImage"))
        maskImage = n->GetComponent<Image>();
}

int32_t MultiBlocksPackIntroduceController::tierIndex() const {
    MultiTiersPackActivity* event = getActivity();
    return event ? event->getTierIndex() : 0;
}

MultiBlocksPackCellController* MultiBlocksPackIntroduceController::block(int32_t index) const {
    return dynamic_cast<MultiBlocksPackCellController*>(cellAt(index));
}

// Both bounds are inclusive, so the block right after the window stays active too; the rest are
// hidden.
void MultiBlocksPackIntroduceController::showCurrentBlocks() {
    for (size_t j = 0; j < cellControllerList.size(); ++j)
        if (PackCellBase* cell = cellControllerList[j].Get()) {
            const auto i = static_cast<int32_t>(j);
            cell->node().SetActive(i >= mainPosIndex &&
                                   i <= mainPosIndex + BlockSnake::kViewBlocks);
        }
}

// Also true when the window already reaches the last tier: it cannot move further, even if the
// current tier is not its first block.
bool MultiBlocksPackIntroduceController::isCurrentIndexShow() const {
    const auto count = static_cast<int32_t>(cellControllerList.size());
    return tierIndex() == mainPosIndex || mainPosIndex + BlockSnake::kViewBlocks >= count;
}

// Moves the window to the current tier and runs the continuation when that is done, at once if
// nothing has to move. The animated form ends only after the last moving block has arrived.
void MultiBlocksPackIntroduceController::scrollToCurrent(bool animated,
                                                         std::function<void()> continuation) {
    std::function<void()> once = CallOnce(continuation ? std::move(continuation) : [] {});
    if (isCurrentIndexShow()) {
        once();
        return;
    }
    const auto count = static_cast<int32_t>(cellControllerList.size());
    // Updated before any block is touched, because the blocks read it for their target and their
    // arrow.
    mainPosIndex = BlockSnake::MainPosIndex(tierIndex(), count);
    if (!animated) {
        for (int32_t j = mainPosIndex; j < count; ++j)
            if (MultiBlocksPackCellController* b = block(j)) {
                b->node().transform().position = At(getBlockPos(j - mainPosIndex));
                b->setArrowDirection(false);
            }
        once();
        return;
    }
    // The block just before the new window drops out of view, so its arrow fades while the others
    // move.
    if (mainPosIndex > 0)
        if (MultiBlocksPackCellController* before = block(mainPosIndex - 1))
            before->hideArrowAnim();
    Handle<MultiBlocksPackIntroduceController> self(this);
    // Runs the continuation even if the popup has gone, so the caller's sequence is not left
    // waiting. Blocks are hidden only here, after the movement, so those leaving the window do not
    // vanish early.
    auto settled = CallOnce([self, once] {
        if (!self) {
            once();
            return;
        }
        self->showArrow();
        once();
        self->showCurrentBlocks();
    });
    for (int32_t j = mainPosIndex; j < count; ++j) {
        MultiBlocksPackCellController* b = block(j);
        if (!b)
            continue;
        b->node().SetActive(true);
        // Blocks beyond the window are placed directly, without animation, ready for a later
        // scroll.
        if (j > mainPosIndex + BlockSnake::kViewBlocks - 1) {
            b->node().transform().position = At(getBlockPos(j - mainPosIndex));
            continue;
        }
        // The slowest block signals the end: the last of the window, or the last tier if that
        // comes first.
        const bool ends = j == count - 1 || j == mainPosIndex + BlockSnake::kViewBlocks - 1;
        b->showMoveAnim([settled, ends] {
            if (ends)
                settled();
        });
    }
}

void MultiBlocksPackIntroduceController::showArrow() {
    const auto count = static_cast<int32_t>(cellControllerList.size());
    const int32_t t = tierIndex();
    // Starts at the current tier, not at the window's start: when the window is held at the end,
    // taken blocks before that tier keep their arrows faded out.
    for (int32_t j = std::max(0, t); j < std::min(t + BlockSnake::kViewBlocks, count); ++j)
        if (MultiBlocksPackCellController* b = block(j))
            b->setArrowDirection(true);
}

std::optional<std::string> MultiBlocksPackIntroduceController::getUnlockCellSprite(int32_t index) {
    MultiTiersPackActivity* event = getActivity();
    if (!event)
        return std::nullopt;
    // Loaded on the first request and kept, even when no sprite is found, so the lookup is not
    // repeated for each block. Missing sprites are skipped, which shortens the cycle.
    if (!cellBackSpriteList) {
        cellBackSpriteList.emplace();
        for (int n = 2; n <= 6; ++n)
            if (auto sprite =
                    event->getSpriteByName(event->getActivityName() + "_" + std::to_string(n)))
                cellBackSpriteList->push_back(*sprite);
    }
    if (cellBackSpriteList->empty())
        return std::nullopt;
    const auto found = static_cast<int32_t>(cellBackSpriteList->size());
    // Index 1 gets the first sprite and the list repeats from there. With five sprites, index 6
    // gets the first again, and index 0 gives -1, which wraps to the last.
    const int32_t at = ((index - 1) % found + found) % found;
    return (*cellBackSpriteList)[static_cast<size_t>(at)];
}

// Builds a block for each product, unless the finished picture is shown instead or the template is
// missing.
void MultiBlocksPackIntroduceController::createProductView() {
    if (showsWholePicture(MultiTiersPackActivity::MultiTierSubType::MULTI_BLOCK_FLIP))
        return;
    if (Image* picture = fullImage.Get())
        picture->node().SetActive(false);
    Node* content = scrollContent.Get();
    TemplatePtr cellTemplate = tierCellTemplate(content);
    if (!cellTemplate)
        return;
    const auto& list = *products();
    for (size_t i = 0; i < list.size(); ++i) {
        Node& made = ScreenTemplate::Instantiate(*cellTemplate, content);
        UIManager::AddButtonClickSound(made);
        auto& cell = made.AddComponent<MultiBlocksPackCellController>();
        made.transform().scale = {1, 1, 1};
        // All blocks come from one template, so the first one's size serves for the grid; it is
        // taken before any block is placed.
        if (i == 0)
            _cellRect = {made.transform().size.x, made.transform().size.y};
        made.transform().position = At(getBlockPos(static_cast<int>(i)));
        cellControllerList.emplace_back(&cell);
        cell.setProductData(*this, list[i], static_cast<int32_t>(i));
        cell.refreshUI();
    }
    // The loop placed the blocks as if the window began at the first tier; this moves them to the
    // current one.
    scrollToCurrent(false, nullptr);
    // Needed separately, as scrolling without animation changes positions and arrows but not which
    // blocks are active.
    showCurrentBlocks();
}

}  // namespace tolvaro
