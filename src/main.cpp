#include <cstdlib>
#include <string>
#include <string_view>

#include "core/ClientVersion.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Timer.h"

namespace {

struct Options {
    double exitAfterSeconds = 0;  // 0: run until the session ends by itself
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg(argv[i]);
        if (arg == "--exit-after-seconds" && i + 1 < argc) {
            char* end = nullptr;
            options.exitAfterSeconds = std::strtod(argv[++i], &end);
            if (end == argv[i] || options.exitAfterSeconds < 0)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tolvaro;
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        Log::Error("Main", "usage: tolvaro [--exit-after-seconds N]");
        return 2;
    }
    Engine& engine = Engine::Instance();
    Log::Info("Main", std::string("Tolvaro client starting, version ") + ClientVersionText());
    double exitAfter = options.exitAfterSeconds > 0 ? options.exitAfterSeconds : 1.0;
    Timer::Delay(exitAfter, [&engine] {
        Log::Info("Main", "session over, exiting");
        engine.Quit(0);
    });
    int code = engine.Run();
    Log::Info("Main", "Tolvaro client stopped");
    return code;
}
