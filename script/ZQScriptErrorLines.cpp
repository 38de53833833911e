#include "script/ZQScriptErrorLines.h"

#include "common/ZQLog.h"
#include "platform/ZQMonotonicClock.h"
#include "script/ZQScriptLimits.h"

namespace {

constexpr int64_t kTicksPerSecond = 1000 * kZQTicksPerMillisecond;

}  // namespace

void ZQScriptErrorLines::write(const std::string& line) {
    if (m_hasLastWritten && line == m_lastWritten) {
        zqLog("%s", line.c_str());
        return;
    }
    const int64_t now = zqMonotonicTicks();
    if (!m_inSecond || now - m_secondStart >= kTicksPerSecond) {
        writeCount();
        m_secondStart = now;
        m_inSecond = true;
        m_writtenInSecond = 0;
    }
    if (m_writtenInSecond >= kZQScriptErrorLinesPerSecond) {
        ++m_leftOut;
        return;
    }
    ++m_writtenInSecond;
    m_lastWritten = line;
    m_hasLastWritten = true;
    zqLog("%s", line.c_str());
}

void ZQScriptErrorLines::writeCountWhenDue() {
    // The clock is read only while there is a count to write.
    if (m_leftOut == 0 || zqMonotonicTicks() - m_secondStart < kTicksPerSecond) return;
    writeCount();
    m_inSecond = false;
}

void ZQScriptErrorLines::finish() { writeCount(); }

void ZQScriptErrorLines::writeCount() {
    if (m_leftOut == 0) return;
    zqLog("[ZQScriptController] %zu script error lines left out: at most %zu are written a second", m_leftOut,
          kZQScriptErrorLinesPerSecond);
    m_leftOut = 0;
    m_hasLastWritten = false;
}
