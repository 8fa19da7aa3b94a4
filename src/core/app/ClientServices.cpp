#include "core/app/ClientServices.h"

#include "core/DeviceHelper.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/app/AnalyticsWiring.h"
#include "core/app/GameManager.h"
#include "core/app/LoginSceneController.h"
#include "core/app/SceneManager.h"
#include "data/DownloadManager.h"
#include "engine/SceneLoader.h"
#include "events/VoyageScene.h"
#include "net/LoginManager.h"
#include "net/NetManager.h"
#include "net/NetUi.h"
#include "net/messages/LoginMessages.h"
#include "profile/HProfileManager.h"
#include "social/FacebookManager.h"
#include "ui/GameNetUi.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// The game's connection UI, with the forced update going to the game manager's dialog.
class ClientNetUi : public GameNetUi {
  public:
    void ShowUpdateVersion() override { GameManager::ShowUpdateVersion(); }
};

}  // namespace

void ClientServices::Install() {
    NetUi::Set(std::make_shared<ClientNetUi>());
    LoginManager::Services& login = LoginManager::services();
    login.firstLogin = [](const QKS2CLogin& reply) { HProfileManager::Instance().OnLogin(reply); };
    login.reconnected = [](const QKS2CLogin& reply) { HProfileManager::Instance().OnLogin(reply); };
    login.currentProfile = []() -> const HProfile* {
        if (!HProfileManager::HasInstance() || !HProfileManager::Instance().profile)
            return nullptr;
        return &*HProfileManager::Instance().profile;
    };
    login.restartApp = [] { DeviceHelper::Instance().RestartApplication(); };
    login.clearSocialToken = [] { FacebookManager::Instance().cacheFbToken(""); };
    login.socialToken = [] { return FacebookManager::Instance().getFbToken(); };
    login.socialId = [] { return FacebookManager::Instance().getFbId(); };
    login.deviceId = [] {
        return GameManager::HasInstance() ? GameManager::Instance().UDID : std::string();
    };
    login.activeSceneName = [] {
        Scene* scene = SceneLoader::GetActiveScene();
        return scene ? scene->name() : std::string();
    };
    login.downloadAll = [](std::function<void(bool, const std::string&)> onEnd) {
        DownloadManager::Instance().downloadAll(
            [onEnd = std::move(onEnd)](DownloadResult result, const std::string& error) {
                onEnd(result == DownloadResult::Succeed, error);
            },
            nullptr, false);
    };

    SceneManager::Services& scenes = SceneManager::services();
    scenes.forbidInteract = [](bool forbid) { UIManager::Instance().ForbidInteract(forbid); };
    scenes.voyageLoading = [](std::function<void()> done) {
        QKVoyageLoadingController::startLoading(std::move(done));
    };
    scenes.logError = [](const std::string& name, const std::string& text) {
        LogManager::logError(name, text);
    };

    GameManager::Services& game = GameManager::services();
    game.localize = [](const std::string& key) { return LocaleManager::L(key); };
    game.languageName = [] { return LocaleManager::Instance().CurrentLanguageName(); };
    game.showNotice = [](const std::string& title, const std::string& text) {
        NoticeController::Show(title, text);
    };

    InstallAnalyticsWiring();

    LoginSceneController::InstallDefaults();
    LoginSceneController::services().showNotice = [](const std::string& text, int countdown,
                                                     std::function<void()> onButton) {
        NoticeController* notice = NoticeController::Show("", text, std::move(onButton), countdown);
        Handle<NoticeController> handle(notice);
        return std::function<void()>([handle] {
            if (NoticeController* open = handle.Get())
                open->Close();
        });
    };
    auto connect = LoginSceneController::services().connectToGate;
    LoginSceneController::services().connectToGate = [connect] {
        // The gate query and the login describe the device the game manager identified.
        if (!NetManager::HasInstance() && GameManager::HasInstance())
            NetManager::DefaultSettings().deviceId = GameManager::Instance().UDID;
        connect();
    };
}

}  // namespace tolvaro
