#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "common/ZQLimits.h"

// The bounds a game's scripts run within, each set once, here.

// The engine's garbage-collected heap (objects, strings, functions), as the games were made
// for: an allocation beyond it fails with "out of memory", which a script may catch.
constexpr uint32_t kZQScriptHeapBytes = 16 * 1024 * 1024;
// The storage the engine allocates beside that heap for the scripts' arrays, typed arrays,
// buffers and long strings. A large block that would take the scripts past it fails with the
// engine's "out of memory" error; scripts that still come to hold more (in many small steps)
// are stopped with an "out of memory" line and are not called again until they hold less.
constexpr size_t kZQScriptStorageBytes = 64 * 1024 * 1024;
// The most bytes a start-up script ("scripts/init.js", "scripts/Event.js") may hold; a larger
// one is refused by its size, before it is read. The engine keeps the text it compiles as two
// bytes a character, charged to the storage above, so no script of half the storage or more
// can run: text that costs nothing beyond that (comments, blank space) compiled and ran up to
// 31.8 MiB of the 64, not at 32. Half of that leaves the other half to what the scripts build
// as they start; a script at the limit compiled and ran in half a second on a busy machine,
// well within a call's time. Code fills the heap first: dense code runs out of it near 5 MiB,
// one string literal near 8 MiB, whatever this limit lets in.
constexpr size_t kZQScriptStartupScriptBytes = kZQScriptStorageBytes / 4;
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
// and the one stored before stays, unless it is no longer than a text a start of the same run
// handed back whole (a store of an earlier build may hold one): that one has shown that it
// goes the whole way, and a game that kept it is not kept from saving again. Every text within
// the bound makes the whole way in the real host, and so does one twice as large: at a start
// it becomes one string for JSONToSettings, JSON.parse makes the settings of it, and at the
// next save JSON.stringify of those makes it again. Three kinds of text each stop at about the
// same size within the heap and storage above (measured with a start-up script that keeps what
// it parses):
// - many small records ({"levels":[{"a":1,"b":2},...]}): their objects fill the heap; 5.25 MiB
//   are taken back, 5.5 MiB run out of memory in JSON.parse (also with eight times the storage).
// - one long string of one-byte characters: JSON.stringify first asks for six bytes a
//   character (the longest escape), rounded up to a power of two, and then gives back what it
//   did not use: 5.3 MiB are made again within 32 MiB, 5.4 MiB ask for 64 MiB and run out.
// - characters beyond one byte: a sixth as many characters as stored bytes, two bytes each;
//   16 MiB go the whole way.
// A text of tinier parts (many empty arrays, one-digit numbers) can take more once parsed (1 MiB
// of empty arrays runs out of the heap in JSON.parse); a stored text the scripts fail to take
// back is kept aside with the store's file, and the player is told at that start. The store's
// own file (zq::limits::kMaxStoreBytes) holds a text at this bound whatever its bytes, each
// written as an escape of up to six bytes, with room to spare for the rest of the progress.
constexpr size_t kZQScriptSettingsTextBytes = 2 * 1024 * 1024;
static_assert(6 * kZQScriptSettingsTextBytes < zq::limits::kMaxStoreBytes / 2,
              "the store's file holds a settings text at the bound, escaped, and the rest of the progress");
// How long a call of the settings functions that the player makes itself (JSONToSettings at
// a start or a restore, SettingsToJSON at its own saves, the end's save among them) may run
// before it is stopped. It is not stopped when the player is asked to close: the end's save
// needs its text. A save a script makes (System.save()) is part of the script's call, under
// kZQScriptCallBudget and the close rule: a script saving in a loop is stopped as any. Ten times
// the longest such call at the bound above, with room to spare: JSONToSettings of 2 MiB of
// small records (JSON.parse) took up to 0.22 s on an 8-core machine under a load of 24 to 35
// (the sanitized build 0.28 s), every other call at the bound (SettingsToJSON of the records,
// either function on a long string) up to 0.06 s (0.19 s).
constexpr std::chrono::milliseconds kZQScriptSettingsCallBudget{5000};
