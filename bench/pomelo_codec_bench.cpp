// Our package and message codec against the framework's own (npm pomelo-protocol on Node), on
// one corpus: a heartbeat, a small request, a 2 KB reply and a 64 KB reply. Each case is timed
// twice on both sides: the framing alone (a body already in bytes wrapped into a package, or a
// package taken apart down to its body bytes) and with the JSON text written or parsed, as the
// client sends and receives. Also times our encoding of a 1 MB and a 4 MB request body, whose
// cost per byte should not grow with the size. Prints the ratios last. Node and
// bench/node_modules (npm ci in bench/, or the devserver's packages) must be there; TOLVARO_NODE
// names another node binary.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <boost/json.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "BenchRatios.h"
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
    size_t bytes = 2;
    for (size_t i = 0; bytes < approxBytes; ++i) {
        boost::json::object item{{"itemType", static_cast<int64_t>(i % 13)},
                                 {"itemCount", static_cast<int64_t>(i * 37)},
                                 {"guid", "g-" + std::to_string(i)},
                                 {"expiredTime", 1798675200000 + static_cast<int64_t>(i)}};
        bytes += boost::json::serialize(item).size() + 1;
        items.push_back(std::move(item));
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

constexpr int kRounds = 5;

std::span<const uint8_t> View(const std::string& text) {
    return std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

MessageProtocol::Frame FrameOf(const Case& c, std::span<const uint8_t> payload) {
    MessageProtocol::Frame frame;
    frame.type = c.kind == "request" ? MessageType::MSG_REQUEST : MessageType::MSG_RESPONSE;
    frame.id = c.id;
    frame.route = c.route;
    frame.payload = payload;
    return frame;
}

// A body already in bytes, wrapped into a package; the heartbeat built anew each time on both
// sides.
void BM_FrameEncode(benchmark::State& state, const Case* c) {
    const std::string text = boost::json::serialize(c->body);
    const auto frame = FrameOf(*c, View(text));
    for (auto _ : state) {
        if (c->kind == "heartbeat")
            benchmark::DoNotOptimize(PackageProtocol::encode(PackageType::PKG_HEARTBEAT));
        else
            benchmark::DoNotOptimize(MessageProtocol::encodePackage(frame));
    }
}

// The JSON body written into its package, as the client sends a request; the heartbeat the
// client keeps built, against the other side's kept one.
void BM_Encode(benchmark::State& state, const Case* c) {
    MessageProtocol protocol;
    const auto frame = FrameOf(*c, {});
    for (auto _ : state) {
        if (c->kind == "heartbeat")
            benchmark::DoNotOptimize(PackageProtocol::heartbeat().data());
        else if (c->kind == "request")
            benchmark::DoNotOptimize(protocol.encodePackage(c->route, c->id, c->body));
        else
            benchmark::DoNotOptimize(MessageProtocol::encodePackage(frame, c->body));
    }
}

Bytes Wire(const Case& c) {
    if (c.kind == "heartbeat")
        return PackageProtocol::encode(PackageType::PKG_HEARTBEAT);
    const std::string text = boost::json::serialize(c.body);
    return MessageProtocol::encodePackage(FrameOf(c, View(text)));
}

// A package taken apart down to the bytes of its body.
void BM_FrameDecode(benchmark::State& state, const Case* c) {
    const Bytes wire = Wire(*c);
    std::string error;
    for (auto _ : state) {
        auto package = PackageProtocol::decode(wire);
        if (c->kind == "heartbeat") {
            benchmark::DoNotOptimize(package->type);
            continue;
        }
        auto frame = MessageProtocol::decodeFrame(package->body, error);
        benchmark::DoNotOptimize(frame->payload.size());
    }
}

// The same with the body parsed, as the client handles a received package: a response to a
// request it sent (the request is recorded anew each time, which the other side does not pay).
// Not timed for the small request, which only ever travels to the server.
void BM_Decode(benchmark::State& state, const Case* c) {
    const Bytes wire = Wire(*c);
    MessageProtocol protocol;
    const boost::json::value none = boost::json::object();
    std::string error;
    size_t keys = 0;
    const std::function<void(const Message&)> handle = [&keys](const Message& message) {
        keys += message.data.is_object() ? message.data.get_object().size() : 0;
    };
    for (auto _ : state) {
        auto package = PackageProtocol::decode(wire);
        if (c->kind == "heartbeat") {
            benchmark::DoNotOptimize(package->type);
            continue;
        }
        if (c->kind == "response")
            protocol.encode("logic.slotsHandler.spin", c->id, none);
        protocol.decode(package->body, error, handle);
    }
    benchmark::DoNotOptimize(keys);
}

// The floor of a JSON decode: the best parse Boost.JSON offers of the same body text, with a
// parser kept from one parse to the next and the tree on a monotonic buffer, let go of without
// a walk. Framing and decode together are held against it.
void BM_ParseFloor(benchmark::State& state, const Case* c) {
    const std::string text = boost::json::serialize(c->body);
    boost::json::parser parser;
    std::vector<unsigned char> buffer(text.size() * 8 + 64 * 1024);
    size_t keys = 0;
    for (auto _ : state) {
        boost::json::monotonic_resource memory(buffer.data(), buffer.size());
        parser.reset(&memory);
        parser.write(text);
        const boost::json::value tree = parser.release();
        keys += tree.is_object() ? tree.get_object().size() : 0;
    }
    benchmark::DoNotOptimize(keys);
}

// A request whose JSON body is about `bytes` long; reports the encoded bytes per iteration.
void BM_EncodeLarge(benchmark::State& state) {
    const auto body = Reply(static_cast<size_t>(state.range(0)));
    MessageProtocol protocol;
    size_t bytes = 0;
    for (auto _ : state) {
        Bytes package = protocol.encodePackage("logic.playerHandler.save", 1, body);
        bytes = package.size();
        benchmark::DoNotOptimize(package.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

std::map<std::string, double>& LargeBytes() {
    static std::map<std::string, double> bytes;
    return bytes;
}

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
                          "' 0.2 1";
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

// Keeps the encoded size of the large bodies for the cost per byte.
class Reporter : public tolvaro::bench::MedianReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (auto it = run.counters.find("bytes"); it != run.counters.end() && it->second > 0)
                LargeBytes()[NameOf(run)] = it->second;
        MedianReporter::ReportRuns(runs);
    }
};

double Median(std::vector<double> values) {
    std::erase_if(values, [](double v) { return !(v > 0); });
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

// Rounds of our runs and theirs in turn; each ratio is the median of the rounds' own ratios, so
// that a drift of the shared machine's speed hits both sides of each ratio alike.
int main(int argc, char** argv) {
    for (const auto& c : Corpus()) {
        using Bench = void (*)(benchmark::State&, const Case*);
        const std::pair<const char*, Bench> ops[] = {{"frame_encode", BM_FrameEncode},
                                                     {"frame_decode", BM_FrameDecode},
                                                     {"encode", BM_Encode},
                                                     {"decode", BM_Decode}};
        for (auto [op, fn] : ops) {
            if (fn == BM_Decode && c.kind == "request")
                continue;
            benchmark::RegisterBenchmark((std::string(op) + "/" + c.name).c_str(), fn, &c)
                ->MinTime(0.1);
        }
        if (c.kind == "response")
            benchmark::RegisterBenchmark(("parse_floor/" + c.name).c_str(), BM_ParseFloor, &c)
                ->MinTime(0.1);
    }
    benchmark::RegisterBenchmark("encode_large", BM_EncodeLarge)
        ->Arg(1 << 20)
        ->Arg(4 << 20)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);

    std::map<std::string, std::vector<double>> rounds;
    bool nodeRan = false;
    for (int round = 0; round < kRounds; ++round) {
        Reporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        auto theirs = RunNode();
        nodeRan = nodeRan || theirs.has_value();
        // Ours over theirs in operations per second, that is their time over ours.
        for (const auto& c : Corpus()) {
            const auto* entry = theirs ? theirs->if_contains(c.name) : nullptr;
            for (const char* op : {"frame_encode", "frame_decode", "encode", "decode"}) {
                const double ours = reporter.Nanoseconds(std::string(op) + "/" + c.name);
                const auto* node =
                    entry && entry->is_object() ? entry->as_object().if_contains(op) : nullptr;
                const double their = node && node->is_number() ? node->to_number<double>() : 0;
                rounds[std::string(op) + "/" + c.name].push_back(
                    ours > 0 && their > 0 ? 1e9 / ours / their : 0.0);
            }
        }
        for (const auto& c : Corpus()) {
            if (c.kind != "response")
                continue;
            const double floor = reporter.Nanoseconds("parse_floor/" + c.name);
            const double decode = reporter.Nanoseconds("decode/" + c.name);
            rounds["floor/" + c.name].push_back(floor > 0 ? decode / floor : 0.0);
        }
        auto perByte = [&](const std::string& name) {
            const double bytes = LargeBytes()[name];
            return bytes > 0 ? reporter.Nanoseconds(name) / bytes : 0.0;
        };
        const double small = perByte("encode_large/1048576");
        rounds["large"].push_back(small > 0 ? perByte("encode_large/4194304") / small : 0.0);
    }
    benchmark::Shutdown();
    if (!nodeRan)
        std::cerr << "pomelo-protocol on Node did not run: install node and run npm ci in bench/\n";

    auto speedup = [&](const std::string& op, const Case& c) {
        return Median(rounds[op + "/" + c.name]);
    };
    using tolvaro::bench::PrintRatio;
    std::printf("\n%d rounds of both sides in turn; medians of the rounds' ratios:\n", kRounds);
    // At four bytes both sides' cost is the allocation of the package or the reading of a kept
    // one, not the framing that the 10x goal of the other rows is about.
    for (const auto& c : Corpus()) {
        if (c.kind == "heartbeat")
            PrintRatio("heartbeat encode, built each time on both sides (ours/node speed)",
                       speedup("frame_encode", c), 2.0, true);
        else
            PrintRatio("framing encode " + c.name + " (ours/node speed)",
                       speedup("frame_encode", c), 10.0, true);
    }
    for (const auto& c : Corpus())
        PrintRatio("framing decode " + c.name + " (ours/node speed, kept)",
                   speedup("frame_decode", c), 10.0, true);
    for (const auto& c : Corpus()) {
        if (c.kind == "response")
            PrintRatio("framing+JSON decode " + c.name + " (ours/node speed)", speedup("decode", c),
                       2.0, true);
    }
    for (const auto& c : Corpus()) {
        if (c.kind == "response")
            PrintRatio("framing+JSON decode " + c.name + " / best Boost.JSON parse",
                       Median(rounds["floor/" + c.name]), 1.1, false);
    }
    // A kept heartbeat is read, not built, on both sides: a nanosecond or so of loop and call,
    // shown beside the built one for reading, with no goal of its own.
    for (const auto& c : Corpus()) {
        if (c.kind == "heartbeat")
            tolvaro::bench::PrintInfo(
                "heartbeat encode, kept built on both sides (ours/node speed)",
                speedup("encode", c));
        else
            tolvaro::bench::PrintInfo("framing+JSON encode " + c.name + " (ours/node speed)",
                                      speedup("encode", c));
    }
    PrintRatio("4 MB body encode per byte / 1 MB body", Median(rounds["large"]), 1.2, false);
    return 0;
}
