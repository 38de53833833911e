#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

// While one lives, what the process writes to standard error goes to a temporary file
// instead, so that a test can read what the player would have shown.
class ZQStandardErrorCapture {
public:
    ZQStandardErrorCapture() : m_file(std::tmpfile()), m_saved(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        if (m_file && m_saved >= 0) dup2(fileno(m_file), STDERR_FILENO);
    }
    ~ZQStandardErrorCapture() {
        std::fflush(stderr);
        if (m_saved >= 0) {
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
        }
        if (m_file) std::fclose(m_file);
    }
    ZQStandardErrorCapture(const ZQStandardErrorCapture&) = delete;
    ZQStandardErrorCapture& operator=(const ZQStandardErrorCapture&) = delete;

    // Everything written so far.
    std::string text() const {
        std::fflush(stderr);
        std::string written;
        if (!m_file) return written;
        char buffer[4096];
        for (off_t at = 0;;) {
            const ssize_t count = pread(fileno(m_file), buffer, sizeof buffer, at);
            if (count <= 0) break;
            written.append(buffer, static_cast<size_t>(count));
            at += count;
        }
        return written;
    }

private:
    FILE* m_file;
    int m_saved;
};
