#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The log lines of script errors, at most kZQScriptErrorLinesPerSecond in one second
// (script/ZQScriptLimits.h). The lines past the bound are left out and counted, and once
// their second is over one line gives their count: before the next error line, at the end of
// the next call into script, or when the host ends. A line that repeats the last one written
// is not held to the bound, since the log folds repeats into a count of its own. Seconds are
// read from the monotonic clock (platform/ZQMonotonicClock.h), which tests move. Main thread
// only.
class ZQScriptErrorLines {
public:
    void write(const std::string& line);
    // Writes the count of the lines left out when their second is over.
    void writeCountWhenDue();
    // Writes the count of the lines left out, whatever the time.
    void finish();

private:
    void writeCount();

    int64_t m_secondStart = 0;
    bool m_inSecond = false;
    size_t m_writtenInSecond = 0;
    size_t m_leftOut = 0;
    // The last line written, while it is the last line the log took from here.
    std::string m_lastWritten;
    bool m_hasLastWritten = false;
};
