#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Http.h"

namespace tolvaro::testing {

// The content server for unit tests: answers from a table of paths (relative to the content
// base) on the calling frame, so the completion arrives on the next engine step. Installed for
// the object's lifetime.
class FakeHttp : public Http::Transport {
  public:
    struct Reply {
        long status = 200;
        std::string body;
        bool networkError = false;
        bool hold = false;  // never answered (a stalled server)
        // Sends only the first `cutAfter` bytes of what it would send, then the link breaks
        // (a network error); negative sends all.
        long long cutAfter = -1;
        // Answers a request that continues a kept part with 206 and the rest of the body.
        bool ranges = true;
    };

    static std::shared_ptr<FakeHttp> Install();
    // The transport every unit test starts with: no content at all, so no test reaches a
    // network by accident. Integration suites put libcurl in place themselves.
    static void InstallOffline() { Install(); }
    ~FakeHttp() override;

    void Start(std::shared_ptr<HttpRequest> request) override;
    void Serve(const std::string& path, std::string body) {
        files[path] = Reply{200, std::move(body)};
    }
    size_t CountOf(const std::string& path) const;
    // Answers the held requests from the table as it stands (holds lifted).
    void AnswerHeld();

    std::map<std::string, Reply> files;
    std::vector<std::string> requested;
    // The options and resume offset of each request, in the order of `requested`.
    std::vector<HttpGetOptions> requestOptions;
    std::vector<uint64_t> resumeOffsets;
    std::vector<std::shared_ptr<HttpRequest>> held;

  private:
    static std::string PathOf(const HttpRequest& request);
    void Answer(const std::shared_ptr<HttpRequest>& request);
};

}  // namespace tolvaro::testing
