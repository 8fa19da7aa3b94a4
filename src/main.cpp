/*
 * Starts the client, runs the engine loop and turns the outcome into an exit code. Options are
 * parsed first, then the log level, content origin and gate are settled before services and scenes
 * are installed. A scripted run is started by session name and the login scene is loaded before
 * the loop begins. An optional timer ends the loop and judges whether the run was finished. After
 * the loop come the frame report, the release of the services and the run report, which can still
 * change the code.
 */
#include <boost/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ClientScenes.h"
#include "app/ClientServices.h"
#include "app/CommandLine.h"
#include "app/FrameLabels.h"
#include "core/ClientVersion.h"
#include "core/HttpConstants.h"
#include "core/ServiceOwner.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/FrameCosts.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/StorageFault.h"
#include "engine/Timer.h"
#include "net/NetManager.h"
#include "player/RunReport.h"
#include "player/ScriptedRun.h"

namespace {

constexpr const char* kTag = "Main";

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
    // Parsing with an error code does not throw, so bad JSON ends up here as a null object and
    // shares the error path below.
    const boost::json::object* object = ec ? nullptr : state.if_object();
    const boost::json::value* port = object ? object->if_contains(key) : nullptr;
    if (!port || !port->is_int64() || port->as_int64() <= 0 || port->as_int64() > 65535) {
        tolvaro::Log::Error(kTag, "the state file in " + stateDir + " has no usable " + key);
        return std::nullopt;
    }
    return static_cast<int>(port->as_int64());
}

const char* LevelText(tolvaro::LogLevel level) {
    switch (level) {
        case tolvaro::LogLevel::Debug:
            return "debug";
        case tolvaro::LogLevel::Info:
            return "info";
        case tolvaro::LogLevel::Warning:
            return "warning";
        case tolvaro::LogLevel::Error:
            return "error";
        case tolvaro::LogLevel::Off:
            // Off leaves the switch and takes the final return, which also covers a value outside
            // the enumeration.
            break;
    }
    return "off";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tolvaro;
    // Taken before anything else, so the seconds in the run report include parsing and startup.
    const auto started = std::chrono::steady_clock::now();
    const ParsedStart parsed =
        ParseStart(std::vector<std::string>(argv + 1, argv + argc),
                   [](const char* name) { return static_cast<const char*>(std::getenv(name)); });
    // Bad options and an unknown session name exit with 2, while an unusable state file or an
    // unfinished run gives 1.
    if (!parsed.options) {
        std::fprintf(stderr, "tolvaro: %s\n(tolvaro --help lists the options)\n",
                     parsed.error.c_str());
        return 2;
    }
    const StartOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(StartUsage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("tolvaro %s\n", ClientVersionText());
        return 0;
    }
    // Comes before the first log line that depends on the level; without the option the level is
    // left alone.
    if (options.logLevel)
        Log::OverrideLevel(options.logLevel);

    // A reference to the shared default settings, so what ApplyGate writes here is what the log
    // line below prints.
    NetManager::Settings& net = NetManager::DefaultSettings();
    std::optional<int> stateGatePort;
    if (options.devserverState) {
        stateGatePort = PortFromState(*options.devserverState, "gatePort");
        std::optional<int> content = PortFromState(*options.devserverState, "contentPort");
        // Both ports are required: with only one of them the client stops here rather than mixing
        // a local server with another address.
        if (!stateGatePort || !content)
            return 1;
        // The local server publishes the content over plain HTTP on the loopback address.
        HttpConstants::SetContentOrigin("http://127.0.0.1:" + std::to_string(*content));
    }
    ApplyGate(options, stateGatePort, net);
    // What the client goes by, options and settings resolved, in one line.
    Log::Info(kTag, std::string("Tolvaro client starting, version ") + ClientVersionText() +
                        "; gate " + net.GATE_HOST + ":" + std::to_string(net.GATE_PORT) +
                        ", content " + HttpConstants::ResServerUrlBase() + ", session " +
                        options.session + ", data folder " + DataFolder::Path().string() +
                        ", log level " +
                        (options.logLevel ? std::string(LevelText(*options.logLevel))
                                          : "info, errors only once the login scene starts"));
    // A data folder that takes no writes is told now, once, rather than by every write later.
    StorageFault::Probe(DataFolder::Path());

    ClientServices::Install();
    ClientScenes::RegisterAll();
    Engine& engine = Engine::Instance();
    std::unique_ptr<player::ScriptedRun> session = player::StartScriptedRun(options.session);
    // An empty pointer means the name matched no run. This is tested before the login scene is
    // loaded and before the timer below uses the session.
    if (!session) {
        std::fprintf(stderr, "tolvaro: --session %s: no such run, one of main, newbie, returning\n",
                     options.session.c_str());
        return 2;
    }
    SceneLoader::LoadScene(ClientScenes::kLoginScene);

    std::string timeUp;
    // Zero or a negative value sets no timer, so the loop then runs until something else ends it.
    if (options.exitAfterSeconds > 0) {
        // The lambda refers to locals of main, which stay alive until after Run() has returned.
        Timer::Post(options.exitAfterSeconds, [&engine, &session, &timeUp, &options] {
            const std::string unfinished = session->Unfinished();
            // Both conditions are needed: the run must report itself done and must name no
            // unfinished part.
            const bool ok = session->Done() && unfinished.empty();
            if (ok) {
                Log::Info(kTag, "session over, exiting");
            } else {
                // The cast drops the fraction, so 90.5 seconds reads as 90. The text stays empty
                // when the run was finished or no timer fired, and goes into the run report as it
                // is.
                timeUp = "the run's " + std::to_string(static_cast<int>(options.exitAfterSeconds)) +
                         " seconds ran out";
                Log::Error(kTag,
                           "session over before the scripted play was done; these parts "
                           "did not finish: " +
                               unfinished);
            }
            engine.Quit(ok ? 0 : 1);
        });
    }
    if (options.frameReport) {
        // Labels and measuring are set up before Run() so that the first frames are counted too.
        LabelFramesByShownScene();
        FrameCosts::Start();
    }
    int code = engine.Run();
    if (options.frameReport) {
        FrameCosts::Stop();
        // On stdout whatever the log level, for scripts/bench.sh to read.
        std::fputs(FrameCosts::Report().c_str(), stdout);
        // Pushes the report out now, ahead of the release of the services.
        std::fflush(stdout);
    }
    // Everything goes now, in the restart's order, while every service can still be reached.
    ServiceOwner::ReleaseAll();
    Log::Info(kTag, "Tolvaro client stopped");
    if (options.reportFile) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // The session object belongs to main and so can still be read after the release. A report
        // that cannot be written turns a code of 0 into 1, but an earlier failure code is kept.
        if (!player::WriteRunReport(*options.reportFile, options.session, *session, code, seconds,
                                    timeUp))
            code = code == 0 ? 1 : code;
    }
    return code;
}
