/*
 * Adds up the time the connection is away and presses the retry button of its notices. Each Tick
 * looks for signs of a loss, adds the frame to one total shared by all instances, and taps a
 * notice that has stayed tappable for kLookSeconds. Due tells whether Tick has work. The waits in
 * player/Await.cpp subtract the total from their clock.
 */
#include "player/ConnectionNotices.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"
#include "net/LoginManager.h"
#include "net/NetErrorCode.h"
#include "net/NetManager.h"
#include "player/Await.h"
#include "player/SessionView.h"
#include "ui/UIManager.h"
#include "ui/UIManagerNotice.h"

namespace tolvaro::player {

namespace {

// The codes of the notices whose button tries again: the server connection lost, a request
// timed out, the login not answered.
constexpr int kRetryCodes[] = {90001, -200, -100};

// Only ever grows. A 10 second wait begun at time 20 with 0 lost ends at 30; if 4 seconds are lost
// meanwhile, it ends at 34.
double& Lost() {
    static double seconds = 0;
    return seconds;
}

bool LoginLost() {
    if (!LoginManager::HasInstance())
        return false;
    const LoginManager& login = LoginManager::Instance();
    // Having logged in once tells a lost login from a first one still under way.
    return login.HasLoginOnce() && !login.IsLogin();
}

}  // namespace

double ConnectionNotices::LostSeconds() {
    return Lost();
}

std::string ConnectionNotices::EndingCause() {
    if (!NetManager::HasInstance() || NetManager::Instance().GateFailure().empty())
        return {};
    if (LoginManager::HasInstance() && LoginManager::Instance().HasLoginOnce())
        return {};
    return "the gate failed before the first login: " + NetManager::Instance().GateFailure();
}

// The callback holds `this`, so the object must not move while registered. It only raises a flag;
// Shown searches later.
ConnectionNotices::ConnectionNotices()
    : _screens(UIManagerNotice::AddScreensChanged([this] { _screensChanged = true; })) {}

NoticeController* ConnectionNotices::Shown() {
    if (!std::exchange(_screensChanged, false))
        return _shown.Get();
    _shown.Reset();
    auto* notice =
        UIManager::HasInstance() ? UIManager::Instance().FindUI<NoticeController>(true) : nullptr;
    if (!notice)
        return nullptr;
    // A notice is known by its text alone; one with other words is never tapped.
    for (int code : kRetryCodes)
        if (notice->contentStr == NetErrorCode::getDescription(code)) {
            _shown = Handle<NoticeController>(notice);
            break;
        }
    return _shown.Get();
}

bool ConnectionNotices::NetWaitShown() {
    // Made under the UI root the first time it shows: looked for among the root's children
    // until then, once a second, as a search of them costs more than the rest of a frame's look.
    if (!_netWait && UIManager::HasInstance() && Time::time() >= _netWaitLook) {
        // Set before the search, so a failed one also waits its second.
        _netWaitLook = Time::time() + 1.0;
        _netWait = Handle<Node>(UIManager::Instance().node().Find("NetWaiting"));
    }
    return _netWait && _netWait->activeSelf();
}

bool ConnectionNotices::Due() {
    // _seen keeps Tick due once more after the notice has gone, to clear it.
    return _screensChanged || _shown || _seen || NetWaitShown() || LoginLost();
}

void ConnectionNotices::Tick() {
    NoticeController* notice = Shown();
    if (notice || NetWaitShown() || LoginLost())
        Lost() += Time::deltaTime();
    if (!notice) {
        _seen.Reset();
        _readySince = -1;
        return;
    }
    if (_seen.Get() != notice) {
        _seen = Handle<NoticeController>(notice);
        _readySince = -1;
        Log::Info(kTag, "the connection notice shows: \"" + notice->contentStr + "\"");
    }
    Button* yes = notice->btnYes.Get();
    // Being covered restarts the look, so kLookSeconds must pass without a break.
    if (!yes || !Tappable(yes->node())) {
        _readySince = -1;
        return;
    }
    if (_readySince < 0)
        _readySince = Time::time();
    if (Time::time() - _readySince < kLookSeconds)
        return;
    // New notices do not reset the count.
    if (_answers >= kMaxAnswers) {
        if (!_limitLogged)
            Log::Error(kTag, "the connection notice came back " + std::to_string(_answers) +
                                 " times; the player leaves it on screen");
        _limitLogged = true;
        return;
    }
    // Counted before the tap, so a miss uses up an answer too.
    ++_answers;
    _readySince = -1;
    Log::Info(kTag, "the player taps the connection notice's button (" + std::to_string(_answers) +
                        " of at most " + std::to_string(kMaxAnswers) + ")");
    if (!Input::Tap(yes->node()))
        Log::Warning(kTag, "the tap on the connection notice missed: " + Input::LastMiss());
}

}  // namespace tolvaro::player
