#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The most bytes one line of the log keeps: a longer text is cut (never overrun) between two
// UTF-8 characters, never inside one.
constexpr size_t kZQLogLineBytes = 254;

// The player's debug log: printf-style, one line per call, of at most kZQLogLineBytes, written
// to standard error. Data from files and the game goes into arguments, never into the format.
// A line written again and again in a row is written once and then counted
// (common/ZQLogRepeats.h): the count follows when a different line comes, and at the end of
// the process.
void zqLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes the count of a run of repeats still going, as the end of the process does: for a
// process that ends without running its exit handlers.
void zqLogFinishRepeats();

// Tests capture log lines by installing a sink, which takes every line, repeats included;
// an empty function restores standard error. The sink is called under a lock, from
// whichever thread logs.
using ZQLogSink = std::function<void(const std::string& line)>;
void zqSetLogSink(ZQLogSink sink);

// While one lives, the lines its thread logs are kept in `lines` instead of being written:
// work done ahead on a worker thread can have its lines written later, at the point of the
// log where the work would otherwise have been done, or never.
class ZQLogHold {
public:
    explicit ZQLogHold(std::vector<std::string>& lines);
    ~ZQLogHold();
    ZQLogHold(const ZQLogHold&) = delete;
    ZQLogHold& operator=(const ZQLogHold&) = delete;

private:
    std::vector<std::string>* m_outer;
};

// Writes held lines, in order, as zqLog writes a line.
void zqLogHeldLines(const std::vector<std::string>& lines);
