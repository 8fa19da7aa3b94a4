/*
 * Joins the client's services in one call. Install sets the connection UI, gives the resource
 * manager its hooks for waiting, notices and error texts, and then runs the features' installers.
 * The hook tables are registered apart from that, by namespace-scope objects whose construction
 * does the work.
 */
#include "app/ClientServices.h"

#include "app/AnalyticsWiring.h"
#include "app/CardWiring.h"
#include "app/DebugWiring.h"
#include "app/DownloadWiring.h"
#include "app/EquipWiring.h"
#include "app/EventGameWiring.h"
#include "app/EventWiring.h"
#include "app/GameFlowWiring.h"
#include "app/GameManager.h"
#include "app/HudWiring.h"
#include "app/LoginReplyFeed.h"
#include "app/NewCardWiring.h"
#include "app/OfferWiring.h"
#include "app/ProfileWiring.h"
#include "app/SocialWiring.h"
#include "core/DeviceHelper.h"
#include "core/HookTables.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "data/ResManager.h"
#include "events/ActivityManager.h"
#include "island/IslandServices.h"
#include "net/LoginManager.h"
#include "net/NetErrorCode.h"
#include "net/NetManager.h"
#include "net/NetUi.h"
#include "slot/SlotServices.h"
#include "ui/GameNetUi.h"
#include "ui/HudServices.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr int kResNoticeCountdownSeconds = 5;

// The game's connection UI, with the forced update going to the game manager's dialog.
class ClientNetUi : public GameNetUi {
  public:
    // The one override here; all other connection UI behaviour is inherited from GameNetUi.
    void ShowUpdateVersion() override { GameManager::ShowUpdateVersion(); }
};

// Tables whose own source files don't register themselves yet.
const HookTables::Registration loginTable{HookTables::Of<&LoginManager::services>()};
// Nothing reads these objects afterwards; they exist for what their constructors do. The accessor
// is a template argument, so each table gets an instantiation of its own.
const HookTables::Registration hudTable{HookTables::Of<&hudServices>()};
const HookTables::Registration slotTable{HookTables::Of<&slotServices>()};
const HookTables::Registration islandTable{HookTables::Of<&islandServices>()};
const HookTables::Registration activityTable{HookTables::Of<&ActivityManager::services>()};

}  // namespace

void ClientServices::Install() {
    NetUi::Set(std::make_shared<ClientNetUi>());
    // The resource manager sits below the connection UI and the notices.
    ResManager::Services& res = ResManager::services();
    // These hooks ask for the current connection UI on each call, so one set later is used without
    // installing them again.
    res.showNetWaiting = [](bool show) {
        if (show)
            NetUi::Current().ShowNetWaiting();
        else
            NetUi::Current().HideNetWaiting();
    };
    res.notice = [](const std::string& text, std::function<void()> onConfirm) {
        // The hook has no countdown of its own, so the 5 seconds are added here, and the confirm
        // action is moved on to the notice.
        NetUi::Current().ShowNoticeText(text, std::move(onConfirm), kResNoticeCountdownSeconds);
    };
    res.errorText = [](int code) { return NetErrorCode::getDescription(code); };

    // The installers for analytics and cards just assign hooks that look their managers up when
    // called, so they can run before there is a login or a profile. An installer added here should
    // keep to that: reading player data at this point would find none.
    InstallDownloadWiring();
    InstallGameFlowWiring();
    InstallAnalyticsWiring();
    InstallEventWiring();
    InstallCardWiring();
    InstallEquipWiring();
    InstallSocialWiring();
    InstallOfferWiring();
    InstallEventGameWiring();
    InstallProfileWiring();
    InstallLoginReplyFeed();
    InstallNewCardWiring();
    InstallHudWiring();
    InstallDebugWiring();
}

}  // namespace tolvaro
