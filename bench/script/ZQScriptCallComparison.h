#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "script/ZQScriptController.h"

namespace zqbench {

// Runs a script loop of `calls` calls of each expression, in turn in every iteration, and
// reports the first's rate and its time as a ratio to the second's (the floor).
inline void compareScriptCalls(benchmark::State& state, ZQScriptController& host, int calls,
                               const std::string& measured, const std::string& floor) {
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const std::string loop = "for (var i = 0; i < " + std::to_string(calls) + "; ++i) ";
    double mine = 0.0, bare = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        host.evaluateScript(loop + measured + ";");
        const auto middle = Clock::now();
        host.evaluateScript(loop + floor + ";");
        const auto end = Clock::now();
        mine += seconds(middle - start);
        bare += seconds(end - middle);
        state.SetIterationTime(seconds(middle - start));
    }
    state.counters["calls_per_s"] = calls * static_cast<double>(state.iterations()) / mine;
    state.counters["bare_calls_per_s"] = calls * static_cast<double>(state.iterations()) / bare;
    state.counters["ratio_to_bare"] = mine / bare;
}

}  // namespace zqbench
