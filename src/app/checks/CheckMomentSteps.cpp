/*
 * Builds the step lists for the new-island, raid, shortage, tutorial and main-scene moments, and
 * starts the shortage and tutorial queues. A step tests its condition when its turn comes, not
 * when the list is built, then either calls `next` or hands it to whatever it opens; a step that
 * dropped `next` would leave its queue standing. Steps pass state to later ones through members:
 * needPopShop from the first-purchase offer to the special offers, the two _isPoped flags between
 * like-us and rate-us, and the held rewards after the tutorial. Limits that must outlast the run
 * are kept in LocalStorage under the player's scope.
 */
#include <string>
#include <utility>

#include "app/SceneManager.h"
#include "app/checks/CheckManager.h"
#include "app/checks/CheckPopup.h"
#include "app/checks/VoyageSteps.h"
#include "cards/QKCardForChestIntroduceController.h"
#include "cards/QKCardTipsController.h"
#include "core/CallOnce.h"
#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "core/TimeUtil.h"
#include "data/ConfigManager.h"
#include "engine/Log.h"
#include "events/ActivityManager.h"
#include "events/IslandMasterActivity.h"
#include "events/IslandRushActivity.h"
#include "hud/TopUIController.h"
#include "island/IslandMessageChecks.h"
#include "profile/HProfileManager.h"
#include "rewards/QKBeginnerRewardController.h"
#include "rewards/QKMoreShieldTipController.h"
#include "slot/HPirateSpinLayer.h"
#include "slot/SlotManager.h"
#include "slot/ui/QKBetTipsController.h"
#include "slot/ui/QKUnlockAutoSpinPopup.h"
#include "social/FacebookManager.h"
#include "social/QKBindFBController.h"
#include "social/QKBindRewardController.h"
#include "social/QKInviteController.h"
#include "social/QKLikeUsController.h"
#include "social/QKRateusController.h"
#include "social/SocialRewardManager.h"
#include "store/OfferChecks.h"
#include "store/StoreManager.h"
#include "store/ads/VideoChecks.h"
#include "ui/GuideUtil.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using Keys = LocalStorage::Key;

int32_t PlayerIsland() {
    return HProfileManager::Instance().IslandId();
}

int32_t Today() {
    return TimeUtil::getDayByTs(TimeUtil::getTimeStamp());
}

// Compares day numbers for inequality, so a stored day later than today also counts as due. With
// 19800 stored, the prompt is held back while today is 19800 and due again at 19801; 0 means it
// was never stored.
bool OnceADayDue(std::string_view key) {
    const int64_t last = LocalStorage::GetInt(key, 0, LocalStorage::Scope::Player);
    return last == 0 || last != Today();
}

// False while there is no slot or no spin layer, so a caller outside the slot sees auto-spin as
// off.
bool AutoSpinOn() {
    SlotManager* slot = SlotManager::Current();
    HPirateSpinLayer* layer = slot ? slot->spinController() : nullptr;
    return layer && layer->isAutoSpin();
}

}  // namespace

// A tip shown once per player, on the moment its condition names; it counts as shown only once
// something showed it.
void CheckManager::checkOnceTip(std::string_view key, bool due, Action next,
                                const std::function<void(Action)>& show) {
    // A tip that is not due leaves its key unset and so can still come at a later moment.
    if (!due || LocalStorage::GetBool(key, false, LocalStorage::Scope::Player) || !show)
        return next();
    LocalStorage::SetBool(key, true, LocalStorage::Scope::Player);
    show(std::move(next));
}

