#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace tolvaro {

// How one GET ended.
struct HttpResponse {
    enum class Outcome { Ok, NetworkError, HttpError };
    Outcome outcome = Outcome::NetworkError;
    long status = 0;    // 0 without a response
    std::string error;  // the request layer's text for a failure
    std::string body;   // the body, for a request that keeps it in memory
};

struct HttpGetOptions {
    std::string url;
    // Where the body goes; empty keeps it in memory. The body is written to a temporary name
    // beside it and takes the name only when the whole body arrived, so an aborted or failed
    // request never leaves a partial file or an error page under the name.
    std::filesystem::path destPath;
    double timeoutSeconds = 0;  // 0: no time-out of its own
    // Fails a transfer that receives no byte for this long (0: never), whatever its length:
    // a large file on a slow link takes as long as it needs while it keeps moving.
    double stallSeconds = 0;
    // A body that grows past this many bytes is refused as soon as it does (0: no cap).
    uint64_t maxBytes = 0;
    // A file request whose transfer broke off keeps what arrived, and the next request for the
    // same file asks only for the rest (the server may answer with the whole body instead).
    bool resume = false;
};

// One request as a transport serves it. The transport may call Status, Write and Finish from
// any thread; Finish hands the end to the main thread.
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
  public:
    using Done = std::function<void(const HttpResponse&)>;
    HttpRequest(HttpGetOptions options, Done done);
    ~HttpRequest();

    const HttpGetOptions& Options() const { return _options; }
    // Bytes of the file already kept from an earlier, broken-off transfer; a transport asks
    // for the rest from there ("Range: bytes=<offset>-"). 0 asks for the whole body.
    uint64_t ResumeOffset() const { return _resumeOffset; }
    bool Stopped() const { return _stopped.load(); }
    // The status line arrived; the body of an error status is dropped. Anything but 206
    // (Partial Content) to a request with a resume offset carries the whole body, which then
    // replaces the kept part.
    void Status(long status);
    // Body bytes; false tells the transport to abort (stopped, or the file cannot be written).
    bool Write(std::string_view bytes);
    // Once: closes and places or removes the file, then runs `done` on the main thread between
    // frames or at the start of the next one (Engine::PostNow), unless it was stopped before.
    void Finish(HttpResponse response);
    // Main thread: `done` never runs and the partial file is removed.
    void Stop();

  private:
    std::filesystem::path PartPath() const;
    void DropPart();
    void CloseFile();

    HttpGetOptions _options;
    Done _done;
    std::atomic<bool> _stopped{false};
    std::mutex _mutex;
    std::FILE* _file = nullptr;
    long _status = 0;
    bool _writeFailed = false;
    bool _tooLarge = false;
    uint64_t _resumeOffset = 0;
    uint64_t _received = 0;  // bytes of the body so far, the kept part included
    bool _finished = false;
    std::string _body;
};

// A running request; Stop aborts it. Letting the handle go does not stop the request.
class HttpHandle {
  public:
    HttpHandle() = default;
    explicit HttpHandle(std::shared_ptr<HttpRequest> request) : _request(std::move(request)) {}
    void Stop();
    bool Active() const { return _request && !_request->Stopped(); }

  private:
    std::shared_ptr<HttpRequest> _request;
};

// HTTP GET off the main thread. The default transport is libcurl on worker threads, with the
// server's certificate checked by the system's rules, no redirects and only http and https.
class Http {
  public:
    class Transport {
      public:
        virtual ~Transport() = default;
        virtual void Start(std::shared_ptr<HttpRequest> request) = 0;
    };

    static HttpHandle Get(HttpGetOptions options, HttpRequest::Done done);
    // Tests put a fake in place; null brings libcurl back.
    static void SetTransport(std::shared_ptr<Transport> transport);
};

}  // namespace tolvaro
