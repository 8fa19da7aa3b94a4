/*
 * Builds the ordered step lists the check manager runs at certain moments: a new island, after a
 * raid, a lack of spins or coins, the tutorial's end and the return to the main scene. Each step
 * gets a `next` and passes control on by calling it, either at once or through the popup it opens,
 * so a path that drops `next` would stall its queue. Steps owned by other services go through the
 * slots of checkSteps(). Steps also talk through manager fields such as needPopShop, the popup
 * flags and the held rewards, which makes their order matter.
 */
#include <string>
#include <utility>

#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "core/TimeUtil.h"
#include "core/Util.h"
#include "core/app/GameManager.h"
#include "core/app/SceneManager.h"
#include "data/ConfigManager.h"
#include "engine/Log.h"
#include "engine/Timer.h"
#include "profile/HProfileManager.h"
#include "profile/checks/CheckManager.h"
#include "profile/checks/CheckSteps.h"
#include "profile/popups/QKBeginnerRewardController.h"
#include "profile/popups/QKMoreShieldTipController.h"
#include "slot/HPirateSpinLayer.h"
#include "slot/SlotManager.h"
#include "slot/ui/QKBetTipsController.h"
#include "slot/ui/QKUnlockAutoSpinPopup.h"
#include "social/FacebookManager.h"
#include "ui/GuideUtil.h"
#include "ui/TopUIController.h"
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

// Only reads the stored day; the caller writes Today() under the same key when it shows something.
// Zero means never shown, and any other day is due, even an earlier one after the clock was set
// back.
bool OnceADayDue(std::string_view key) {
    const int64_t last = LocalStorage::GetInt(key, 0, true);
    return last == 0 || last != Today();
}

// With no current slot or no spin layer, auto-spin counts as off.
bool AutoSpinOn() {
    SlotManager* slot = SlotManager::Current();
    HPirateSpinLayer* layer = slot ? slot->spinController() : nullptr;
    return layer && layer->isAutoSpin();
}

void CacheOrderContext(const std::string& key, const std::string& value) {
    if (checkSteps().cacheOrderContext)
        checkSteps().cacheOrderContext(key, value);
}

void ClearOrderContext() {
    if (checkSteps().clearOrderContext)
        checkSteps().clearOrderContext();
}

}  // namespace

// A tip shown once per player, on the moment its condition names; it counts as shown only once
// something showed it.
void CheckManager::checkOnceTip(std::string_view key, bool due, Action next,
                                const std::function<void(Action)>& show) {
    // An unset `show` leaves the key unwritten, so the tip stays available for a later run once
    // its service fills the slot.
    if (!due || LocalStorage::GetBool(key, false, true) || !show)
        return next();
    LocalStorage::SetBool(key, true, true);
    show(std::move(next));
}

// The lambdas hold references to the step table and the config, not copies. The slots are
// therefore read when a step runs, and one filled after this list was built still takes effect.
std::vector<CheckManager::NamedStep> CheckManager::NewIslandSteps() {
    CheckSteps& s = checkSteps();
    ConfigManager& config = ConfigManager::Instance();
    return {
        {"autoSpinTip",
         [this, &config](Action next) {
             // The island must match exactly: if autoSpinOpen() gives 5, the tip is due on island
             // 5 but no longer on island 6.
             checkOnceTip(Keys::showAutoSpin, PlayerIsland() == config.autoSpinOpen(),
                          std::move(next), [](Action then) {
                              // `then` is passed on as a copy, so it can still be called here when
                              // no popup was created.
                              if (!QKUnlockAutoSpinPopup::CreateAndPopup(then))
                                  then();
                          });
         }},
        {"islandMasterReward",
         [this, &s](Action next) {
             // Taking the reward out of the field first means that it is offered once, and an
             // empty one is dropped too.
             auto reward = std::exchange(_islandMasterReward, std::nullopt);
             if (!reward || !reward->items || reward->items->empty())
                 return next();
             RunCheckStep("islandMasterReward", s.islandMasterReward, std::move(next), *reward);
         }},
        {"islandRush",
         [&s](Action next) {
             RunCheckStep("islandRush", s.islandRush, std::move(next), PlayerIsland());
         }},
        {"cardTip",
         [this, &s, &config](Action next) {
             // This only logs the missing service; checkOnceTip then sees the empty slot and goes
             // on.
             if (!s.cardTip)
                 LogWaitingCheckStep("cardTip");
             checkOnceTip(Keys::showCardTip, PlayerIsland() == config.cardOpenIsland(),
                          std::move(next), s.cardTip);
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
             // The capacity must equal the constant exactly; a higher one does not bring the tip.
             checkOnceTip(Keys::showMoreShield,
                          HProfileManager::Instance().SHIELD_CAPACITY ==
                              QKMoreShieldTipController::kShieldCapacity,
                          std::move(next), [](Action then) {
                              if (!QKMoreShieldTipController::createAndPopup(then))
                                  then();
                          });
         }},
        {"achievementPack",
         [&s](Action next) {
             RunCheckStep("achievementPack", s.achievementPack, std::move(next));
         }},
        {"eventValueChanges",
         [&s](Action next) {
             RunCheckStep("eventValueChanges", s.eventValueChanges, std::move(next));
         }},
        {"petUnlock", [this](Action next) { checkPetUnlock(Queue::NewIsland, std::move(next)); }},
        {"cardForChest",
         [this, &s](Action next) {
             if (!cardForChestUnlockDue())
                 return next();
             RunCheckStep("cardForChestIntroduce", s.cardForChestIntroduce, std::move(next));
         }},
    };
}

