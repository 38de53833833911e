/*
 * Picks one linked output at random and opens the model behind it through the schema hooks.
 * Outputs are recognised by connection type 2, both when running and when their names are packed,
 * so extra ones need no separate list.
 */
#include "schema/ZQModelRandomNode.h"

#include <random>
#include <vector>

#include "engine/base/RandomHelper.h"
#include "model/ZQAttribute.h"
#include "model/ZQPackContext.h"
#include "model/ZQPackValue.h"
#include "schema/ZQSchemaHooks.h"

const ZQAttributeTable& ZQModelRandomNode::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::port("Out 1", 2).singleLink(),
        zqattr::port("Out 2", 2).singleLink(),
        zqattr::port("Out 3", 2).singleLink(),
    };
    return table;
}

ZQModelRandomNode::ZQModelRandomNode(const std::string& name) : ZQModelNode(name) {
    declareAttributes(this, attributeTable());
}

std::shared_ptr<ZQModel> ZQModelRandomNode::run() {
    std::vector<ZQBaseAttribute*> candidates;
    // Unlinked outputs are left out before the draw: with only "Out 1" and "Out 3" linked, each
    // has a chance of one half.
    for (ZQBaseAttribute* port : attributes())
        if (port->connectionType() == 2 && !port->links().empty() && port->links().front()) candidates.push_back(port);
    if (candidates.empty()) return nullptr;
    // Both bounds are inclusive, hence the minus 1. The return above keeps an empty list from
    // wrapping it around.
    std::uniform_int_distribution<size_t> pick(0, candidates.size() - 1);
    ZQModel* target = candidates[pick(cocos2d::RandomHelper::getEngine())]->links().front()->model();
    // A link whose owner is null ends the run; no other output is tried.
    if (!target) return nullptr;
    return ZQSchemaHooks::get().callOpenModel(target->sharedFromThis());
}

void ZQModelRandomNode::collectKeys() {
    ZQModelNode::collectKeys();
    zqCollectKey("outputNames");
}

void ZQModelRandomNode::packAttributes(ZQPackContext& context) {
    ZQModelNode::packAttributes(context);
    std::vector<const std::string*> names;
    for (ZQBaseAttribute* port : attributes())
        if (port->connectionType() == 2) names.push_back(&port->name());
    msgpack_zone* zone = context.zone();
    msgpack_object array = zqpack::makeArray(zone, static_cast<uint32_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) array.via.array.ptr[i] = zqpack::makeString(zone, *names[i]);
    context.putObject("outputNames", array);
}

void ZQModelRandomNode::unpackAttributes(ZQPackContext& context) {
    if (const msgpack_object* value = context.find("outputNames")) {
        const msgpack_object_array& array = zqpack::asArray(*value);
        std::vector<std::string> names;
        names.reserve(array.size);
        for (uint32_t i = 0; i < array.size; ++i) names.push_back(zqpack::asString(array.ptr[i]));
        // The missing outputs must exist before the base class reads the attributes in the last
        // step, or their stored data would find no port to go to.
        for (const std::string& name : names) {
            if (hasAttribute(name)) continue;
            auto* port = new ZQAttribute(name, this, 0);
            port->setConnectionType(2, true);
            port->multipleLinksAllowed = false;
        }
    }
    ZQModelNode::unpackAttributes(context);
}
