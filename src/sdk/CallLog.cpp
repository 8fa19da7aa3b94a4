/*
 * Keeps service calls in the order they came, with its own copies of the names, and finds those
 * whose service and method both match exactly.
 */
#include "sdk/CallLog.h"

namespace tolvaro::sdk {

void CallLog::Record(std::string_view service, std::string_view method, boost::json::object args) {
    _calls.push_back(SdkCall{std::string(service), std::string(method), std::move(args)});
}

// Returns copies, so the result outlives Clear.
std::vector<SdkCall> CallLog::CallsOf(std::string_view service, std::string_view method) const {
    std::vector<SdkCall> found;
    for (const auto& call : _calls) {
        if (call.service == service && call.method == method)
            found.push_back(call);
    }
    return found;
}

}  // namespace tolvaro::sdk
