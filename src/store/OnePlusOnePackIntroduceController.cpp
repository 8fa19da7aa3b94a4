#include "store/OnePlusOnePackIntroduceController.h"

#include <utility>

#include "store/MultiTiersPackActivity.h"
#include "ui/UIManager.h"

namespace tolvaro {

void OnePlusOnePackCellController::refreshUI() {
    showGoods(false);
    showTierState();
    showPrice(true);
}

std::optional<std::string> OnePlusOnePackCellController::lockedSprite() const {
    MultiTiersPackActivity* event = activity();
    return event ? event->getSpriteByName(event->getActivityName() + "_2") : std::nullopt;
}

OnePlusOnePackIntroduceController* OnePlusOnePackIntroduceController::createAndPopup(
    const std::string& path, int32_t activityId, std::function<void()> continuation) {
    return OpenFrom<OnePlusOnePackIntroduceController>(path, activityId, std::move(continuation));
}

void OnePlusOnePackIntroduceController::Init(const Args& args) {
    PackIntroducePopupBase::Init(args);
    if (Node* cells = node().Find("Cells"))
        for (size_t i = 0; i < cells->childCount(); ++i)
            cellHelperList.emplace_back(cells->GetChild(i));
}

void OnePlusOnePackIntroduceController::createProductView() {
    const auto& list = *products();
    for (size_t i = 0; i < cellHelperList.size(); ++i) {
        Node* cellNode = cellHelperList[i].Get();
        if (!cellNode)
            continue;
        if (i >= list.size()) {
            cellNode->SetActive(false);
            continue;
        }
        UIManager::AddButtonClickSound(*cellNode);
        auto& cell = cellNode->AddComponent<OnePlusOnePackCellController>();
        cell.setProductData(*this, list[i], static_cast<int32_t>(i));
        cell.refreshUI();
        cellControllerList.emplace_back(&cell);
    }
}

}  // namespace tolvaro