// likeUs stands before rateUs, so when both are due the like popup wins and the rating waits for
// another run.
std::vector<CheckManager::NamedStep> CheckManager::AfterRaidSteps() {
    CheckSteps& s = checkSteps();
    return {
        {"eventValueChanges",
         [&s](Action next) {
             RunCheckStep("eventValueChanges", s.eventValueChanges, std::move(next));
         }},
        {"petDefense",
         [&s](Action next) {
             RunCheckStep("petDefenseResult", s.petDefenseResult, std::move(next), 1);
         }},
        {"likeUs", [this](Action next) { checkLikeUs(std::move(next)); }},
        {"rateUs", [this](Action next) { checkRateUs(std::move(next)); }},
    };
}

// Auto-spin must be off, so that no popup interrupts it, and the player must be past island 1.
bool CheckManager::likeOrRateDue() const {
    return !AutoSpinOn() && PlayerIsland() > 1;
}

// Like-us and rate-us share the run: whichever showed first keeps the other away.
void CheckManager::checkLikeUs(Action next) {
    const HProfileManager& pm = HProfileManager::Instance();
    if (!likeOrRateDue()) {
        Log::Info("CheckManager", "checkLikeUs(): like-us and rate-us wait for an idle slot on "
                                  "island 2 or later; the player is on island " +
                                      std::to_string(PlayerIsland()));
        return next();
    }
    // HProfileManager::MarkRatedUs sets likeUs to 1, which ends this popup for that profile.
    if (_isPopedRatedUs || !pm.profile || pm.profile->likeUs != 0 ||
        !OnceADayDue(Keys::popLikeTime))
        return next();
    // Tested before the day is stored, so a missing service does not use up today's turn.
    if (!checkSteps().likeUsPopup) {
        LogWaitingCheckStep("likeUsPopup");
        return next();
    }
    // The flag and the day are written before the popup opens: it may call `next` at once, and
    // checkRateUs must already see the flag.
    _isPopedLikedUs = true;
    LocalStorage::SetInt(Keys::popLikeTime, Today(), true);
    checkSteps().likeUsPopup(std::move(next));
}

// Mirrors checkLikeUs, but the lasting "done" mark is the isRatedUs key in local storage instead
// of a profile field.
void CheckManager::checkRateUs(Action next) {
    if (!likeOrRateDue() || _isPopedLikedUs ||
        LocalStorage::GetInt(Keys::isRatedUs, 0, true) != 0 || !OnceADayDue(Keys::popRateTime))
        return next();
    if (!checkSteps().rateUsPopup) {
        LogWaitingCheckStep("rateUsPopup");
        return next();
    }
    _isPopedRatedUs = true;
    LocalStorage::SetInt(Keys::popRateTime, Today(), true);
    checkSteps().rateUsPopup(std::move(next));
}

