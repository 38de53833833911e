#pragma once

#include <cstddef>
#include <string>

// Lines on their way to the log's output, with runs of the same line counted instead of
// written: a fault met thousands of times a frame would otherwise write megabytes a second
// and hold up the frame while it does. The first line of a run is written at once; its
// repeats are counted, and the count is written as "the same line again N times" when the
// run ends (a different line comes, or finish() is called) and as it reaches 10, 100, 1000
// and so on, so that a run that goes on shows it does. Not locked: its owner locks it.
class ZQLogRepeats {
public:
    using Writer = void (*)(const char* line);
    explicit ZQLogRepeats(Writer writer) : m_writer(writer) {}

    void take(const char* line);
    // Writes the count of the repeats not written yet, and ends the run.
    void finish();

private:
    void writeCount();

    Writer m_writer;
    std::string m_last;
    bool m_started = false;
    size_t m_repeats = 0;
    size_t m_written = 0;  // the repeats whose count has been written
};
