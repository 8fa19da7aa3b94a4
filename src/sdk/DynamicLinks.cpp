/*
 * Tells subscribers about opened links and answers short-link requests from a queue of prepared
 * answers. Both happen in posts to the engine, so callers see nothing until a later frame.
 */
#include "sdk/DynamicLinks.h"

#include <cctype>

#include "engine/Engine.h"

namespace tolvaro::sdk {
namespace {

// Query values are percent-encoded so that a deep link with its own query stays one value.
std::string Encode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because std::isalnum is undefined for negative values and the shifts need 0 to
    // 255. For example '?' is 0x3F: 3 and 15 give "%3F".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

DynamicLinks& DynamicLinks::Instance() {
    static DynamicLinks instance;
    return instance;
}

int64_t DynamicLinks::Subscribe(LinkHandler handler) {
    _calls.Record("DynamicLinks", "Subscribe");
    // Ids keep rising even across Reset, so an old id cannot remove a newer subscriber.
    const int64_t id = _nextId++;
    _handlers[id] = std::move(handler);
    return id;
}

void DynamicLinks::Unsubscribe(int64_t id) {
    _handlers.erase(id);
}

std::string DynamicLinks::LongLink(const LinkDescription& d) {
    // The prefix goes in as it is; only the query values are encoded.
    return d.domainUriPrefix + "/?link=" + Encode(d.link) + "&apn=" + Encode(d.androidPackage) +
           "&ibi=" + Encode(d.iosBundle) + "&utm_source=" + Encode(d.source);
}

std::shared_ptr<const DynamicLinks::ShortLinkOperation> DynamicLinks::GetShortLink(
    const LinkDescription& description) {
    _calls.Record("DynamicLinks", "GetShortLink", {{"longLink", LongLink(description)}});
    auto operation = std::make_shared<ShortLinkOperation>();
    ShortLinkAnswer answer;
    answer.error = "no short link service";
    // The answer is taken at the call, so queued answers match requests in order, whatever is
    // queued before the post runs.
    if (!_shortLinks.empty()) {
        answer = std::move(_shortLinks.front());
        _shortLinks.pop_front();
    }
    // The post shares ownership, so the operation survives a caller that lets go of it. A Reset
    // does not stop it from completing.
    Engine::Instance().Post([operation, answer = std::move(answer)] {
        operation->cancelled = answer.cancelled;
        operation->error = answer.error;
        operation->url = answer.url;
        operation->warnings = answer.warnings;
        operation->completed = true;
    });
    return operation;
}

void DynamicLinks::Deliver(std::string link) {
    Engine::Instance().Post([this, link = std::move(link)] {
        // Iterates over a copy, so a handler may subscribe or unsubscribe while links are
        // delivered; such a change counts from the next delivery.
        auto handlers = _handlers;
        for (auto& [id, handler] : handlers)
            if (handler)
                handler(link);
    });
}

void DynamicLinks::Reset() {
    _handlers.clear();
    _shortLinks.clear();
    _calls.Clear();
}

}  // namespace tolvaro::sdk
