#include "model/ZQModel.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "common/ZQLog.h"
#include "model/ZQAttributeLayout.h"
#include "model/ZQAttributeMaps.h"
#include "model/ZQAttributeString.h"
#include "model/ZQModelConsumer.h"
#include "model/ZQModelController.h"
#include "model/ZQModelMemory.h"
#include "model/ZQModelSchema.h"
#include "model/ZQPackContext.h"
#include "model/ZQPackKeyNames.h"
#include "model/ZQPackValue.h"

unsigned ZQModel::staticClassId() {
    static const unsigned id = zqNextClassId();
    return id;
}

namespace {
thread_local size_t t_expectedAttributes = 0;

size_t takeExpectedAttributes() { return std::exchange(t_expectedAttributes, 0); }
}  // namespace

void ZQModel::expectAttributes(size_t count) { t_expectedAttributes = count; }

ZQModel::ZQModel(const std::string& name) : m_id(ZQModelController::getInstance()->nextModelId()) {
    // A model whose list stays as its tables declare it keeps no whole list.
    takeExpectedAttributes();
    static const ZQKeyName kName("Name");
    // Every model starts its list the same way: the root layout is found once.
    static const ZQAttributeLayout* const kNameLayout = ZQAttributeLayout::start(kName);
    m_nameAttribute = new ZQAttributeString(kName, nullptr);
    m_nameAttribute->m_model = this;
    m_layout = kNameLayout;
    m_nameAttribute->setValue(name, true);
}

ZQModel::ZQModel(const ZQModel& source)
    : ZQMessagePackInterface(source), m_id(ZQModelController::getInstance()->nextModelId()) {
    // A copy holds its whole list: its own attributes are made as copies are, each added.
    takeExpectedAttributes();
    const size_t count = source.heldCount();
    wholeList().reserve(count);
    for (size_t i = 0; i < count; ++i) {
        ZQBaseAttribute* attribute = source.heldAt(i);
        // A stand-in stays one: the copy holds what the class gives as well.
        if (attribute->isStandIn()) m_whole->push_back(attribute);
        else if (attribute->model() == &source) attribute->createForModel(this);
    }
    m_nameAttribute = stringAttribute("Name");
}

ZQModel::~ZQModel() {
    // The children lose a parent: their depths may now be larger than their links give.
    if (!m_children.empty()) zqunlink::record();
    ZQModelController::getInstance()->removeModel(sharedFromThis());
    std::vector<ZQBaseAttribute*> attributes;
    if (m_layout) {
        attributes = m_own.take();
        if (m_nameAttribute) attributes.insert(attributes.begin(), m_nameAttribute);
        m_layout = nullptr;
    } else if (m_whole) {
        attributes.swap(*m_whole);
        m_whole.reset();
    }
    // Stand-ins are the class's, not the model's.
    attributes.erase(std::remove_if(attributes.begin(), attributes.end(),
                                    [](const ZQBaseAttribute* attribute) { return attribute->isStandIn(); }),
                     attributes.end());
    // The attributes of a dying model still tell their link partners, but no longer the
    // dying model itself: its consumers are not told of its destruction.
    for (ZQBaseAttribute* attribute : attributes) attribute->forgetModel();
    for (ZQBaseAttribute* attribute : attributes) delete attribute;
    m_nameAttribute = nullptr;
}

unsigned ZQModel::attributeClassId(const ZQBaseAttribute* attribute) { return attribute->classId(); }

void ZQModel::setId(int id) {
    if (id == m_id) return;
    int oldId = m_id;
    m_id = id;
    ZQModelController::getInstance()->updateModelId(sharedFromThis(), oldId);
}

const std::string& ZQModel::name() const {
    static const std::string empty;
    return m_nameAttribute ? m_nameAttribute->value() : empty;
}

void ZQModel::setName(const std::string& name) {
    if (m_nameAttribute) m_nameAttribute->setValue(name, false);
}

// Attributes ---------------------------------------------------------------------------

