/*
 * Keeps one process-wide set of hooks, built empty on first use and replaced whole by each set().
 */
#include "script/ZQScriptHooks.h"

#include <utility>

namespace {
ZQScriptHooks& installed() {
    static ZQScriptHooks hooks;
    return hooks;
}
}  // namespace

void ZQScriptHooks::set(ZQScriptHooks hooks) { installed() = std::move(hooks); }

const ZQScriptHooks& ZQScriptHooks::get() { return installed(); }
