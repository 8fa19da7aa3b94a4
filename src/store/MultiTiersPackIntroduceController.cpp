#include "store/MultiTiersPackIntroduceController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "store/MultiTiersPackActivity.h"
#include "store/MultiTiersPackCellController.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "MultiTiersPackIntroduceController";
constexpr int kShownCells = 4;
constexpr int kGatheredCells = 6;

}  // namespace

TierListWindow TierListWindow::For(int32_t tierIndex, int32_t count) {
    TierListWindow w;
    if (count <= 0)
        return w;
    w.first = std::clamp(std::min(tierIndex, count - (kShownCells - 1)), 0, count - 1);
    w.last = std::min(w.first + kShownCells - 1, count - 1);
    return w;
}

MultiTiersPackIntroduceController* MultiTiersPackIntroduceController::createAndPopup(
    const std::string& path, int32_t activityId, std::function<void()> continuation) {
    if (path.empty())
        return nullptr;
    UIPathHelper::setUIPath(ClassName, path);
    return UIManager::Instance().OpenPopup<MultiTiersPackIntroduceController>(
        Args{activityId, std::move(continuation)});
}

void MultiTiersPackIntroduceController::Init(const Args& args) {
    PackIntroducePopupBase::Init(args);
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
    MultiTiersPackActivity* event = getActivity();
    _flip = event->getSubType() == MultiTiersPackActivity::MultiTierSubType::MULTI_TIER_FLIP;
    if (_flip && event->isOpen() && !event->isAvaliable()) {
        showFinishImage(false);
        return;
    }
    TemplatePtr cellTemplate =
        event->hasSafeName()
            ? ResManager::Instance().LoadActivityPrefab(event->getActivityName(), "TierCellItem")
            : nullptr;
    Node* content = scrollContent.Get();
    if (!cellTemplate || !content) {
        Log::Error(kTag, "createProductView(): event " + std::to_string(activityId()) +
                             " has no TierCellItem or the popup no scroll content");
        delayClose();
        return;
    }
    const auto& list = *products();
    for (size_t i = 0; i < list.size(); ++i) {
        Node& made = ScreenTemplate::Instantiate(*cellTemplate, content);
        UIManager::AddButtonClickSound(made);
        auto& cell = made.AddComponent<MultiTiersPackCellController>();
        cell.setProductData(*this, list[i], static_cast<int32_t>(i));
        cell.refreshUI();
        made.transform().scale = {1, 1, 1};
        if (cellHeight == 0)
            cellHeight = static_cast<int32_t>(std::lround(made.transform().size.y));
        made.transform().position = {
            cellOffsetX,
            -static_cast<float>(cellHeight) / 2 -
                static_cast<float>(i) * static_cast<float>(cellHeight + _spacing),
            0};
        cellControllerList.emplace_back(&cell);
    }
    scrollToCurrent(false);
    showCurrentTiers();
}

void MultiTiersPackIntroduceController::showAllTaken() {
    if (_flip)
        showFinishAnim();
    else
        animFlag = false;
}

void MultiTiersPackIntroduceController::showFinishAnim() {
    if (Text* text = textLabel.Get())
        DOFade(*text, 0.0f, 0.2);
    auto shown = std::make_shared<bool>(false);
    Handle<MultiTiersPackIntroduceController> self(this);
    bool any = false;
    for (int i = 0; i < kGatheredCells && static_cast<size_t>(i) < cellControllerList.size(); ++i) {
        auto* cell = dynamic_cast<MultiTiersPackCellController*>(cellControllerList[static_cast<size_t>(i)].Get());
        if (!cell)
            continue;
        any = true;
        cell->node().SetActive(true);
        cell->showGatherAnim([self, shown] {
            if (*shown || !self)
                return;
            *shown = true;
            self->showFinishImage(true);
        });
    }
    if (!any)
        showFinishImage(true);
}

void MultiTiersPackIntroduceController::showFinishImage(bool animated) {
    MultiTiersPackActivity* event = getActivity();
    Node* area = scrollView.Get();
    if (!fullImage && area && area->parent()) {
        Node& picture = Node::Create("fullImage", area->parent());
        picture.transform().position = area->transform().position;
        picture.transform().scale = {1, 1, 1};
        fullImage = Handle<Image>(&picture.AddComponent<Image>());
        Node& mask = Node::Create("maskImage", &picture);
        mask.transform().size = picture.transform().size;
        maskImage = Handle<Image>(&mask.AddComponent<Image>());
        maskImage->color = {1, 1, 1, 0};
    }
    if (Image* picture = fullImage.Get()) {
        picture->node().SetActive(true);
        if (event)
            picture->sprite =
                event->getSpriteByName(event->getActivityName() + "_full").value_or(std::string());
    }
    if (Text* text = textLabel.Get())
        text->node().SetActive(false);
    if (!animated)
        return;
    Image* mask = maskImage.Get();
    if (!mask) {
        animFlag = false;
        return;
    }
    mask->color = {1, 1, 1, 1};
    Handle<MultiTiersPackIntroduceController> self(this);
    DOFade(*mask, 0.0f, 0.4, Ease::InSine, [self] {
        if (self)
            self->animFlag = false;
    });
}

}  // namespace tolvaro
