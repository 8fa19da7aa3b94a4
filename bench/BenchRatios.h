#pragma once

// The closing lines every benchmark prints: one line per ratio, in a form scripts/bench.sh
// collects into one table ("ratio | what | value | goal | met").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace tolvaro::bench {

// Keeps each benchmark's median real time per iteration (nanoseconds), or its only run's when
// it ran without repetitions, and prints the usual console table.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            const double ns = run.GetAdjustedRealTime() * Scale(run.time_unit);
            const std::string name = NameOf(run);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                _median[name] = ns;
            else if (run.run_type == Run::RT_Iteration)
                _single[name] = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Nanoseconds per iteration; 0 when the benchmark did not run.
    double Nanoseconds(const std::string& name) const {
        if (auto it = _median.find(name); it != _median.end())
            return it->second;
        auto it = _single.find(name);
        return it == _single.end() ? 0.0 : it->second;
    }

    // "name" or "name/argument", without the run settings Google Benchmark appends.
    static std::string NameOf(const Run& run) {
        const auto& name = run.run_name;
        return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
    }

  private:
    static double Scale(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond:
                return 1e9;
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kMicrosecond:
                return 1e3;
            case benchmark::kNanosecond:
                return 1.0;
        }
        return 1.0;
    }

    std::map<std::string, double> _median;
    std::map<std::string, double> _single;
};

// Two decimals, or six for a small share of a budget.
inline std::string FormatRatio(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value >= 0.1 ? "%.2fx" : "%.6fx", value);
    return text;
}

// A ratio where more is better (ours faster by that factor) must reach `goal`; one where less is
// better (a cost against its baseline) must stay at or below it. A ratio that could not be
// measured is printed as missing.
inline void PrintRatio(const std::string& what, double value, double goal, bool moreIsBetter) {
    if (!(value > 0)) {
        std::printf("ratio | %s | - | %s %.2fx | not measured\n", what.c_str(),
                    moreIsBetter ? ">=" : "<=", goal);
        return;
    }
    const bool met = moreIsBetter ? value >= goal : value <= goal;
    std::printf("ratio | %s | %s | %s %.2fx | %s\n", what.c_str(), FormatRatio(value).c_str(),
                moreIsBetter ? ">=" : "<=", goal, met ? "met" : "missed");
}

// A ratio shown for comparison, without a goal.
inline void PrintInfo(const std::string& what, double value) {
    if (value > 0)
        std::printf("ratio | %s | %s | - | -\n", what.c_str(), FormatRatio(value).c_str());
    else
        std::printf("ratio | %s | - | - | not measured\n", what.c_str());
}

}  // namespace tolvaro::bench
