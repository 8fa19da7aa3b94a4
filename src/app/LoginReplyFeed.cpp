#include "app/LoginReplyFeed.h"

#include <string>

#include "app/GameManager.h"
#include "core/DeviceHelper.h"
#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "core/LogManager.h"
#include "data/ConfigManager.h"
#include "data/ProjectVersion.h"
#include "engine/Log.h"
#include "events/ActivityManager.h"
#include "island/IslandMessageManager.h"
#include "model/HProfile.h"
#include "model/Item.h"
#include "model/ItemChangeReason.h"
#include "net/LoginManager.h"
#include "net/NetManager.h"
#include "net/NetUi.h"
#include "net/messages/LoginMessages.h"
#include "profile/HProfileManager.h"
#include "rewards/DailyWheelManager.h"
#include "social/FacebookManager.h"
#include "social/SocialRewardManager.h"
#include "store/StoreManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "LoginManager";
using Reply = LoginManager::Reply;

HProfileManager& Profile() {
    return HProfileManager::Instance();
}

// The live profile, null before the first login.
const HProfile* CurrentProfile() {
    if (!HProfileManager::HasInstance() || !HProfileManager::Instance().HasProfile())
        return nullptr;
    return &HProfileManager::Instance().Profile();
}

// The game flow and the features a login feeds run with the game manager, which starts the
// client: without it (the services below, alone) a reply reaches the player's state only.
bool GameRuns() {
    return GameManager::HasInstance();
}

void Refused(const QKS2CLogin& login) {
    if (GameRuns())
        GameManager::Instance().OnLogin(login);
    // The server could not check the social sign-in of a relogin: the client starts again
    // without it.
    if (login.reconnect != 0 && login.errorCode == GameManager::kSocialTokenRefusedCode)
        FacebookManager::Instance().cacheFbToken("");
}

// A relogin into another account or island starts the client again: true when it did.
bool RestartedForAnotherAccountOrIsland(const QKS2CLogin& login, const HProfile* current) {
    const std::string& device = NetManager::Instance().settings().deviceId;
    if (login.profile && current && login.profile->_id != current->_id) {
        const std::string appleId = LocalStorage::GetString(LocalStorage::Key::appleId);
        // The device id logs a guest account in: the line keeps only its start.
        const std::string detail = "device=" + DeviceHelper::ShortIdForLog(device) +
                                   ", appleId=" + DeviceHelper::ShortIdForLog(appleId) +
                                   ", old=" + current->_id + ", new=" + login.profile->_id;
        Log::Error(kTag, "OnLogin(): relogin into another account, " + detail);
        LogManager::logReloginError(device, appleId, current->_id, login.profile->_id);
        LoginManager::Instance().RestartApp();
        return true;
    }
    if (login.profile && login.profile->island && current && current->island &&
        (login.profile->island->name != current->island->name ||
         login.profile->island->id != current->island->id)) {
        Log::Info(kTag, "OnLogin(): need restart app, oldIslandName=" + current->island->name);
        Log::Info(kTag,
                  "OnLogin(): need restart app, newIslandName=" + login.profile->island->name);
        LoginManager::Instance().RestartApp();
        return true;
    }
    return false;
}

// The relogin into the same account and island: the player goes on where the drop left off.
bool Relogged(const QKS2CLogin& login) {
    const HProfile* current = CurrentProfile();
    if (RestartedForAnotherAccountOrIsland(login, current))
        return false;
    Profile().setRaidTarget(login.raidTarget);
    EventManager::Instance().TriggerEvent(EventManager::Keys::MasterChanged);
    NetUi::Current().HideNetWaiting();
    if (current && login.profile)
        Profile().UpdateIsland(login.profile->island);
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnReconnectSuccess);
    if (GameRuns())
        SocialRewardManager::Instance().handleOfflineFanpageCode();
    LoginManager::ReportReconnect("success", "1");
    return true;
}

void FirstLogin(const QKS2CLogin& login) {
    // The configuration first: the profile's shield capacity and bet island read it.
    if (login.socialConfig) {
        const json::value social = *login.socialConfig;
        ConfigManager::Instance().initConfig(&social);
    } else {
        ConfigManager::Instance().initConfig(nullptr);
    }
    if (login.profile)
        Profile().SetProfile(*login.profile, login.recoverSpinThreshold);
    if (GameRuns()) {
        // The login names only the event offers and the trigger pack; the catalogue follows.
        StoreManager& store = StoreManager::Instance();
        store.updateActivityProducts(login.superSaleStore, login.multiTiersStore);
        if (login.triggerStore)
            store.updateTriggerStore(*login.triggerStore);
        store.initSoreData(Profile().IslandId());
    }
    DailyWheelManager::Instance().init(Profile().IslandId());
    LoginManager::Instance().checkOffLineItemChange();
}

// What every successful login brings.
void EveryLogin(const QKS2CLogin& login) {
    const bool game = GameRuns();
    ProjectVersion::setLatestMd5(login.projectVersionMD5.value_or(std::string()));
    if (game)
        IslandMessageManager::Instance().RequestIslandMessages();
    Profile().setBetSection(login.spin_section, login.bet_section, login.bet_craze_section,
                            login.reconnect);
    if (game) {
        ActivityManager::Instance().init(
            login.activityList, login.activityConfig.value_or(boost::json::object{}),
            login.activityItems.value_or(boost::json::object{}), login.reconnect != 0);
        GameManager::Instance().OnLogin(login);
    }
    if (login.reconnect != 0)
        LoginManager::Instance().reloginDownload([] {
            if (GameRuns())
                ActivityManager::Instance().joinActivity();
        });
    if (login.recoverSpinCount > 0)
        LogManager::logPropGet(ItemChangeReason::itemTypeToDes(ItemType::Spins),
                               ItemTypeName(ItemType::Spins), login.recoverSpinCount,
                               "spin_auto_recover", "");
}

void ApplyLoginReply(const QKS2CLogin& login, Reply kind) {
    switch (kind) {
        case Reply::Refused:
            Refused(login);
            return;
        case Reply::First:
            FirstLogin(login);
            break;
        case Reply::Relogin:
            if (!Relogged(login))
                return;
            break;
        case Reply::Reconnect:
            break;
    }
    EveryLogin(login);
}

}  // namespace

void InstallLoginReplyFeed() {
    LoginManager::Services& login = LoginManager::services();
    login.applyReply = ApplyLoginReply;
    login.socialSignIn = [] {
        FacebookManager& social = FacebookManager::Instance();
        LoginManager::SocialSignIn signIn;
        signIn.token = social.getFbToken();
        signIn.id = social.getFbId();
        return signIn;
    };
}

}  // namespace tolvaro