std::vector<CheckManager::NamedStep> CheckManager::NewIslandSteps() {
    // The steps run after this function has returned. Capturing `config` by reference still works
    // then, because it names the singleton and not a local object.
    ConfigManager& config = ConfigManager::Instance();
    return {
        {"autoSpinTip",
         [this, &config](Action next) {
             // The test is equality, not "at least": a player already past that island does not
             // get the tip. The card and bet tips below work the same way.
             checkOnceTip(Keys::showAutoSpin, PlayerIsland() == config.autoSpinOpen(),
                          std::move(next), [](Action then) {
                              // `then` is passed as a copy, so it can still be called here when
                              // the popup did not open; otherwise the queue would wait for a popup
                              // that does not exist.
                              if (!QKUnlockAutoSpinPopup::CreateAndPopup(then))
                                  then();
                          });
         }},
        {"islandMasterReward",
         [this](Action next) {
             // Taken out of the member before it is looked at, so a later run of the queue does
             // not show it again; a reward without items is dropped here too.
             auto reward = std::exchange(_islandMasterReward, std::nullopt);
             if (!reward || !reward->items || reward->items->empty())
                 return next();
             IslandMasterActivity::checkIslandMasterReward(*reward, std::move(next));
         }},
        {"islandRush",
         [](Action next) {
             IslandRushActivity::checkIslandRushReward(PlayerIsland(), std::move(next));
         }},
        {"cardTip",
         [this, &config](Action next) {
             checkOnceTip(Keys::showCardTip, PlayerIsland() == config.cardOpenIsland(),
                          std::move(next), &OpenPopupOrGoOn<QKCardTipsController>);
         }},
        {"moreBetTip",
         [this, &config](Action next) {
             checkOnceTip(Keys::showMoreBet, PlayerIsland() == config.betOpenIsland(),
                          std::move(next), [](Action then) {
                              if (!QKBetTipsController::createAndPopup(then))
                                  then();
                          });
         }},
        {"moreShieldTip",
         [this](Action next) {
             // This tip hangs on the shield capacity, not on the island, so it can come on
             // whichever island the capacity reaches that value.
             checkOnceTip(Keys::showMoreShield,
                          HProfileManager::Instance().ShieldCapacity() ==
                              QKMoreShieldTipController::kShieldCapacity,
                          std::move(next), [](Action then) {
                              if (!QKMoreShieldTipController::createAndPopup(then))
                                  then();
                          });
         }},
        {"achievementPack", [](Action next) { CheckAchievementPack(std::move(next)); }},
        {"eventValueChanges",
         [](Action next) { ActivityManager::Instance().checkValueChanged(std::move(next)); }},
        {"petUnlock", [this](Action next) { checkPetUnlock(Queue::NewIsland, std::move(next)); }},
        {"cardForChest",
         [this](Action next) {
             if (!cardForChestUnlockDue())
                 return next();
             OpenPopupOrGoOn<QKCardForChestIntroduceController>(std::move(next));
         }},
    };
}

// Like-us stands before rate-us, so when both are due on the same day like-us wins and rate-us is
// skipped.
std::vector<CheckManager::NamedStep> CheckManager::AfterRaidSteps() {
    return {
        {"eventValueChanges",
         [](Action next) { ActivityManager::Instance().checkValueChanged(std::move(next)); }},
        {"petDefense", [](Action next) { CheckPetDefenseResult(1, std::move(next)); }},
        {"likeUs", [this](Action next) { checkLikeUs(std::move(next)); }},
        {"rateUs", [this](Action next) { checkRateUs(std::move(next)); }},
    };
}

// Running auto-spin holds both prompts back, and so does island 1; from island 2 on they may come.
bool CheckManager::likeOrRateDue() const {
    return !AutoSpinOn() && PlayerIsland() > 1;
}

// Like-us and rate-us share the run: whichever showed first keeps the other away.
void CheckManager::checkLikeUs(Action next) {
    const HProfileManager& pm = HProfileManager::Instance();
    if (!likeOrRateDue()) {
        Log::Info("CheckManager",
                  "checkLikeUs(): like-us and rate-us wait for an idle slot on "
                  "island 2 or later; the player is on island " +
                      std::to_string(PlayerIsland()));
        return next();
    }
    // Without a loaded profile the likeUs mark cannot be read, so the step goes on rather than ask
    // a player who may have liked already.
    if (_isPopedRatedUs || !pm.HasProfile() || pm.Profile().likeUs != 0 ||
        !OnceADayDue(Keys::popLikeTime))
        return next();
    // The flag and the day are written before the popup opens: if it closes at once or cannot
    // open, the queue may run the rate-us step inside the call below, and that step must already
    // see them.
    _isPopedLikedUs = true;
    LocalStorage::SetInt(Keys::popLikeTime, Today(), LocalStorage::Scope::Player);
    OpenPopupOrGoOn<QKLikeUsController>(std::move(next));
}

