/*
 * Plays back scripted answers: a call is logged and its text taken off the queue at once, while
 * the callback runs later, in a task posted to the engine.
 */
#include "sdk/ReviewService.h"

#include "engine/Engine.h"

namespace tolvaro::sdk {
namespace {
std::string Next(std::deque<std::string>& queue, const char* fallback) {
    if (queue.empty())
        return fallback;
    std::string answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}
}  // namespace

ReviewService& ReviewService::Instance() {
    static ReviewService instance;
    return instance;
}

void ReviewService::RequestReviewFlow(Done done) {
    _calls.Record("ReviewService", "RequestReviewFlow");
    // Next runs while the capture is built, so answers go out in call order and a later Reset
    // leaves them unchanged.
    Engine::Instance().Post([error = Next(_requests, "no review service"), done = std::move(done)] {
        if (done)
            done(error);
    });
}

void ReviewService::LaunchReviewFlow(Done done) {
    _calls.Record("ReviewService", "LaunchReviewFlow");
    Engine::Instance().Post([error = Next(_launches, ""), done = std::move(done)] {
        if (done)
            done(error);
    });
}

void ReviewService::Reset() {
    _requests.clear();
    _launches.clear();
    _calls.Clear();
}

}  // namespace tolvaro::sdk
