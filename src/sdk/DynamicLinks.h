#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/CallLog.h"

namespace tolvaro::sdk {

// Stand-in for the dynamic-link service: it tells subscribers about links the app was opened
// with, composes long links and makes short ones. A short link is an operation the caller polls
// until it has ended; it ends on a later frame with the queued answer (none queued: failed).
class DynamicLinks {
  public:
    struct LinkDescription {
        std::string link;  // the deep link
        std::string domainUriPrefix;
        std::string source;  // analytics source (campaign)
        std::string androidPackage;
        std::string iosBundle;
    };
    struct ShortLinkOperation {
        bool completed = false;
        bool cancelled = false;
        std::string error;
        std::string url;
        std::vector<std::string> warnings;
    };
    struct ShortLinkAnswer {
        bool cancelled = false;
        std::string error;
        std::string url;
        std::vector<std::string> warnings;
    };
    using LinkHandler = std::function<void(const std::string& link)>;

    static DynamicLinks& Instance();

    // Records "DynamicLinks"/"Subscribe"; returns the subscription's id.
    int64_t Subscribe(LinkHandler handler);
    void Unsubscribe(int64_t id);
    size_t SubscriberCount() const { return _handlers.size(); }

    // The long link composed locally from the description.
    static std::string LongLink(const LinkDescription& description);
    // Records "DynamicLinks"/"GetShortLink" with the long link.
    std::shared_ptr<const ShortLinkOperation> GetShortLink(const LinkDescription& description);

    // ---- scripted by tests and the demo session ----
    // The app was opened with `link`: every subscriber is told on a later frame.
    void Deliver(std::string link);
    void QueueShortLink(ShortLinkAnswer answer) { _shortLinks.push_back(std::move(answer)); }

    const CallLog& Calls() const { return _calls; }
    void Reset();

  private:
    std::map<int64_t, LinkHandler> _handlers;
    int64_t _nextId = 1;
    std::deque<ShortLinkAnswer> _shortLinks;
    CallLog _calls;
};

}  // namespace tolvaro::sdk
