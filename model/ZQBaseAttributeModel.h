#pragma once

#include <memory>

#include "model/ZQAttribute.h"
#include "model/ZQAttributeValue.h"
#include "model/ZQModel.h"
#include "model/ZQModelController.h"
#include "model/ZQPackContext.h"
#include "model/ZQPackKeyNames.h"

// A reference to another model (its target) of class T or a subclass. The target is
// written in the connections pass as its id under "value", so every model exists before
// any reference is resolved. While it refers to a target, the attribute is listed among
// the target's referencing attributes. `Leading` holds a subclass's small members before
// the target, as ZQAttributeValue's does.
template <class T, class Leading = ZQNoLeadingMembers>
class ZQBaseAttributeModel : public ZQAttribute, protected Leading {
public:
    ZQBaseAttributeModel(const ZQKeyName& name, ZQModel* model) : ZQAttribute(name, model, 0) {}
    ZQBaseAttributeModel(const ZQKeyName& name, ZQModel* model, const ZQBaseAttributeModel& source)
        : ZQAttribute(name, model, source), Leading(source) {
        retarget(source.m_target);
    }
    ~ZQBaseAttributeModel() override { retarget(nullptr); }

    const std::shared_ptr<T>& value() const { return m_target; }
    std::shared_ptr<ZQModel> referencedModel() const override { return m_target; }

    void setValue(const std::shared_ptr<T>& target) {
        if (target == m_target) return;
        retarget(target);
        valueChanged(kValueChanged);
    }

    void collectKeys() override {
        ZQAttribute::collectKeys();
        if (m_target) zqCollectKey("value");
    }
    void packConnections(ZQPackContext& context) override {
        ZQAttribute::packConnections(context);
        if (m_target) context.putUInt(zqkey::value(), static_cast<unsigned>(m_target->id()));
    }
    void unpackConnections(ZQPackContext& context) override {
        ZQAttribute::unpackConnections(context);
        unsigned id = 0;
        context.getUInt(zqkey::value(), id);
        auto found = ZQModelController::getInstance()->modelOfKindById<T>(static_cast<int>(id));
        if (found != m_target) retarget(found);
    }

protected:
    // Moves the registration from the old target to the new one, without a report.
    void retarget(const std::shared_ptr<T>& target) {
        if (m_target) m_target->removeReferencingAttribute(this);
        m_target = target;
        if (m_target) m_target->addReferencingAttribute(this);
    }

    std::shared_ptr<T> m_target;
};

// A reference whose copy owns a deep clone of the source's target rather than sharing it:
// a copied asset gets its own collision polygon, a copied object its own animations.
// Being the owner's alone, the target is registered and removed with the owner's tree.
template <class T, class Leading = ZQNoLeadingMembers>
class ZQBaseAttributeOwnedModel : public ZQBaseAttributeModel<T, Leading> {
public:
    using ZQBaseAttributeModel<T, Leading>::ZQBaseAttributeModel;
    ZQBaseAttributeOwnedModel(const ZQKeyName& name, ZQModel* model, const ZQBaseAttributeOwnedModel& source)
        : ZQBaseAttributeModel<T, Leading>(name, model, source) {
        if (source.m_target)
            this->retarget(std::static_pointer_cast<T>(source.m_target->clone(true, true)));
    }
    ZQBaseAttribute::TreeRole treeRole() const override { return ZQBaseAttribute::TreeRole::kOwnedByTree; }
};

// Declares a reference attribute class over target class Target.
// Without a target, such a reference holds nothing but the base: models may share the
// prototype's until the connections pass gives theirs a target.
#define ZQ_REFERENCE_ATTRIBUTE(Class, BaseTemplate, Target)                                        \
    class Class : public BaseTemplate<Target> {                                                    \
        ZQ_ATTRIBUTE_IDENTITY(Class)                                                               \
    public:                                                                                        \
        Class(const ZQKeyName& name, ZQModel* model) : BaseTemplate<Target>(name, model) {}      \
        Class(const ZQKeyName& name, ZQModel* model, const Class& source)                        \
            : BaseTemplate<Target>(name, model, source) {}                                         \
        bool mayStandIn() const override { return classId() == staticClassId(); }               \
        bool sameStateAs(const ZQBaseAttribute& other) const override {                          \
            return ZQAttribute::sameStateAs(other) && !this->m_target &&                          \
                   !static_cast<const Class&>(other).m_target;                                     \
        }                                                                                          \
    }
