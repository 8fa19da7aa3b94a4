/*
 * Answers referrer requests from one preset answer, by way of a zero-delay timer.
 */
#include "sdk/InstallReferrer.h"

#include "engine/Timer.h"

namespace tolvaro::sdk {

InstallReferrer& InstallReferrer::Instance() {
    static InstallReferrer instance;
    return instance;
}

void InstallReferrer::GetInstallReferrer(Done done) {
    _calls.Record("InstallReferrer", "GetInstallReferrer");
    // The answer is copied at the ask, so a SetAnswer or Reset made before the timer fires does
    // not alter it.
    Timer::Post(0, [answer = _answer.value_or(Answer{}), done = std::move(done)] {
        if (done)
            done(answer);
    });
}

void InstallReferrer::Reset() {
    _answer.reset();
    _calls.Clear();
}

}  // namespace tolvaro::sdk
