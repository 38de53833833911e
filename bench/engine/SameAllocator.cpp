#include "SameAllocator.h"

#include <malloc.h>

namespace zqbench {

void pinAllocatorThresholds() {
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMmapThresholdBytes));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kTrimThresholdBytes));
}

std::string allocatorTunables(const char* inherited) {
    std::string tunables = "glibc.malloc.mmap_threshold=" + std::to_string(kMmapThresholdBytes) +
                           ":glibc.malloc.trim_threshold=" + std::to_string(kTrimThresholdBytes);
    // Later settings of the same name win, so the inherited ones go first.
    if (inherited && *inherited) tunables = std::string(inherited) + ":" + tunables;
    return tunables;
}

}  // namespace zqbench
