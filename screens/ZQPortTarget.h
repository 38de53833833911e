#pragma once

#include <memory>

class ZQBaseAttribute;
class ZQModel;

// Where a port of the node graph leads: the model that owns the attribute at the port's
// first link. Empty for a null port, a port without links, and (unless anyType) a port
// that is not an output.
std::shared_ptr<ZQModel> zqPortTarget(const ZQBaseAttribute* port, bool anyType = false);
