#pragma once

#include <string>

namespace zqbench {

// The engine's process and LÖVE's run with the same fixed malloc thresholds, so that what
// a frame costs does not hang on what each process happened to allocate before it.
//
// Why: Mesa's software renderer takes large temporary blocks on the drawing thread every
// frame, larger with more vertices (their pages come to about 4 MiB a frame at 10,000
// sprites). glibc serves a block above its mmap
// threshold with a fresh mapping and unmaps it when freed: every frame then faults those
// pages in again, and each unmapping interrupts the processors running the renderer's
// threads. The threshold starts at 128 KiB and rises only once a process frees a block
// above it. At 10,000 sprites the engine's process, which had freed large blocks before,
// took about a hundred page faults a frame; LÖVE's small peer game, which had not, about a
// thousand, most of its drawing thread's time. With the same thresholds in both, neither
// pays for its history.
//
// The values are where glibc's own rule ends up for the largest blocks it adapts to:
// mapped only above 32 MiB, heap top given back above 64 MiB.
constexpr long kMmapThresholdBytes = 32L << 20;
constexpr long kTrimThresholdBytes = 64L << 20;

// Pins the thresholds in this process (mallopt).
void pinAllocatorThresholds();

// The same settings for a program about to start: the GLIBC_TUNABLES value that adds them
// to `inherited` (the current value, or null when it is not set).
std::string allocatorTunables(const char* inherited);

}  // namespace zqbench
