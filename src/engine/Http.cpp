/*
 * Runs each HTTP GET on a libcurl worker thread and hands its result back to the main thread.
 * Http::Get builds an HttpRequest and passes it to the transport; the curl callbacks feed it
 * status lines and body bytes, and Finish settles the outcome, places or drops the file and posts
 * the callback. A file body grows under a ".part" name until it is complete. The request's mutex
 * guards the file and counters shared by the worker and Stop, while the stop flag is atomic so it
 * can be polled without the lock. A transport must report the status before the body, since Write
 * chooses by it.
 */
#include "engine/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <list>
#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace tolvaro {
namespace fs = std::filesystem;

namespace {

// One worker thread per request; the requests still running when the client exits are
// stopped and their threads joined, so no thread outlives the engine it posts to. The requests
// share one connection cache (and the name and TLS session caches), so a download of many
// files one after another keeps its connection to the content server instead of opening one
// per file.
class CurlTransport : public Http::Transport {
  public:
    CurlTransport() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        _share = curl_share_init();
        curl_share_setopt(_share, CURLSHOPT_LOCKFUNC, &CurlTransport::Lock);
        curl_share_setopt(_share, CURLSHOPT_UNLOCKFUNC, &CurlTransport::Unlock);
        curl_share_setopt(_share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        curl_share_setopt(_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    // Each request is stopped before its thread is joined; a join alone would wait for the
    // transfer to end by itself. The share handle goes last, because libcurl needs every easy
    // handle that uses it gone first.
    ~CurlTransport() override {
        std::list<Worker> workers;
        {
            std::lock_guard lock(_mutex);
            workers.swap(_workers);
        }
        for (Worker& w : workers) {
            w.request->Stop();
            if (w.thread.joinable())
                w.thread.join();
        }
        curl_share_cleanup(_share);
        curl_global_cleanup();
    }

    void Start(std::shared_ptr<HttpRequest> request) override {
        std::lock_guard lock(_mutex);
        // Finished threads are collected here, at the next Start, and otherwise in the destructor,
        // so the last one may stay in the list, unjoined, for a while.
        Reap();
        // The flag lives on the heap, owned by both the list entry and the thread. The thread's
        // own copy of the request pointer keeps the request alive while Perform works on a plain
        // reference.
        auto done = std::make_shared<std::atomic<bool>>(false);
        _workers.push_back(Worker{request, done, std::thread([this, request, done] {
                                      Perform(*request, _share);
                                      done->store(true);
                                  })});
    }

  private:
    struct Worker {
        std::shared_ptr<HttpRequest> request;
        std::shared_ptr<std::atomic<bool>> done;
        std::thread thread;
    };

    void Reap() {
        for (auto it = _workers.begin(); it != _workers.end();) {
            // The flag is the last thing a worker sets, so this join waits only for a thread that
            // is about to return, though the caller holds the lock.
            if (it->done->load()) {
                it->thread.join();
                it = _workers.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Returning a count other than the one offered makes libcurl abort the transfer, which is how
    // a refused Write ends it.
    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* request = static_cast<HttpRequest*>(user);
        return request->Write(std::string_view(data, size * count)) ? size * count : 0;
    }
    // Every status line ("HTTP/1.1 206 Partial Content"), so the request knows whether the body
    // continues its kept part.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        const std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {
            // The digits after the first space are the status: "HTTP/1.1 206 Partial Content" has
            // it at index 8, and the loop reads 206 and stops at the next space.
            const size_t space = line.find(' ');
            if (space != std::string_view::npos) {
                long status = 0;
                for (size_t i = space + 1; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
                    status = status * 10 + (line[i] - '0');
                static_cast<HttpRequest*>(user)->Status(status);
            }
        }
        return size * count;
    }
    // A nonzero result aborts the transfer. libcurl calls this also while no data moves, so a stop
    // gets through on an idle connection.
    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<HttpRequest*>(user)->Stopped() ? 1 : 0;
    }

    // One mutex per kind of shared data, indexed by libcurl's own number for it. The access mode
    // is ignored, so readers exclude each other as well.
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        static_cast<CurlTransport*>(user)->_shareLocks[data].lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* user) {
        static_cast<CurlTransport*>(user)->_shareLocks[data].unlock();
    }

    static void Perform(HttpRequest& request, CURLSH* share) {
        HttpResponse response;
        CURL* curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_SHARE, share);
        if (!curl) {
            response.error = "cannot start a request";
            request.Finish(std::move(response));
            return;
        }
        // libcurl writes to this buffer until the handle is cleaned up, so it has to outlive the
        // handle; it is read after the cleanup for the error text.
        char errorText[CURL_ERROR_SIZE] = {};
        const HttpGetOptions& o = request.Options();
        curl_easy_setopt(curl, CURLOPT_URL, o.url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        // Without this libcurl may use signals for time-outs, which does not work with several
        // threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CurlTransport::OnBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &request);
        // Progress reporting is off by default, and with it OnProgress, which carries the stop,
        // would not be called.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CurlTransport::OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &request);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &CurlTransport::OnHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &request);
        // libcurl takes whole milliseconds: 2.5 seconds become 2500.
        if (o.timeoutSeconds > 0)
            curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(o.timeoutSeconds * 1000));
        if (o.stallSeconds > 0) {
            // Less than a byte a second for the whole window is a stall.
            const long window = std::max(1L, static_cast<long>(std::ceil(o.stallSeconds)));
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
            // The stall window counts in whole seconds and is rounded up, while the connection
            // limit keeps the fraction: with stallSeconds 2.5 the window is 3 seconds and
            // connecting may take 2500 ms.
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, window);
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                             static_cast<long>(o.stallSeconds * 1000));
        }
        // A plain Range header, not libcurl's resume: a server that ignores it answers with the
        // whole body, which the request then takes instead of failing.
        const std::string range =
            request.ResumeOffset() > 0 ? std::to_string(request.ResumeOffset()) + "-" : "";
        // With 4096 bytes kept, the range is "4096-": bytes 0 to 4095 are on disk, and the rest is
        // asked for up to the end.
        if (!range.empty())
            curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(curl);
        response.status = status;
        // The split matters beyond the message: after a NetworkError Finish may keep the part for
        // resuming, after an HttpError it drops it.
        if (code == CURLE_OK && status < 400) {
            response.outcome = HttpResponse::Outcome::Ok;
        } else if (code == CURLE_HTTP_RETURNED_ERROR || (code == CURLE_OK && status >= 400)) {
            response.outcome = HttpResponse::Outcome::HttpError;
            response.error = errorText[0] ? errorText : "HTTP status " + std::to_string(status);
        } else {
            response.outcome = HttpResponse::Outcome::NetworkError;
            response.error = errorText[0] ? errorText : curl_easy_strerror(code);
        }
        request.Finish(std::move(response));
    }

    std::mutex _mutex;
    std::list<Worker> _workers;
    CURLSH* _share = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> _shareLocks;
};

