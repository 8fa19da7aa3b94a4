/*
 * Shows the bonus bank's balance in a popup and sends its claim through the event. createAndPopup
 * packs the event id and the callback into Args, Open unpacks them, and onClaim hands the event
 * two closures: one for the outcome, one that closes the popup. The event is looked up by id at
 * each use, so no pointer to it is kept between calls.
 */
#include "battlepass/BattlePassBonusClaimController.h"

#include <utility>

#include "battlepass/BattlePassActivity.h"
#include "battlepass/BattlePassUiParts.h"
#include "core/LocaleManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "events/ActivityManager.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {

using namespace battlepass;

namespace {

constexpr const char* kTag = "BattlePassBonusClaimController";

}  // namespace

BattlePassBonusClaimController* BattlePassBonusClaimController::createAndPopup(
    const std::string& path, int32_t activityId, std::function<void()> callback) {
    if (path.empty())
        return nullptr;
    // The path has to be stored under ClassName before OpenPopup, which is given no path itself.
    UIPathHelper::setUIPath(ClassName, path);
    return UIManager::Instance().OpenPopup<BattlePassBonusClaimController>(
        Args{activityId, std::move(callback)});
}

BattlePassActivity* BattlePassBonusClaimController::Activity() const {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<BattlePassActivity*>(ActivityManager::Instance().getActivity(_activityId));
}

void BattlePassBonusClaimController::Open(const Args& args) {
    backAlpha = 200;
    UIPopupBase::Open(args);
    // Both values are stored before the event lookup can fail, so the caller's callback still runs
    // when the popup closes early. A missing id becomes 0 and a missing callback an empty
    // function.
    _activityId = ArgAt<int32_t>(args, 0).value_or(0);
    _callback = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    BattlePassActivity* activity = Activity();
    if (!activity) {
        Log::Error(kTag, "Open(): battle pass " + std::to_string(_activityId) + " is not known");
        delayClose();
        return;
    }
    OnPress(node(), "ClaimButton", OwnerClick(this, &BattlePassBonusClaimController::onClaim));
    SetText(node(), "ClaimButton/Label", LocaleManager::L("common_claim"));
    SetText(node(), "TextLabel", LocaleManager::L("battlepass_bank_reward"));
    const int32_t spins = activity->getBonusBankSpins();
    const int32_t max = activity->getBonusMaxSpins();
    SetText(node(), "ProgressLabel", std::to_string(spins) + "/" + std::to_string(max));
    SetFill(node(), "ProgressImage", Ratio(spins, max));
}

bool BattlePassBonusClaimController::netFlag() const {
    BattlePassActivity* activity = Activity();
    return activity && activity->claimInFlight();
}

// Runs for the button and again for the retry after a time-out, so the guards are tested afresh
// each time. A press while a claim is in flight does nothing.
void BattlePassBonusClaimController::onClaim() {
    BattlePassActivity* activity = Activity();
    if (!activity || activity->claimInFlight())
        return;
    if (!activity->canCollectBonusSpin()) {
        // A claim answered after its time-out paid the bank meanwhile.
        Close();
        return;
    }
    // The reply can come after the popup is gone, so the closures hold a handle and test it
    // instead of capturing a bare this.
    Handle<BattlePassBonusClaimController> self(this);
    activity->claimBonusBank(
        [self](const BattlePassActivity::ClaimOutcome& outcome) {
            BattlePassBonusClaimController* popup = self.Get();
            if (!popup)
                return;
            if (outcome.success) {
                popup->FakeHide(false);
                return;
            }
            if (outcome.timedOut) {
                NoticeController::Show("Notice", outcome.errorText, [self] {
                    if (BattlePassBonusClaimController* p = self.Get())
                        p->onClaim();
                });
                return;
            }
            NoticeController::Show("Notice", outcome.errorText, [self] {
                if (BattlePassBonusClaimController* p = self.Get())
                    p->Close();
            });
        },
        [self] {
            if (BattlePassBonusClaimController* popup = self.Get())
                popup->Close();
        });
}

void BattlePassBonusClaimController::DestroySelf() {
    UIPopupBase::DestroySelf();
    runCallback();
}

void BattlePassBonusClaimController::OnDestroy() {
    runCallback();
    UIPopupBase::OnDestroy();
}

// Reached from both DestroySelf and OnDestroy. _done is set before the call, so a second or
// re-entrant pass returns at once; the exchange empties the member and keeps the function in a
// local while it runs.
void BattlePassBonusClaimController::runCallback() {
    if (_done)
        return;
    _done = true;
    if (std::function<void()> cb = std::exchange(_callback, nullptr))
        cb();
}

}  // namespace tolvaro
