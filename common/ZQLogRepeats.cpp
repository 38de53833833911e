/*
 * Each line either adds to the current run's count or ends that run and starts its own.
 */
#include "common/ZQLogRepeats.h"

#include <cstdio>

namespace {

bool isPowerOfTen(size_t count) {
    if (count < 10) return false;
    while (count % 10 == 0) count /= 10;
    return count == 1;
}

}  // namespace

void ZQLogRepeats::take(const char* line) {
    if (m_started && m_last == line) {
        ++m_repeats;
        if (isPowerOfTen(m_repeats)) writeCount();
        return;
    }
    finish();
    m_writer(line);
    m_last = line;
    m_started = true;
}

void ZQLogRepeats::finish() {
    // After 12 repeats, 10 is already written and 12 follows; after exactly 10, nothing does.
    if (m_repeats > m_written) writeCount();
    // m_last keeps its text, so this flag alone makes an equal line start a new run.
    m_started = false;
    m_repeats = 0;
    m_written = 0;
}

void ZQLogRepeats::writeCount() {
    char text[64];
    std::snprintf(text, sizeof text, "the same line again %zu time%s", m_repeats, m_repeats == 1 ? "" : "s");
    m_writer(text);
    m_written = m_repeats;
}
