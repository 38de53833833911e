#pragma once

#include <cstddef>

#include <js/TypeDecls.h>

// Large blocks the engine takes from the C allocator while a game's script runs count
// against an allowance from the first byte.
//
// The engine takes the storage of buffers, typed arrays, array elements and long strings
// straight from malloc, calloc and realloc, with no hook of its own, and some single steps
// of a script allocate as much as they are asked for before the script runs on (`slice`, a
// typed array made from another, a string repeated): a bound looked at between steps, as
// the watchdog's is, comes too late for them. So the engine library's calls to those
// functions pass through here. While the gate is open on the script's thread, a block of
// 64 KiB or more is charged, and one beyond what is left of the allowance is refused: the
// engine then throws its "out of memory" error, which a script may catch. Large blocks the
// engine frees on that thread give their bytes back. Other threads, and the script's thread
// while no script runs, pass straight through.
//
// Garbage counts until it is collected, and the gate cannot collect inside an allocation:
// once the charges pass half the allowance it asks the engine for an interrupt, and the host
// collects and sets the allowance again there, at the script's next loop turn or call.
class ZQScriptAllocationGate {
public:
    // Puts the gate between the engine library and the C allocator, once for the process
    // (later calls answer as the first did). False when the library's imports cannot be
    // rewritten: then only the watchdog's checks bound the scripts.
    static bool install();

    // Opens the gate on the calling thread for the scripts of `cx`, or closes it.
    static void open(JSContext* cx);
    static void close();
    // Sets what the engine may still take in large blocks: the bound less what the scripts
    // hold. The charges start afresh.
    static void setAllowance(size_t bytes);
    // Whether the charges since the allowance was set have passed half of it (then the host
    // is to collect and set it again).
    static bool underPressure();

    // While one lives, the gate is closed on its thread: the host's own collections may
    // take what they need.
    class Pause {
    public:
        Pause();
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        JSContext* m_context;
    };
};
