/*
 * Offers the player a group invitation now and then and opens the group's page on request. The
 * static check decides by unlock state, stored day and a random roll, then leaves the opening to a
 * timer.
 */
#include "cards/QKCardGroupController.h"

#include "cards/CardManager.h"
#include "core/LocalStorage.h"
#include "core/TimeUtil.h"
#include "core/Util.h"
#include "engine/Timer.h"
#include "engine/ui/ClickBinding.h"
#include "sdk/PlatformApps.h"
#include "ui/Hud.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKCardGroupController* QKCardGroupController::createAndPopup() {
    return UIManager::Instance().OpenPopup<QKCardGroupController>();
}

void QKCardGroupController::checkPopCardGroup() {
    constexpr std::string_view key = LocalStorage::Key::popGroupTime;
    const int64_t today = TimeUtil::getDayByTs(TimeUtil::getTimeStamp());
    const int64_t last = LocalStorage::GetInt(key, 0, LocalStorage::Scope::Player);
    // A stored 0 stands for no day yet, so it never blocks the invitation.
    if (!CardManager::Instance().Unlocked() || (last != 0 && last == today))
        return;
    // Roughly one call in three passes. The day is stored only after that, so a failed roll leaves
    // later calls on the same day free to try again.
    if (Util::getRandomNum(0, 1000) % 3 != 0)
        return;
    LocalStorage::SetInt(key, today, LocalStorage::Scope::Player);
    const Hud* hud = Hud::Current();
    Timer::Post(hud ? hud->SwitchPanelTime() : 0.0, [] { createAndPopup(); });
}

void QKCardGroupController::Init(const Args& args) {
    UIPopupBase::Init(args);
    using Self = QKCardGroupController;
    BindClick<Self>(node(), "JoinButton", this, &Self::OnJoin);
    BindClick<Self>(node(), "CloseButton", this, &Self::Close);
}

void QKCardGroupController::OnJoin() {
    sdk::PlatformApps::Instance().OpenURL(kGroupPageUrl);
}

}  // namespace tolvaro
