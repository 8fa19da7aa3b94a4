/*
 * Shows the tiers as a vertical list that keeps the current tier in view. createProductView builds
 * a cell for each product; from then on window() decides from the tier index and the number of
 * cells which are active and how far the content is shifted. Cell positions and scroll targets use
 * the same step, cell height plus spacing, and must change together.
 */
#include "store/MultiTiersPackIntroduceController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Tween.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "store/MultiTiersPackActivity.h"
#include "store/MultiTiersPackCellController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr int kShownCells = 4;

}  // namespace

TierListWindow TierListWindow::For(int32_t tierIndex, int32_t count) {
    TierListWindow w;
    if (count <= 0)
        return w;
    // Of six tiers, tier 1 shows cells 1 to 4, while tier 4 is held back to min(4, 6 - 3) = 3 and
    // shows 3 to 5. A list shorter than three makes the second term negative, which the clamp
    // lifts to 0. The clamp needs count to be at least 1, hence the early return.
    w.first = std::clamp(std::min(tierIndex, count - (kShownCells - 1)), 0, count - 1);
    w.last = std::min(w.first + kShownCells - 1, count - 1);
    return w;
}

MultiTiersPackIntroduceController* MultiTiersPackIntroduceController::createAndPopup(
    const std::string& path, int32_t activityId, std::function<void()> continuation) {
    return OpenFrom<MultiTiersPackIntroduceController>(path, activityId, std::move(continuation));
}

void MultiTiersPackIntroduceController::Init(const Args& args) {
    FlipPackPopupBase::Init(args);
    scrollView = node().Find("ScrollView");
    scrollContent = node().Find("ScrollView/Content");
    if (Node* area = scrollView.Get())
        cellOffsetX = area->transform().size.x / 2;
}

TierListWindow MultiTiersPackIntroduceController::window() const {
    MultiTiersPackActivity* event = getActivity();
    return TierListWindow::For(event ? event->getTierIndex() : 0,
                               static_cast<int32_t>(cellControllerList.size()));
}

bool MultiTiersPackIntroduceController::isCurrentIndexShow() const {
    Node* content = scrollContent.Get();
    if (!content)
        return true;
    const float target = static_cast<float>(window().first * (_spacing + cellHeight));
    // A difference below 10 units counts as arrived. Without a content node the answer is also
    // yes, so nobody waits for a scroll that cannot happen.
    return std::fabs(content->transform().position.y - target) < 10;
}

void MultiTiersPackIntroduceController::scrollToCurrent(bool animated) {
    Node* content = scrollContent.Get();
    if (!content || isCurrentIndexShow())
        return;
    Vector3 to = content->transform().position;
    to.y = static_cast<float>(window().first * (cellHeight + _spacing));
    if (!animated) {
        content->transform().position = to;
        showCurrentTiers();
        return;
    }
    // The cells that slide into the window are on show while they slide.
    for (const auto& cell : cellControllerList)
        if (cell)
            cell->node().SetActive(true);
    // The popup may be gone before the slide ends, so the callback holds a handle and tests it
    // instead of using this.
    Handle<MultiTiersPackIntroduceController> self(this);
    DOLocalMove(*content, to, kScrollSeconds, Ease::Linear, [self] {
        if (self)
            self->showCurrentTiers();
    });
}

void MultiTiersPackIntroduceController::showCurrentTiers() {
    const TierListWindow w = window();
    for (size_t i = 0; i < cellControllerList.size(); ++i)
        if (PackCellBase* cell = cellControllerList[i].Get())
            cell->node().SetActive(w.Shows(static_cast<int32_t>(i)));
}

void MultiTiersPackIntroduceController::createProductView() {
    if (showsWholePicture(MultiTiersPackActivity::MultiTierSubType::MULTI_TIER_FLIP))
        return;
    Node* content = scrollContent.Get();
    TemplatePtr cellTemplate = tierCellTemplate(content);
    if (!cellTemplate)
        return;
    const auto& list = *products();
    for (size_t i = 0; i < list.size(); ++i) {
        Node& made = ScreenTemplate::Instantiate(*cellTemplate, content);
        UIManager::AddButtonClickSound(made);
        auto& cell = made.AddComponent<MultiTiersPackCellController>();
        cell.setProductData(*this, list[i], static_cast<int32_t>(i));
        cell.refreshUI();
        made.transform().scale = {1, 1, 1};
        // The first cell made sets the height for the whole list, so this has to come before any
        // position is worked out.
        if (cellHeight == 0)
            cellHeight = static_cast<int32_t>(std::lround(made.transform().size.y));
        // Cells hang downwards from the content's origin, placed by their centres: with height 200
        // and spacing 10 they stand at -100, -310 and -520. Shifting the content up by 210 brings
        // the second to the top.
        made.transform().position = {
            cellOffsetX,
            -static_cast<float>(cellHeight) / 2 -
                static_cast<float>(i) * static_cast<float>(cellHeight + _spacing),
            0};
        cellControllerList.emplace_back(&cell);
    }
    scrollToCurrent(false);
    // Needed even after the scroll: scrollToCurrent returns early when the content is already in
    // place, as it is for the first tier at offset 0, and would leave cells beyond the window
    // active.
    showCurrentTiers();
}

void MultiTiersPackIntroduceController::makePicture() {
    Node* area = scrollView.Get();
    if (!area || !area->parent())
        return;
    // The picture becomes a sibling of the scroll view, so it does not move with the content.
    Node& picture = Node::Create("fullImage", area->parent());
    picture.transform().position = area->transform().position;
    picture.transform().scale = {1, 1, 1};
    fullImage = Handle<Image>(&picture.AddComponent<Image>());
    Node& mask = Node::Create("maskImage", &picture);
    mask.transform().size = picture.transform().size;
    maskImage = Handle<Image>(&mask.AddComponent<Image>());
    // The mask starts fully transparent, so it hides nothing of the picture at first.
    maskImage->color = {1, 1, 1, 0};
}

}  // namespace tolvaro
