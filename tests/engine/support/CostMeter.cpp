#include "tests/engine/support/CostMeter.h"

#include <malloc.h>

#include <fstream>
#include <string>

namespace zqtest {
namespace {

// A line of /proc/self/status ("VmRSS", "VmHWM") in bytes; 0 when it cannot be read.
std::size_t statusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0) return std::stoul(line.substr(key.size() + 1)) * 1024;
    return 0;
}

// Sets the peak back to what is resident now, where the system allows it.
bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

}  // namespace

CostMeter::CostMeter() {
    // Memory that earlier work freed and the allocator still holds would take the new
    // work's allocations unseen.
    ::malloc_trim(0);
    // Where the peak cannot be set back, only a rise above the old peak shows.
    _peakAtStart = resetPeak() ? statusBytes("VmRSS") : statusBytes("VmHWM");
}

std::size_t CostMeter::peakRiseBytes() const {
    const std::size_t peak = statusBytes("VmHWM");
    return peak > _peakAtStart ? peak - _peakAtStart : 0;
}

bool CostMeter::costsAreNative() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

}  // namespace zqtest
