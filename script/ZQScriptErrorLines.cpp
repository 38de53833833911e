/*
 * Decides for each script error line whether it reaches the log now or is only counted. A line
 * passes three gates in turn: a repeat of the last one written, a place not seen before, then room
 * in the current second. The counter of left-out lines outlives its second until writeCount() logs
 * and clears it, so a caller has to come back through write(), writeCountWhenDue() or finish() for
 * it to appear.
 */
#include "script/ZQScriptErrorLines.h"

#include "common/ZQLog.h"
#include "platform/ZQMonotonicClock.h"
#include "script/ZQScriptLimits.h"

namespace {

constexpr int64_t kTicksPerSecond = 1000 * kZQTicksPerMillisecond;

// FNV-1a over the bytes given, from `digest` on.
uint64_t digestBytes(uint64_t digest, const void* bytes, size_t size) {
    const auto* byte = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) digest = (digest ^ byte[i]) * 1099511628211ull;
    return digest;
}

uint64_t digestOf(const ZQScriptErrorPlace& place) {
    // The file's length is hashed with the fixed-size parts, and hasComponent keeps a component
    // with id 0 apart from no component.
    const uint32_t numbers[] = {place.hasComponent ? 1u : 0u, static_cast<uint32_t>(place.componentId), place.line,
                                static_cast<uint32_t>(place.file.size())};
    const uint64_t digest = digestBytes(14695981039346656037ull, numbers, sizeof(numbers));
    return digestBytes(digest, place.file.data(), place.file.size());
}

}  // namespace

void ZQScriptErrorLines::write(const ZQScriptErrorPlace& place, const std::string& line) {
    if (m_hasLastWritten && line == m_lastWritten) {
        zqLog("%s", line.c_str());
        return;
    }
    // The count of a second over comes before the lines of the next.
    const int64_t now = zqMonotonicTicks();
    // A second starts with the first line that finds none open, not on a clock boundary.
    if (!m_inSecond || now - m_secondStart >= kTicksPerSecond) {
        writeCount();
        m_secondStart = now;
        m_inSecond = true;
        m_writtenThisSecond = 0;
    }
    // Returns without raising m_writtenThisSecond, so new places use up none of the shared bound.
    if (isNewPlace(place)) {
        writeLine(line);
        return;
    }
    if (m_writtenThisSecond >= kZQScriptErrorLinesPerSecond) {
        ++m_leftOut;
        return;
    }
    ++m_writtenThisSecond;
    writeLine(line);
}

bool ZQScriptErrorLines::isNewPlace(const ZQScriptErrorPlace& place) {
    const uint64_t digest = digestOf(place);
    if (m_placesSeen.count(digest)) return false;
    if (m_placesSeen.size() < kZQScriptErrorPlacesKept) {
        m_placesSeen.insert(digest);
        return true;
    }
    if (!m_placesFull) {
        m_placesFull = true;
        zqLog("[ZQScriptController] script errors came from %zu lines of scripts: from now on, the first error of a "
              "line not seen before is held to the bound of %zu a second like any other",
              kZQScriptErrorPlacesKept, kZQScriptErrorLinesPerSecond);
        // The notice is now the log's last line, so a repeat of the earlier error would no longer
        // fold and must face the bound.
        m_hasLastWritten = false;
    }
    return false;
}

void ZQScriptErrorLines::writeLine(const std::string& line) {
    m_lastWritten = line;
    m_hasLastWritten = true;
    zqLog("%s", line.c_str());
}

void ZQScriptErrorLines::writeCountWhenDue() {
    // The clock is read only while there is a count to write.
    if (m_leftOut == 0 || zqMonotonicTicks() - m_secondStart < kTicksPerSecond) return;
    writeCount();
    // The next error line then opens a second of its own with a full allowance.
    m_inSecond = false;
}

void ZQScriptErrorLines::finish() { writeCount(); }

void ZQScriptErrorLines::writeCount() {
    if (m_leftOut == 0) return;
    zqLog("[ZQScriptController] %zu script error lines left out: at most %zu are written a second, besides the "
          "first from each line of a script",
          m_leftOut, kZQScriptErrorLinesPerSecond);
    m_leftOut = 0;
    m_hasLastWritten = false;
}
