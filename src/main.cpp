#include <boost/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/ClientScenes.h"
#include "app/ClientServices.h"
#include "core/ClientVersion.h"
#include "core/ServiceOwner.h"
#include "data/HttpConstants.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/Timer.h"
#include "net/NetManager.h"
#include "player/ScriptedRun.h"

namespace {

constexpr const char* kTag = "Main";

struct Options {
    double exitAfterSeconds = 0;  // 0: run until stopped
    std::optional<std::string> gateHost;
    std::optional<int> gatePort;
    std::optional<std::string> devserverState;
    std::string session = "main";  // the scripted run: "main", "newbie" or "returning"
};

std::optional<int> ParsePort(const char* text) {
    char* end = nullptr;
    long port = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || port <= 0 || port > 65535)
        return std::nullopt;
    return static_cast<int>(port);
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg(argv[i]);
        const bool hasValue = i + 1 < argc;
        if (arg == "--exit-after-seconds" && hasValue) {
            char* end = nullptr;
            options.exitAfterSeconds = std::strtod(argv[++i], &end);
            if (end == argv[i] || options.exitAfterSeconds < 0)
                return false;
        } else if (arg == "--gate-host" && hasValue) {
            options.gateHost = argv[++i];
        } else if (arg == "--gate-port" && hasValue) {
            options.gatePort = ParsePort(argv[++i]);
            if (!options.gatePort)
                return false;
        } else if (arg == "--devserver-state" && hasValue) {
            options.devserverState = argv[++i];
        } else if (arg == "--session" && hasValue) {
            options.session = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

// A port from a local server's state file (STATE_DIR/devserver.json): "gatePort",
// "contentPort".
std::optional<int> PortFromState(const std::string& stateDir, const char* key) {
    std::ifstream in(stateDir + "/devserver.json");
    if (!in) {
        tolvaro::Log::Error(kTag, "no state file in " + stateDir);
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    boost::system::error_code ec;
    boost::json::value state = boost::json::parse(text, ec);
    const boost::json::object* object = ec ? nullptr : state.if_object();
    const boost::json::value* port = object ? object->if_contains(key) : nullptr;
    if (!port || !port->is_int64() || port->as_int64() <= 0 || port->as_int64() > 65535) {
        tolvaro::Log::Error(kTag, "the state file in " + stateDir + " has no usable " + key);
        return std::nullopt;
    }
    return static_cast<int>(port->as_int64());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tolvaro;
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        Log::Error(
            kTag,
            "usage: tolvaro [--exit-after-seconds N] [--gate-host HOST] "
            "[--gate-port PORT] [--devserver-state STATE_DIR] [--session main|newbie|returning]");
        return 2;
    }
    Log::Info(kTag, std::string("Tolvaro client starting, version ") + ClientVersionText());

    NetManager::Settings& net = NetManager::DefaultSettings();
    if (options.devserverState) {
        std::optional<int> port = PortFromState(*options.devserverState, "gatePort");
        std::optional<int> content = PortFromState(*options.devserverState, "contentPort");
        if (!port || !content)
            return 1;
        net.GATE_PORT = *port;
        // The local server publishes the content over plain HTTP on the loopback address.
        HttpConstants::SetContentOrigin("http://127.0.0.1:" + std::to_string(*content));
        Log::Info(kTag, "content " + HttpConstants::ResServerUrlBase());
    }
    if (options.gateHost)
        net.GATE_HOST = *options.gateHost;
    if (options.gatePort)
        net.GATE_PORT = *options.gatePort;
    Log::Info(kTag, "gate " + net.GATE_HOST + ":" + std::to_string(net.GATE_PORT));

    ClientServices::Install();
    ClientScenes::RegisterAll();
    Engine& engine = Engine::Instance();
    std::unique_ptr<player::ScriptedRun> session = player::StartScriptedRun(options.session);
    if (!session) {
        Log::Error(kTag, "no scripted run is called " + options.session);
        return 2;
    }
    SceneLoader::LoadScene(ClientScenes::kLoginScene);

    if (options.exitAfterSeconds > 0) {
        Timer::Post(options.exitAfterSeconds, [&engine, &session] {
            const std::string unfinished = session->Unfinished();
            const bool ok = session->Done() && unfinished.empty();
            if (ok)
                Log::Info(kTag, "session over, exiting");
            else
                Log::Error(kTag,
                           "session over before the scripted play was done; these parts "
                           "did not finish: " +
                               unfinished);
            engine.Quit(ok ? 0 : 1);
        });
    }
    int code = engine.Run();
    // Everything goes now, in the restart's order, while every service can still be reached.
    ServiceOwner::ReleaseAll();
    Log::Info(kTag, "Tolvaro client stopped");
    return code;
}
