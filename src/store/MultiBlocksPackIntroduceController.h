#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "store/FlipPackCellBase.h"
#include "store/FlipPackPopupBase.h"

namespace tolvaro {

// The grid of the multi-block popup: two columns laid out as a snake (the first row left to
// right, the second right to left, ...), six blocks in view with the current tier first, and
// on each block an arrow to the next one.
struct BlockSnake {
    static constexpr int kViewBlocks = 6;

    // Where the k-th block of the view stands, for blocks of `cell` size and `spacing` gaps.
    static Vector2 Position(int k, Vector2 cell, Vector2 spacing);
    // The first block of the view: the current tier, or near the end the sixth from last;
    // never before the first block, however short the list.
    static int32_t MainPosIndex(int32_t tierIndex, int32_t count);
    struct Arrow {
        float rotation = 0;
        Vector2 position;
        enum class Points { Right, Down, Left } points = Points::Right;
    };
    // The arrow of the block `offset` places after the view's first, on a block of `size`.
    static Arrow ArrowFor(int offset, Vector2 size);
};

class MultiBlocksPackIntroduceController;

// A block of the grid: the counter "<color=#FFFFFF>left/limit</color> available", its arrow
// ("Arrow") and the slide along the snake.
class MultiBlocksPackCellController : public FlipPackCellBase {
  public:
    Handle<Image> arrowImage;

    void setProductData(PackIntroducePopupBase& popup, std::shared_ptr<Product> product,
                        int32_t index) override;
    void refreshUI() override;
    void refreshBuyLabel() override;
    void setArrowDirection(bool fade);
    void hideArrowAnim();
    void showMoveAnim(std::function<void()> continuation);
    void showFinishAnim(std::function<void()> continuation) override;
    void showGatherAnim(std::function<void()> continuation) override;

  protected:
    MultiTiersPackActivity::MultiTierSubType flipSubType() const override {
        return MultiTiersPackActivity::MultiTierSubType::MULTI_BLOCK_FLIP;
    }
    std::optional<std::string> lockedSprite() const override;
    void afterUnlockPause(std::function<void()> done) override;

  private:
    MultiBlocksPackIntroduceController* grid() const;
};

// The multi-block popup (sub-types 410 and 411): the tiers as blocks of a snake-shaped grid;
// when a tier is taken the blocks slide along the snake so the current tier stays first.
// Sub-type 411 turns taken blocks into pieces of a picture. Template parts beyond the shared
// ones: "ScrollView/Content", "FullImage" with "FullImage/MaskImage"; the blocks come from
// the event's template "TierCellItem".
class MultiBlocksPackIntroduceController : public FlipPackPopupBase {
  public:
    static constexpr std::string_view ClassName = "MultiBlocksPackIntroduceController";

    Vector2 _cellRect{295, 280};
    Vector2 _spacing{20, 15};
    int32_t mainPosIndex = 0;
    Handle<Node> scrollContent;

    static MultiBlocksPackIntroduceController* createAndPopup(const std::string& path,
                                                              int32_t activityId,
                                                              std::function<void()> continuation);

    void Init(const Args& args) override;
    Vector2 getBlockPos(int k) const { return BlockSnake::Position(k, _cellRect, _spacing); }
    int32_t getMainPosIndex() const { return mainPosIndex; }
    void showCurrentBlocks();
    bool isCurrentIndexShow() const;
    // Slides the blocks so the current tier leads the view; `continuation` runs once, when
    // the slide ends or at once when there is nothing to slide.
    void scrollToCurrent(bool animated, std::function<void()> continuation);
    void showArrow();
    // The locked look of block `index`: the event's numbered sprites "_2" to "_6" in turn.
    std::optional<std::string> getUnlockCellSprite(int32_t index);

  protected:
    void createProductView() override;

  private:
    int32_t tierIndex() const;
    MultiBlocksPackCellController* block(int32_t index) const;

    std::optional<std::vector<std::string>> cellBackSpriteList;
};

}  // namespace tolvaro