// Null means that no transport was set, and Get then falls back to Curl().
std::shared_ptr<Http::Transport>& CurrentTransport() {
    static std::shared_ptr<Http::Transport> transport;
    return transport;
}

// Built at the first request that needs it, so libcurl is not initialised while another transport
// is in place from the start.
std::shared_ptr<Http::Transport>& Curl() {
    static std::shared_ptr<Http::Transport> curl = std::make_shared<CurlTransport>();
    return curl;
}

}  // namespace

HttpRequest::HttpRequest(HttpGetOptions options, Done done)
    : _options(std::move(options)), _done(std::move(done)) {
    // Only a file request can resume. The offset is fixed here, before a transport sees the
    // request; a missing or empty part leaves it 0, which asks for the whole body.
    if (!_options.resume || _options.destPath.empty())
        return;
    std::error_code ec;
    const uintmax_t kept = fs::file_size(PartPath(), ec);
    if (ec || kept == 0)
        return;
    if (_options.maxBytes > 0 && kept > _options.maxBytes) {
        fs::remove(PartPath(), ec);  // a part already past the cap cannot be continued
        return;
    }
    _resumeOffset = kept;
}

// Closes the file of a request that never reached Finish or Stop; the part itself stays on disk.
HttpRequest::~HttpRequest() {
    if (_file)
        std::fclose(_file);
}

// The suffix is added to the full name, so "maps/a.bin" gives "maps/a.bin.part". Staying in the
// same directory lets the final rename replace the target without copying.
fs::path HttpRequest::PartPath() const {
    fs::path part = _options.destPath;
    part += ".part";
    return part;
}

void HttpRequest::CloseFile() {
    if (_file) {
        std::fclose(_file);
        _file = nullptr;
    }
}

// Closes before removing. Callers hold the mutex, since a Write on the worker may be using the
// same file.
void HttpRequest::DropPart() {
    CloseFile();
    if (!_options.destPath.empty()) {
        std::error_code ec;
        fs::remove(PartPath(), ec);
    }
}

// Called for each status line, so after an interim response the final status is the one that
// counts.
void HttpRequest::Status(long status) {
    std::lock_guard lock(_mutex);
    _status = status;
}

