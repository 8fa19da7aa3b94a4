// Our package and message codec against the framework's own (npm pomelo-protocol on Node), on
// one corpus: a heartbeat, a small request, a 2 KB reply and a 64 KB reply. Runs both in one go
// and prints our throughput over theirs. Node and bench/node_modules (npm ci in bench/, or the
// devserver's packages) must be there; TOLVARO_NODE names another node binary.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <boost/json.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "net/MessageProtocol.h"
#include "net/PackageProtocol.h"

namespace {

using namespace tolvaro::pomelo;

struct Case {
    std::string name;
    std::string kind;  // heartbeat, request, response
    std::string route;
    uint32_t id = 0;
    boost::json::value body;
};

boost::json::value Reply(size_t approxBytes) {
    boost::json::array items;
    boost::json::object reply{{"type", "S2CSpin"}, {"errorCode", 0}, {"coins", 1234567890123}};
    size_t i = 0;
    while (boost::json::serialize(items).size() < approxBytes) {
        items.push_back(
            boost::json::object{{"itemType", static_cast<int64_t>(i % 13)},
                                {"itemCount", static_cast<int64_t>(i * 37)},
                                {"guid", "g-" + std::to_string(i)},
                                {"expiredTime", 1798675200000 + static_cast<int64_t>(i)}});
        ++i;
    }
    reply["items"] = std::move(items);
    return reply;
}

const std::vector<Case>& Corpus() {
    static const std::vector<Case> corpus = {
        {"heartbeat", "heartbeat", "", 0, nullptr},
        {"small_request", "request", "logic.slotsHandler.spin", 42,
         boost::json::object{{"bet", 1}, {"seq", 7}}},
        {"reply_2k", "response", "", 42, Reply(2 * 1024)},
        {"reply_64k", "response", "", 42, Reply(64 * 1024)},
    };
    return corpus;
}

Bytes Encode(const Case& c) {
    if (c.kind == "heartbeat")
        return PackageProtocol::encode(PackageType::PKG_HEARTBEAT);
    std::string text = boost::json::serialize(c.body);
    MessageProtocol::Frame frame;
    frame.type = c.kind == "request" ? MessageType::MSG_REQUEST : MessageType::MSG_RESPONSE;
    frame.id = c.id;
    frame.route = c.route;
    frame.payload = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return PackageProtocol::encode(PackageType::PKG_DATA, MessageProtocol::encodeFrame(frame));
}

size_t Decode(const Bytes& wire, bool heartbeat) {
    auto package = PackageProtocol::decode(wire);
    if (!package)
        return 0;
    if (heartbeat)
        return static_cast<size_t>(package->type);
    std::string error;
    auto frame = MessageProtocol::decodeFrame(package->body, error);
    if (!frame)
        return 0;
    boost::system::error_code ec;
    auto value =
        boost::json::parse(std::string_view(reinterpret_cast<const char*>(frame->payload.data()),
                                            frame->payload.size()),
                           ec);
    return ec ? 0 : value.as_object().size();
}

void BM_Encode(benchmark::State& state, const Case* c) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Encode(*c));
    state.SetItemsProcessed(state.iterations());
}

void BM_Decode(benchmark::State& state, const Case* c) {
    Bytes wire = Encode(*c);
    bool heartbeat = c->kind == "heartbeat";
    for (auto _ : state)
        benchmark::DoNotOptimize(Decode(wire, heartbeat));
    state.SetItemsProcessed(state.iterations());
}

// Keeps each run's operations per second for the comparison.
class Collector : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> opsPerSecond;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.real_accumulated_time > 0)
                opsPerSecond[run.benchmark_name()] =
                    static_cast<double>(run.iterations) / run.real_accumulated_time;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

std::optional<boost::json::object> RunNode() {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(TOLVARO_SOURCE_DIR) / "bench";
    fs::path corpusFile =
        fs::temp_directory_path() / ("pomelo_codec_corpus_" + std::to_string(getpid()) + ".json");
    {
        boost::json::array corpus;
        for (const auto& c : Corpus()) {
            corpus.push_back(boost::json::object{{"name", c.name},
                                                 {"kind", c.kind},
                                                 {"route", c.route},
                                                 {"id", c.id},
                                                 {"body", c.body}});
        }
        std::ofstream(corpusFile) << boost::json::serialize(corpus);
    }
    const char* node = std::getenv("TOLVARO_NODE");
    std::string command = std::string(node ? node : "node") + " '" +
                          (dir / "pomelo_codec_bench.js").string() + "' '" + corpusFile.string() +
                          "'";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        if (pclose(pipe) != 0)
            output.clear();
    }
    std::filesystem::remove(corpusFile);
    boost::system::error_code ec;
    auto value = boost::json::parse(output, ec);
    if (ec || !value.is_object())
        return std::nullopt;
    return value.as_object();
}

}  // namespace

int main(int argc, char** argv) {
    for (const auto& c : Corpus()) {
        benchmark::RegisterBenchmark(("encode/" + c.name).c_str(), BM_Encode, &c);
        benchmark::RegisterBenchmark(("decode/" + c.name).c_str(), BM_Decode, &c);
    }
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    auto theirs = RunNode();
    if (!theirs) {
        std::cerr << "pomelo-protocol on Node did not run: install node and run npm ci in bench/\n";
        return 1;
    }
    std::printf("\n%-14s %-7s %14s %14s %8s\n", "case", "op", "ours ops/s", "node ops/s", "ratio");
    for (const auto& c : Corpus()) {
        const auto* entry = theirs->if_contains(c.name);
        for (const char* op : {"encode", "decode"}) {
            auto it = collector.opsPerSecond.find(std::string(op) + "/" + c.name);
            const auto* node =
                entry && entry->is_object() ? entry->as_object().if_contains(op) : nullptr;
            if (it == collector.opsPerSecond.end() || !node || !node->is_number())
                continue;
            double their = node->to_number<double>();
            std::printf("%-14s %-7s %14.0f %14.0f %7.2fx\n", c.name.c_str(), op, it->second, their,
                        their > 0 ? it->second / their : 0.0);
        }
    }
    return 0;
}
