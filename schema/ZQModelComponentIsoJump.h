#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQAttributeShape.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQModelComponent.h"

// A jump of a 2D asset with its own take-off velocity, gravity, duration, count, collision
// shape, animations and sounds, on an input read in parts ("kButton", "kSwitch" or
// "kSwipe" first). A new jump has an unnamed polygon of its own as its shape.
class ZQBaseModelComponentIsoJump : public ZQModelComponent {
public:
    explicit ZQBaseModelComponentIsoJump(const std::string& name);
    ZQBaseModelComponentIsoJump(const ZQBaseModelComponentIsoJump& source);

    // Once the data names a collision shape of its own, the polygon made for a new model
    // leaves the controller.
    void unpackConnections(ZQPackContext& context) override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeShape* m_collisionShape = nullptr;
};

// The jump behaviour as the registry makes it.
class ZQModelComponentIsoJump : public ZQBaseModelComponentIsoJump {
    ZQ_MODEL_IDENTITY(ZQModelComponentIsoJump, ZQBaseModelComponentIsoJump)

public:
    explicit ZQModelComponentIsoJump(const std::string& name) : ZQBaseModelComponentIsoJump(name) {}
    ZQModelComponentIsoJump(const ZQModelComponentIsoJump& source) = default;
    static std::shared_ptr<ZQModelComponentIsoJump> create(const std::string& name = "Ghost Jump") {
        return zqMakeModel<ZQModelComponentIsoJump>(name);
    }
};
