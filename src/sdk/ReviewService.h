#pragma once

#include <deque>
#include <functional>
#include <string>

#include "sdk/CallLog.h"

namespace tolvaro::sdk {

// Stand-in for the platform's in-app review service: a review flow is requested, then launched;
// each answers on a later frame with an error text (empty: it worked) that the test queues.
// With nothing queued the request fails, as on a device without the store's service.
class ReviewService {
  public:
    using Done = std::function<void(const std::string& error)>;

    static ReviewService& Instance();

    // Records "ReviewService"/"RequestReviewFlow".
    void RequestReviewFlow(Done done);
    // Records "ReviewService"/"LaunchReviewFlow".
    void LaunchReviewFlow(Done done);

    void QueueRequest(std::string error) { _requests.push_back(std::move(error)); }
    void QueueLaunch(std::string error) { _launches.push_back(std::move(error)); }

    const CallLog& Calls() const { return _calls; }
    void Reset();

  private:
    std::deque<std::string> _requests, _launches;
    CallLog _calls;
};

}  // namespace tolvaro::sdk
