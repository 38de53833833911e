#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// The bounds a game's scripts run within, each set once, here.

// The engine's garbage-collected heap (objects, strings, functions), as the games were made
// for: an allocation beyond it fails with "out of memory", which a script may catch.
constexpr uint32_t kZQScriptHeapBytes = 16 * 1024 * 1024;
// The storage the engine allocates beside that heap for the scripts' arrays, typed arrays,
// buffers and long strings. A large block that would take the scripts past it fails with the
// engine's "out of memory" error; scripts that still come to hold more (in many small steps)
// are stopped with an "out of memory" line and are not called again until they hold less.
constexpr size_t kZQScriptStorageBytes = 64 * 1024 * 1024;
// How long one call from the player into script code may run (an update, an event, a
// component's first run, the promise jobs after a call) before it is stopped.
constexpr std::chrono::milliseconds kZQScriptCallBudget{2000};
// How often the watchdog looks at a running script: its time, its memory and whether the
// player has been asked to close.
constexpr std::chrono::milliseconds kZQScriptWatchdogTick{20};
// How many script error lines are written in one second at most, all places of the scripts
// together, besides the first line from each place (a line of a script) not seen before in
// the run: scripts that fail with a new text each time (a thousand rejected promises a frame,
// from two thousand lines) would otherwise write hundreds of thousands of lines a second. The
// rest are counted, and their count written in one line a second.
constexpr size_t kZQScriptErrorLinesPerSecond = 50;
// How many places of script errors are remembered in a run, so that the first line from each
// is written: far more than a game's scripts fail at, and few enough to keep their table
// small (some 40 bytes each, under 200 KB in all) whatever a script does. The places past
// them are held to the bound above like any other line, and one line says when the table is
// full.
constexpr size_t kZQScriptErrorPlacesKept = 4096;
// The most bytes a game's settings text may take as stored (SettingsToJSON's answer, its
// characters beyond one byte as six-byte escapes): a longer one is refused when it is saved,
// and the one stored before stays. At the next start the stored text becomes one string of
// as many characters, and JSON.parse makes of it about as many bytes again when its bulk is
// text of one-byte characters (or numbers of several digits), all of it within the storage
// above: a text of 33.3 MB is still taken back, one of 33.6 MB runs out of memory, and one
// whose bulk is characters beyond one byte runs out past 50 MB. A quarter of the storage
// leaves the other half to whatever the game's scripts hold beside it at the start. Texts of
// tiny parts (many empty arrays, one-digit numbers) can take several times their size once
// parsed; a stored text the scripts fail to take back is kept aside with the store's file.
constexpr size_t kZQScriptSettingsTextBytes = kZQScriptStorageBytes / 4;
// How long a call of the settings functions (JSONToSettings at a start or a restore,
// SettingsToJSON at every save, the end's save among them) may run before it is stopped. It
// is not stopped when the player is asked to close: the end's save needs its text.
constexpr std::chrono::milliseconds kZQScriptSettingsCallBudget{5000};
