#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "model/ZQAttributeLayout.h"
#include "model/ZQClassIdentity.h"
#include "model/ZQLinkRemovals.h"
#include "model/ZQMessagePackInterface.h"
#include "model/ZQOwnAttributes.h"
#include "model/ZQSparseList.h"

class ZQBaseAttribute;
class ZQAttributeString;
class ZQKeyName;
class ZQModelConsumer;

// Whether the typed child queries of a model class test the exact class (true) or accept
// subclasses (false, the default). Model classes that are queried exactly specialise it.
template <class T>
struct ZQExactTypeQuery : std::false_type {};

// Base of all game data: an id unique per run, a "Name" attribute, an ordered list of
// named, typed attributes, owned children, weak links to parents, the attributes of other
// models that refer to it, and its observers. Packs itself in two passes: attributes,
// then connections (children, links and model references, resolved once all models exist).
//
// Most attributes of most models hold just what their class gives them. Such an attribute
// is not made for the model: its place in the list holds the class table's prototype (a
// stand-in, see ZQBaseAttribute::isStandIn), until the model hands the attribute out
// (by name, by position, as a list) or reads a value into it that differs. The model then
// makes its own copy in that place, so that nothing done to it reaches another model.
class ZQModel : public ZQMessagePackInterface {
public:
    // Models nest at most this deep: deeper nesting from data is refused, so that walks,
    // clones and destruction of a tree stay within the stack.
    static constexpr int kMaxTreeDepth = 128;

    explicit ZQModel(const std::string& name);
    ZQModel(const ZQModel& source);
    ZQModel& operator=(const ZQModel&) = delete;
    virtual ~ZQModel();

    // Identity (each class with an identity overrides these, see ZQClassIdentity.h).
    static unsigned staticClassId();
    virtual const char* className() const { return "ZQModel"; }
    virtual unsigned classId() const { return staticClassId(); }
    virtual bool isKindOf(unsigned id) const { return id == staticClassId(); }
    virtual std::shared_ptr<ZQModel> clone(bool deep, bool registerClone) = 0;

    // The number of attributes the next model made on this thread will end with, as the
    // last model of its class did (zqMakeModel): a model whose list is held whole makes it
    // that long at once rather than growing it as its classes add theirs.
    static void expectAttributes(size_t count);

    void setSelf(const std::weak_ptr<ZQModel>& self) { m_self = self; }
    std::shared_ptr<ZQModel> sharedFromThis() const { return m_self.lock(); }

    int id() const { return m_id; }
    void setId(int id);
    const std::string& name() const;
    void setName(const std::string& name);

    // Attributes.
    void addAttribute(ZQBaseAttribute* attribute, unsigned index);
    // The tables' part (ZQAttributeDecl): `names` come next in the list, each held as its
    // stand-in where `standIns` gives one, else as the copy `makeCopy(i)` makes, the model's
    // own as soon as it is made. For a model that no shared pointer owns yet and that has
    // none of the names: no search and no report.
    void appendDeclared(const std::vector<ZQKeyName>& names, const std::vector<ZQBaseAttribute*>& standIns,
                        const std::function<ZQBaseAttribute*(size_t)>& makeCopy);
    // The shared layout of the attribute list, while the list is as the model base and the
    // tables declared it (ZQAttributeLayout); null once it changed otherwise. While there is
    // one, the model keeps only its own attributes and the layout holds the rest.
    const ZQAttributeLayout* attributeLayout() const { return m_layout; }
    void removeAttribute(ZQBaseAttribute* attribute);
    ZQBaseAttribute* attribute(const std::string& name) const;
    bool hasAttribute(const std::string& name) const { return position(name) >= 0; }
    ZQBaseAttribute* attributeAt(unsigned index) const;
    int attributeIndex(ZQBaseAttribute* attribute) const;
    virtual std::vector<ZQBaseAttribute*> attributes() const { return ownAttributes(); }
    virtual int attributeCount() const { return static_cast<int>(heldCount()); }
    // Every attribute in order, each made the model's own.
    std::vector<ZQBaseAttribute*> ownAttributes() const;

    // The list as it is held, stand-ins included: for reading only (a stand-in has no
    // owner and must not change), never to be handed on.
    class HeldAttributes {
    public:
        class Iterator {
        public:
            Iterator(const ZQModel& model, size_t index) : m_model(&model), m_index(index) {}
            ZQBaseAttribute* operator*() const { return m_model->heldAt(m_index); }
            Iterator& operator++() {
                ++m_index;
                return *this;
            }
            bool operator!=(const Iterator& other) const { return m_index != other.m_index; }

        private:
            const ZQModel* m_model;
            size_t m_index;
        };
        explicit HeldAttributes(const ZQModel& model) : m_model(model) {}
        size_t size() const { return m_model.heldCount(); }
        ZQBaseAttribute* operator[](size_t index) const { return m_model.heldAt(index); }
        Iterator begin() const { return Iterator(m_model, 0); }
        Iterator end() const { return Iterator(m_model, size()); }

