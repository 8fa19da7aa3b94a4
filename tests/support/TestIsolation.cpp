#include "support/TestIsolation.h"

#include "app/DownloadWiring.h"
#include "app/GameFlowWiring.h"
#include "app/GameManager.h"
#include "app/HudWiring.h"
#include "app/LoginReplyFeed.h"
#include "app/NewCardWiring.h"
#include "app/ProfileWiring.h"
#include "app/checks/CheckManager.h"
#include "core/AdjustManager.h"
#include "core/HookTables.h"
#include "core/HttpConstants.h"
#include "core/LocalStorage.h"
#include "core/ServiceOwner.h"
#include "data/DownloadManager.h"
#include "data/ProjectVersion.h"
#include "data/TableManager.h"
#include "engine/DeviceInfo.h"
#include "engine/FrameCosts.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/StorageFault.h"
#include "engine/SystemLanguage.h"
#include "engine/ui/Keyboard.h"
#include "net/NetManager.h"
#include "net/NetUi.h"
#include "net/ProtocolSequencer.h"
#include "sdk/AdMediation.h"
#include "sdk/AlertDialog.h"
#include "sdk/AnalyticsService.h"
#include "sdk/AttributionService.h"
#include "sdk/DynamicLinks.h"
#include "sdk/InstallReferrer.h"
#include "sdk/LocalNotifications.h"
#include "sdk/NetworkStatus.h"
#include "sdk/PlatformApps.h"
#include "sdk/PurchaseService.h"
#include "sdk/ReviewService.h"
#include "sdk/ScreenCapture.h"
#include "sdk/SocialNetwork.h"
#include "sdk/SoundManager.h"
#include "social/FacebookManager.h"
#include "social/SocialRewardManager.h"
#include "store/ads/MediationAdHelper.h"
#include "support/FakeHttp.h"

namespace tolvaro::testing {

ScopedConnections& TestConnections() {
    static ScopedConnections connections;
    return connections;
}

void ResetProcessState() {
    TestConnections().Clear();
    // A test's own release steps may capture what the test has already let go of.
    GameManager::ClearReleaseStepOverrides();
    ServiceOwner::ReleaseAll();
    ServiceOwner::SetOrderedRelease(nullptr);
    TableManager::ReleaseForTests();
    ProtocolSequencer::Reset();
    FrameCosts::Reset();
    LocalStorage::ClearPlayerId();
    NetManager::DefaultSettings() = NetManager::Settings{};
    NetUi::Set(nullptr);
    DeviceInfo::Reset();
    StorageFault::Reset();
    SystemLanguage::Reset();
    Keyboard::Reset();
    sdk::NetworkStatus::Reset();
    AdjustManager::DefaultSettings() = AdjustManager::Settings{};
    sdk::AnalyticsService::Instance().Reset();
    sdk::AttributionService::Instance().Reset();
    sdk::AlertDialog::Instance().Reset();
    sdk::LocalNotifications::Instance().Reset();
    sdk::PlatformApps::Instance().Reset();
    sdk::ScreenCapture::Instance().Reset();
    sdk::SoundManager::Instance().Reset();
    sdk::SocialNetwork::Instance().Reset();
    sdk::DynamicLinks::Instance().Reset();
    sdk::ReviewService::Instance().Reset();
    sdk::InstallReferrer::Instance().Reset();
    sdk::PurchaseService::Instance().Reset();
    sdk::AdMediation::Instance().Reset();
    MediationAdHelper::DefaultSettings() = MediationAdHelper::Settings{};
    // Every services table empties; the wiring below fills its part again.
    HookTables::ResetAll();
    FacebookManager::DefaultSettings() = FacebookManager::Settings{};
    SocialRewardManager::DefaultSettings() = SocialRewardManager::Settings{};
    SettingsStore::ReloadInstance();
    DownloadManager::retryPolicy() = {};
    // The downloads reach the player, the events and the notices through the composition's
    // wiring, as in the running client; a test that changes a hook does not pass it on.
    InstallDownloadWiring();
    // The login reply reaches the profile and the daily wheel, and a first copy of a card the
    // album's new marks, as in the running client.
    InstallLoginReplyFeed();
    InstallNewCardWiring();
    // A manifest identity learnt from a download while no login service was there.
    ProjectVersion::setLatestMd5({});
    // The profile and the box table ask the boosts and the slot through the composition's
    // wiring, as in the running client.
    InstallProfileWiring();
    // The HUD, the reward effects and the feature entrances reach the slot, the island and the
    // player scene through the composition's wiring, as in the running client.
    InstallHudWiring();
    // The features reach the game flow's state (the raid target, the player scene, the island
    // loader) through the composition's wiring, as in the running client.
    InstallGameFlowWiring();
    DownloadManager::timeout = 60;
    HttpConstants::ResetContentOrigin();
    FakeHttp::InstallOffline();
    // Tests keep the level the process started with, whatever the code under test asks for.
    static const LogLevel testLevel = Log::Level();
    Log::OverrideLevel(testLevel);
}

void IsolationListener::OnTestStart(const ::testing::TestInfo&) {
    _data = std::make_unique<TempDataDir>();
    ResetProcessState();
    // The check queues listen for the features' moments from the start, as in the running
    // client, where the game manager makes them as it wakes.
    CheckManager::Instance();
}

void IsolationListener::OnTestEnd(const ::testing::TestInfo&) {
    ResetProcessState();
    _data.reset();
}

}  // namespace tolvaro::testing
