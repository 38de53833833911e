#include "app/ZQProcessEnd.h"

#include <cstdio>
#include <cstdlib>

#include "common/ZQLog.h"

void zqEndProcessNow(int status) {
    // No exit handler runs: the log's count of a run of repeats still going is written here.
    zqLogFinishRepeats();
    std::fflush(nullptr);
    std::_Exit(status);
}
