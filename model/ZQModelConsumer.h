#pragma once

#include <memory>

class ZQModel;
class ZQBaseAttribute;

// Observer of one model: 2D objects, 3D entities and components watch the models they
// show. A consumer adds itself with ZQModel::addConsumer and removes itself before it
// goes away; the model neither owns nor outlives-checks its consumers.
class ZQModelConsumer {
public:
    virtual ~ZQModelConsumer() = default;
    virtual void modelChanged(const std::shared_ptr<ZQModel>& model) {}
    // kind: 0 value or name, 1 links, 3 overridden flag on a copy, 4 attached, 5 detached.
    virtual void attributeChanged(ZQBaseAttribute* attribute, int kind) {}
    virtual void childAdded(const std::shared_ptr<ZQModel>& model, const std::shared_ptr<ZQModel>& child) {}
    virtual void childRemoved(const std::shared_ptr<ZQModel>& model, const std::shared_ptr<ZQModel>& child) {}
    virtual void childChanged(const std::shared_ptr<ZQModel>& model, int value) {}
};