void CheckManager::checkRateUs(Action next) {
    // Any stored isRatedUs other than 0 ends this prompt for the player for good, while
    // popRateTime only holds it back for the day.
    if (!likeOrRateDue() || _isPopedLikedUs ||
        LocalStorage::GetInt(Keys::isRatedUs, 0, LocalStorage::Scope::Player) != 0 ||
        !OnceADayDue(Keys::popRateTime))
        return next();
    _isPopedRatedUs = true;
    LocalStorage::SetInt(Keys::popRateTime, Today(), LocalStorage::Scope::Player);
    OpenPopupOrGoOn<QKRateusController>(std::move(next));
}

void CheckManager::showLackSpinTips() {
    needPopShop = true;
    StoreManager& store = StoreManager::Instance();
    // The order context must be in place before Start, since the first step may already open an
    // offer; the queue's end action clears it again.
    store.cahceOrderContext("order_scene", "spin");
    store.cahceOrderContext("order_param", std::to_string(HProfileManager::Instance().Bet()));
    Start(Queue::LackSpin, LackSpinSteps(), [] { StoreManager::Instance().clearOrderContext(); });
}

std::vector<CheckManager::NamedStep> CheckManager::LackSpinSteps() {
    return {
        {"discountSpinProduct",
         [](Action next) { CheckDiscountProduct(ItemType::Spins, 0, std::move(next)); }},
        {"triggerPack", [](Action next) { CheckTriggerPack(std::move(next)); }},
        {"bindSocial",
         [](Action next) {
             // A token means Facebook is already bound, so there is nothing to offer.
             if (!FacebookManager::Instance().getFbToken().empty())
                 return next();
             OpenPopupOrGoOn<QKBindFBController>(std::move(next));
         }},
        {"invite",
         [](Action next) {
             // This popup takes a second argument besides the continuation, so OpenPopupOrGoOn
             // does not fit and the call is wrapped by hand.
             OpenOrGoOn(std::move(next), [](Action then) {
                 return QKInviteController::createAndPopup("spin_lack", std::move(then));
             });
         }},
        {"moreSpinsVideo",
         [](Action next) {
             // The opening island itself counts: with adOpen() at 5, a player on island 4 skips
             // the video and one on island 5 gets the check.
             if (PlayerIsland() < ConfigManager::Instance().adOpen())
                 return next();
             CheckMoreSpinsVideo(std::move(next));
         }},
    };
}

void CheckManager::showLackCoinTips(int64_t price, const std::string& type, int32_t buildingIndex,
                                    int32_t buildingLevel) {
    // Steps receive nothing but `next`, so the price goes through this member; the discount step
    // reads it when it runs, which is why it is set before Start.
    buildPrice = price;
    needPopShop = true;
    StoreManager& store = StoreManager::Instance();
    store.cahceOrderContext("order_scene", type);
    // Packs island, building and level into one number: island 3, building 2, level 4 gives 300 +
    // 20 + 4 = 324. The parts can be told apart as long as building index and level stay below 10.
    store.cahceOrderContext(
        "order_param", std::to_string(PlayerIsland() * 100 + buildingIndex * 10 + buildingLevel));
    Start(Queue::LackCoin, LackCoinSteps(), [] { StoreManager::Instance().clearOrderContext(); });
}

std::vector<CheckManager::NamedStep> CheckManager::LackCoinSteps() {
    return {
        {"discountCoinProduct",
         [this](Action next) {
             CheckDiscountProduct(ItemType::Coin, buildPrice, std::move(next));
         }},
        {"firstPurchase",
         [this](Action next) {
             // The offer stands in for the shop; cleared before it opens, as it may close at once.
             const bool popShop = std::exchange(needPopShop, false);
             // `next` is passed as a copy because it is needed again below when no offer opened.
             if (!CheckFirstPurchaseOffer(next)) {
                 // Restored before next(), which may run the special-offers step within the call;
                 // that step reads the flag. So an opened first-purchase offer suppresses the
                 // special offers, and a refused one leaves them as they were.
                 needPopShop = popShop;
                 next();
             }
         }},
        {"specialOffers",
         [this](Action next) {
             if (!needPopShop)
                 return next();
             CheckSpecialOffers(std::move(next));
         }},
        {"moreCoinsVideo",
         [](Action next) {
             if (PlayerIsland() < ConfigManager::Instance().adOpen())
                 return next();
             CheckMoreCoinsVideo(std::move(next));
         }},
    };
}

