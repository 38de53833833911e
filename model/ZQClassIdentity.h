#pragma once

#include <atomic>
#include <memory>

#include "model/ZQModelMemory.h"

// Class identity of models and attributes: a numeric class id per class, computed once
// on first use (thread-safe) and compared only for equality within one run. Ids come from
// a counter rather than a type hash, so two classes can never share one.
unsigned zqNextClassId();

// Makes a model the one way every model is made: constructed, owned by a shared pointer,
// told its weak self reference. Not registered with the controller. The model and its
// shared count are one object of the models' memory (ZQModelMemory).
template <class T, class... Args>
std::shared_ptr<T> zqMakeModel(Args&&... args) {
    // Models of one class have the attributes their class declares: the last one's count.
    static std::atomic<size_t> attributes{0};
    T::expectAttributes(attributes.load(std::memory_order_relaxed));
    std::shared_ptr<T> model = std::allocate_shared<T>(zqmemory::Allocator<T>(), std::forward<Args>(args)...);
    model->setSelf(model);
    attributes.store(model->heldAttributes().size(), std::memory_order_relaxed);
    return model;
}

// The members every identified class has: its id, made once, and its name.
#define ZQ_CLASS_ID_MEMBERS(Class)                                 \
public:                                                            \
    static unsigned staticClassId() {                              \
        static const unsigned id = zqNextClassId();                \
        return id;                                                 \
    }                                                              \
    const char* className() const override { return #Class; }     \
    unsigned classId() const override { return staticClassId(); }

// The identity members of a model class: its name, id, kind test, exact cast and its
// copy-form create. `Base` is the direct base class.
#define ZQ_MODEL_IDENTITY_NO_CLONE(Class, Base)                                                         \
    ZQ_CLASS_ID_MEMBERS(Class)                                                                          \
    bool isKindOf(unsigned id) const override { return id == staticClassId() || Base::isKindOf(id); } \
    static std::shared_ptr<Class> create(const Class& source) { return zqMakeModel<Class>(source); }   \
    static std::shared_ptr<Class> castFrom(const std::shared_ptr<ZQModel>& model) {                    \
        if (!model || model->classId() != staticClassId()) return nullptr;                             \
        return std::static_pointer_cast<Class>(model);                                                  \
    }

// As above, with the standard clone: copy, register when the source is registered, then
// copy the children (deep clones them, shallow shares them).
#define ZQ_MODEL_IDENTITY(Class, Base)                                                    \
    ZQ_MODEL_IDENTITY_NO_CLONE(Class, Base)                                               \
    std::shared_ptr<ZQModel> clone(bool deep, bool registerClone) override {              \
        return cloneWithChildren(create(*this), deep, registerClone);                     \
    }

// The identity members of an attribute class and its three copy operations, all built
// on the class's copy-style constructor (name, owner, source).
#define ZQ_ATTRIBUTE_IDENTITY(Class)                                                            \
    ZQ_CLASS_ID_MEMBERS(Class)                                                                  \
    ZQBaseAttribute* clone(const std::string& newName, ZQModel* newModel) const override {      \
        return new Class(newName, newModel, *this);                                             \
    }                                                                                           \
    ZQBaseAttribute* createForModel(ZQModel* newModel) const override {                         \
        return new Class(keyName(), newModel, *this);                                           \
    }                                                                                           \
    ZQBaseAttribute* createWithName(const std::string& newName) const override {                \
        return new Class(newName, model(), *this);                                              \
    }                                                                                           \
    ZQBaseAttribute* placeCopy(void* memory) const override {                                   \
        static_assert(alignof(Class) <= alignof(void*), "attributes are aligned as pointers");  \
        return new (memory) Class(keyName(), nullptr, *this);                                   \
    }                                                                                           \
    size_t objectSize() const override { return sizeof(Class); }
