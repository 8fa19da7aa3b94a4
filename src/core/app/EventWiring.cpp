/*
 * Fills the login, effect, check queue, reward tip and log callbacks that lead into the live-event
 * registry. Queue steps with a continuation hand it to the activity code, which then decides when
 * the queue goes on. The text lookups may be asked before the registry exists and answer with an
 * empty string then, while the other callbacks go straight to the registry or the event's own
 * code.
 */
#include "core/app/EventWiring.h"

#include <utility>

#include "core/LogManager.h"
#include "events/ActivityManager.h"
#include "events/IslandRushActivity.h"
#include "events/ItemToActivityTipController.h"
#include "net/LoginManager.h"
#include "net/messages/LoginMessages.h"
#include "profile/checks/CheckSteps.h"
#include "ui/EffectManager.h"
#include "ui/QKRewardTipController.h"
#include "ui/UIUtil.h"

namespace tolvaro {

void InstallEventWiring() {
    LoginManager::Services& login = LoginManager::services();
    login.initActivities = [](const QKS2CLogin& reply) {
        // The config and the items are optional in the reply; a missing one becomes an empty JSON
        // object, so init gets an object either way. The numeric reconnect field turns into a
        // bool: 0 is false, any other value true.
        ActivityManager::Instance().init(
            reply.activityList, reply.activityConfig.value_or(boost::json::object{}),
            reply.activityItems.value_or(boost::json::object{}), reply.reconnect != 0);
    };
    login.joinActivities = [] { ActivityManager::Instance().joinActivity(); };
    EffectManager::services().itemJoinActivity = [](bool afterLogin) {
        ActivityManager::Instance().itemJoinActivity(afterLogin);
    };
    CheckSteps& checks = checkSteps();
    checks.requestFutureActivity = [] { ActivityManager::Instance().requestFutureActivity(); };
    // The queue step has no flag of its own and passes true, while the effects' callback above
    // forwards whatever its caller gives.
    checks.itemJoinActivity = [] { ActivityManager::Instance().itemJoinActivity(true); };
    checks.eventValueChanges = [](CheckSteps::Action next) {
        ActivityManager::Instance().checkValueChanged(std::move(next));
    };
    checks.eventRewards = [](CheckSteps::Action next) {
        ActivityManager::Instance().checkSectionRewards(std::move(next));
    };
    checks.tournamentFinalReward = [](CheckSteps::Action next) {
        ActivityManager::Instance().checkFinalReward(std::move(next));
    };
    checks.islandRush = &IslandRushActivity::checkIslandRushReward;
    QKRewardTipController::SetItemToActivityTip(
        [](const Item& item, TipLayout::Point position, float heightOffset) {
            ItemToActivityTipController::createAndPopup(item.itemId, position, heightOffset);
        });
    UIUtil::SetActivityItemDesLookup([](int32_t itemId) {
        // HasInstance guards the lookup, so text for an item can be built without a registry.
        return ActivityManager::HasInstance()
                   ? ActivityManager::Instance().getItemToActivityDes(itemId)
                   : std::string();
    });
    LogManager::Services& log = LogManager::services();
    log.collectInfo = [] {
        return ActivityManager::HasInstance() ? ActivityManager::Instance().collectInfo()
                                              : std::string();
    };
    log.tournamentInfo = [] {
        return ActivityManager::HasInstance() ? ActivityManager::Instance().tournamentInfo()
                                              : std::string();
    };
}

}  // namespace tolvaro
