#include "script/ZQScriptAllocationGate.h"

#include <malloc.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include <js/Interrupt.h>

#include "script/ZQLibraryImports.h"

namespace {

// Smaller blocks are left to the watchdog's checks: they are the engine's everyday
// bookkeeping, and a single step cannot take much with them.
constexpr size_t kGatedBlockBytes = 64 * 1024;
// The file name of the engine library, whose imports pass through the gate.
const char* const kEngineLibrary = "libmozjs-";

// The state of the gate on one thread; only the thread that runs scripts opens it. Plain
// values in the program's own thread storage: reading them allocates nothing.
struct GateState {
    JSContext* context = nullptr;  // null while closed
    size_t allowance = 0;
    size_t charged = 0;
    // Set once the charges have passed half the allowance, until it is set again: blocks
    // given back meanwhile do not take back the call for a look.
    bool pressed = false;
};
thread_local GateState t_gate __attribute__((tls_model("initial-exec")));

// Whether a block of `blockBytes` may take `newBytes` more; charges them when it may.
bool admit(size_t blockBytes, size_t newBytes) {
    GateState& gate = t_gate;
    if (!gate.context || blockBytes < kGatedBlockBytes) return true;
    if (newBytes > gate.allowance - gate.charged) return false;
    gate.charged += newBytes;
    if (gate.charged > gate.allowance / 2 && !gate.pressed) {
        gate.pressed = true;
        // Only flags the context: safe from inside the engine, as from any thread.
        JS_RequestInterruptCallback(gate.context);
    }
    return true;
}

void giveBack(size_t blockBytes, size_t freedBytes) {
    GateState& gate = t_gate;
    if (!gate.context || blockBytes < kGatedBlockBytes) return;
    gate.charged = gate.charged > freedBytes ? gate.charged - freedBytes : 0;
}

void* refuse() {
    errno = ENOMEM;
    return nullptr;
}

void* gatedMalloc(size_t bytes) { return admit(bytes, bytes) ? std::malloc(bytes) : refuse(); }

void* gatedCalloc(size_t count, size_t size) {
    size_t bytes = 0;
    // An overflowing request fails in the allocator itself.
    if (__builtin_mul_overflow(count, size, &bytes)) return std::calloc(count, size);
    return admit(bytes, bytes) ? std::calloc(count, size) : refuse();
}

void* gatedRealloc(void* block, size_t bytes) {
    if (!t_gate.context) return std::realloc(block, bytes);
    // Only the growth is new: a buffer that doubles as it fills is charged once per byte.
    const size_t held = block ? malloc_usable_size(block) : 0;
    if (bytes > held && !admit(bytes, bytes - held)) return refuse();
    if (bytes < held) giveBack(held, held - bytes);
    return std::realloc(block, bytes);
}

void gatedFree(void* block) {
    if (block && t_gate.context) {
        const size_t held = malloc_usable_size(block);
        giveBack(held, held);
    }
    std::free(block);
}

}  // namespace

bool ZQScriptAllocationGate::install() {
    static bool installed = false;
    static std::once_flag once;
    std::call_once(once, [] {
        const ZQImportRedirect redirects[] = {
            {"malloc", reinterpret_cast<void*>(&gatedMalloc)},
            {"calloc", reinterpret_cast<void*>(&gatedCalloc)},
            {"realloc", reinterpret_cast<void*>(&gatedRealloc)},
            {"free", reinterpret_cast<void*>(&gatedFree)},
        };
        installed = zqRedirectLibraryImports(kEngineLibrary, redirects, sizeof redirects / sizeof redirects[0]) > 0;
    });
    return installed;
}

void ZQScriptAllocationGate::open(JSContext* cx) { t_gate.context = cx; }

void ZQScriptAllocationGate::close() { t_gate.context = nullptr; }

void ZQScriptAllocationGate::setAllowance(size_t bytes) {
    GateState& gate = t_gate;
    gate.allowance = bytes;
    gate.charged = 0;
    gate.pressed = false;
}

bool ZQScriptAllocationGate::underPressure() { return t_gate.pressed; }

ZQScriptAllocationGate::Pause::Pause() : m_context(t_gate.context) { t_gate.context = nullptr; }

ZQScriptAllocationGate::Pause::~Pause() { t_gate.context = m_context; }
