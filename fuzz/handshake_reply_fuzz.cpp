// Feeds arbitrary bytes to the connection's protocol as the connector's handshake reply: its
// code, the heartbeat interval, the route dictionary and the proto definitions of both
// directions. What follows the reply, after a NUL byte, is the stream the server sends next,
// handled with the dictionary and protos the reply set up, after a request on every route the
// reply names (each carrying the reply's "user" object as its message). A reply that is taken
// must leave the protocol working with a heartbeat within bounds and the caller's callback run
// once; one that is refused must leave it waiting for a reply, the callback not run.
// Run: build/fuzz/fuzz/handshake_reply_fuzz -max_total_time=60 fuzz/corpus/handshake_reply
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <boost/json.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "net/PackageAssembler.h"
#include "net/PackageProtocol.h"
#include "net/PomeloClient.h"
#include "net/Protocol.h"
#include "net/TranspotUpdate.h"

using namespace tolvaro;
using namespace tolvaro::pomelo;

namespace {

// A day in milliseconds: the protocol's cap on the heartbeat interval.
constexpr int kMaxHeartbeatMs = 86400 * 1000;

// The routes a reply names: its dictionary's and those of its client protos.
std::set<std::string> NamedRoutes(std::string_view reply) {
    std::set<std::string> routes;
    auto doc = json::Parse(reply, "fuzz");
    const auto* sys = doc && doc->is_object() ? doc->get_object().if_contains("sys") : nullptr;
    if (!sys || !sys->is_object())
        return routes;
    if (const auto* dict = sys->get_object().if_contains("dict"); dict && dict->is_object())
        for (const auto& entry : dict->get_object())
            routes.emplace(entry.key());
    const auto* protos = sys->get_object().if_contains("protos");
    const auto* client =
        protos && protos->is_object() ? protos->get_object().if_contains("client") : nullptr;
    if (client && client->is_object())
        for (const auto& entry : client->get_object())
            routes.emplace(entry.key());
    return routes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetLevel(LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    const std::string_view reply = input.substr(0, nul);
    const std::span<const uint8_t> stream = nul == std::string_view::npos
                                                ? std::span<const uint8_t>()
                                                : std::span(data + nul + 1, size - nul - 1);

    asio::io_context io;  // never run: the socket stays closed and nothing reaches it
    {
        PomeloClient client;
        auto protocol =
            std::make_shared<Protocol>(client, asio::ip::tcp::socket(io),
                                       PackageAssembler::DefaultMaxBodyLength, ReceiveQueueLimit{});
        TranspotUpdate& updater = TranspotUpdate::Create();
        int answered = 0;
        protocol->start(
            {},
            [&answered](const boost::json::value& user) {
                if (!user.is_object())
                    std::abort();  // the caller always gets an object
                ++answered;
            },
            updater);

        const auto handshake =
            PackageProtocol::encode(PackageType::PKG_HANDSHAKE, std::span(data, reply.size()));
        protocol->processMessage(Bytes(handshake));
        const bool taken = protocol->state() == ProtocolState::working;
        if (taken != (answered == 1) || answered > 1)
            std::abort();
        if (!taken && protocol->state() != ProtocolState::handshaking)
            std::abort();
        if (taken) {
            const auto& heartbeat = protocol->heartBeatService();
            if (!heartbeat || heartbeat->interval() < 0 || heartbeat->interval() > kMaxHeartbeatMs)
                std::abort();
        }
        // A second reply on a working connection changes nothing.
        protocol->processMessage(Bytes(handshake));
        if (answered != (taken ? 1 : 0))
            std::abort();

        if (taken) {
            auto doc = json::Parse(reply, "fuzz");
            const auto* user = doc->get_object().if_contains("user");
            const boost::json::value message =
                user && user->is_object() ? *user : boost::json::value(boost::json::object());
            uint32_t id = 1;
            for (const std::string& route : NamedRoutes(reply))
                protocol->send(route, id++, message);
        }
        for (const auto& route : {"onProtocol", "logic.testHandler.proto"})
            client.on(route, [](const boost::json::value& body) { (void)json::Serialize(body); });

        PackageAssembler assembler(64 * 1024);
        assembler.feed(stream,
                       [&](Bytes&& package) { protocol->processMessage(std::move(package)); });

        protocol->close();
        updater._Destory();
    }
    Engine::Instance().Reset();
    return 0;
}
