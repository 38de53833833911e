#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelCompound.h"

class ZQAttribute;

// A node of the flow that acts when the screen runner opens it, instead of showing
// something. Other nodes lead into it through "Load".
class ZQModelNode : public ZQModelCompound {
public:
    // The class's identity (an abstract class has no create or clone of its own).
    static unsigned staticClassId() {
        static const unsigned id = zqNextClassId();
        return id;
    }
    const char* className() const override { return "ZQModelNode"; }
    unsigned classId() const override { return staticClassId(); }
    bool isKindOf(unsigned id) const override { return id == staticClassId() || ZQModelCompound::isKindOf(id); }
    static std::shared_ptr<ZQModelNode> castFrom(const std::shared_ptr<ZQModel>& model) {
        return model && model->isKindOf(staticClassId()) ? std::static_pointer_cast<ZQModelNode>(model) : nullptr;
    }

    explicit ZQModelNode(const std::string& name);
    ZQModelNode(const ZQModelNode& source);

    ZQAttribute* load() const { return m_load; }
    // The node's action; answers the model it opened in turn, or empty.
    virtual std::shared_ptr<ZQModel> run() = 0;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttribute* m_load = nullptr;
};
