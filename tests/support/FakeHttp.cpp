/*
 * Plays the HTTP transport from a table of replies. Start logs a request's path, options and
 * resume offset, then Answer looks the path up and either finishes the request within the same
 * call or parks it in `held`. AnswerHeld lifts the holds and sends parked requests through Answer
 * again; the destructor stops those still parked.
 */
#include "support/FakeHttp.h"

#include <algorithm>
#include <utility>

#include "core/HttpConstants.h"

namespace tolvaro::testing {

std::shared_ptr<FakeHttp> FakeHttp::Install() {
    auto fake = std::make_shared<FakeHttp>();
    Http::SetTransport(fake);
    return fake;
}

FakeHttp::~FakeHttp() {
    for (auto& request : held)
        request->Stop();
}

size_t FakeHttp::CountOf(const std::string& path) const {
    return static_cast<size_t>(std::count(requested.begin(), requested.end(), path));
}

void FakeHttp::AnswerHeld() {
    for (auto& [path, reply] : files)
        reply.hold = false;
    // `held` is emptied before the loop, so a request parked while it runs goes into the new list
    // and leaves the iteration intact.
    for (auto& request : std::exchange(held, {}))
        if (!request->Stopped())
            Answer(request);
}

void FakeHttp::Start(std::shared_ptr<HttpRequest> request) {
    requested.push_back(PathOf(*request));
    requestOptions.push_back(request->Options());
    resumeOffsets.push_back(request->ResumeOffset());
    Answer(request);
}

std::string FakeHttp::PathOf(const HttpRequest& request) {
    const std::string base = HttpConstants::ResServerUrlBase();
    std::string path = request.Options().url;
    return path.starts_with(base) ? path.substr(base.size()) : path;
}

void FakeHttp::Answer(const std::shared_ptr<HttpRequest>& request) {
    const std::string path = PathOf(*request);
    auto it = files.find(path);
    HttpResponse response;
    if (it == files.end()) {
        request->Status(404);
        response.outcome = HttpResponse::Outcome::HttpError;
        response.status = 404;
        response.error = "The requested URL returned error: 404";
        request->Finish(response);
        return;
    }
    const Reply& reply = it->second;
    if (reply.hold) {
        held.push_back(request);
        return;
    }
    if (reply.networkError) {
        response.error = "Operation timed out";
        request->Finish(response);
        return;
    }
    const uint64_t offset = request->ResumeOffset();
    // A resume is honoured only strictly inside the body: with 10 bytes and offset 4 the reply is
    // 206 and the last 6 bytes, while offset 10 gets the full body under the table's own status.
    const bool partial =
        reply.ranges && reply.status < 300 && offset > 0 && offset < reply.body.size();
    const long status = partial ? 206 : reply.status;
    std::string_view body(reply.body);
    if (partial)
        body.remove_prefix(static_cast<size_t>(offset));
    request->Status(status);
    // The cut counts from where this answer starts: offset 4 of 10 bytes with cutAfter 3 sends
    // bytes 4 to 6, then fails. A cut at or past the end of what remains changes nothing.
    if (reply.cutAfter >= 0 && static_cast<size_t>(reply.cutAfter) < body.size()) {
        request->Write(body.substr(0, static_cast<size_t>(reply.cutAfter)));
        response.error = "Connection reset by peer";
        request->Finish(response);
        return;
    }
    request->Write(body);
    response.status = status;
    response.outcome =
        reply.status >= 400 ? HttpResponse::Outcome::HttpError : HttpResponse::Outcome::Ok;
    if (reply.status >= 400)
        response.error = "The requested URL returned error: " + std::to_string(reply.status);
    request->Finish(response);
}

}  // namespace tolvaro::testing
