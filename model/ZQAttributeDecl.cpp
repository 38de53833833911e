#include "model/ZQAttributeDecl.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "model/ZQAttribute.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeDouble.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeFrameEdgeState.h"
#include "model/ZQAttributeGradient.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeKey.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeRect.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeStringMap.h"
#include "model/ZQAttributeUInt.h"
#include "model/ZQAttributeVector3D.h"
#include "model/ZQModel.h"
#include "model/ZQModelMemory.h"

namespace {

using Kind = ZQAttributeDecl::Kind;

template <class A, class T>
ZQBaseAttribute* makeScalar(const ZQAttributeDecl& d, ZQModel* model) {
    A* attribute = new A(d.name, model, d.flags);
    if (d.hasMinimum) attribute->setMinimum(static_cast<T>(d.minimum[0]));
    if (d.hasMaximum) attribute->setMaximum(static_cast<T>(d.maximum[0]));
    attribute->setVariableValue(static_cast<T>(d.spread[0]));
    attribute->setValue(static_cast<T>(d.value[0]), true);
    if (d.hasEmpty) {
        attribute->setHasEmpty(true);
        attribute->setEmpty(d.isEmpty);
    }
    return attribute;
}

template <class A, class V>
ZQBaseAttribute* makeVector(const ZQAttributeDecl& d, ZQModel* model, int axes) {
    A* attribute = new A(d.name, model, d.flags);
    V minimum = attribute->minimum(), maximum = attribute->maximum(), spread, value;
    for (int i = 0; i < axes; ++i) {
        if (d.hasMinimum) A::axis(minimum, i) = static_cast<float>(d.minimum[i]);
        if (d.hasMaximum) A::axis(maximum, i) = static_cast<float>(d.maximum[i]);
        A::axis(spread, i) = static_cast<float>(d.spread[i]);
        A::axis(value, i) = static_cast<float>(d.value[i]);
    }
    attribute->setMinimum(minimum);
    attribute->setMaximum(maximum);
    attribute->setVariableValue(spread);
    attribute->setValue(value, true);
    if (d.hasEmpty) attribute->setHasEmpty(true, true);
    return attribute;
}

ZQBaseAttribute* makeAttribute(const ZQAttributeDecl& d, ZQModel* model) {
    switch (d.kind) {
        case Kind::kPort: return new ZQAttribute(d.name, model, d.flags);
        case Kind::kString:
        case Kind::kStringList: {
            ZQAttributeString* attribute = d.kind == Kind::kString ? new ZQAttributeString(d.name, model)
                                                                  : new ZQAttributeStringList(d.name, model);
            attribute->setMaxLength(d.maxLength, true);
            attribute->setValue(d.text, true);
            return attribute;
        }
        case Kind::kBool: return makeScalar<ZQAttributeBool, bool>(d, model);
        case Kind::kInt: return makeScalar<ZQAttributeInt, int>(d, model);
        case Kind::kKey: {
            auto* attribute = new ZQAttributeKey(d.name, model);
            attribute->setValue(static_cast<int>(d.value[0]), true);
            return attribute;
        }
        case Kind::kUInt: return makeScalar<ZQAttributeUInt, unsigned>(d, model);
        case Kind::kFloat: return makeScalar<ZQAttributeFloat, float>(d, model);
        case Kind::kDouble: return makeScalar<ZQAttributeDouble, double>(d, model);
        case Kind::kPoint: {
            auto* attribute = static_cast<ZQAttributePoint*>(makeVector<ZQAttributePoint, cocos2d::Vec2>(d, model, 2));
            if (d.hasEmpty) attribute->setEmpty(d.isEmpty, true);
            return attribute;
        }
        case Kind::kVector3D: return makeVector<ZQAttributeVector3D, cocos2d::Vec3>(d, model, 3);
        case Kind::kColor: {
            auto* attribute = new ZQAttributeColor(d.name, model);
            attribute->mutableValue() = cocos2d::Color4F(static_cast<float>(d.value[0]), static_cast<float>(d.value[1]),
                                                         static_cast<float>(d.value[2]), static_cast<float>(d.value[3]));
            return attribute;
        }
        case Kind::kRect: {
            auto* attribute = new ZQAttributeRect(d.name, model);
            attribute->mutableValue() = cocos2d::Rect(static_cast<float>(d.value[0]), static_cast<float>(d.value[1]),
                                                      static_cast<float>(d.value[2]), static_cast<float>(d.value[3]));
            return attribute;
        }
        case Kind::kSize: {
            auto* attribute = new ZQAttributeSize(d.name, model);
            attribute->mutableValue() = cocos2d::Size(static_cast<float>(d.value[0]), static_cast<float>(d.value[1]));
            return attribute;
        }
        case Kind::kGradient: return new ZQAttributeGradient(d.name, model);
        case Kind::kStringMap: return new ZQAttributeStringMap(d.name, model);
        case Kind::kFrameEdgeState: return new ZQAttributeFrameEdgeState(d.name, model);
        case Kind::kCustom: return d.make(d.name, model);
    }
    return nullptr;
}

// A declaration of that kind whose default value has these components, in order.
ZQAttributeDecl named(const std::string& name, Kind kind, std::initializer_list<double> values = {}) {
    ZQAttributeDecl decl;
    decl.name = name;
    decl.kind = kind;
    std::copy(values.begin(), values.end(), decl.value);
    return decl;
}


// One attribute of the declaration, with its link rules, for the model (or, made without
// one, for a prototype).
ZQBaseAttribute* declare(const ZQAttributeDecl& decl, ZQModel* model) {
    ZQBaseAttribute* attribute = makeAttribute(decl, model);
    if (decl.connectionType != 0) attribute->setConnectionType(decl.connectionType, true);
    attribute->multipleLinksAllowed = decl.multipleLinks;
    attribute->overridable = decl.overridable;
    attribute->shareClassState();
    return attribute;
}

// Whether models may hold the prototype of this declaration in place of an attribute of
// their own until theirs differs: the value classes of this layer, whose every member
// sameStateAs compares and whose copies and reads touch nothing but themselves, and the
// classes of other layers that say so. Exactly these classes, not classes made from them,
// and no attribute kept in a class member (the member would be the prototype's).
bool mayStandIn(const ZQAttributeDecl& decl, const ZQBaseAttribute& prototype) {
    if (decl.bindMade || decl.binder) return false;
    if (prototype.mayStandIn()) return true;
    static const unsigned kClasses[] = {
        ZQAttribute::staticClassId(),       ZQAttributeString::staticClassId(),
        ZQAttributeStringList::staticClassId(), ZQAttributeBool::staticClassId(),
        ZQAttributeInt::staticClassId(),    ZQAttributeKey::staticClassId(),
        ZQAttributeUInt::staticClassId(),   ZQAttributeFloat::staticClassId(),
        ZQAttributeDouble::staticClassId(), ZQAttributePoint::staticClassId(),
        ZQAttributeVector3D::staticClassId(), ZQAttributeColor::staticClassId(),
        ZQAttributeRect::staticClassId(),   ZQAttributeSize::staticClassId(),
        ZQAttributeGradient::staticClassId(), ZQAttributeStringMap::staticClassId(),
        ZQAttributeFrameEdgeState::staticClassId(),
    };
    return std::find(std::begin(kClasses), std::end(kClasses), prototype.classId()) != std::end(kClasses);
}

// True when none of `names` is taken on the model and none occurs twice: one pass over
// both, marking names by their index in a table of this thread.
bool namesAreFree(const ZQModel& model, const std::vector<ZQKeyName>& names) {
    thread_local std::vector<uint32_t> marks;
    thread_local uint32_t stamp = 0;
    if (++stamp == 0) {
        std::fill(marks.begin(), marks.end(), 0);
        stamp = 1;
    }
    auto mark = [](const ZQKeyName& name) {
        const uint32_t index = name.index();
        if (index >= marks.size()) marks.resize(std::max<size_t>(index + 1, 2 * marks.size()), 0);
        if (marks[index] == stamp) return false;
        marks[index] = stamp;
        return true;
    };
    for (const ZQBaseAttribute* attribute : model.heldAttributes()) mark(attribute->keyName());
    for (const ZQKeyName& name : names)
        if (!mark(name)) return false;
    return true;
}

}  // namespace

