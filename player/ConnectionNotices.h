#pragma once

#include <string>

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "ui/NoticeController.h"

namespace tolvaro::player {

// The notices the client shows when the server connection is lost or a request timed out
// (their button tries again), answered as a player would: once the count-down is over and the
// button takes touches, a moment's look, then a tap. Bounded over the run: past kMaxAnswers the
// notice stays and the parts waiting behind it give up naming it. Asked every frame by the run
// (it counts the time lost); the notices are looked for only when the screens changed.
class ConnectionNotices {
  public:
    ConnectionNotices();
    void Tick();
    // True when Tick has something to do: the screens changed, a notice is held, or the
    // connection is being won back (its time is counted frame by frame).
    bool Due();

    // Seconds of the run so far during which the connection was being won back (a network
    // notice or the network wait on screen, or the login lost after the first one): the parts'
    // waits do not count them, so a part goes on once the session is back.
    static double LostSeconds();

    // Why the run cannot go on at all, empty while it can: the gate failed before the first
    // login (refused, or its host not found), which no tap makes good, so the run ends there
    // instead of waiting out its time.
    static std::string EndingCause();

  private:
    static constexpr int kMaxAnswers = 12;
    static constexpr double kLookSeconds = 0.5;

    // The network notice on screen, or null: looked for again once the screens changed.
    NoticeController* Shown();
    // The network wait shows; its node is held once found, and looked for again once it went.
    bool NetWaitShown();

    Handle<NoticeController> _shown;
    bool _screensChanged = true;
    ScopedConnection _screens;
    Handle<Node> _netWait;
    double _netWaitLook = 0;  // when the root is searched for it next
    Handle<NoticeController> _seen;
    double _readySince = -1;
    int _answers = 0;
    bool _limitLogged = false;
};

}  // namespace tolvaro::player
