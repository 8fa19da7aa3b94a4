/*
 * Opens a panel with the bet and a closing action as positional arguments, fills its label and
 * sets the show animation going. The animation's own OnClose event then leads to Close, so no
 * button is bound here. Close and OnDestroy both hand over the same callback, and whichever comes
 * first takes it.
 */
#include "slot/ui/QKBetChangeController.h"

#include <utility>

#include "core/LocaleManager.h"
#include "engine/Log.h"
#include "engine/ui/ScreenTemplate.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "QKBetChangeController";
}

QKBetChangeController* QKBetChangeController::createAndPopup(int32_t bet,
                                                             std::function<void()> callback) {
    auto* panel =
        UIManager::Instance().OpenPanel<QKBetChangeController>(Args{bet, std::move(callback)});
    if (!panel)
        Log::Error(kTag, "createAndPopup(): the bet panel could not be opened");
    return panel;
}

void QKBetChangeController::Init(const Args& args) {
    UIPanelBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    betLabel = bind.Get<Text>("BetLabel");
}

void QKBetChangeController::Open(const Args& args) {
    UIPanelBase::Open(args);
    // An absent bet argument counts as 1, the multiplier that changes nothing.
    bet = ArgAt<int32_t>(args, 0).value_or(1);
    closeCallback = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    if (Text* label = betLabel.Get())
        label->text = LocaleManager::LFormat("common_all_wins", bet);
    if (Animator* animator = GetComponent<Animator>())
        animator->SetTrigger("show");
}

void QKBetChangeController::OnAnimationEvent(std::string_view eventName) {
    if (eventName == "OnClose")
        Close();
}

void QKBetChangeController::OnDestroy() {
    // The member is emptied before the call, so a callback that leads back into Close or OnDestroy
    // finds nothing left to run.
    if (auto cb = std::exchange(closeCallback, nullptr))
        cb();
    UIPanelBase::OnDestroy();
}

void QKBetChangeController::Close() {
    if (auto cb = std::exchange(closeCallback, nullptr))
        cb();
    UIPanelBase::Close();
}

}  // namespace tolvaro
