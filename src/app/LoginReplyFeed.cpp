#include "app/LoginReplyFeed.h"

#include "model/HProfile.h"
#include "net/LoginManager.h"
#include "net/messages/LoginMessages.h"
#include "profile/HProfileManager.h"
#include "rewards/DailyWheelManager.h"

namespace tolvaro {

void InstallLoginReplyFeed() {
    LoginManager::Services& login = LoginManager::services();
    login.setProfile = [](const QKS2CLogin& reply) {
        HProfileManager::Instance().SetProfile(*reply.profile, reply.recoverSpinThreshold);
    };
    login.initDailyWheel = [] {
        DailyWheelManager::Instance().init(HProfileManager::Instance().IslandId());
    };
    login.setBetSection = [](const QKS2CLogin& reply) {
        HProfileManager::Instance().setBetSection(reply.spin_section, reply.bet_section,
                                                  reply.bet_craze_section, reply.reconnect);
    };
    login.setRaidTarget = [](const QKS2CLogin& reply) {
        HProfileManager::Instance().setRaidTarget(reply.raidTarget);
    };
    login.currentProfile = []() -> const HProfile* {
        if (!HProfileManager::HasInstance() || !HProfileManager::Instance().HasProfile())
            return nullptr;
        return &HProfileManager::Instance().Profile();
    };
    login.updateIsland = [](const QKS2CLogin& reply) {
        HProfileManager::Instance().UpdateIsland(reply.profile->island);
    };
}

}  // namespace tolvaro
