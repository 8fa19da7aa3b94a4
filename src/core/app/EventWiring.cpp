#include "core/app/EventWiring.h"

#include "core/LogManager.h"
#include "events/ActivityManager.h"
#include "net/LoginManager.h"
#include "net/messages/LoginMessages.h"
#include "ui/EffectManager.h"

namespace tolvaro {

void InstallEventWiring() {
    LoginManager::Services& login = LoginManager::services();
    login.initActivities = [](const QKS2CLogin& reply) {
        ActivityManager::Instance().init(reply.activityList,
                                         reply.activityConfig.value_or(boost::json::object{}),
                                         reply.activityItems.value_or(boost::json::object{}),
                                         reply.reconnect != 0);
    };
    login.joinActivities = [] { ActivityManager::Instance().joinActivity(); };
    EffectManager::services().itemJoinActivity = [](bool afterLogin) {
        ActivityManager::Instance().itemJoinActivity(afterLogin);
    };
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
