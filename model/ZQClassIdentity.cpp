/*
 * Hands out class ids from one atomic counter, starting at 1.
 */
#include "model/ZQClassIdentity.h"

#include <atomic>

unsigned zqNextClassId() {
    static std::atomic<unsigned> counter{0};
    return ++counter;
}
