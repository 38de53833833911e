#pragma once

#include <msgpack.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/ZQClassIdentity.h"
#include "model/ZQKeyName.h"
#include "model/ZQModelMemory.h"
#include "model/ZQSparseList.h"
#include "model/ZQMessagePackInterface.h"

class ZQModel;
class ZQAnimationCurve;

// One named, typed value of one model. Holds what all attributes share: the name, the
// owning model, a flags word, the overridden flag and links. Links join a receiving
// (connection type 1) and a sending (type 2) attribute of different models; they are
// held on both sides, and only the sending side writes them into the packed data.
class ZQBaseAttribute : public ZQMessagePackInterface {
public:
    // Change kinds reported to the owning model's consumers and the controller.
    enum ChangeKind { kValueChanged = 0, kLinksChanged = 1, kOverriddenChanged = 3, kAttached = 4, kDetached = 5 };

    ZQBaseAttribute(const ZQKeyName& name, ZQModel* model, int flags);
    // Copy-style construction: flags, connection type, link rules, overridden state and
    // links to the source's partners, under a new name for a new owner.
    ZQBaseAttribute(const ZQKeyName& name, ZQModel* model, const ZQBaseAttribute& source);
    ZQBaseAttribute(const ZQBaseAttribute&) = delete;
    ZQBaseAttribute& operator=(const ZQBaseAttribute&) = delete;
    virtual ~ZQBaseAttribute();

    static unsigned staticClassId();
    virtual const char* className() const { return "ZQBaseAttribute"; }
    virtual unsigned classId() const { return staticClassId(); }
    virtual ZQBaseAttribute* clone(const std::string& name, ZQModel* model) const = 0;
    virtual ZQBaseAttribute* createForModel(ZQModel* model) const = 0;
    virtual ZQBaseAttribute* createWithName(const std::string& name) const = 0;
    // A copy made in place at `memory` (objectSize() bytes), with the same name and no
    // owner: how a model gets the attributes of a table's prototype (ZQAttributeDecl).
    virtual ZQBaseAttribute* placeCopy(void* memory) const = 0;
    virtual size_t objectSize() const = 0;

    // Every attribute can be deleted on its own, also one made in place together with the
    // other attributes of its table (ZQModelMemory).
    static void* operator new(size_t size) { return zqmemory::allocate(size); }
    static void* operator new(size_t, void* memory) { return memory; }
    static void operator delete(void* memory) { zqmemory::release(memory); }
    static void operator delete(void*, void*) {}

    const std::string& name() const { return m_name.text(); }
    // The name as a key of the packed maps.
    const ZQKeyName& keyName() const { return m_name; }
    void setName(const std::string& name, bool silent);
    ZQModel* model() const { return m_model; }
    void setModel(ZQModel* model);
    int flags() const { return m_flags; }
    // Attributes that data describes (script attributes, overrides) get their flags after
    // the factory made them.
    void setFlags(int flags) { m_flags = static_cast<int8_t>(flags); }

    int connectionType() const { return m_connectionType; }
    void setConnectionType(int type, bool silent);
    const std::vector<ZQBaseAttribute*>& links() const { return m_links.items(); }
    void connect(ZQBaseAttribute* other, bool silent);
    void disconnect(ZQBaseAttribute* other, bool silent);
    void disconnectAll(bool silent);

    // Makes the attribute share, with every copy of it, the state that its class gives all
    // its models alike (limits, spread): what a table's prototype does once it is made.
    virtual void shareClassState() {}

    // Whether everything this attribute holds is what `other`, an attribute of the same
    // class and name, holds: then a model may keep `other`, its table's prototype, in its
    // stead (ZQModel). A class answers true only where it compares every member it has.
    virtual bool sameStateAs(const ZQBaseAttribute& other) const { return false; }
    // Whether a class outside this layer lets models hold its prototype as a stand-in: it
    // answers for itself alone, not for classes made from it (the value classes of this
    // layer are listed where tables are made, ZQAttributeDecl).
    virtual bool mayStandIn() const { return false; }
    // A table's prototype that models of the class hold in place of an attribute of their
    // own while theirs would be no different: it has no owner and is never changed, and a
    // model makes its own copy before it hands the attribute to anyone.
    bool isStandIn() const { return m_standIn; }
    void makeStandIn() { m_standIn = true; }

