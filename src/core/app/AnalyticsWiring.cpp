/*
 * Gives the log service its data sources and hands a logged-in player's profile to the analytics
 * managers. InstallAnalyticsWiring only stores lambdas, which look up their managers when called,
 * so it reads no player data itself. OnLoginAnalytics needs a loaded profile and does nothing
 * without one.
 */
#include "core/app/AnalyticsWiring.h"

#include "core/ABTestManager.h"
#include "core/FirebaseManager.h"
#include "core/LogManager.h"
#include "data/ConfigManager.h"
#include "net/HttpConstants.h"
#include "net/LoginManager.h"
#include "net/NetManager.h"
#include "profile/HProfileManager.h"

namespace tolvaro {

void InstallAnalyticsWiring() {
    LogManager::Services& log = LogManager::services();
    log.playerFigures = []() -> std::optional<LogManager::Services::Figures> {
        // The manager's existence is tested before its profile is read; lacking either gives
        // nullopt instead of made-up figures.
        if (!HProfileManager::HasInstance() || !HProfileManager::Instance().profile)
            return std::nullopt;
        const HProfileManager& p = HProfileManager::Instance();
        // Filled by position, so the order must follow the fields of Figures.
        return LogManager::Services::Figures{p.IslandId(), p.Coins(), p.Spins(), p.Gems()};
    };
    log.logSwitches = []() -> const boost::json::object* {
        return ConfigManager::HasInstance() ? ConfigManager::Instance().getLogSwitch() : nullptr;
    };
    log.serverTime = [] { return LoginManager::Instance().getServerTime(); };
    log.gateHost = []() -> std::string {
        return NetManager::HasInstance() ? NetManager::Instance().GateHost() : std::string();
    };
    log.resServerUrlBase = [] { return HttpConstants::ResServerUrlBase(); };
}

void OnLoginAnalytics() {
    if (!HProfileManager::HasInstance() || !HProfileManager::Instance().profile)
        return;
    const HProfileManager& manager = HProfileManager::Instance();
    const HProfile& p = *manager.profile;
    FirebaseManager& firebase = FirebaseManager::Instance();
    firebase.setUserInfo(p._id, p.iapTotal, p.iapCount, manager.ReachedMaxIsland());
    // An optional hook: an empty function is skipped, as calling it would throw.
    if (auto& upload = FirebaseManager::services().uploadFCMToken)
        upload();
    firebase.subscribeCloudTopics(p.country, manager.IslandId());
    // Passes a pointer to the profile's own data, or null when there is none; init is called in
    // both cases.
    ABTestManager::Instance().init(p.abtestData ? &*p.abtestData : nullptr);
}

}  // namespace tolvaro
