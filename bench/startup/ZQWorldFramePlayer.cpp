// The player as its own entry point starts it, for the world-frame benchmark, with two
// differences: given --glibc-heap it leaves glibc's heap at its defaults (no heap policy),
// and it times its own main thread. Once it receives SIGUSR1, it counts the frames of the
// next few seconds and the main thread's CPU time over them, and writes
// "<frames> <main-thread CPU seconds> <wall seconds>" to the file that ZQ_BENCH_FRAME_REPORT
// names.
#include <signal.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/ZQPlayerMain.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "platform/ZQHeapPolicy.h"
#include "platform/ZQTermination.h"

namespace {

constexpr std::chrono::seconds kMeasured(4);

std::atomic<bool> g_measureAsked{false};

double mainThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Called once a frame on the main thread by the director's scheduler.
class FrameProbe {
public:
    void onFrame() {
        if (m_done || !g_measureAsked.load()) return;
        const auto now = std::chrono::steady_clock::now();
        if (m_frames < 0) {
            m_start = now;
            m_cpuStart = mainThreadCpuSeconds();
            m_frames = 0;
            return;
        }
        ++m_frames;
        if (now - m_start < kMeasured) return;
        m_done = true;
        const char* path = std::getenv("ZQ_BENCH_FRAME_REPORT");
        std::FILE* report = path ? std::fopen(path, "w") : nullptr;
        if (!report) return;
        std::fprintf(report, "%d %.6f %.6f\n", m_frames, mainThreadCpuSeconds() - m_cpuStart,
                     std::chrono::duration<double>(now - m_start).count());
        std::fclose(report);
    }

private:
    int m_frames = -1;  // before the first frame measured
    bool m_done = false;
    std::chrono::steady_clock::time_point m_start;
    double m_cpuStart = 0;
};

FrameProbe g_probe;

}  // namespace

int main(int argc, char** argv) {
    const bool glibcHeap = argc > 1 && std::strcmp(argv[1], "--glibc-heap") == 0;
    if (!glibcHeap) zqKeepLargeBlocksOutOfTheHeap();
    zqInstallTerminationHandler();
    struct sigaction ask {};
    ask.sa_handler = [](int) { g_measureAsked.store(true); };
    sigaction(SIGUSR1, &ask, nullptr);
    cocos2d::Director::getInstance()->getScheduler()->schedulePerFrame([](float) { g_probe.onFrame(); }, &g_probe,
                                                                       0, false);
    ZQPlayerOptions options;
    options.endProcessAfterSave = true;
    return zqPlayerMain(options);
}
