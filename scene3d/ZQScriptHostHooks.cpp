#include "scene3d/ZQScriptHostHooks.h"

namespace {

// Plain function pointers, constant-initialised: the host may install its hooks from a
// static initialiser of another unit, in any order.
ZQScriptHostHooks& hooksInForce() {
    static ZQScriptHostHooks hooks;
    return hooks;
}

}  // namespace

void ZQScriptHostHooks::set(const ZQScriptHostHooks& hooks) { hooksInForce() = hooks; }

const ZQScriptHostHooks& ZQScriptHostHooks::get() { return hooksInForce(); }
