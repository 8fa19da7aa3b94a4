#include <string>

#include "app/GameManager.h"
#include "app/LoginSceneController.h"
#include "app/SceneManager.h"
#include "app/checks/CheckManager.h"
#include "engine/Log.h"
#include "engine/Timer.h"
#include "island/PlayerIslandManager.h"
#include "island/PlayerScene.h"
#include "player/Await.h"
#include "player/ScriptedPlayer.h"
#include "player/SessionView.h"

namespace tolvaro::player {
namespace {

constexpr const char* kGuestButton = "LoginUI/LoginNode/BtnGuest";
// The login, its download and its checks (six rewards, offers, a pack bought) take their time.
constexpr double kLoginSeconds = 60;
constexpr double kChecksSeconds = 240;
constexpr double kSceneSeconds = 30;
// A stage of several screens, each step of which waits with bounds of its own.
constexpr double kStageSeconds = 300;

bool InCurrentScene(SceneType type) {
    if (!SceneManager::HasInstance())
        return false;
    IScene* current = SceneManager::Instance().GetCurrScene();
    return current && current->Type() == type;
}

bool LoginChecksRunning() {
    return CheckManager::HasInstance() &&
           CheckManager::Instance().Running(CheckManager::Queue::Login);
}

bool NoSwitchUnderWay() {
    return SceneManager::HasInstance() && !SceneManager::Instance().loadingInfo().NextScene;
}

}  // namespace

template <class F>
Awaiting ScriptedPlayer::Stage(F& stage, double seconds, const char* what) {
    // The checks may have begun since Tick last looked.
    return Until(
        _flow, [this, &stage] { return !_held && !LoginChecksRunning() && stage(); }, seconds,
        what);
}

Routine ScriptedPlayer::Play() {
    auto loginShown = [&] { return _login && _login->LoginNodeShown() && Tappable(kGuestButton); };
    if (!co_await Until(_flow, loginShown, kLoginSeconds, "the login buttons"))
        co_return;
    Log::Info(kTag, "the player taps the guest button");
    if (!Tap(_flow, kGuestButton))
        co_return;
    _guestTapped = true;
    _login.Reset();

    // The login's checks collect their rewards (Tick); the voyage played on from them plays to
    // its pay-out; the out-of-spins checks follow them.
    auto onIsland = [&] {
        if (!_checksEnded || _eventGames.PlayingAhead() || (InPlayerScene() && _lackOfSpins.Play()))
            return false;
        return InPlayerScene() && NoSwitchUnderWay();
    };
    if (!co_await Stage(onIsland, kChecksSeconds, "the player scene after the login's checks"))
        co_return;

    Log::Info(kTag, "the player scene is shown; the player opens the pet room");
    if (!_pets.TapEntrance())
        Timer::Post(1.0, [] { GameManager::Instance().SwitchToPet(); });
    auto petRoom = [&] { return InCurrentScene(SceneType::Pet) && _pets.Visit(); };
    if (!co_await Stage(petRoom, kStageSeconds, "the pet room's visit"))
        co_return;
    Log::Info(kTag, "the player goes back to the island");
    auto settled = [&] { return TouchAllowed() && NoSwitchUnderWay(); };
    if (!co_await Until(_flow, settled, kSceneSeconds, "the pet room taking touches"))
        co_return;
    SceneManager::Instance().SwitchBack();
    auto back = [&] { return InPlayerScene(); };
    if (!co_await Stage(back, kSceneSeconds, "the player scene after the pet room"))
        co_return;
    Log::Info(kTag, "back in the player scene; the player looks at the island panel");

    auto shown = [&] { return ShownScene() != nullptr; };
    if (!co_await Stage(shown, kSceneSeconds, "the player scene shown"))
        co_return;
    co_await _parts.Play(_dailyRewards);
    co_await _parts.Play(_panels);
    co_await _parts.Play(_spins);

    // The social side ends on the best friend's island; when it gave up before, the player
    // goes straight on to the news.
    co_await _parts.Play(_social);
    if (_parts[_social].Finished())
        co_await _parts.Play(_visit);

    auto home = [&] { return InPlayerScene() && ShownScene() != nullptr; };
    if (!co_await Stage(home, kSceneSeconds, "the player scene after the visit"))
        co_return;
    co_await _parts.Play(_news);
    co_await _parts.Play(_album);
    auto tour = [&] {
        auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
        if (!scene || !InPlayerScene())
            return false;
        return _events.GoldenTrade() && _shop.Visit(*scene) && _videos.Visit(*scene) &&
               _eventGames.Visit(*scene);
    };
    if (!co_await Stage(tour, 2 * kStageSeconds,
                        "the golden trade, the shop, the videos and the large events"))
        co_return;

    for (size_t i = _registered; i < _buildOut; ++i) {
        Log::Info(kTag, "the player plays " + _parts[i].Name());
        co_await _parts.Play(i);
    }

    // Built out, the island's completion sails to the next one.
    co_await _parts.Play(_buildOut);
    if (!_parts[_buildOut].Finished())
        co_return;
    co_await _parts.Play(_completion);
    auto arrived = [&] { return _nextIsland; };
    if (!co_await Stage(arrived, kStageSeconds, "the next island"))
        co_return;
    co_await _parts.Play(_islandMap);
    co_await _parts.Play(_equipTrip);
    auto onSlot = [&] { return InPlayerScene() && ShownScene() != nullptr; };
    if (!co_await Stage(onSlot, kSceneSeconds, "the player scene after the merge board"))
        co_return;
    ReportNextIsland();
}

PlayerIslandManager* ScriptedPlayer::Island() {
    // A new island replaces the manager found before.
    if (_islandFound && !_island)
        _islandLooked = false;
    auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
    if (!_islandLooked && scene) {
        _islandLooked = true;
        _island = scene->getPlayerIslandManager();
        _islandFound = _island.Get() != nullptr;
    }
    return _island.Get();
}

}  // namespace tolvaro::player