void CheckManager::showLackSpinTips() {
    needPopShop = true;
    // The order context is written before Start, so that a step running at once already finds it.
    // Clearing it is left to the callback given to Start, as popups can outlast this call.
    CacheOrderContext("order_scene", "spin");
    CacheOrderContext("order_param", std::to_string(HProfileManager::Instance().Bet()));
    Start(Queue::LackSpin, LackSpinSteps(), [] { ClearOrderContext(); });
}

std::vector<CheckManager::NamedStep> CheckManager::LackSpinSteps() {
    CheckSteps& s = checkSteps();
    return {
        {"discountSpinProduct",
         [&s](Action next) {
             RunCheckStep("discountSpinProduct", s.discountSpinProduct, std::move(next));
         }},
        {"triggerPack",
         [&s](Action next) { RunCheckStep("triggerPack", s.triggerPack, std::move(next)); }},
        {"bindSocial",
         [&s](Action next) {
             // A player who already has a Facebook token has nothing to bind.
             if (!FacebookManager::Instance().getFbToken().empty())
                 return next();
             RunCheckStep("bindSocial", s.bindSocial, std::move(next));
         }},
        {"invite",
         [&s](Action next) {
             RunCheckStep("invitePopup", s.invitePopup, std::move(next), std::string("spin_lack"));
         }},
        {"moreSpinsVideo",
         [&s](Action next) {
             // The video starts at the configured island: with adOpen() at 4, islands 1 to 3 skip
             // it and island 4 gets it.
             if (PlayerIsland() < ConfigManager::Instance().adOpen())
                 return next();
             RunCheckStep("moreSpinsVideo", s.moreSpinsVideo, std::move(next));
         }},
    };
}

void CheckManager::showLackCoinTips(int64_t price, const std::string& type, int32_t buildingIndex,
                                    int32_t buildingLevel) {
    // Kept in a field because the discountCoinProduct step reads it only when it runs.
    buildPrice = price;
    needPopShop = true;
    CacheOrderContext("order_scene", type);
    // Packs three numbers into one: island 12, building 3, level 4 gives 1200 + 30 + 4 = 1234. It
    // can be read back only while the building index and level stay below 10.
    CacheOrderContext("order_param",
                      std::to_string(PlayerIsland() * 100 + buildingIndex * 10 + buildingLevel));
    Start(Queue::LackCoin, LackCoinSteps(), [] { ClearOrderContext(); });
}

std::vector<CheckManager::NamedStep> CheckManager::LackCoinSteps() {
    CheckSteps& s = checkSteps();
    return {
        {"discountCoinProduct",
         [this, &s](Action next) {
             RunCheckStep("discountCoinProduct", s.discountCoinProduct, std::move(next),
                          buildPrice);
         }},
        {"firstPurchase",
         [this, &s](Action next) {
             // RunCheckStep does not fit here, since this slot's bool result decides whether
             // `next` is still to be called.
             if (!s.firstPurchaseOffer) {
                 LogWaitingCheckStep("firstPurchaseOffer");
                 return next();
             }
             // The offer stands in for the shop; cleared before it opens, as it may close at once.
             const bool popShop = std::exchange(needPopShop, false);
             // False means that nothing opened and `next` was not called, so the shop flag is put
             // back and the queue moved on here. `next` went in as a copy and is still usable.
             if (!s.firstPurchaseOffer(next)) {
                 needPopShop = popShop;
                 next();
             }
         }},
        {"specialOffers",
         [this, &s](Action next) {
             // The flag is false when the first-purchase offer has just opened, so the player does
             // not get both.
             if (!needPopShop)
                 return next();
             RunCheckStep("specialOffers", s.specialOffers, std::move(next));
         }},
        {"moreCoinsVideo",
         [&s](Action next) {
             if (PlayerIsland() < ConfigManager::Instance().adOpen())
                 return next();
             RunCheckStep("moreCoinsVideo", s.moreCoinsVideo, std::move(next));
         }},
    };
}

bool CheckManager::showAfterGuideReward() {
    Start(Queue::AfterGuide, AfterGuideSteps(), [] {
        // The build hint is given only while the SwipeToIsland step is unfinished. The UI manager
        // is tested before use, and the cast gives null if the top UI is of another type.
        if (GuideUtil::IsGuideFinished(GuideStep::SwipeToIsland) || !UIManager::HasInstance())
            return;
        if (auto* hud = dynamic_cast<TopUIController*>(UIManager::Instance().topUIController.Get()))
            hud->GuideToBuild();
    });
    return true;
}

