#pragma once

// Ends the process now with the status: what is buffered for standard output and error is
// written out, the log's count of a run of repeats still going among it, and nothing else
// runs (no destructors, no exit handlers). For the end of the player, once its progress is
// saved: the system takes back memory, windows, sound devices and files faster than
// releasing tens of thousands of objects one by one would.
[[noreturn]] void zqEndProcessNow(int status);