    private:
        const ZQModel& m_model;
    };
    HeldAttributes heldAttributes() const { return HeldAttributes(*this); }

    // The attribute of that name when its class is exactly A, else null.
    template <class A>
    A* exactAttribute(const std::string& name) const {
        ZQBaseAttribute* found = attribute(name);
        return found && attributeClassId(found) == A::staticClassId() ? static_cast<A*>(found) : nullptr;
    }
    ZQAttributeString* stringAttribute(const std::string& name) const;

    // Children and parents. The silent flag suppresses only the model-changed notification.
    void insertChild(const std::shared_ptr<ZQModel>& child, unsigned index, bool silent);
    void addChild(const std::shared_ptr<ZQModel>& child, bool silent = false) { insertChild(child, -1, silent); }
    void removeChild(const std::shared_ptr<ZQModel>& child, bool silent = false);
    void addParent(const std::shared_ptr<ZQModel>& parent, bool silent = false);
    void removeParent(const std::shared_ptr<ZQModel>& parent, bool silent = false);
    std::shared_ptr<ZQModel> parent() const;
    std::vector<std::shared_ptr<ZQModel>> parents() const;
    bool hasParent(ZQModel* model) const;
    bool hasChild(const std::shared_ptr<ZQModel>& child, bool recursive) const;
    unsigned childIndex(const std::shared_ptr<ZQModel>& child) const;
    const std::vector<std::shared_ptr<ZQModel>>& children() const { return m_children.items(); }
    // The longest chain of parents above the model (0 for a root) and of children below it
    // (0 for a leaf), as the nesting guard remembers them: exact while links are only added.
    // A removed link or a destroyed parent lowers nothing, so the values may then be larger
    // than the links give, until the guard, about to refuse a child, counts them again.
    int treeDepth() const { return m_depth; }
    int treeHeight() const { return m_height; }
    // How many models the nesting guard has visited counting depths and heights again, in
    // this process: what refusing a child cost, for tests to read.
    static std::uint64_t modelsRecounted();

    template <class T>
    static bool passesTypeTest(const ZQModel& model) {
        if constexpr (ZQExactTypeQuery<T>::value) return model.classId() == T::staticClassId();
        else return model.isKindOf(T::staticClassId());
    }
    template <class T>
    std::vector<std::shared_ptr<T>> childrenOfType() const {
        std::vector<std::shared_ptr<T>> result;
        for (const auto& child : m_children.items())
            if (passesTypeTest<T>(*child)) result.push_back(std::static_pointer_cast<T>(child));
        return result;
    }
    template <class T>
    std::shared_ptr<T> firstChildOfType() const {
        for (const auto& child : m_children.items())
            if (passesTypeTest<T>(*child)) return std::static_pointer_cast<T>(child);
        return nullptr;
    }
    // Models of exactly class T among all descendants, depth first, pre-order; a model
    // reached along two paths is listed once.
    template <class T>
    std::vector<std::shared_ptr<T>> descendantsOfType() const {
        std::vector<std::shared_ptr<T>> result;
        std::unordered_set<const ZQModel*> visited;
        collectDescendants(visited, [&result](const std::shared_ptr<ZQModel>& model) {
            if (model->classId() == T::staticClassId()) result.push_back(std::static_pointer_cast<T>(model));
        });
        return result;
    }

    // Models outside the child tree that are registered and removed together with this
    // model (a sub-scene's placed assets). None by default.
    virtual std::vector<std::shared_ptr<ZQModel>> treeDependents() const { return {}; }

    virtual void copyChildren(const std::shared_ptr<ZQModel>& source, bool deep, bool registerClones, bool silent);
    void registerCloneIfSourceRegistered(ZQModel* source);

    // References and observers.
    void addReferencingAttribute(ZQBaseAttribute* attribute);
    void removeReferencingAttribute(ZQBaseAttribute* attribute);
    const std::vector<ZQBaseAttribute*>& referencingAttributes() const { return m_referencingAttributes.items(); }
    void addConsumer(ZQModelConsumer* consumer);
    void removeConsumer(ZQModelConsumer* consumer);
    const std::vector<ZQModelConsumer*>& consumers() const { return m_consumers.items(); }

    // The linker models that refer to `model`; recursive also follows the models at both
    // ends of each linker found.
    static std::vector<std::shared_ptr<ZQModel>> linkedModels(const std::shared_ptr<ZQModel>& model, bool recursive);

    // Notifications: consumers first (a copy of the list), then the model controller.
    void notifyModelChanged();
    virtual void notifyAttributeChanged(ZQBaseAttribute* attribute, int kind);
    virtual void notifyChildAdded(const std::shared_ptr<ZQModel>& child);
    virtual void notifyChildRemoved(const std::shared_ptr<ZQModel>& child);
    virtual void notifyChildChanged(int value);

