#pragma once

#include <boost/json/value.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tolvaro::sdk {

// What a stand-in for an outside service was asked, in order, so tests can assert on it.
struct SdkCall {
    std::string service;
    std::string method;
    boost::json::object args;
};

class CallLog {
  public:
    void Record(std::string_view service, std::string_view method, boost::json::object args = {});
    const std::vector<SdkCall>& Calls() const { return _calls; }
    std::vector<SdkCall> CallsOf(std::string_view service, std::string_view method) const;
    void Clear() { _calls.clear(); }

  private:
    std::vector<SdkCall> _calls;
};

}  // namespace tolvaro::sdk
