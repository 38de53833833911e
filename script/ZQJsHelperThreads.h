#pragma once

#include <cstddef>

// The engine's background work (parts of garbage collection, compiling hot scripts to
// machine code, freeing) runs on helper threads. Left to itself the engine starts one
// helper for every processor as the first context is made; a game's scripts keep at most a
// couple of them busy, and each idle helper holds a stack and its own malloc arena.
// Instead the engine hands its work to this small pool, whose threads start only when
// there is work, up to kZQJsHelperThreads of them, and then wait for more.
constexpr size_t kZQJsHelperThreads = 2;
// The name the pool's threads show (in /proc, debuggers and profilers).
constexpr const char* kZQJsHelperThreadName = "script helper";

// Gives the engine's background work to the pool. Called once, after JS_Init and before the
// first context; later calls change nothing. The pool lives to the end of the process (the
// engine may hand it work until it shuts down).
void zqJsUseHelperThreadPool();
