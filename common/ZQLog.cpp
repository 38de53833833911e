#include "common/ZQLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "common/ZQLogRepeats.h"

namespace {

constexpr size_t kLogBufferSize = kZQLogLineBytes + 1;

bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// How many bytes the UTF-8 character that starts with `lead` takes; 0 for a byte that starts
// none (a continuation byte, or no UTF-8 at all).
size_t announcedLength(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    if (byte < 0x80) return 1;
    if (byte < 0xC0) return 0;
    if (byte < 0xE0) return 2;
    if (byte < 0xF0) return 3;
    return byte < 0xF8 ? 4 : 0;
}

// Ends a line cut at `length` bytes before the character whose bytes the cut left incomplete,
// if any: a reader would show a broken character there. Other bytes stay as they are.
void endBetweenCharacters(char* line, size_t length) {
    size_t start = length;
    while (start > 0 && length - start < 3 && isContinuation(line[start - 1])) --start;
    if (start == 0) return;
    const size_t lead = start - 1;
    if (announcedLength(line[lead]) > length - lead) line[lead] = '\0';
}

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
    if (written >= static_cast<int>(sizeof(buffer))) endBetweenCharacters(buffer, sizeof(buffer) - 1);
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
