#pragma once

#include <atomic>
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
};

// One request as a transport serves it. The transport may call Status, Write and Finish from
// any thread; Finish hands the end to the main thread.
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
  public:
    using Done = std::function<void(const HttpResponse&)>;
    HttpRequest(HttpGetOptions options, Done done);
    ~HttpRequest();

    const HttpGetOptions& Options() const { return _options; }
    bool Stopped() const { return _stopped.load(); }
    // The status line arrived; the body of an error status is dropped.
    void Status(long status);
    // Body bytes; false tells the transport to abort (stopped, or the file cannot be written).
    bool Write(std::string_view bytes);
    // Once: closes and places or removes the file, then runs `done` at the start of the next
    // frame on the main thread, unless the request was stopped before.
    void Finish(HttpResponse response);
    // Main thread: `done` never runs and the partial file is removed.
    void Stop();

  private:
    std::filesystem::path PartPath() const;
    void DropPart();

    HttpGetOptions _options;
    Done _done;
    std::atomic<bool> _stopped{false};
    std::mutex _mutex;
    std::FILE* _file = nullptr;
    long _status = 0;
    bool _writeFailed = false;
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
