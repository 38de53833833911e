/*
 * Follows a port's front link alone, ignoring further links, and returns a pointer that shares
 * ownership, so the model stays alive while the caller holds it.
 */
#include "screens/ZQPortTarget.h"

#include "model/ZQBaseAttribute.h"
#include "model/ZQModel.h"

namespace {
constexpr int kOutputPort = 2;
}  // namespace

std::shared_ptr<ZQModel> zqPortTarget(const ZQBaseAttribute* port, bool anyType) {
    if (!port || port->links().empty()) return nullptr;
    if (!anyType && port->connectionType() != kOutputPort) return nullptr;
    const ZQBaseAttribute* linked = port->links().front();
    if (!linked || !linked->model()) return nullptr;
    return linked->model()->sharedFromThis();
}