struct ZQAttributeTable::Prototype {
    std::vector<std::unique_ptr<ZQBaseAttribute>> attributes;
    std::vector<size_t> sizes;  // each attribute's objectSize(), asked once
    std::vector<ZQKeyName> names;
    // Per attribute, the prototype where models hold it as a stand-in, else null.
    std::vector<ZQBaseAttribute*> standIns;
    size_t bytes = 0;  // the room of one copy of every attribute that is not a stand-in
    size_t copies = 0;  // how many those are
    // Whether any declaration keeps a member bound to its attribute.
    bool binds = false;
};

ZQAttributeTable::ZQAttributeTable() = default;
ZQAttributeTable::ZQAttributeTable(std::initializer_list<ZQAttributeDecl> decls) : m_decls(decls) {}
ZQAttributeTable::ZQAttributeTable(const ZQAttributeTable& other) : m_decls(other.m_decls) {}
ZQAttributeTable::~ZQAttributeTable() {
    if (!m_prototype) return;
    // Models hold the prototype's attributes as stand-ins for as long as they live, which
    // may be longer than the table (a table of a passing object, a static one while the
    // program ends): a prototype, once made, stays to the end of the process.
    static std::mutex mutex;
    static auto* kept = new std::vector<std::unique_ptr<Prototype>>();
    std::lock_guard<std::mutex> lock(mutex);
    kept->push_back(std::move(m_prototype));
}