std::vector<ZQBaseAttribute*>& ZQModel::wholeList() const {
    if (!m_whole) {
        m_whole = std::make_unique<std::vector<ZQBaseAttribute*>>();
        m_whole->reserve(std::max<size_t>(1, takeExpectedAttributes()));
    }
    return *m_whole;
}

ZQBaseAttribute* ZQModel::nameHeld() const { return m_nameAttribute; }

void ZQModel::holdWholeList() {
    if (!m_layout) return;
    const size_t count = m_layout->size();
    std::vector<ZQBaseAttribute*> whole;
    whole.reserve(count);
    for (size_t i = 0; i < count; ++i) whole.push_back(heldAt(i));
    m_own.take();
    m_layout = nullptr;
    wholeList().swap(whole);
}

void ZQModel::addAttribute(ZQBaseAttribute* attribute, unsigned index) {
    if (!attribute || attributeIndex(attribute) >= 0) return;
    if (position(attribute->name()) >= 0)
        throw std::logic_error("ZQModel::addAttribute - an attribute with the same name is already added");
    holdWholeList();
    std::vector<ZQBaseAttribute*>& whole = wholeList();
    if (index < whole.size()) whole.insert(whole.begin() + index, attribute);
    else whole.push_back(attribute);
    attribute->setModel(this);
}

void ZQModel::appendDeclared(const std::vector<ZQKeyName>& names, const std::vector<ZQBaseAttribute*>& standIns,
                             const std::function<ZQBaseAttribute*(size_t)>& makeCopy) {
    const size_t first = heldCount();
    if (m_layout && first + names.size() > ZQOwnAttributes::kMostPositions + 1) holdWholeList();
    if (!m_layout) {
        std::vector<ZQBaseAttribute*>& whole = wholeList();
        whole.reserve(whole.size() + names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            if (standIns[i]) {
                whole.push_back(standIns[i]);
                continue;
            }
            ZQBaseAttribute* own = makeCopy(i);
            own->m_model = this;
            whole.push_back(own);
        }
        return;
    }
    size_t copies = 0;
    for (ZQBaseAttribute* standIn : standIns) copies += standIn ? 0 : 1;
    if (copies) m_own.reserve(copies);
    for (size_t i = 0; i < names.size(); ++i) {
        if (standIns[i]) continue;
        ZQBaseAttribute* own = makeCopy(i);
        own->m_model = this;
        m_own.add(first + i, own, true);
    }
    m_layout = m_layout->extended(names, standIns);
}

void ZQModel::removeAttribute(ZQBaseAttribute* attribute) {
    if (attributeIndex(attribute) < 0) return;
    holdWholeList();
    std::vector<ZQBaseAttribute*>& whole = wholeList();
    auto it = std::find(whole.begin(), whole.end(), attribute);
    if (it == whole.end()) return;
    whole.erase(it);
    if (attribute == m_nameAttribute) m_nameAttribute = nullptr;
    attribute->setModel(nullptr);
}

int ZQModel::position(const std::string& name) const {
    if (m_layout) {
        const size_t count = m_layout->size();
        for (size_t i = 0; i < count; ++i)
            if (m_layout->name(i).text() == name) return static_cast<int>(i);
        return -1;
    }
    if (!m_whole) return -1;
    for (size_t i = 0; i < m_whole->size(); ++i)
        if ((*m_whole)[i]->name() == name) return static_cast<int>(i);
    return -1;
}

namespace {

// A copy of a stand-in as the table's declaration makes one: no owner told, no report.
ZQBaseAttribute* copyOf(const ZQBaseAttribute* standIn) {
    void* memory = zqmemory::allocate(standIn->objectSize());
    try {
        return standIn->placeCopy(memory);
    } catch (...) {
        zqmemory::release(memory);
        throw;
    }
}

}  // namespace

