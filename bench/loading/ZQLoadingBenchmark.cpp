// Loading a generated game of 12,500, 50,000 and 100,000 fixture models (trees of three,
// with their values, links and sound references), loose and from a package, beside the
// bare decode of the same files: every data file read (for the package: decrypted and
// inflated) and every object unpacked, with no models made. The ratio of the two is the
// loader's own cost; it should stay the same at every size, as loading grows linearly.
//
// Warm: loads repeated in one process. Each iteration of a Load benchmark also runs the
// bare decode once, untimed, right after its load, and reports the median of the ratios of
// the pairs ("x_bare"): the machine's load changes both of a pair alike.
// Cold: each iteration is a fresh process that loads once, as the player does; it reports
// the resident memory the run took at its peak and kept at its end (per model), and the
// page faults that brought it in. A first touch of fresh memory costs what the machine's
// other work leaves of its memory bandwidth, so one run in a busy moment can take twice as
// long: the ratio is that of the medians of the loads and of the bare decodes, and the lowest
// and highest ratios of single pairs show how far one run may stray.
// The resident memory is counted from the moment the load starts: memory made present
// before (the loading screen's models, read first) is not in it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/loading/ZQBenchGames.h"
#include "bench/loading/ZQColdRun.h"
#include "bench/loading/ZQLoadingPasses.h"

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void loadWarm(benchmark::State& state, bool package) {
    const ZQBenchGame& game = zqBenchGame(static_cast<int>(state.range(0)));
    ZQLoadPass load(game, package);
    // The first load of the process is a cold one (its memory is fresh); warm figures start
    // from the second.
    load.run();
    zqBareDecode(game, package);
    std::vector<double> ratios;
    double bareSeconds = 0;
    size_t models = 0;
    for (auto _ : state) {
        const ZQPassTime loaded = load.run();
        state.SetIterationTime(loaded.seconds);
        models = loaded.count;
        const double bare = zqBareDecode(game, package).seconds;
        bareSeconds += bare;
        ratios.push_back(loaded.seconds / bare);
    }
    if (load.failed()) state.SkipWithError("loading failed");
    state.counters["models"] = static_cast<double>(models);
    state.counters["bare_ms"] = bareSeconds * 1000.0 / static_cast<double>(state.iterations());
    state.counters["x_bare"] = median(ratios);
}

void bareWarm(benchmark::State& state, bool package) {
    const ZQBenchGame& game = zqBenchGame(static_cast<int>(state.range(0)));
    size_t objects = 0;
    for (auto _ : state) {
        const ZQPassTime bare = zqBareDecode(game, package);
        state.SetIterationTime(bare.seconds);
        objects = bare.count;
    }
    state.counters["objects"] = static_cast<double>(objects);
}

// A cold load and a cold bare decode in turn, each in its own fresh process.

void loadCold(benchmark::State& state, bool package) {
    const ZQBenchGame& game = zqBenchGame(static_cast<int>(state.range(0)));
    std::vector<double> loadSeconds, bareSeconds, pairRatios;
    double peak = 0, retained = 0, barePeak = 0, faults = 0, bareFaults = 0;
    size_t models = 0;
    for (auto _ : state) {
        const ZQColdResult loaded = zqRunCold(game, package, false);
        const ZQColdResult bare = zqRunCold(game, package, true);
        if (!loaded.ok || !bare.ok) {
            state.SkipWithError("the cold run failed");
            return;
        }
        state.SetIterationTime(loaded.seconds);
        loadSeconds.push_back(loaded.seconds);
        bareSeconds.push_back(bare.seconds);
        pairRatios.push_back(loaded.seconds / bare.seconds);
        peak = std::max(peak, static_cast<double>(loaded.peakBytes));
        retained = static_cast<double>(loaded.retainedBytes);
        barePeak = std::max(barePeak, static_cast<double>(bare.peakBytes));
        faults += static_cast<double>(loaded.pageFaults);
        bareFaults += static_cast<double>(bare.pageFaults);
        models = loaded.count;
    }
    state.counters["models"] = static_cast<double>(models);
    state.counters["median_ms"] = median(loadSeconds) * 1000.0;
    state.counters["bare_median_ms"] = median(bareSeconds) * 1000.0;
    state.counters["x_bare"] = median(loadSeconds) / median(bareSeconds);
    // How far single runs stray: the lowest and highest ratio of a load to the bare decode
    // run right after it.
    state.counters["x_bare_low"] = *std::min_element(pairRatios.begin(), pairRatios.end());
    state.counters["x_bare_high"] = *std::max_element(pairRatios.begin(), pairRatios.end());
    state.counters["peak_MB"] = peak / kMegabyte;
    state.counters["bare_peak_MB"] = barePeak / kMegabyte;
    state.counters["B_per_model"] = retained / static_cast<double>(models);
    state.counters["faults"] = faults / static_cast<double>(state.iterations());
    state.counters["bare_faults"] = bareFaults / static_cast<double>(state.iterations());
}

void bareCold(benchmark::State& state, bool package) {
    const ZQBenchGame& game = zqBenchGame(static_cast<int>(state.range(0)));
    double peak = 0, faults = 0;
    for (auto _ : state) {
        const ZQColdResult bare = zqRunCold(game, package, true);
        if (!bare.ok) {
            state.SkipWithError("the cold run failed");
            return;
        }
        state.SetIterationTime(bare.seconds);
        peak = std::max(peak, static_cast<double>(bare.peakBytes));
        faults += static_cast<double>(bare.pageFaults);
    }
    state.counters["peak_MB"] = peak / kMegabyte;
    state.counters["faults"] = faults / static_cast<double>(state.iterations());
}

void BM_LoadLoose(benchmark::State& state) { loadWarm(state, false); }
void BM_BareLoose(benchmark::State& state) { bareWarm(state, false); }
void BM_LoadPackage(benchmark::State& state) { loadWarm(state, true); }
void BM_BarePackage(benchmark::State& state) { bareWarm(state, true); }
void BM_LoadLooseCold(benchmark::State& state) { loadCold(state, false); }
void BM_BareLooseCold(benchmark::State& state) { bareCold(state, false); }
void BM_LoadPackageCold(benchmark::State& state) { loadCold(state, true); }
void BM_BarePackageCold(benchmark::State& state) { bareCold(state, true); }

#define ZQ_LOADING_SIZES Arg(12500)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()
BENCHMARK(BM_LoadLoose)->ZQ_LOADING_SIZES;
BENCHMARK(BM_BareLoose)->ZQ_LOADING_SIZES;
BENCHMARK(BM_LoadPackage)->ZQ_LOADING_SIZES;
BENCHMARK(BM_BarePackage)->ZQ_LOADING_SIZES;
// A fresh process per iteration: a few, whatever their time.
BENCHMARK(BM_LoadLooseCold)->ZQ_LOADING_SIZES->Iterations(11);
BENCHMARK(BM_BareLooseCold)->ZQ_LOADING_SIZES->Iterations(5);
BENCHMARK(BM_LoadPackageCold)->ZQ_LOADING_SIZES->Iterations(11);
BENCHMARK(BM_BarePackageCold)->ZQ_LOADING_SIZES->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (zqColdChildMain(argc, argv)) return 0;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
