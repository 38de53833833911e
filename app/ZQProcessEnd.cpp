#include "app/ZQProcessEnd.h"

#include <cstdio>
#include <cstdlib>

void zqEndProcessNow(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}
