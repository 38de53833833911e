#pragma once

#include <cstddef>
#include <string>

#include "bench/loading/ZQBenchGames.h"

// A cold run: one load (or one bare decode) as the first thing a fresh process does, as
// the player loads once per start. The benchmark program starts itself again with the
// arguments below; the child measures itself and reports on its standard output.
struct ZQColdResult {
    bool ok = false;
    double seconds = 0;
    size_t count = 0;           // models registered, or objects unpacked
    size_t peakBytes = 0;       // the most resident memory above the start of the run
    size_t retainedBytes = 0;   // resident memory above the start, at its end
    size_t pageFaults = 0;      // pages the run's memory was faulted in by
};

ZQColdResult zqRunCold(const ZQBenchGame& game, bool package, bool bare);

// The child's side: when the arguments ask for a cold run, does it, prints the result and
// returns true; the program then exits.
bool zqColdChildMain(int argc, char** argv);
