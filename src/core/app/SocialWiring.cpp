#include "core/app/SocialWiring.h"

#include <utility>

#include "cards/CardManager.h"
#include "core/CallOnce.h"
#include "profile/checks/CheckSteps.h"
#include "social/QKBindFBController.h"
#include "social/QKBindRewardController.h"
#include "social/QKInviteController.h"
#include "social/QKLikeUsController.h"
#include "social/QKNewJoinController.h"
#include "social/QKRateusController.h"
#include "social/SocialRewardManager.h"
#include "social/SocialServices.h"

namespace tolvaro {
namespace {

using Action = CheckSteps::Action;

// The popup calls `next` when it is destroyed; one that could not open never will, so the
// queue goes on at once. A popup that closed itself while opening has already called it, and
// the guard makes the second call nothing.
template <class Open>
void OpenOrGoOn(Action next, Open open) {
    Action once = CallOnce(std::move(next));
    if (!open(once))
        once();
}

void FillCheckSteps() {
    CheckSteps& steps = checkSteps();
    steps.bindReward = [](const Reward& reward, bool afterGuide, Action next) {
        OpenOrGoOn(std::move(next), [&](Action then) {
            return QKBindRewardController::createAndPopup(reward, std::move(then), afterGuide);
        });
    };
    steps.newJoinReward = [](const Reward& reward, Action next) {
        OpenOrGoOn(std::move(next), [&](Action then) {
            return QKNewJoinController::createAndPopup(reward, std::move(then));
        });
    };
    steps.resolveFanpageReward = [](Action next) {
        SocialRewardManager::Instance().ResolveFanpageReward(CallOnce(std::move(next)));
    };
    steps.likeUsPopup = [](Action next) {
        OpenOrGoOn(std::move(next),
                   [](Action then) { return QKLikeUsController::createAndPopup(std::move(then)); });
    };
    steps.rateUsPopup = [](Action next) {
        OpenOrGoOn(std::move(next),
                   [](Action then) { return QKRateusController::createAndPopup(std::move(then)); });
    };
    steps.bindSocial = [](Action next) {
        OpenOrGoOn(std::move(next),
                   [](Action then) { return QKBindFBController::createAndPopup(std::move(then)); });
    };
    steps.invitePopup = [](const std::string& from, Action next) {
        OpenOrGoOn(std::move(next), [&](Action then) {
            return QKInviteController::createAndPopup(from, std::move(then));
        });
    };
}

// A card collected from a friend joins the album through the gift popup: booked, shown, and
// the sets it completed rewarded.
void FillGiftCards() {
    SocialServices& social = socialServices();
    social.onGetOneCardAsGift = [](const Item& card,
                                   const std::optional<std::vector<Reward>>& cardPackRewards,
                                   std::function<void()> onFinish) {
        CardManager::Instance().OnGetOneCardAsGift(card, cardPackRewards, std::move(onFinish));
    };
    social.cardAlbumUnlocked = [] { return CardManager::Instance().Unlocked(); };
}

}  // namespace

void InstallSocialWiring() {
    FillCheckSteps();
    FillGiftCards();
}

}  // namespace tolvaro