// The beginner reward comes before the bind reward; both steps share one method and may start the
// same fetch.
std::vector<CheckManager::NamedStep> CheckManager::AfterGuideSteps() {
    return {
        {"beginnerReward", [this](Action next) { checkAfterGuideReward(true, std::move(next)); }},
        {"bindReward", [this](Action next) { checkAfterGuideReward(false, std::move(next)); }},
        {"fanpageReward",
         [](Action next) {
             RunCheckStep("resolveFanpageReward", checkSteps().resolveFanpageReward,
                          std::move(next));
         }},
    };
}

// The tutorial's end shows the beginner and then the bind reward; when the login never fetched
// them, they are fetched first and the step runs again.
void CheckManager::checkAfterGuideReward(bool beginner, Action next) {
    std::optional<Reward>& held = beginner ? beginnerReward : bindFBReward;
    // A fetch starts only when neither reward is held and isGetRewardsForGuide is false. If just
    // the other reward is held, this one was not granted and the step passes.
    if (!held) {
        if (beginnerReward || bindFBReward || isGetRewardsForGuide)
            return next();
        // The answer may come after the manager is gone. The weak pointer detects that, and the
        // callback then does nothing, not even `next`.
        std::weak_ptr<bool> alive = _alive;
        getRewardsAfterGuide([alive, beginner, next] {
            if (!alive.expired())
                Instance().checkAfterGuideReward(beginner, next);
        });
        return;
    }
    // The field is emptied before the popup opens, so a repeated step cannot show the same reward
    // again.
    Reward reward = *std::exchange(held, std::nullopt);
    if (beginner) {
        if (!QKBeginnerRewardController::createAndPopup(reward, next))
            next();
        return;
    }
    // The `true` fills the slot's afterGuide parameter.
    RunCheckStep("bindReward", checkSteps().bindReward, std::move(next), reward, true);
}

// The voyage's rewards come before the pet's defence result, which is asked for without the
// idle-slot test.
std::vector<CheckManager::NamedStep> CheckManager::ReturnMainSceneSteps() {
    return {
        {"voyageResult",
         [](Action next) {
             RunCheckStep("voyageResult", checkSteps().voyageResult, std::move(next));
         }},
        {"petDefense", [this](Action next) { checkPetDefenseInSlot(false, std::move(next)); }},
    };
}

void CheckManager::checkPetDefenseInSlot(bool checkSlotIdle, Action callback) {
    // Calling an empty std::function throws, so a missing callback becomes one that does nothing.
    if (!callback)
        callback = [] {};
    const bool inSlot =
        SceneManager::HasInstance() && SceneManager::Instance().getShowSceneName() == "slot";
    bool idle = true;
    // A missing slot or spin layer counts as busy here. Without checkSlotIdle only the scene name
    // matters.
    if (checkSlotIdle) {
        SlotManager* slot = SlotManager::Current();
        HPirateSpinLayer* layer = slot ? slot->spinController() : nullptr;
        idle = layer && layer->getSlotState() == HSlotState::ready && !layer->isAutoSpin();
    }
    if (!inSlot || !idle || !checkSteps().petDefenseResult)
        return callback();
    checkSteps().petDefenseResult(1, std::move(callback));
}

// The card-group popup, now and then: on about a third of the days the album is left.
void CheckManager::checkPopCardGroup() {
    CheckSteps& s = checkSteps();
    if (!s.cardsUnlocked || !s.cardsUnlocked() || !s.cardGroupPopup ||
        !OnceADayDue(Keys::popGroupTime))
        return;
    // Only multiples of 3 go on: a draw of 300 passes, 301 does not. A failed draw stores nothing,
    // so a later call on the same day draws again.
    if (Util::getRandomNum(0, 1000) % 3 != 0)
        return;
    LocalStorage::SetInt(Keys::popGroupTime, Today(), true);
    const double delay = GameManager::HasInstance() ? GameManager::Instance().switchPanelTime : 0.0;
    // The slot is tested again when the timer fires, because it may have been cleared during the
    // delay.
    Timer::Post(delay, [] {
        if (checkSteps().cardGroupPopup)
            checkSteps().cardGroupPopup();
    });
}

}  // namespace tolvaro
