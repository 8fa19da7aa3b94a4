/*
 * Drives a local game server from tests through HTTP requests with JSON bodies. A DevServer is
 * read from a state file that names its ports; commands about the game connections go to the
 * control port, and those about downloadable files go to the content port. Nearly all of them pass
 * through CallPort, which records a test failure for any answer that is not a JSON object with
 * status 200, so callers only hand on an empty result. The fixture finds the server and resets
 * both sides before each test.
 */
#include "support/DevServer.h"

#include <curl/curl.h>
#include <boost/json.hpp>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "support/LoadMargin.h"

namespace tolvaro::testing {
namespace {

// Scaled by the load margin, so that a slow, busy machine does not turn into failed requests.
constexpr long kTimeoutMs = static_cast<long>(5000 * kLoadMargin);

// curl calls this once per received piece, and the data has no closing zero. Returning any other
// number than the bytes received would make curl abort the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// One HTTP exchange with a loopback port. Proxies are switched off: the request must reach
// 127.0.0.1 whatever the environment says.
HttpReply Exchange(int port, std::string_view method, std::string_view path,
                   const std::string* body) {
    static std::once_flag curlInit;
    // curl's global set-up should run once per process and before any handle is made, even when
    // several threads send requests.
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpReply reply;
    CURL* curl = curl_easy_init();
    if (!curl)
        return reply;
    // curl wants zero-terminated text, which a string_view does not promise, so the URL and the
    // verb are copied into strings first.
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + std::string(path);
    const std::string verb(method);
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    // Keeps parts such as "/../" in the path, which curl would otherwise resolve before sending,
    // so the server sees the path exactly as the test wrote it.
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kTimeoutMs);
    // Keeps curl from using signals for its timeouts, which would disturb a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Setting POSTFIELDS below would make the request a POST; this gives the verb actually sent.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, verb.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    if (body) {
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        // curl keeps only the pointer, so the body must outlive the transfer. The size is given
        // separately, so the text is not cut at a zero byte.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
    }
    // If the transfer fails, the status keeps its initial value, though part of a body may already
    // have been appended.
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return reply;
}

// Unset fields are left out of the body and not sent as null or false, so the server can tell "not
// given" from a value.
void AddTarget(json::object& body, const DevServerTarget& target) {
    if (target.uid)
        body["uid"] = *target.uid;
    if (target.sessionId)
        body["sessionId"] = *target.sessionId;
    if (target.all)
        body["all"] = true;
}

// An empty answer passes through silently because CallPort has already recorded the failure; a
// missing count is recorded here. With the key "kicked", {"kicked":2} gives 2.
std::optional<int> CountOf(const std::optional<json::object>& answer, std::string_view key) {
    if (!answer)
        return std::nullopt;
    auto n = json::Reader(*answer, "DevServer").OptInt(key);
    if (!n)
        ADD_FAILURE() << "devserver answer lacks \"" << key << "\": " << json::Serialize(*answer);
    return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
}

// The text must not be empty, since curl reads a length of 0 as "measure the string yourself";
// Requests checks this before calling. "a b&c" becomes "a%20b%26c".
std::string QueryEscape(std::string_view text) {
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    std::string out = escaped ? escaped : "";
    curl_free(escaped);
    return out;
}

}  // namespace

std::optional<DevServer> DevServer::FromEnvironment() {
    const char* stateDir = std::getenv("TOLVARO_DEVSERVER_STATE");
    // Unset and empty both mean that no server is wanted, so no failure is recorded. The fixture
    // relies on this to choose between skipping and failing.
    if (!stateDir || !*stateDir)
        return std::nullopt;
    return FromStateDir(stateDir);
}

std::optional<DevServer> DevServer::FromStateDir(const std::string& stateDir) {
    const std::string file = stateDir + "/devserver.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto doc = json::Parse(text.str(), "DevServer");
    // A missing file, broken JSON and JSON that is not an object all end here, before the reader
    // uses the document.
    if (!in || !doc || !doc->is_object()) {
        ADD_FAILURE() << "cannot read the devserver state file " << file;
        return std::nullopt;
    }
    json::Reader r(*doc, "DevServer");
    DevServer server;
    server._pid = r.Int("pid");
    server._gatePort = static_cast<int>(r.Int("gatePort"));
    server._connectorPort = static_cast<int>(r.Int("connectorPort"));
    server._controlPort = static_cast<int>(r.Int("controlPort"));
    server._contentPort = static_cast<int>(r.Int("contentPort"));
    // All four ports are needed, so one that is zero or negative rejects the whole file. The pid
    // is not checked.
    if (server._gatePort <= 0 || server._connectorPort <= 0 || server._controlPort <= 0 ||
        server._contentPort <= 0) {
        ADD_FAILURE() << "devserver state file " << file << " lacks ports: " << text.str();
        return std::nullopt;
    }
    return server;
}

