/*
 * Passes player data from the profile on to analytics. One hook supplies the current figures on
 * request; the login step tags the user, uploads the push token, subscribes to topics and sets up
 * the A/B groups. Each of these does nothing useful without a profile, so each tests for one first
 * and reads it afresh at the time of the call.
 */
#include "app/AnalyticsWiring.h"

#include "core/ABTestManager.h"
#include "core/FirebaseManager.h"
#include "core/LocalStorage.h"
#include "core/LogManager.h"
#include "engine/Log.h"
#include "net/NetManager.h"
#include "net/messages/GeneralMessages.h"
#include "profile/HProfileManager.h"
#include "store/ads/AdManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "AnalyticsWiring";

}  // namespace

void UploadFCMToken() {
    const FirebaseManager& firebase = FirebaseManager::Instance();
    const std::string token = firebase.fcmToken();
    // Whatever is missing, the upload is dropped without a log line; a later call starts again
    // from these tests.
    if (!firebase.Ready() || token.empty() || !HProfileManager::HasInstance() ||
        !HProfileManager::Instance().HasProfile() || !NetManager::HasInstance())
        return;
    const std::string& held = HProfileManager::Instance().Profile().fcmToken;
    // Equal tokens need no request; an empty held token goes on to the upload.
    if (!held.empty() && held == token)
        return;
    QKC2SUploadNotification request;
    request.token = token;
    request.playerFlag = 1;
    // The token is captured by value, since the answer can come after this function has returned.
    NetManager::Instance().Request(
        request, "QKS2CUploadNotification",
        [token](const NetManager::S2CPtr& reply) {
            // A null reply is handled as a refusal, and nothing is stored.
            if (!reply || !reply->Succeed()) {
                Log::Error(kTag, "uploadFCMToken(): the server refused the push token");
                return;
            }
            // Player and profile manager are tested again because either may be gone by the time
            // the answer arrives.
            if (LocalStorage::PlayerId())
                LocalStorage::SetString(LocalStorage::Key::fcmToken, token,
                                        LocalStorage::Scope::Player);
            if (HProfileManager::HasInstance())
                HProfileManager::Instance().SetPushToken(token);
            Log::Info(kTag, "uploadFCMToken(): push token accepted");
        },
        [](NetManager::TimeoutReason) {
            Log::Warning(kTag, "uploadFCMToken(): no answer; tried again at the next login");
        },
        10.0);
}

void InstallAnalyticsWiring() {
    LogManager::Services& log = LogManager::services();
    log.playerFigures = []() -> std::optional<LogManager::Services::Figures> {
        // An empty optional lets the reader tell "no player yet" from a player whose figures are
        // all zero.
        if (!HProfileManager::HasInstance() || !HProfileManager::Instance().HasProfile())
            return std::nullopt;
        const HProfileManager& p = HProfileManager::Instance();
        return LogManager::Services::Figures{p.IslandId(), p.Coins(), p.Spins(), p.Gems()};
    };
}

void OnLoginAnalytics() {
    if (!HProfileManager::HasInstance() || !HProfileManager::Instance().HasProfile())
        return;
    const HProfileManager& manager = HProfileManager::Instance();
    const HProfile& p = manager.Profile();
    FirebaseManager& firebase = FirebaseManager::Instance();
    firebase.setUserInfo(p._id, p.iapTotal, p.iapCount, manager.ReachedMaxIsland());
    UploadFCMToken();
    firebase.subscribeCloudTopics(p.country, manager.IslandId());
    ABTestManager& abtest = ABTestManager::Instance();
    // The groups are read after init, which gets null when the profile has no test data. An empty
    // ad group leaves the ad manager's group as it is.
    abtest.init(p.abtestData ? &*p.abtestData : nullptr);
    if (!abtest.adGroup().empty())
        AdManager::Instance().setGroup(abtest.adGroup());
}

}  // namespace tolvaro