    // Animatable attributes hand out and take one curve per component.
    virtual std::vector<ZQAnimationCurve*> animationCurves(int animationId) const { return {}; }
    virtual void setAnimationCurves(const std::vector<ZQAnimationCurve*>& curves, int animationId) {}

    // The model named by a model-scoped attribute name ("zq_<id>_<suffix>"), or empty.
    virtual std::shared_ptr<ZQModel> scopedModel() const;
    // The model a reference attribute refers to; empty for every other attribute.
    virtual std::shared_ptr<ZQModel> referencedModel() const { return nullptr; }

    // How the model controller treats the target of a reference when the owning model's
    // tree is registered: not at all, registered with the tree (sprites, meshes), or
    // registered and removed with it (shapes and animations, which the owner holds alone).
    enum class TreeRole { kNone, kRegisteredWithTree, kOwnedByTree };
    virtual TreeRole treeRole() const { return TreeRole::kNone; }

    virtual void valueChanged(int kind);

    // How many times a value was set that differs from the one held, on any attribute of a
    // number, flag, point, text or choice, silent sets too (values read while loading fill
    // models that nothing shows yet, and are not counted). What keeps values read from
    // models compares it: while it stays, no such value has changed anywhere.
    static uint64_t valueChanges() { return s_valueChanges.load(std::memory_order_relaxed); }

    void collectKeys() override;
    void packAttributes(ZQPackContext& context) override;
    void unpackAttributes(ZQPackContext& context) override;
    void packConnections(ZQPackContext& context) override;
    void unpackConnections(ZQPackContext& context) override;

protected:
    // Counts a set value that differs (see valueChanges); loading threads set values too.
    static void countValueChange() { s_valueChanges.fetch_add(1, std::memory_order_relaxed); }
    // What a setter does once it has taken a value that differs from the one held: counts
    // it, and tells the owner unless the set was silent.
    void valueSet(bool silent) {
        countValueChange();
        if (!silent) valueChanged(kValueChanged);
    }

    // The base's part of unpackAttributes, for attributes that find their keys at once:
    // "overridden", when present (a boolean, else msgpack::type_error).
    void readOverridden(const msgpack_object* value);

private:
    inline static std::atomic<uint64_t> s_valueChanges{0};

    friend class ZQModel;
    // Drops the owner without telling it: used while the owner is being destroyed.
    void forgetModel() { m_model = nullptr; }
    bool ownerIsShared(ZQModel* model) const;

    ZQKeyName m_name;
    ZQModel* m_model = nullptr;
    ZQSparseList<ZQBaseAttribute*> m_links;
    // The flags (a few bits, set by code) and the byte of bits below come before the
    // connection type, so that this class ends four bytes before its size: a value class's
    // first four-byte member (a number, a point, a length) sits in that room rather than
    // after it. Twenty attributes a model, a hundred thousand models a game.
    int8_t m_flags = 0;

public:
    bool multipleLinksAllowed : 1;
    bool overridable : 1;
    bool overridden : 1;

protected:
    // What the base holds, against another attribute's base: flags, links, empty bits.
    bool sameBaseStateAs(const ZQBaseAttribute& other) const {
        return m_flags == other.m_flags && m_connectionType == other.m_connectionType &&
               multipleLinksAllowed == other.multipleLinksAllowed && overridable == other.overridable &&
               overridden == other.overridden && m_emptyBits == other.m_emptyBits && m_links.empty() &&
               other.m_links.empty() && m_name == other.m_name;
    }
    // Up to three empty flags of a value class's own (a scalar's, or a vector's per axis).
    bool emptyBit(int i) const { return (m_emptyBits >> i) & 1u; }
    void setEmptyBit(int i, bool empty) {
        m_emptyBits = static_cast<uint8_t>(empty ? m_emptyBits | (1u << i) : m_emptyBits & ~(1u << i));
    }

private:
    uint8_t m_emptyBits : 3;
    bool m_standIn : 1;
    int16_t m_connectionType = 0;
};

// "zq_" + the model's id + "_" + suffix: a name for an attribute that belongs to one
// model of a group.
std::string modelScopedName(const std::shared_ptr<ZQModel>& model, const std::string& suffix);