const ZQAttributeTable::Prototype& ZQAttributeTable::prototype() const {
    std::call_once(m_prototypeMade, [this] {
        auto made = std::make_unique<Prototype>();
        for (const ZQAttributeDecl& decl : m_decls) {
            made->attributes.emplace_back(declare(decl, nullptr));
            ZQBaseAttribute& prototype = *made->attributes.back();
            made->names.push_back(prototype.keyName());
            made->sizes.push_back(prototype.objectSize());
            if (mayStandIn(decl, prototype)) {
                prototype.makeStandIn();
                made->standIns.push_back(&prototype);
            } else {
                made->standIns.push_back(nullptr);
                made->bytes += zqmemory::Group::slotSize(made->sizes.back());
                ++made->copies;
            }
            made->binds = made->binds || decl.bindMade;
        }
        m_prototype = std::move(made);
    });
    return *m_prototype;
}

void declareAttributes(ZQModel* model, const ZQAttributeTable& table) {
    if (table.empty()) return;
    const ZQAttributeTable::Prototype& prototype = table.prototype();
    // A taken name, or a model already owned by a shared pointer (which is told of each
    // attribute as it comes), goes the long way: one attribute at a time, as addAttribute
    // allows, failing where it fails.
    if (model->sharedFromThis() || !namesAreFree(*model, prototype.names)) {
        for (const ZQAttributeDecl& decl : table) declare(decl, model);
        bindAttributes(model, table);
        return;
    }
    const size_t count = prototype.attributes.size();
    const size_t first = model->heldAttributes().size();
    {
        // Each copy is the model's as soon as it is made: should a later one fail, the
        // model's destruction deletes those made before. Stand-ins are held as they are.
        zqmemory::Group group(prototype.bytes, static_cast<int>(prototype.copies));
        model->appendDeclared(prototype.names, prototype.standIns, [&](size_t i) {
            ZQBaseAttribute* copy = prototype.attributes[i]->placeCopy(group.take(prototype.sizes[i]));
            group.made();
            return copy;
        });
    }
    if (!prototype.binds) return;
    for (size_t i = 0; i < count; ++i) {
        const ZQAttributeDecl& decl = table[i];
        if (decl.bindMade) decl.bindMade(model, model->heldAttributes()[first + i]);
    }
}

void bindAttributes(ZQModel* model, const ZQAttributeTable& table) {
    for (const ZQAttributeDecl& decl : table)
        if (decl.binder) decl.binder(model);
}

namespace zqattr {

ZQAttributeDecl port(const std::string& name, int connectionType) {
    ZQAttributeDecl decl = named(name, Kind::kPort);
    decl.connectionType = connectionType;
    return decl;
}
ZQAttributeDecl text(const std::string& name, const std::string& value) {
    ZQAttributeDecl decl = named(name, Kind::kString);
    decl.text = value;
    return decl;
}
ZQAttributeDecl option(const std::string& name, const std::string& value) {
    ZQAttributeDecl decl = named(name, Kind::kStringList);
    decl.text = value;
    return decl;
}
ZQAttributeDecl boolean(const std::string& name, bool value) { return named(name, Kind::kBool, {value ? 1.0 : 0.0}); }
ZQAttributeDecl integer(const std::string& name, int value) {
    return named(name, Kind::kInt, {static_cast<double>(value)});
}
ZQAttributeDecl key(const std::string& name, int value) {
    return named(name, Kind::kKey, {static_cast<double>(value)});
}
ZQAttributeDecl uinteger(const std::string& name, unsigned value) {
    return named(name, Kind::kUInt, {static_cast<double>(value)});
}
ZQAttributeDecl real(const std::string& name, float value) { return named(name, Kind::kFloat, {value}); }
ZQAttributeDecl realDouble(const std::string& name, double value) { return named(name, Kind::kDouble, {value}); }
ZQAttributeDecl point(const std::string& name, float x, float y) { return named(name, Kind::kPoint, {x, y}); }
ZQAttributeDecl vector3(const std::string& name, float x, float y, float z) {
    return named(name, Kind::kVector3D, {x, y, z});
}
ZQAttributeDecl color(const std::string& name, float r, float g, float b, float a) {
    return named(name, Kind::kColor, {r, g, b, a});
}
ZQAttributeDecl rect(const std::string& name, float x, float y, float w, float h) {
    return named(name, Kind::kRect, {x, y, w, h});
}
ZQAttributeDecl size(const std::string& name, float w, float h) { return named(name, Kind::kSize, {w, h}); }
ZQAttributeDecl gradient(const std::string& name) { return named(name, Kind::kGradient); }
ZQAttributeDecl stringMap(const std::string& name) { return named(name, Kind::kStringMap); }
ZQAttributeDecl frameEdgeState(const std::string& name) { return named(name, Kind::kFrameEdgeState); }

}  // namespace zqattr