    // Packing.
    void collectKeys() override;
    void packAttributes(ZQPackContext& context) override;
    void unpackAttributes(ZQPackContext& context) override;
    void packConnections(ZQPackContext& context) override;
    void unpackConnections(ZQPackContext& context) override;

protected:
    // The second half of every standard clone: registration and children.
    std::shared_ptr<ZQModel> cloneWithChildren(const std::shared_ptr<ZQModel>& copy, bool deep, bool registerClone);

private:
    static unsigned attributeClassId(const ZQBaseAttribute* attribute);
    // The position of the attribute of that name, or -1; makes nothing.
    int position(const std::string& name) const;
    size_t heldCount() const { return m_layout ? m_layout->size() : m_whole ? m_whole->size() : 0; }
    // The whole list (no layout), made when there is none.
    std::vector<ZQBaseAttribute*>& wholeList() const;
    // The attribute held at that position, stand-in or own (below heldCount()).
    ZQBaseAttribute* heldAt(size_t index) const {
        if (!m_layout) return __atomic_load_n(&(*m_whole)[index], __ATOMIC_ACQUIRE);
        if (index == 0) return nameHeld();
        if (ZQBaseAttribute* own = m_own.find(index)) return own;
        return m_layout->standIn(index);
    }
    // Whether no other thread can reach the model: no shared pointer owns it, or only the
    // one this thread works through.
    bool reachedByThisThreadAlone() const { return m_self.use_count() <= 1; }
    // "Name", first in a list with a layout.
    ZQBaseAttribute* nameHeld() const;
    // Ends the layout: the whole list is held from then on, as the model changes it.
    void holdWholeList();
    // The attribute at that position, made the model's own first if it is a stand-in.
    ZQBaseAttribute* ownAttributeAt(size_t index) const;
    // Puts the stand-in back in place of the model's own copy, just made and unchanged.
    void restoreStandIn(size_t index, ZQBaseAttribute* standIn);
    void notifyConsumers(const std::function<void(ZQModelConsumer*)>& tell);
    void pruneExpiredParents();
    class VisitSet;
    bool isAncestorOrSelf(const ZQModel* model) const;
    // The two remembered lengths: depth follows from the parents, height from the children.
    enum class Measure { kDepth, kHeight };
    std::uint8_t& measure(Measure which) { return which == Measure::kDepth ? m_depth : m_height; }
    // The count of removed links (zqunlink) at which the measure was last known exact.
    std::uint32_t& exactAt(Measure which) { return which == Measure::kDepth ? m_depthExactAt : m_heightExactAt; }
    bool isExact(Measure which) { return zqunlink::noneSince(exactAt(which)); }
    // Calls `visit` with each child, or else with each parent that still exists.
    template <class Visit>
    void forEachNeighbour(bool children, Visit visit) const;
    // Whether `child` fits below this model within kMaxTreeDepth.
    bool nestsWithinLimit(ZQModel& child);
    // The measure counted again from the links as they are, and remembered, for this model
    // and every model it follows from.
    int recount(Measure which, VisitSet& counted);
    // Passes the raised measure of `start` on to the models that follow from it.
    static void passOnRaised(ZQModel& start, Measure which);
    void collectDescendants(std::unordered_set<const ZQModel*>& visited,
                            const std::function<void(const std::shared_ptr<ZQModel>&)>& visit) const;

    std::weak_ptr<ZQModel> m_self;
    friend class ZQBaseAttribute;  // a renamed attribute ends the layout

    ZQAttributeString* m_nameAttribute = nullptr;
    const ZQAttributeLayout* m_layout = nullptr;
    int m_id = 0;
    // The remembered depth and height (treeDepth, treeHeight). They never exceed
    // kMaxTreeDepth together, and a parent's height (a child's depth) is always larger than
    // its child's (its parent's), which orders the walks that pass a raise on.
    std::uint8_t m_depth = 0;
    std::uint8_t m_height = 0;
    // When each was last known exact (exactAt): a guard about to refuse a child counts
    // again only a measure that a removal since then may have left too large.
    std::uint32_t m_depthExactAt = zqunlink::count();
    std::uint32_t m_heightExactAt = zqunlink::count();
    // Getters make stand-ins the model's own: the lists change in const calls.
    // With a layout: the model's own attributes beyond "Name" (always its own, first).
    mutable ZQOwnAttributes m_own;
    // Without one: the whole list, stand-ins included.
    mutable std::unique_ptr<std::vector<ZQBaseAttribute*>> m_whole;
    // Most models have no parents, children, referrers or observers: each list takes one
    // pointer until it has an entry.
    ZQSparseList<std::weak_ptr<ZQModel>> m_parents;
    ZQSparseList<ZQBaseAttribute*> m_referencingAttributes;
    ZQSparseList<std::shared_ptr<ZQModel>> m_children;
    ZQSparseList<ZQModelConsumer*> m_consumers;
};
