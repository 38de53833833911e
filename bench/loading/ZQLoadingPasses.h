#pragma once

#include <cstddef>

#include "bench/loading/ZQBenchGames.h"

// The two things measured side by side, each run whole on one game in one form (loose
// files or the package), with the working folder set to the game's folder.
//
// The load: the key table and the start-up preload are read first, untimed, as on the
// main thread before the loader thread starts; then every step of both passes, timed.
// The bare decode of the same files: each data file read (for the package: decrypted and
// inflated) and every object unpacked into one reused msgpack object, with no models made.
// Times are the process's CPU time (user and system), so other work on a busy machine does
// not count.
struct ZQPassTime {
    double seconds = 0;
    size_t count = 0;  // models registered, or objects unpacked
};

class ZQLoadPass {
public:
    ZQLoadPass(const ZQBenchGame& game, bool package);
    ~ZQLoadPass();
    // Drops the models of the last run (untimed) and loads the game again.
    ZQPassTime run();
    bool failed() const { return m_failed; }

private:
    bool m_package;
    bool m_failed = false;
};

ZQPassTime zqBareDecode(const ZQBenchGame& game, bool package);
