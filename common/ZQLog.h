#pragma once

#include <functional>
#include <string>

// The player's debug log: printf-style, one line per call, formatted into a buffer of
// 255 characters (longer texts are cut, never overrun) and written to standard error.
// Data from files and the game goes into arguments, never into the format.
void zqLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests capture log lines by installing a sink; an empty function restores standard
// error. The sink is called under a lock, from whichever thread logs.
using ZQLogSink = std::function<void(const std::string& line)>;
void zqSetLogSink(ZQLogSink sink);
