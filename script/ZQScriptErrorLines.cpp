#include "script/ZQScriptErrorLines.h"

#include "common/ZQLog.h"
#include "platform/ZQMonotonicClock.h"
#include "script/ZQScriptLimits.h"

namespace {

constexpr int64_t kTicksPerSecond = 1000 * kZQTicksPerMillisecond;

}  // namespace

size_t ZQScriptErrorLines::PlaceHash::operator()(const ZQScriptErrorPlace& place) const {
    const uint64_t component = place.hasComponent ? static_cast<uint32_t>(place.componentId) + 1ull : 0ull;
    return std::hash<uint64_t>()(component << 32 ^ place.line);
}

void ZQScriptErrorLines::write(const ZQScriptErrorPlace& place, const std::string& line) {
    if (m_hasLastWritten && line == m_lastWritten) {
        zqLog("%s", line.c_str());
        return;
    }
    const int64_t now = zqMonotonicTicks();
    if (!m_inSecond || now - m_secondStart >= kTicksPerSecond) {
        writeCount();
        m_secondStart = now;
        m_inSecond = true;
        m_writtenFromPlace.clear();
        m_writtenFromPlacesPastTheTable = 0;
    }
    size_t& written = writtenFrom(place);
    if (written >= kZQScriptErrorLinesPerSecond) {
        ++m_leftOut;
        return;
    }
    ++written;
    m_lastWritten = line;
    m_hasLastWritten = true;
    zqLog("%s", line.c_str());
}

size_t& ZQScriptErrorLines::writtenFrom(const ZQScriptErrorPlace& place) {
    auto found = m_writtenFromPlace.find(place);
    if (found != m_writtenFromPlace.end()) return found->second;
    if (m_writtenFromPlace.size() >= kZQScriptErrorPlacesPerSecond) return m_writtenFromPlacesPastTheTable;
    return m_writtenFromPlace.emplace(place, 0).first->second;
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
    zqLog("[ZQScriptController] %zu script error lines left out: at most %zu are written a second from one line of "
          "a script",
          m_leftOut, kZQScriptErrorLinesPerSecond);
    m_leftOut = 0;
    m_hasLastWritten = false;
}