// The path is appended directly after the port, so it must start with a slash: "/a.txt" on port
// 8080 ends in ":8080/a.txt".
std::string DevServer::ContentUrl(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(_contentPort) + std::string(path);
}

std::optional<json::object> DevServer::Call(std::string_view method, std::string_view path,
                                            const json::object* body) const {
    return CallPort(_controlPort, method, path, body);
}

std::optional<json::object> DevServer::CallPort(int port, std::string_view method,
                                                std::string_view path,
                                                const json::object* body) const {
    const std::string text = body ? json::Serialize(*body) : std::string();
    // A null pointer means a request without a body. An empty JSON object is different: it is sent
    // as "{}" with its content type.
    HttpReply reply = Exchange(port, method, path, body ? &text : nullptr);
    auto doc = json::Parse(reply.body, "DevServer");
    if (reply.status != 200 || !doc || !doc->is_object()) {
        // The failure is recorded without stopping the test, and it quotes the request and the
        // answer, so callers need no message of their own.
        ADD_FAILURE() << "devserver " << method << " " << path << " " << text << " -> HTTP "
                      << reply.status << ": " << reply.body;
        return std::nullopt;
    }
    return std::move(doc->as_object());
}

bool DevServer::QueueReply(std::string_view route, const json::object& reply,
                           const DevServerTarget& target) const {
    // A single reply is sent as a list of one, so the server gets the same form from both methods.
    return QueueReplies(route, json::array{reply}, target);
}

bool DevServer::QueueReplies(std::string_view route, const json::array& replies,
                             const DevServerTarget& target) const {
    json::object body{{"route", route}, {"replies", replies}};
    AddTarget(body, target);
    return Call("POST", "/reply", &body).has_value();
}

bool DevServer::DelayReply(std::string_view route, int ms, int count,
                           const DevServerTarget& target) const {
    json::object body{{"route", route}, {"ms", ms}, {"count", count}};
    AddTarget(body, target);
    return Call("POST", "/delay", &body).has_value();
}

bool DevServer::Withhold(std::string_view route, int count, const DevServerTarget& target) const {
    json::object body{{"route", route}, {"count", count}};
    AddTarget(body, target);
    return Call("POST", "/withhold", &body).has_value();
}

std::optional<int> DevServer::Push(const json::object& message, const DevServerTarget& target,
                                   std::string_view route) const {
    json::object body{{"message", message}, {"route", route}};
    AddTarget(body, target);
    // The result is the number the server reports under "sent". It can be 0 without a failure
    // being recorded, so a test that needs a receiver must check it.
    return CountOf(Call("POST", "/push", &body), "sent");
}

bool DevServer::PushAfter(std::string_view route, const json::array& messages,
                          const DevServerTarget& target) const {
    json::object body{{"route", route}, {"messages", messages}};
    AddTarget(body, target);
    return Call("POST", "/pushafter", &body).has_value();
}

std::optional<int> DevServer::Kick(const DevServerTarget& target, std::string_view reason) const {
    json::object body{{"reason", reason}};
    AddTarget(body, target);
    return CountOf(Call("POST", "/kick", &body), "kicked");
}

std::optional<int> DevServer::Drop(const DevServerTarget& target) const {
    // With no target set the body stays an empty object, and it is still sent.
    json::object body;
    AddTarget(body, target);
    return CountOf(Call("POST", "/drop", &body), "dropped");
}

std::optional<int> DevServer::Silence(const DevServerTarget& target) const {
    json::object body;
    AddTarget(body, target);
    return CountOf(Call("POST", "/silence", &body), "silenced");
}

bool DevServer::Reset() const {
    json::object body;
    return Call("POST", "/reset", &body).has_value();
}

