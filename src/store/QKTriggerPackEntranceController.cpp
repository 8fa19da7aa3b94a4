#include "store/QKTriggerPackEntranceController.h"

#include "core/TimeUtil.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "store/PackHelpers.h"
#include "store/QKTriggerPackMainController.h"
#include "ui/GuideUtil.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {

QKTriggerPackEntranceController* QKTriggerPackEntranceController::createPackIcon(
    const TriggerProduct& product) {
    const std::string bundle = TriggerPackBundle(product);
    if (bundle.empty() || !ResManager::Instance().IsDownloadResExist(bundle))
        return nullptr;
    RegisterPackHelpers();
    UIPathHelper::setUIPath(ClassName, std::string(ResManager::SpecialOfferPath) +
                                           product.packName + "/PackEntrance");
    return UIManager::Instance().OpenUI<QKTriggerPackEntranceController>({product});
}

void QKTriggerPackEntranceController::Open(const Args& args) {
    ActivityEntranceBase::Open(args);
    triggerProduct = ArgAt<TriggerProduct>(args, 0);
    if (auto* helper = node().GetComponent<PackEntranceHelper>()) {
        helper->Bind();
        Handle<QKTriggerPackEntranceController> self(this);
        helper->clickEvent.AddListener([self] {
            if (self)
                self->onClick();
        });
        timeNode = helper->timeNode;
        timeLabel = helper->timeLabel;
        discountNode = helper->discountNode;
        discountLabel = helper->discountLabel;
    } else {
        Log::Error("QKTriggerPackEntranceController", "the icon has no PackEntranceHelper");
    }
    refreshUI();
}

void QKTriggerPackEntranceController::refreshUI() {
    if (!GuideUtil::IsServerGuideFinish()) {
        node().SetActive(false);
        return;
    }
    if (std::exchange(onceFlag, true))
        return;
    node().SetActive(true);
    timer = StartTicking(this, &QKTriggerPackEntranceController::refreshTime, interval);
}

void QKTriggerPackEntranceController::refreshTime() {
    Text* label = timeLabel.Get();
    if (!label)
        return;
    const int64_t left = TriggerPackSecondsLeft();
    node().SetActive(left > 0);
    SetIsIconShow(left > 0);
    if (left > 0)
        label->text = TimeUtil::getLetterTime(static_cast<int32_t>(left), true);
}

void QKTriggerPackEntranceController::onClick() {
    if (!CanOpenFromHud() || !triggerProduct)
        return;
    QKTriggerPackMainController::createAndPopup(*triggerProduct, nullptr);
}

void QKTriggerPackEntranceController::OnDestroy() {
    timer = {};
    ActivityEntranceBase::OnDestroy();
}

}  // namespace tolvaro
