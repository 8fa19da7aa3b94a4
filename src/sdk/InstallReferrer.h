#pragma once

#include <functional>
#include <optional>
#include <string>

#include "sdk/CallLog.h"

namespace tolvaro::sdk {

// Stand-in for the platform's install-referrer service: asked for the referrer the store
// delivered this install with, it answers on a later frame. With no answer set, no store
// delivered this install: the answer succeeds and carries no referrer.
class InstallReferrer {
  public:
    struct Answer {
        bool ok = true;
        std::string referrer;
        std::string exception;
        int responseCode = 0;
    };
    using Done = std::function<void(const Answer&)>;

    static InstallReferrer& Instance();

    // Records "InstallReferrer"/"GetInstallReferrer".
    void GetInstallReferrer(Done done);

    // The answer every later ask gets.
    void SetAnswer(Answer answer) { _answer = std::move(answer); }

    const CallLog& Calls() const { return _calls; }
    void Reset();

  private:
    std::optional<Answer> _answer;
    CallLog _calls;
};

}  // namespace tolvaro::sdk
