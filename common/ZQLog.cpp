#include "common/ZQLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "common/ZQLogRepeats.h"

namespace {

constexpr size_t kLogBufferSize = 255;

std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}

ZQLogSink& logSink() {
    static ZQLogSink sink;
    return sink;
}

// Where the calling thread's lines go while it holds them.
thread_local std::vector<std::string>* heldLines = nullptr;

void writeToStandardError(const char* line) {
    std::fputs(line, stderr);
    std::fputc('\n', stderr);
}

ZQLogRepeats& standardErrorRepeats() {
    static ZQLogRepeats repeats(writeToStandardError);
    return repeats;
}

void finishRepeatsAtExit() { zqLogFinishRepeats(); }

// Under the log's lock.
void writeLine(const char* line) {
    if (logSink()) {
        logSink()(std::string(line));
        return;
    }
    // Made before the handler is registered, so that it is still there when the handler runs.
    ZQLogRepeats& repeats = standardErrorRepeats();
    static const bool finishesAtExit = std::atexit(finishRepeatsAtExit) == 0;
    static_cast<void>(finishesAtExit);
    repeats.take(line);
}

}  // namespace

void zqLog(const char* format, ...) {
    char buffer[kLogBufferSize];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (written < 0) buffer[0] = '\0';
    if (heldLines) {
        heldLines->emplace_back(buffer);
        return;
    }
    std::lock_guard<std::mutex> lock(logMutex());
    writeLine(buffer);
}

// A thread stopped inside the log holds its lock for ever: then the count is lost rather
// than the end of the process.
void zqLogFinishRepeats() {
    std::unique_lock<std::mutex> lock(logMutex(), std::try_to_lock);
    if (lock.owns_lock()) standardErrorRepeats().finish();
}

ZQLogHold::ZQLogHold(std::vector<std::string>& lines) : m_outer(heldLines) { heldLines = &lines; }

ZQLogHold::~ZQLogHold() { heldLines = m_outer; }

void zqLogHeldLines(const std::vector<std::string>& lines) {
    std::lock_guard<std::mutex> lock(logMutex());
    for (const std::string& line : lines) writeLine(line.c_str());
}

void zqSetLogSink(ZQLogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    logSink() = std::move(sink);
}
