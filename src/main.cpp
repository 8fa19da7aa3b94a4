#include <boost/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "core/ClientScenes.h"
#include "core/ClientServices.h"
#include "core/ClientVersion.h"
#include "core/GameManager.h"
#include "core/LoginSceneController.h"
#include "core/SceneManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/Timer.h"
#include "engine/ui/Input.h"
#include "net/NetManager.h"
#include "net/PomeloConnection.h"
#include "profile/HProfileManager.h"
#include "slot/HPirateSpinLayer.h"
#include "slot/SlotManager.h"

namespace {

constexpr const char* kTag = "Main";
constexpr const char* kGuestButton = "LoginUI/LoginNode/BtnGuest";

struct Options {
    double exitAfterSeconds = 0;  // 0: run until stopped
    std::optional<std::string> gateHost;
    std::optional<int> gatePort;
    std::optional<std::string> devserverState;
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
        } else {
            return false;
        }
    }
    return true;
}

// The gate port from a local server's state file (STATE_DIR/devserver.json).
std::optional<int> GatePortFromState(const std::string& stateDir) {
    std::ifstream in(stateDir + "/devserver.json");
    if (!in) {
        tolvaro::Log::Error(kTag, "no state file in " + stateDir);
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    boost::system::error_code ec;
    boost::json::value state = boost::json::parse(text, ec);
    const boost::json::object* object = ec ? nullptr : state.if_object();
    const boost::json::value* port = object ? object->if_contains("gatePort") : nullptr;
    if (!port || !port->is_int64() || port->as_int64() <= 0 || port->as_int64() > 65535) {
        tolvaro::Log::Error(kTag, "the state file in " + stateDir + " has no usable gatePort");
        return std::nullopt;
    }
    return static_cast<int>(port->as_int64());
}

bool InPlayerScene() {
    using namespace tolvaro;
    if (!SceneManager::HasInstance())
        return false;
    IScene* current = SceneManager::Instance().GetCurrScene();
    return current && current->Type() == SceneType::Player;
}

// Plays the part of the player in a headless run: taps the guest button when the login
// buttons show, then visits the pet room and comes back to the island behind the curtain.
class ScriptedPlayer {
  public:
    void Tick() {
        using namespace tolvaro;
        auto* login = SceneLoader::FindComponent<LoginSceneController>();
        if (!_tapped && login && login->LoginNodeShown()) {
            Log::Info(kTag, "the player taps the guest button");
            _tapped = Input::Tap(kGuestButton);
            if (!_tapped)
                Log::Error(kTag, "the guest button did not take the tap: " + Input::LastMiss());
        }
        if (_step == 0 && InPlayerScene() && !SceneManager::Instance().loadingInfo().NextScene) {
            _step = 1;
            Log::Info(kTag, "the player scene is shown; the player opens the pet room");
            Timer::Delay(1.0, [] { GameManager::Instance().SwitchToPet(); });
        } else if (_step == 1 && SceneManager::HasInstance() &&
                   SceneManager::Instance().GetCurrScene() &&
                   SceneManager::Instance().GetCurrScene()->Type() == SceneType::Pet) {
            _step = 2;
            Log::Info(kTag, "the player goes back to the island");
            Timer::Delay(1.0, [] { SceneManager::Instance().SwitchBack(); });
        } else if (_step == 2 && InPlayerScene()) {
            _step = 3;
            Log::Info(kTag, "back in the player scene; the player spins the slot");
        } else if (_step == 3) {
            Spin();
        }
    }
    bool Done() const { return _step == 4; }

  private:
    static constexpr int kSpins = 4;

    // One spin at a time: press when the slot is ready, log the outcome once it is ready again.
    void Spin() {
        using namespace tolvaro;
        SlotManager* slot = SlotManager::Current();
        HPirateSpinLayer* layer = slot ? slot->spinController() : nullptr;
        if (!layer || layer->getSlotState() != HSlotState::ready || !slot->clickEnabled())
            return;
        auto& profile = HProfileManager::Instance();
        if (_spinning) {
            _spinning = false;
            ++_spins;
            std::string result = "no result";
            if (const auto& r = layer->spinResult())
                result = "item type " + std::to_string(static_cast<int>(r->item.itemType)) + " x" +
                         std::to_string(r->item.itemCount) + " at bet " + std::to_string(r->bet) +
                         " (\"" + slot->ResultText() + "\")";
            Log::Info(kTag, "spin " + std::to_string(_spins) + ": " + result + "; coins " +
                                std::to_string(profile.Coins()) + ", spins " +
                                std::to_string(profile.Spins()));
        }
        if (_spins >= kSpins) {
            _step = 4;
            Log::Info(kTag, "the player is done spinning");
            return;
        }
        if (!layer->CanSpin()) {
            Log::Warning(kTag, "no spins left for the bet");
            _step = 4;
            return;
        }
        layer->Spin();
        _spinning = layer->getSlotState() == HSlotState::spinning;
    }

    bool _tapped = false;
    int _step = 0;
    int _spins = 0;
    bool _spinning = false;
};

}  // namespace

int main(int argc, char** argv) {
    using namespace tolvaro;
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        Log::Error(kTag,
                   "usage: tolvaro [--exit-after-seconds N] [--gate-host HOST] "
                   "[--gate-port PORT] [--devserver-state STATE_DIR]");
        return 2;
    }
    Log::Info(kTag, std::string("Tolvaro client starting, version ") + ClientVersionText());

    NetManager::Settings& net = NetManager::DefaultSettings();
    net.connectionFactory = PomeloConnection::Factory();
    if (options.devserverState) {
        std::optional<int> port = GatePortFromState(*options.devserverState);
        if (!port)
            return 1;
        net.GATE_PORT = *port;
    }
    if (options.gateHost)
        net.GATE_HOST = *options.gateHost;
    if (options.gatePort)
        net.GATE_PORT = *options.gatePort;
    Log::Info(kTag, "gate " + net.GATE_HOST + ":" + std::to_string(net.GATE_PORT));

    ClientServices::Install();
    ClientScenes::RegisterAll();
    Engine& engine = Engine::Instance();
    ScriptedPlayer player;
    engine.AddHook(Engine::Phase::EndOfFrame, [&player] { player.Tick(); });
    SceneLoader::LoadScene(ClientScenes::kLoginScene);

    if (options.exitAfterSeconds > 0) {
        Timer::Delay(options.exitAfterSeconds, [&engine, &player] {
            const bool ok = player.Done();
            if (ok)
                Log::Info(kTag, "session over, exiting");
            else
                Log::Error(kTag,
                           "session over before the scripted play (player scene, pet room, spins) "
                           "was done");
            engine.Quit(ok ? 0 : 1);
        });
    }
    int code = engine.Run();
    Log::Info(kTag, "Tolvaro client stopped");
    return code;
}