bool CheckManager::showAfterGuideReward() {
    // Once the rewards are through, the end action leads the player on to building, unless the
    // SwipeToIsland step is already finished. It captures nothing and looks the HUD up afresh, as
    // the UI may have gone or changed while popups were open.
    Start(Queue::AfterGuide, AfterGuideSteps(), [] {
        if (GuideUtil::IsGuideFinished(GuideStep::SwipeToIsland) || !UIManager::HasInstance())
            return;
        if (auto* hud = dynamic_cast<TopUIController*>(UIManager::Instance().topUIController.Get()))
            hud->GuideToBuild();
    });
    // True whatever the steps find to show; it does not tell whether a popup opened.
    return true;
}

std::vector<CheckManager::NamedStep> CheckManager::AfterGuideSteps() {
    return {
        {"beginnerReward", [this](Action next) { checkAfterGuideReward(true, std::move(next)); }},
        {"bindReward", [this](Action next) { checkAfterGuideReward(false, std::move(next)); }},
        {"fanpageReward",
         [](Action next) {
             SocialRewardManager::Instance().ResolveFanpageReward(CallOnce(std::move(next)));
         }},
    };
}

// The tutorial's end shows the beginner and then the bind reward; when the login never fetched
// them, they are fetched first and the step runs again.
void CheckManager::checkAfterGuideReward(bool beginner, Action next) {
    // A reference to the member, so the exchange below empties the member itself and not a copy.
    std::optional<Reward>& held = beginner ? beginnerReward : bindFBReward;
    if (!held) {
        // No fetch is made when the other reward is held or the guide's fetch flag is set. With
        // just bindFBReward held, the beginner step goes on at once and the bind step then shows
        // its reward.
        if (beginnerReward || bindFBReward || isGetRewardsForGuide)
            return next();
        // The reply may come after the manager is released. The callback therefore holds a weak
        // token instead of `this`, and checks it before touching Instance().
        std::weak_ptr<bool> alive = _alive;
        getRewardsAfterGuide([alive, beginner, next] {
            if (!alive.expired())
                Instance().checkAfterGuideReward(beginner, next);
        });
        return;
    }
    // Emptied before the popup opens, so running the step again cannot show the same reward twice.
    Reward reward = *std::exchange(held, std::nullopt);
    if (beginner) {
        if (!QKBeginnerRewardController::createAndPopup(reward, next))
            next();
        return;
    }
    // Capturing the local `reward` by reference is fine because OpenOrGoOn calls the lambda before
    // it returns; keeping the lambda for later would leave the reference dangling.
    OpenOrGoOn(std::move(next), [&reward](Action then) {
        return QKBindRewardController::createAndPopup(reward, std::move(then), true);
    });
}

std::vector<CheckManager::NamedStep> CheckManager::ReturnMainSceneSteps() {
    return {
        {"voyageResult", [](Action next) { CheckVoyageResult(std::move(next)); }},
        {"petDefense", [this](Action next) { checkPetDefenseInSlot(false, std::move(next)); }},
    };
}

void CheckManager::checkPetDefenseInSlot(bool checkSlotIdle, Action callback) {
    // Calling an empty std::function throws, and the event listener passes one, so it is replaced
    // by a no-op.
    if (!callback)
        callback = [] {};
    const bool inSlot =
        SceneManager::HasInstance() && SceneManager::Instance().getShowSceneName() == "slot";
    // Stays true when the caller does not ask for an idle slot, leaving the scene as the sole
    // condition. When asked, a missing slot or spin layer counts as not idle.
    bool idle = true;
    if (checkSlotIdle) {
        SlotManager* slot = SlotManager::Current();
        HPirateSpinLayer* layer = slot ? slot->spinController() : nullptr;
        idle = layer && layer->getSlotState() == HSlotState::ready && !layer->isAutoSpin();
    }
    if (!inSlot || !idle)
        return callback();
    CheckPetDefenseResult(1, std::move(callback));
}

}  // namespace tolvaro