std::vector<DevServerRequest> DevServer::Requests(std::string_view route, int64_t since) const {
    // For since 5 and route "a.b" the path becomes "/requests?since=5&route=a.b". Without a route
    // the filter is left out.
    std::string path = "/requests?since=" + std::to_string(since);
    if (!route.empty())
        path += "&route=" + QueryEscape(route);
    std::vector<DevServerRequest> out;
    auto answer = Call("GET", path, nullptr);
    // An empty list can mean a failed call as well as no requests; the recorded failure tells them
    // apart.
    if (!answer)
        return out;
    // The list points into `answer`, which therefore has to live until the loop is done.
    const json::array* list = json::Reader(*answer, "DevServer").Array("requests");
    if (!list)
        return out;
    for (const json::value& entry : *list) {
        json::Reader r(entry, "DevServer");
        DevServerRequest request;
        request.seq = r.Int("seq");
        request.server = r.String("server");
        request.route = r.String("route");
        // The uid and session id stay optional, so a request that came without them can be told
        // from one with a real value.
        request.uid = r.OptString("uid");
        request.sessionId = r.OptInt("sessionId");
        if (const json::object* body = r.Object("body"))
            request.body = *body;
        out.push_back(std::move(request));
    }
    return out;
}

std::vector<DevServerSession> DevServer::Sessions() const {
    std::vector<DevServerSession> out;
    auto answer = Call("GET", "/sessions", nullptr);
    if (!answer)
        return out;
    const json::array* list = json::Reader(*answer, "DevServer").Array("sessions");
    if (!list)
        return out;
    for (const json::value& entry : *list) {
        json::Reader r(entry, "DevServer");
        out.push_back({r.Int("sessionId"), r.OptString("uid"), r.String("address")});
    }
    return out;
}

// Returns the raw reply and records no failure, so a test can expect an error status or a body
// that is not JSON.
HttpReply DevServer::GetContent(std::string_view path) const {
    return Exchange(_contentPort, "GET", path, nullptr);
}

bool DevServer::ContentFault(std::string_view path, std::string_view fault, int count,
                             std::optional<int> bytes) const {
    json::object body{{"path", path}, {"fault", fault}, {"count", count}};
    // The byte count is sent only when given.
    if (bytes)
        body["bytes"] = *bytes;
    return CallPort(_contentPort, "POST", "/_control/fault", &body).has_value();
}

bool DevServer::ContentFile(std::string_view path, std::string_view text) const {
    json::object body{{"path", path}, {"text", text}};
    return CallPort(_contentPort, "POST", "/_control/file", &body).has_value();
}

std::vector<std::string> DevServer::ContentRequests() const {
    std::vector<std::string> out;
    auto answer = CallPort(_contentPort, "GET", "/_control/requests", nullptr);
    const json::array* list =
        answer ? json::Reader(*answer, "DevServer").Array("requests") : nullptr;
    if (!list)
        return out;
    for (const json::value& entry : *list)
        if (entry.is_object())
            out.push_back(json::Reader(entry, "DevServer").String("path"));
    return out;
}

// Gives one element for each request of exactly this path, in the order the server lists them, so
// the length also tells how often the file was fetched.
std::vector<std::string> DevServer::ContentRanges(const std::string& path) const {
    std::vector<std::string> out;
    auto answer = CallPort(_contentPort, "GET", "/_control/requests", nullptr);
    const json::array* list =
        answer ? json::Reader(*answer, "DevServer").Array("requests") : nullptr;
    if (!list)
        return out;
    for (const json::value& entry : *list) {
        json::Reader r(entry, "DevServer");
        if (entry.is_object() && r.String("path") == path)
            out.push_back(r.String("range"));
    }
    return out;
}

bool DevServer::ContentReset() const {
    json::object body;
    return CallPort(_contentPort, "POST", "/_control/reset", &body).has_value();
}

void DevServerFixture::SetUp() {
    _server = DevServer::FromEnvironment();
    if (!_server) {
        // FromEnvironment returns nothing both when the variable is unset and when its file is
        // unusable. Only the second records a failure, so a broken set-up fails here and is not
        // skipped. Both macros return from this function only, so a derived SetUp must check the
        // outcome before it uses the server.
        if (HasFailure())
            FAIL() << "the local game server named by TOLVARO_DEVSERVER_STATE is unusable";
        GTEST_SKIP() << "TOLVARO_DEVSERVER_STATE is not set: no local game server";
    }
    // Replies, delays and faults set by one test would otherwise reach the next, as the server
    // keeps running between them.
    ASSERT_TRUE(_server->Reset());
    ASSERT_TRUE(_server->ContentReset());
}

}  // namespace tolvaro::testing
