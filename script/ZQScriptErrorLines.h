#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

// Where a script error comes from: the component whose script it is in (none for the
// start-up scripts, code the host evaluates and calls on the global object) and the line.
struct ZQScriptErrorPlace {
    bool hasComponent = false;
    // The component model's id, when there is one.
    int componentId = 0;
    unsigned line = 0;

    bool operator==(const ZQScriptErrorPlace& other) const {
        return hasComponent == other.hasComponent && componentId == other.componentId && line == other.line;
    }
};

// The log lines of script errors, at most kZQScriptErrorLinesPerSecond in one second from
// each place (script/ZQScriptLimits.h): a place that fails every frame with a new text is
// held to its bound, and never keeps the error of another place out of the log. The first
// line from a place in a second is always written. The lines past a place's bound are left
// out and counted, all places together, and once their second is over one line gives their
// count: before the next error line, at the end of the next call into script, or when the
// host ends. A line that repeats the last one written is not held to the bound, since the
// log folds repeats into a count of its own.
//
// The places are remembered for one second only, and at most kZQScriptErrorPlacesPerSecond
// of them: in a second that brings more, the places past those share one bound. Seconds are
// read from the monotonic clock (platform/ZQMonotonicClock.h), which tests move. Main thread
// only.
class ZQScriptErrorLines {
public:
    void write(const ZQScriptErrorPlace& place, const std::string& line);
    // Writes the count of the lines left out when their second is over.
    void writeCountWhenDue();
    // Writes the count of the lines left out, whatever the time.
    void finish();

private:
    struct PlaceHash {
        size_t operator()(const ZQScriptErrorPlace& place) const;
    };

    // The lines written this second from the place, or from the places past the table.
    size_t& writtenFrom(const ZQScriptErrorPlace& place);
    void writeCount();

    int64_t m_secondStart = 0;
    bool m_inSecond = false;
    // The lines written this second from each place; emptied as a new second starts.
    std::unordered_map<ZQScriptErrorPlace, size_t, PlaceHash> m_writtenFromPlace;
    size_t m_writtenFromPlacesPastTheTable = 0;
    size_t m_leftOut = 0;
    // The last line written, while it is the last line the log took from here.
    std::string m_lastWritten;
    bool m_hasLastWritten = false;
};
