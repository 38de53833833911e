#include "common/ZQLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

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

}  // namespace

void zqLog(const char* format, ...) {
    char buffer[kLogBufferSize];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (written < 0) buffer[0] = '\0';

    std::lock_guard<std::mutex> lock(logMutex());
    if (logSink()) {
        logSink()(std::string(buffer));
        return;
    }
    std::fputs(buffer, stderr);
    std::fputc('\n', stderr);
}

void zqSetLogSink(ZQLogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    logSink() = std::move(sink);
}