bool HttpRequest::Write(std::string_view bytes) {
    std::lock_guard lock(_mutex);
    if (_stopped.load() || _finished || _writeFailed)
        return false;
    if (_status >= 400)
        return true;  // an error page never becomes the file's content
    // Only a 206 continues the kept part. The kept bytes then count towards the cap: with 600
    // kept, a cap of 1000 and 500 new bytes, the total is 1100 and the chunk is refused before it
    // is written.
    const bool continuing = _resumeOffset > 0 && _status == 206;
    if (_received == 0 && continuing)
        _received = _resumeOffset;
    _received += bytes.size();
    if (_options.maxBytes > 0 && _received > _options.maxBytes) {
        _tooLarge = true;
        return false;
    }
    if (_options.destPath.empty()) {
        _body.append(bytes);
        return true;
    }
    if (!_file) {
        std::error_code ec;
        if (_options.destPath.has_parent_path())
            fs::create_directories(_options.destPath.parent_path(), ec);
        // Opened at the first body bytes, not earlier: "wb" empties a kept part, so a connection
        // that fails before any body arrives leaves that part as it was.
        _file = std::fopen(PartPath().c_str(), continuing ? "ab" : "wb");
        if (!_file) {
            _writeFailed = true;
            return false;
        }
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), _file) != bytes.size()) {
        _writeFailed = true;
        return false;
    }
    return true;
}

void HttpRequest::Finish(HttpResponse response) {
    {
        std::lock_guard lock(_mutex);
        // The first call decides; a later one neither touches the file nor posts the callback
        // again.
        if (_finished)
            return;
        _finished = true;
        // The transport saw only its own aborted write here. Turning that into an HttpError gives
        // the real reason and keeps the oversized part from being resumed.
        if (_tooLarge) {
            response.outcome = HttpResponse::Outcome::HttpError;
            response.error =
                "the body is larger than " + std::to_string(_options.maxBytes) + " bytes";
        } else if (_writeFailed && response.outcome == HttpResponse::Outcome::Ok) {
            response.outcome = HttpResponse::Outcome::NetworkError;
            response.error = "cannot write " + PartPath().string();
        }
        // A transfer that broke off keeps its part for the next request to continue; a
        // refused, oversized or unwritable body starts again from nothing.
        const bool keepPart = _options.resume && !_stopped.load() && !_tooLarge && !_writeFailed &&
                              response.outcome == HttpResponse::Outcome::NetworkError;
        if (keepPart) {
            CloseFile();
        } else if (_stopped.load() || response.outcome != HttpResponse::Outcome::Ok) {
            DropPart();
        } else if (!_options.destPath.empty()) {
            std::error_code ec;
            if (!_file) {  // an empty body, or nothing after the kept part
                if (_options.destPath.has_parent_path())
                    fs::create_directories(_options.destPath.parent_path(), ec);
                const bool continuing = _resumeOffset > 0 && _status == 206;
                _file = std::fopen(PartPath().c_str(), continuing ? "ab" : "wb");
            }
            // Closing flushes the last buffered bytes and can fail, on a full disk for instance,
            // so the rename waits for its result. The pointer is cleared at once so that DropPart
            // does not close the file again.
            const bool closed = _file && std::fclose(_file) == 0;
            _file = nullptr;
            if (closed)
                fs::rename(PartPath(), _options.destPath, ec);
            if (!closed || ec) {
                DropPart();
                response.outcome = HttpResponse::Outcome::NetworkError;
                response.error = "cannot write " + _options.destPath.string();
            }
        } else {
            response.body = std::move(_body);
        }
    }
    // Checked after the lock is released; a stopped request has nothing to report, so no task is
    // posted.
    if (_stopped.load())
        return;
    // The posted task holds the request, so a Stop that comes before it runs still wins. It
    // runs as soon as the main thread is between frames: a download of many files one after
    // the other then starts each file when the last is done, not a frame later.
    Engine::Instance().PostNow([self = shared_from_this(), response = std::move(response)] {
        if (!self->Stopped() && self->_done)
            self->_done(response);
    });
}

// The exchange lets only the first call through. The lock waits for a running Write, and later
// ones see the flag and refuse, so the removed part is not opened again. After Finish the placed
// file stays.
void HttpRequest::Stop() {
    if (_stopped.exchange(true))
        return;
    std::lock_guard lock(_mutex);
    if (!_finished)
        DropPart();
}

// Letting go of the request makes Active false and a second Stop harmless; the transport holds its
// own reference for as long as it needs one.
void HttpHandle::Stop() {
    if (_request)
        _request->Stop();
    _request.reset();
}

HttpHandle Http::Get(HttpGetOptions options, HttpRequest::Done done) {
    auto request = std::make_shared<HttpRequest>(std::move(options), std::move(done));
    std::shared_ptr<Transport> transport = CurrentTransport() ? CurrentTransport() : Curl();
    transport->Start(request);
    return HttpHandle(request);
}

// Applies to later Gets only. Requests already started stay with the transport that took them.
void Http::SetTransport(std::shared_ptr<Transport> transport) {
    CurrentTransport() = std::move(transport);
}

}  // namespace tolvaro
