/*
 * Connects the client's lower services to the managers and screens above them by filling their
 * callback tables, then runs the wiring of each feature. A lower service calls a function from its
 * own table and so needs no include of the code above it. The tables are shared: the effects'
 * table, for example, gets entries here and from the card and event wirings. The callbacks look up
 * their targets when they run, so Install must come before the first service call that relies on a
 * filled entry, not after the managers exist.
 */
#include "core/app/ClientServices.h"

#include "core/DeviceHelper.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/app/AdWiring.h"
#include "core/app/AnalyticsWiring.h"
#include "core/app/CardWiring.h"
#include "core/app/DownloadWiring.h"
#include "core/app/EquipWiring.h"
#include "core/app/EventWiring.h"
#include "core/app/GameManager.h"
#include "core/app/IslandMessageWiring.h"
#include "core/app/LoginSceneController.h"
#include "core/app/MergeWiring.h"
#include "core/app/OfferWiring.h"
#include "core/app/PetPopupWiring.h"
#include "core/app/PetWiring.h"
#include "core/app/SocialWiring.h"
#include "core/app/StoreWiring.h"
#include "data/ResManager.h"
#include "engine/Timer.h"
#include "island/IslandServices.h"
#include "island/map/QKMapController.h"
#include "net/LoginManager.h"
#include "net/NetErrorCode.h"
#include "net/NetManager.h"
#include "net/NetUi.h"
#include "net/messages/LoginMessages.h"
#include "profile/popups/QKMenuController.h"
#include "profile/popups/QKSettingController.h"
#include "slot/ui/SlotResultController.h"
#include "social/FacebookManager.h"
#include "social/GiftsManager.h"
#include "social/QKFriendController.h"
#include "social/QKGiftsController.h"
#include "social/QKInviteController.h"
#include "social/SocialRewardManager.h"
#include "ui/EffectManager.h"
#include "ui/GameNetUi.h"
#include "ui/TopUIController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr int kResNoticeCountdownSeconds = 5;

// The game's connection UI, with the forced update going to the game manager's dialog.
class ClientNetUi : public GameNetUi {
  public:
    // The rest of the connection UI is inherited from GameNetUi unchanged.
    void ShowUpdateVersion() override { GameManager::ShowUpdateVersion(); }
};

}  // namespace

void ClientServices::Install() {
    // The resource callbacks below fetch the UI through NetUi::Current() each time they run, so
    // they follow a later Set as well.
    NetUi::Set(std::make_shared<ClientNetUi>());
    // The login service sits below the game flow and the social feature; it reaches them here.
    LoginManager::Services& login = LoginManager::services();
    login.gameManagerOnLogin = [](const QKS2CLogin& reply) {
        // A login reply that arrives while there is no game manager is dropped. HasInstance is
        // asked first so that Instance() is not reached in that case.
        if (GameManager::HasInstance())
            GameManager::Instance().OnLogin(reply);
    };
    login.setRaidTarget = [](const QKS2CLogin& reply) {
        if (GameManager::HasInstance())
            GameManager::Instance()._raidTarget = reply.raidTarget;
    };
    // Writes the same field as the login hook above, so the later of the two calls wins. The
    // optional is passed on as it is, so an empty one replaces a target set earlier.
    islandServices().setRaidTarget = [](const std::optional<TargetInfo>& target) {
        if (GameManager::HasInstance())
            GameManager::Instance()._raidTarget = target;
    };
    login.clearSocialToken = [] { FacebookManager::Instance().cacheFbToken(""); };
    login.socialToken = [] { return FacebookManager::Instance().getFbToken(); };
    login.socialId = [] { return FacebookManager::Instance().getFbId(); };
    login.handleOfflineFanPageCode = [] { SocialRewardManager::Instance().handleOfflineFanpageCode(); };

    // The HUD's menu red dot counts gifts and unseen friend events.
    TopUIController::Services& hud = TopUIController::services();
    hud.initGiftsRedCount = [] { GiftsManager::Instance().initGiftsRedCount(); };
    hud.giftsCount = [] { return GiftsManager::Instance().GiftsCount(); };
    hud.newFriendCount = [] { return FacebookManager::Instance().newFriendCount(); };
    // The side menu and the settings sit below the social screens.
    QKMenuController::Services& menu = QKMenuController::services();
    menu.openMap = [](bool fromMenu) { QKMapController::createAndPopup(fromMenu); };
    menu.openGifts = [] { QKGiftsController::createAndPopup(nullptr); };
    menu.openFriends = [] { QKFriendController::createAndPopup(); };
    menu.openInvite = [](const std::string& origin) {
        // From the menu nothing waits for the popup, so it gets no continuation; the check queue's
        // invite step passes its own in this place.
        QKInviteController::createAndPopup(origin, nullptr);
    };
    menu.bindSocialAccount = [] { FacebookManager::Instance().bindFb(nullptr); };
    QKSettingController::services().openFbHomePage = [] {
        FacebookManager::Instance().openFbHomePage();
    };

    // The resource manager sits below the connection UI and the notices.
    ResManager::Services& res = ResManager::services();
    res.showNetWaiting = [](bool show) {
        if (show)
            NetUi::Current().ShowNetWaiting();
        else
            NetUi::Current().HideNetWaiting();
    };
    res.notice = [](const std::string& text, std::function<void()> onConfirm) {
        NetUi::Current().ShowNoticeText(text, std::move(onConfirm), kResNoticeCountdownSeconds);
    };
    res.errorText = [](int code) { return NetErrorCode::getDescription(code); };

    // Each call assigns entries in shared tables, and an assignment replaces what was there. The
    // order matters only where two wirings set the same entry, in which case the later one stays.
    InstallDownloadWiring();
    InstallAnalyticsWiring();
    InstallEventWiring();
    InstallCardWiring();
    InstallEquipWiring();
    InstallSocialWiring();
    InstallIslandMessageWiring();
    InstallStoreWiring();
    InstallMergeWiring();
    InstallAdWiring();
    InstallOfferWiring();
    InstallPetPopupWiring();
    InstallPetWiring();

    // The effects sit below the slot, whose banner announces the attack and the raid.
    EffectManager::services().showSlotResult = [](int itemType, std::function<void()> then) {
        // The effects hand over a plain int. The cast checks no range, so callers must pass the
        // value of a real ItemType.
        SlotResultController::createAndPopup(static_cast<ItemType>(itemType), std::move(then));
    };

    // No store delivered this install: the platform's referrer service answers with no referrer.
    LoginSceneController::services().installReferrer = [](auto onAnswer) {
        // The answer goes through the timer and is not given inside this call, so a caller must
        // not expect it when installReferrer returns. The callback is moved into the closure to
        // outlive the call.
        Timer::Post(0, [onAnswer = std::move(onAnswer)] {
            onAnswer(LoginSceneController::ReferrerAnswer{});
        });
    };
}

}  // namespace tolvaro
