/*
 * Creates a model's single-link sending port, finds its counterpart in a copied model and renames
 * it after the model. None of these functions keeps state; the caller holds the port pointer.
 */
#include "schema/ZQModelPort.h"

#include "common/ZQLog.h"
#include "model/ZQAttribute.h"
#include "model/ZQModel.h"

namespace zqport {

ZQAttribute* create(ZQModel* model, const std::string& name) {
    auto* port = new ZQAttribute(name, model, 0);
    port->setConnectionType(2, true);
    port->multipleLinksAllowed = false;
    return port;
}

ZQAttribute* inCopy(const ZQModel& copy, const ZQModel& source, const ZQAttribute* sourcePort) {
    const int index = source.attributeIndex(const_cast<ZQAttribute*>(sourcePort));
    if (index < 0) return nullptr;
    ZQBaseAttribute* found = copy.attributeAt(static_cast<unsigned>(index));
    // The class id is checked before the cast, so an attribute of another class at that place
    // gives null.
    return found && found->classId() == ZQAttribute::staticClassId() ? static_cast<ZQAttribute*>(found) : nullptr;
}

void nameAfterModel(ZQModel& model, ZQAttribute* port) {
    // This comparison must come first: a port already bearing the model's name would otherwise be
    // taken for a clash with itself.
    if (!port || port->name() == model.name()) return;
    if (model.hasAttribute(model.name())) {
        zqLog("[%s] the port keeps the name %s: another attribute is named %s", model.className(),
              port->name().c_str(), model.name().c_str());
        return;
    }
    port->setName(model.name(), false);
}

}  // namespace zqport
