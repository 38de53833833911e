#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "model/ZQModel.h"

class ZQAttributeBool;
class ZQAttributeFloat;
class ZQAttributeObject;
class ZQModelObject;

// A motor joint between two objects of a 2D world ("Object A" and "Object B"), turning at
// minus "Speed" with at most "Torque"; with "Button Activated" the buttons drive it
// instead. Not a placed object: it has no place of its own.
class ZQBaseModelLinker : public ZQModel {
public:
    explicit ZQBaseModelLinker(const std::string& name);
    ZQBaseModelLinker(const ZQBaseModelLinker& source);

    std::shared_ptr<ZQModelObject> objectA() const;
    std::shared_ptr<ZQModelObject> objectB() const;
    float speed() const;
    float torque() const;
    bool isButtonActivated() const;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeObject* m_objectA = nullptr;
    ZQAttributeObject* m_objectB = nullptr;
    ZQAttributeFloat* m_speed = nullptr;
    ZQAttributeFloat* m_torque = nullptr;
    ZQAttributeBool* m_buttonActivated = nullptr;
};

class ZQModelLinker : public ZQBaseModelLinker {
    ZQ_MODEL_IDENTITY(ZQModelLinker, ZQBaseModelLinker)

public:
    explicit ZQModelLinker(const std::string& name) : ZQBaseModelLinker(name) {}
    ZQModelLinker(const ZQModelLinker& source) = default;
    static std::shared_ptr<ZQModelLinker> create(const std::string& name = "") {
        return zqMakeModel<ZQModelLinker>(name);
    }
};
