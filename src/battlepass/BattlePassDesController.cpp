/*
 * Opens the rules popup, fills its labels and closes it on a tap: Open starts a one-second timer,
 * and Update passes each press to onClose, which ignores it until that timer has set clickFlag.
 */
#include "battlepass/BattlePassDesController.h"

#include "battlepass/BattlePassUiParts.h"
#include "core/LocaleManager.h"
#include "engine/ui/Pointer.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {

BattlePassDesController* BattlePassDesController::createAndPopup(const std::string& path) {
    if (path.empty())
        return nullptr;
    UIPathHelper::setUIPath(ClassName, path);
    return UIManager::Instance().OpenPopup<BattlePassDesController>();
}

void BattlePassDesController::Open(const Args& args) {
    backAlpha = 200;
    UIPopupBase::Open(args);
    const char* keys[kMaxLabels] = {"battlepass_info_desc1", "battlepass_info_desc2",
                                    "battlepass_info_desc3", "battlepass_info_desc4",
                                    "battlepass_info_desc5", "tap_to_continue"};
    for (int i = 0; i < kMaxLabels; ++i)
        battlepass::SetText(node(), "Tip" + std::to_string(i), LocaleManager::L(keys[i]));
    // The popup may be gone before the second is over, so the timer holds a Handle and tests it
    // first.
    Handle<BattlePassDesController> self(this);
    _clickTimer = Timer::Delay(1, [self] {
        if (self)
            self->clickFlag = true;
    });
}

void BattlePassDesController::Update() {
    if (Pointer::GetDown())
        onClose();
}

void BattlePassDesController::onClose() {
    // Without this test the press that opened the popup could also close it.
    if (clickFlag)
        Close();
}

}  // namespace tolvaro