ZQBaseAttribute* ZQModel::ownAttributeAt(size_t index) const {
    ZQBaseAttribute* held = heldAt(index);
    if (!held->isStandIn()) return held;
    ZQBaseAttribute* own = copyOf(held);
    own->m_model = const_cast<ZQModel*>(this);
    if (m_layout) {
        if (reachedByThisThreadAlone()) {
            m_own.add(index, own, true);
            return own;
        }
        // Two threads reading one model may both come here: the first copy added counts.
        std::lock_guard<std::mutex> lock(m_own.writerLock());
        if (ZQBaseAttribute* first = m_own.find(index)) {
            own->forgetModel();
            delete own;
            return first;
        }
        m_own.add(index, own, false);
        return own;
    }
    // Two threads reading one model may both come here: the first copy placed counts.
    ZQBaseAttribute* expected = held;
    if (__atomic_compare_exchange_n(&(*m_whole)[index], &expected, own, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
        return own;
    own->forgetModel();
    delete own;
    return expected;
}

void ZQModel::restoreStandIn(size_t index, ZQBaseAttribute* standIn) {
    ZQBaseAttribute* own = nullptr;
    if (m_layout) {
        own = m_own.remove(index);
    } else {
        own = (*m_whole)[index];
        (*m_whole)[index] = standIn;
    }
    if (!own) return;
    own->forgetModel();
    delete own;
}

ZQBaseAttribute* ZQModel::attribute(const std::string& name) const {
    const int found = position(name);
    return found < 0 ? nullptr : ownAttributeAt(static_cast<size_t>(found));
}

ZQBaseAttribute* ZQModel::attributeAt(unsigned index) const {
    return index < heldCount() ? ownAttributeAt(index) : nullptr;
}

std::vector<ZQBaseAttribute*> ZQModel::ownAttributes() const {
    const size_t count = heldCount();
    if (m_layout && reachedByThisThreadAlone()) m_own.reserve(count - 1 - m_own.size());
    std::vector<ZQBaseAttribute*> all;
    all.reserve(count);
    for (size_t i = 0; i < count; ++i) all.push_back(ownAttributeAt(i));
    return all;
}

int ZQModel::attributeIndex(ZQBaseAttribute* attribute) const {
    if (!attribute) return -1;
    if (m_layout) {
        if (attribute == m_nameAttribute) return 0;
        const int own = m_own.positionOf(attribute);
        if (own >= 0) return own;
        // A stand-in, where the model holds it.
        const size_t count = m_layout->size();
        for (size_t i = 1; i < count; ++i)
            if (m_layout->standIn(i) == attribute && !m_own.find(i)) return static_cast<int>(i);
        return -1;
    }
    if (!m_whole) return -1;
    auto it = std::find(m_whole->begin(), m_whole->end(), attribute);
    return it == m_whole->end() ? -1 : static_cast<int>(it - m_whole->begin());
}

ZQAttributeString* ZQModel::stringAttribute(const std::string& name) const {
    return exactAttribute<ZQAttributeString>(name);
}

// Children and parents -----------------------------------------------------------------

void ZQModel::pruneExpiredParents() {
    if (m_parents.empty()) return;
    auto& parents = m_parents.mutableItems();
    parents.erase(std::remove_if(parents.begin(), parents.end(), [](const std::weak_ptr<ZQModel>& p) { return p.expired(); }),
                  parents.end());
}

// The models one walk of an insertion has met. Trees are shallow and mostly have one
// parent per model, so a few entries are kept in place; a hash set takes over beyond them.
class ZQModel::VisitSet {
public:
    bool insert(const ZQModel* model) {
        if (contains(model)) return false;
        if (m_count < kInline) m_inline[m_count++] = model;
        else m_more.insert(model);
        return true;
    }

private:
    bool contains(const ZQModel* model) const {
        for (size_t i = 0; i < m_count; ++i)
            if (m_inline[i] == model) return true;
        return !m_more.empty() && m_more.count(model) != 0;
    }

    static constexpr size_t kInline = 32;
    const ZQModel* m_inline[kInline];
    size_t m_count = 0;
    std::unordered_set<const ZQModel*> m_more;
};

bool ZQModel::isAncestorOrSelf(const ZQModel* model) const {
    if (this == model) return true;
    VisitSet seen;
    seen.insert(this);
    // Up the chain of first parents; only the further parents of a model with several wait
    // in a list.
    std::vector<const ZQModel*> pending;
    const ZQModel* current = this;
    while (current) {
        const ZQModel* next = nullptr;
        for (const auto& weakParent : current->m_parents.items()) {
            const ZQModel* parent = weakParent.lock().get();
            if (!parent) continue;
            if (parent == model) return true;
            if (!seen.insert(parent)) continue;
            if (next) pending.push_back(parent);
            else next = parent;
        }
        if (!next && !pending.empty()) {
            next = pending.back();
            pending.pop_back();
        }
        current = next;
    }
    return false;
}

// The remembered lengths. Each model keeps its depth and height, so that the nesting guard
// looks at two numbers instead of walking every path above and below, which models shared
// by several parents multiply beyond any bound. A new link raises the depths below it and
// the heights above it, each model once. A removed link or a destroyed parent lowers
// nothing (lowering would recount every sibling's height each time): the values then stay
// at least what the links give, which keeps the orders the walks rely on, and the guard
// counts again before it refuses a child, but only where a removal may have left a value
// too large. A refusal otherwise costs no walk: a data file that asks for thousands of
// links too deep among models shared by wide layers would make each walk the whole tree.
//
// Which values are exact: a model's own when it is made or counted again, until the next
// removal anywhere. A value raised takes the exactness of the neighbour it was raised from
// (its exact value plus one is a length the links give, and no value is below what the
// links give); a value not raised stays what it was (the neighbours' values plus one do not
// pass it, so neither do the lengths the links give).

static_assert(ZQModel::kMaxTreeDepth <= UINT8_MAX, "depths and heights are remembered in a byte");

namespace {
std::atomic<std::uint64_t> g_modelsRecounted{0};
}  // namespace

std::uint64_t ZQModel::modelsRecounted() { return g_modelsRecounted.load(std::memory_order_relaxed); }

template <class Visit>
void ZQModel::forEachNeighbour(bool children, Visit visit) const {
    if (children) {
        for (const auto& child : m_children.items()) visit(*child);
        return;
    }
    for (const auto& weakParent : m_parents.items())
        if (auto parent = weakParent.lock()) visit(*parent);
}

bool ZQModel::nestsWithinLimit(ZQModel& child) {
    if (m_depth + 1 + child.m_height <= kMaxTreeDepth) return true;
    VisitSet above;
    VisitSet below;
    const int depth = isExact(Measure::kDepth) ? m_depth : recount(Measure::kDepth, above);
    const int height = child.isExact(Measure::kHeight) ? child.m_height : child.recount(Measure::kHeight, below);
    return depth + 1 + height <= kMaxTreeDepth;
}

int ZQModel::recount(Measure which, VisitSet& counted) {
    // Links form no loop, so a model met again has been counted already. The recursion is
    // no deeper than the remembered measure, which never exceeds kMaxTreeDepth.
    if (!counted.insert(this)) return measure(which);
    g_modelsRecounted.fetch_add(1, std::memory_order_relaxed);
    int length = 0;
    forEachNeighbour(which == Measure::kHeight,
                     [&](ZQModel& from) { length = std::max(length, from.recount(which, counted) + 1); });
    measure(which) = static_cast<std::uint8_t>(length);
    exactAt(which) = zqunlink::count();
    return length;
}

void ZQModel::passOnRaised(ZQModel& start, Measure which) {
    // A raised depth passes down to the children, a raised height up to the parents. The
    // models raised wait ordered by their other measure, largest first: every model that can
    // raise a waiting one has a larger other measure and is taken up before it, so each is
    // taken up once, with its final value. (The other measure does not change meanwhile:
    // a link's new depths lie below it and its new heights above it, apart from each other.)
    const bool down = which == Measure::kDepth;
    const Measure order = down ? Measure::kHeight : Measure::kDepth;
    std::vector<std::pair<int, ZQModel*>> waiting;
    for (ZQModel* current = &start; current;) {
        const int reached = current->measure(which) + 1;
        current->forEachNeighbour(down, [&](ZQModel& next) {
            if (next.measure(which) >= reached) return;
            next.measure(which) = static_cast<std::uint8_t>(reached);
            next.exactAt(which) = current->exactAt(which);
            waiting.emplace_back(next.measure(order), &next);
            std::push_heap(waiting.begin(), waiting.end());
        });
        // A model raised through several links waits once for each, side by side.
        ZQModel* const done = current;
        current = nullptr;
        while (!current && !waiting.empty()) {
            std::pop_heap(waiting.begin(), waiting.end());
            if (waiting.back().second != done) current = waiting.back().second;
            waiting.pop_back();
        }
    }
}

void ZQModel::insertChild(const std::shared_ptr<ZQModel>& child, unsigned index, bool silent) {
    if (!child) return;
    if (ZQModelSchema::get().isGeneralSettings(*child)) return;
    if (m_children.contains(child)) return;
    // Data names children by id, so it can ask for a loop or for nesting deep enough to
    // exhaust the stack in later walks. Both are refused. A model is taller than each of its
    // descendants, so a child no taller than this model (as nearly every one is when a file
    // links its models) cannot be one of its ancestors: no walk needed.
    if (child.get() == this || (child->m_height > m_height && isAncestorOrSelf(child.get()))) {
        zqLog("[ZQModel] insertChild - refused: model %d would contain itself", child->id());
        return;
    }
    if (!nestsWithinLimit(*child)) {
        zqLog("[ZQModel] insertChild - refused: model %d would nest deeper than %d", child->id(), kMaxTreeDepth);
        return;
    }

    auto& children = m_children.mutableItems();
    if (index < children.size()) children.insert(children.begin() + index, child);
    else children.push_back(child);
    child->addParent(sharedFromThis(), silent);
    if (m_depth + 1 > child->m_depth) {
        child->m_depth = static_cast<std::uint8_t>(m_depth + 1);
        child->m_depthExactAt = m_depthExactAt;
        passOnRaised(*child, Measure::kDepth);
    }
    if (child->m_height + 1 > m_height) {
        m_height = static_cast<std::uint8_t>(child->m_height + 1);
        m_heightExactAt = child->m_heightExactAt;
        passOnRaised(*this, Measure::kHeight);
    }
    notifyChildAdded(child);
    if (!silent) notifyModelChanged();
}

void ZQModel::removeChild(const std::shared_ptr<ZQModel>& childArgument, bool silent) {
    // The argument may refer to the very list element erased below, or the list may hold
    // the last reference: keep the child alive for the rest of the call.
    std::shared_ptr<ZQModel> child = childArgument;
    if (!m_children.erase(child)) return;
    zqunlink::record();
    child->removeParent(sharedFromThis(), silent);
    notifyChildRemoved(child);
    if (!silent) notifyModelChanged();
}

void ZQModel::addParent(const std::shared_ptr<ZQModel>& parent, bool silent) {
    pruneExpiredParents();
    if (!parent || hasParent(parent.get())) return;
    m_parents.push_back(parent);
    parent->insertChild(sharedFromThis(), -1, silent);
    // The parent may refuse (a loop, too deep): then the link is not made on either side.
    auto self = sharedFromThis();
    const auto& siblings = parent->m_children.items();
    if (std::find(siblings.begin(), siblings.end(), self) == siblings.end()) {
        auto& parents = m_parents.mutableItems();
        parents.erase(std::remove_if(parents.begin(), parents.end(),
                                     [&](const std::weak_ptr<ZQModel>& p) { return p.lock() == parent; }),
                      parents.end());
    }
}

void ZQModel::removeParent(const std::shared_ptr<ZQModel>& parent, bool silent) {
    pruneExpiredParents();
    if (!parent) return;
    if (m_parents.empty()) return;
    auto& parents = m_parents.mutableItems();
    auto it = std::find_if(parents.begin(), parents.end(), [&](const std::weak_ptr<ZQModel>& p) { return p.lock() == parent; });
    if (it == parents.end()) return;
    parents.erase(it);
    parent->removeChild(sharedFromThis(), silent);
}

std::shared_ptr<ZQModel> ZQModel::parent() const {
    for (const auto& weakParent : m_parents.items())
        if (auto parent = weakParent.lock()) return parent;
    return nullptr;
}

std::vector<std::shared_ptr<ZQModel>> ZQModel::parents() const {
    std::vector<std::shared_ptr<ZQModel>> result;
    for (const auto& weakParent : m_parents.items())
        if (auto parent = weakParent.lock()) result.push_back(parent);
    return result;
}

bool ZQModel::hasParent(ZQModel* model) const {
    for (const auto& weakParent : m_parents.items()) {
        auto parent = weakParent.lock();
        if (parent && parent.get() == model) return true;
    }
    return false;
}

bool ZQModel::hasChild(const std::shared_ptr<ZQModel>& child, bool recursive) const {
    if (!child) return false;
    if (!recursive) return m_children.contains(child);
    bool found = false;
    std::unordered_set<const ZQModel*> visited;
    collectDescendants(visited, [&](const std::shared_ptr<ZQModel>& model) { found = found || model == child; });
    return found;
}

void ZQModel::collectDescendants(std::unordered_set<const ZQModel*>& visited,
                                 const std::function<void(const std::shared_ptr<ZQModel>&)>& visit) const {
    for (const auto& child : m_children.items()) {
        if (!visited.insert(child.get()).second) continue;
        visit(child);
        child->collectDescendants(visited, visit);
    }
}

unsigned ZQModel::childIndex(const std::shared_ptr<ZQModel>& child) const {
    const auto& children = m_children.items();
    return static_cast<unsigned>(std::find(children.begin(), children.end(), child) - children.begin());
}

void ZQModel::copyChildren(const std::shared_ptr<ZQModel>& source, bool deep, bool registerClones, bool silent) {
    if (!source) return;
    const auto children = source->m_children.items();
    for (const auto& child : children) insertChild(deep ? child->clone(deep, registerClones) : child, -1, silent);
}

void ZQModel::registerCloneIfSourceRegistered(ZQModel* source) {
    auto* controller = ZQModelController::getInstance();
    auto registered = controller->getModel(source->id());
    if (registered && registered.get() == source) controller->addModel(sharedFromThis(), -1);
}

std::shared_ptr<ZQModel> ZQModel::cloneWithChildren(const std::shared_ptr<ZQModel>& copy, bool deep,
                                                    bool registerClone) {
    if (registerClone) copy->registerCloneIfSourceRegistered(this);
    copy->copyChildren(sharedFromThis(), deep, registerClone, false);
    return copy;
}

// References and observers -------------------------------------------------------------

void ZQModel::addReferencingAttribute(ZQBaseAttribute* attribute) {
    if (!m_referencingAttributes.contains(attribute)) m_referencingAttributes.push_back(attribute);
}

void ZQModel::removeReferencingAttribute(ZQBaseAttribute* attribute) {
    m_referencingAttributes.erase(attribute);
}

void ZQModel::addConsumer(ZQModelConsumer* consumer) {
    if (!m_consumers.contains(consumer)) m_consumers.push_back(consumer);
}

void ZQModel::removeConsumer(ZQModelConsumer* consumer) {
    m_consumers.erase(consumer);
}

std::vector<std::shared_ptr<ZQModel>> ZQModel::linkedModels(const std::shared_ptr<ZQModel>& model, bool recursive) {
    // Linker models join two objects through their "Object A" and "Object B" references.
    auto linkerOf = [](ZQBaseAttribute* attribute) -> std::shared_ptr<ZQModel> {
        ZQModel* owner = attribute->model();
        auto linker = owner ? owner->sharedFromThis() : nullptr;
        if (!linker || std::string(linker->className()) != "ZQModelLinker") return nullptr;
        return linker;
    };
    std::vector<std::shared_ptr<ZQModel>> result;
    std::unordered_set<ZQModel*> inResult;
    if (!model) return result;
    if (!recursive) {
        for (ZQBaseAttribute* attribute : model->m_referencingAttributes.items())
            if (auto linker = linkerOf(attribute); linker && inResult.insert(linker.get()).second)
                result.push_back(linker);
        return result;
    }
    std::unordered_set<ZQModel*> visited;
    std::vector<std::shared_ptr<ZQModel>> pending{model};
    while (!pending.empty()) {
        auto current = pending.back();
        pending.pop_back();
        if (!current || !visited.insert(current.get()).second) continue;
        for (ZQBaseAttribute* attribute : current->m_referencingAttributes.items()) {
            auto linker = linkerOf(attribute);
            if (!linker || !inResult.insert(linker.get()).second) continue;
            result.push_back(linker);
            for (const char* end : {"Object A", "Object B"})
                if (ZQBaseAttribute* reference = linker->attribute(end)) pending.push_back(reference->referencedModel());
        }
    }
    return result;
}

// Notifications ------------------------------------------------------------------------

void ZQModel::notifyConsumers(const std::function<void(ZQModelConsumer*)>& tell) {
    if (m_consumers.empty()) return;
    const auto consumers = m_consumers.items();
    for (ZQModelConsumer* consumer : consumers) tell(consumer);
}

void ZQModel::notifyModelChanged() {
    auto self = sharedFromThis();
    notifyConsumers([&](ZQModelConsumer* c) { c->modelChanged(self); });
    ZQModelController::getInstance()->onModelChanged(self);
}

void ZQModel::notifyAttributeChanged(ZQBaseAttribute* attribute, int kind) {
    notifyConsumers([&](ZQModelConsumer* c) { c->attributeChanged(attribute, kind); });
    ZQModelController::getInstance()->onAttributeChanged(attribute, kind);
}

void ZQModel::notifyChildAdded(const std::shared_ptr<ZQModel>& child) {
    auto self = sharedFromThis();
    notifyConsumers([&](ZQModelConsumer* c) { c->childAdded(self, child); });
}

void ZQModel::notifyChildRemoved(const std::shared_ptr<ZQModel>& child) {
    auto self = sharedFromThis();
    notifyConsumers([&](ZQModelConsumer* c) { c->childRemoved(self, child); });
}

void ZQModel::notifyChildChanged(int value) {
    auto self = sharedFromThis();
    notifyConsumers([&](ZQModelConsumer* c) { c->childChanged(self, value); });
}

// Packing ------------------------------------------------------------------------------

void ZQModel::collectKeys() {
    zqCollectKey("id");
    zqCollectKey("Class Name");
    if (!m_children.empty()) zqCollectKey("children");
    for (ZQBaseAttribute* attribute : ownAttributes()) {
        attribute->collectKeys();
        zqCollectKey(attribute->name());
    }
}

void ZQModel::packAttributes(ZQPackContext& context) {
    context.putUInt(zqkey::id(), static_cast<unsigned>(m_id));
    context.putString(zqkey::className(), className());
    for (ZQBaseAttribute* attribute : ownAttributes()) {
        ZQPackContext attributeMap(context.zone());
        attribute->packAttributes(attributeMap);
        if (!attributeMap.empty()) context.putMap(attribute->keyName(), attributeMap);
    }
}

void ZQModel::packConnections(ZQPackContext& context) {
    context.putUInt(zqkey::id(), static_cast<unsigned>(m_id));
    for (ZQBaseAttribute* attribute : ownAttributes()) {
        ZQPackContext attributeMap(context.zone());
        attribute->packConnections(attributeMap);
        if (!attributeMap.empty()) context.putMap(attribute->keyName(), attributeMap);
    }
    if (!m_children.empty()) {
        const auto& children = m_children.items();
        msgpack_object ids = zqpack::makeArray(context.zone(), static_cast<uint32_t>(children.size()));
        for (size_t i = 0; i < children.size(); ++i)
            ids.via.array.ptr[i] = zqpack::makeUInt(static_cast<unsigned>(children[i]->id()));
        context.putObject(zqkey::children(), ids);
    }
}

void ZQModel::unpackAttributes(ZQPackContext& context) {
    unsigned id = static_cast<unsigned>(-1);
    context.getUInt(zqkey::id(), id);
    setId(static_cast<int>(id));
    // While the list has its layout, the maps known to change nothing leave a stand-in in
    // place; a map read into a fresh copy that changed nothing becomes known, and the copy
    // goes again, unless another thread can reach the model (a shared instance) and may
    // have taken it meanwhile.
    ZQKnownDefaults* known = m_layout ? &m_layout->index().knownDefaults() : nullptr;
    const bool alone = reachedByThisThreadAlone();
    const ZQAttributeMaps maps(context, *this, m_layout);
    // The maps that are read, and the room their copies take, found before any is read:
    // the model's own attributes are then added to one block made once.
    constexpr size_t kInline = 64;
    bool inlineSkip[kInline];
    std::unique_ptr<bool[]> heapSkip;
    bool* skip = inlineSkip;
    const size_t entries = static_cast<size_t>(maps.end() - maps.begin());
    if (entries > kInline) {
        heapSkip = std::make_unique<bool[]>(entries);
        skip = heapSkip.get();
    }
    size_t copies = 0;
    for (size_t i = 0; i < entries; ++i) {
        const ZQAttributeMaps::Entry& entry = maps.begin()[i];
        ZQBaseAttribute* held = heldAt(entry.index);
        const bool standIn = held->isStandIn();
        skip[i] = standIn && known && known->holds(entry.index, held, *entry.map, context.packedBytes(*entry.map));
        if (standIn && !skip[i]) ++copies;
    }
    // One more: the connections pass usually links a model read here once (a port, a
    // reference), which then finds its room.
    if (m_layout && alone && copies) m_own.reserve(copies + 1);
    for (size_t i = 0; i < entries; ++i) {
        if (skip[i]) continue;
        const ZQAttributeMaps::Entry& entry = maps.begin()[i];
        ZQBaseAttribute* held = heldAt(entry.index);
        ZQBaseAttribute* standIn = held->isStandIn() ? held : nullptr;
        ZQBaseAttribute* attribute = standIn ? ownAttributeAt(entry.index) : held;
        ZQPackContext attributeMap;
        attributeMap.readMap(*entry.map);
        attribute->unpackAttributes(attributeMap);
        if (standIn && known && alone && attribute->sameStateAs(*standIn) &&
            known->learn(entry.index, standIn, *entry.map, context.packedBytes(*entry.map)))
            restoreStandIn(entry.index, standIn);
    }
}

void ZQModel::unpackConnections(ZQPackContext& context) {
    for (const ZQAttributeMaps::Entry& entry : ZQAttributeMaps(context, *this, m_layout)) {
        ZQPackContext attributeMap;
        attributeMap.readMap(*entry.map);
        ownAttributeAt(entry.index)->unpackConnections(attributeMap);
    }
    const msgpack_object* children = context.find(zqkey::children());
    if (!children) return;
    const msgpack_object_array& array = zqpack::asArray(*children);
    // The whole list is checked before any child is linked.
    for (uint32_t i = 0; i < array.size; ++i) zqpack::asUInt(array.ptr[i]);
    if (array.size == 0) return;
    m_children.mutableItems().reserve(m_children.items().size() + array.size);
    auto* controller = ZQModelController::getInstance();
    for (uint32_t i = 0; i < array.size; ++i)
        if (auto child = controller->getModel(static_cast<int>(zqpack::asUInt(array.ptr[i])))) insertChild(child, -1, true);
}

// Key collection -----------------------------------------------------------------------

std::set<std::string>& zqCollectedKeys() {
    static std::set<std::string> keys;
    return keys;
}

void zqCollectKey(const std::string& name) { zqCollectedKeys().insert(name); }
