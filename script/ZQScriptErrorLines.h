#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>

// Where a script error comes from: the component whose script it is in (none for the
// start-up scripts, code the host evaluates and calls on the global object), the script's
// file (a compiled component's, a start-up script's; empty for code the host evaluates) and
// the line.
struct ZQScriptErrorPlace {
    bool hasComponent = false;
    // The component model's id, when there is one.
    int componentId = 0;
    std::string file;
    unsigned line = 0;
};

// The log lines of script errors, bounded whatever the scripts do. The first line from a
// place not seen before in the run is always written, so that no flood hides a new error;
// every other line shares one bound, kZQScriptErrorLinesPerSecond in one second for the
// whole host (script/ZQScriptLimits.h), however many places fail. The lines past the bound
// are left out and counted, and once their second is over one line gives their count: before
// the next error line, at the end of the next call into script, or when the host ends. A line
// that repeats the last one written is not held to the bound, since the log folds repeats
// into a count of its own.
//
// The places seen are remembered for the whole run, kZQScriptErrorPlacesKept of them at most
// (one line says when that many have come): from then on, the first line of a place not seen
// before shares the bound like any other. Seconds are read from the monotonic clock
// (platform/ZQMonotonicClock.h), which tests move. Main thread only.
class ZQScriptErrorLines {
public:
    void write(const ZQScriptErrorPlace& place, const std::string& line);
    // Writes the count of the lines left out when their second is over.
    void writeCountWhenDue();
    // Writes the count of the lines left out, whatever the time.
    void finish();

private:
    // Whether the place is one not seen before, remembering it while there is room.
    bool isNewPlace(const ZQScriptErrorPlace& place);
    void writeLine(const std::string& line);
    void writeCount();

    int64_t m_secondStart = 0;
    bool m_inSecond = false;
    // The lines held to the bound written this second.
    size_t m_writtenThisSecond = 0;
    size_t m_leftOut = 0;
    // The places seen, each by a 64-bit digest of its parts: every entry takes the same room,
    // whatever the length of its file's name. (Two places of one digest, a chance in 2^64 for
    // each pair, would have the second taken for seen.)
    std::unordered_set<uint64_t> m_placesSeen;
    bool m_placesFull = false;
    // The last line written, while it is the last line the log took from here.
    std::string m_lastWritten;
    bool m_hasLastWritten = false;
};
