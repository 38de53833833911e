/*
 * Keeps the game's models in two indexes, by id and by class id, and changes both together.
 * addModel and registerModelTree call each other until a model's tree is walked, and removeModel
 * and unregisterModelTree do the same in reverse. Registrations, removals and reported changes
 * raise a data-changed flag, which clear lowers. The constructor also fills a map of creators by
 * class name, from which createModel builds models that the caller must still register.
 */
#include "model/ZQModelController.h"

#include <algorithm>

#include "model/ZQArchiveReader.h"
#include "model/ZQBaseAttribute.h"

namespace {
ZQModelController* g_instance = nullptr;
}

ZQModelController* ZQModelController::getInstance() {
    // The result of new is not lost: the constructor stores itself in g_instance.
    if (!g_instance) new ZQModelController();
    return g_instance;
}

ZQModelController::ZQModelController() {
    g_instance = this;
    registerModelClasses();
}

ZQModelController::~ZQModelController() {
    // Runs while g_instance still points here, so a model's destructor calling getInstance does
    // not make a second controller.
    clear();
    if (g_instance == this) g_instance = nullptr;
}

bool ZQModelController::isRegistered(const ZQModel* model) const {
    const std::shared_ptr<ZQModel>* registered = m_models.find(model->id());
    return registered && registered->get() == model;
}

void ZQModelController::addModel(const std::shared_ptr<ZQModel>& model, unsigned index) {
    if (!model) return;
    // A refused insert ends the walk here, so a model reached again through its own tree does not
    // recurse forever.
    if (!m_models.insert(model->id(), model)) return;
    auto& list = m_modelsByClass[model->classId()];
    // With three models listed, index 1 inserts before the second; 3 or more, like the default of
    // the largest unsigned, appends.
    if (index < list.size()) list.insert(list.begin() + index, model);
    else list.push_back(model);
    registerModelTree(model);
}

void ZQModelController::registerModelTree(const std::shared_ptr<ZQModel>& model) {
    m_dataChanged = true;
    for (const auto& child : model->children()) addModel(child);
    for (const ZQBaseAttribute* attribute : model->heldAttributes()) {
        if (attribute->treeRole() == ZQBaseAttribute::TreeRole::kNone) continue;
        if (auto target = attribute->referencedModel()) addModel(target);
    }
    for (const auto& dependent : model->treeDependents()) addModel(dependent);
}

void ZQModelController::removeModel(const std::shared_ptr<ZQModel>& model) {
    if (!model) return;
    // Only this very model: after a re-id onto a taken id, another model stands under
    // the same id and must stay registered.
    const std::shared_ptr<ZQModel>* registered = m_models.find(model->id());
    if (!registered || *registered != model) return;
    // Erased before the tree is walked, so a path leading back to this model finds nothing and
    // stops.
    m_models.erase(model->id());
    auto listIt = m_modelsByClass.find(model->classId());
    if (listIt != m_modelsByClass.end()) {
        auto& list = listIt->second;
        auto position = std::find(list.begin(), list.end(), model);
        if (position != list.end()) list.erase(position);
    }
    unregisterModelTree(model);
}

void ZQModelController::unregisterModelTree(const std::shared_ptr<ZQModel>& model) {
    m_dataChanged = true;
    const auto children = model->children();
    for (const auto& child : children) {
        bool heldElsewhere = false;
        // A child shared by siblings B and C outlives B's removal, because C is still registered,
        // and goes when C does.
        for (const auto& parent : child->parents())
            if (parent != model && m_models.contains(parent->id())) heldElsewhere = true;
        if (!heldElsewhere) removeModel(child);
    }
    for (const ZQBaseAttribute* attribute : model->heldAttributes()) {
        // Narrower than registration, which takes every role but kNone: targets of other roles
        // stay registered.
        if (attribute->treeRole() != ZQBaseAttribute::TreeRole::kOwnedByTree) continue;
        if (auto target = attribute->referencedModel()) removeModel(target);
    }
    for (const auto& dependent : model->treeDependents()) removeModel(dependent);
}

std::shared_ptr<ZQModel> ZQModelController::getModel(int id) const {
    const std::shared_ptr<ZQModel>* registered = m_models.find(id);
    return registered ? *registered : nullptr;
}

std::vector<std::shared_ptr<ZQModel>> ZQModelController::modelsOfClassId(unsigned classId) const {
    auto it = m_modelsByClass.find(classId);
    return it == m_modelsByClass.end() ? std::vector<std::shared_ptr<ZQModel>>{} : it->second;
}

void ZQModelController::onModelChanged(const std::shared_ptr<ZQModel>& model) {
    if (model && m_models.contains(model->id())) modelChanged(model);
}

void ZQModelController::onAttributeChanged(ZQBaseAttribute* attribute, int kind) {
    // Kind 2 never reaches attributeChanged, so it leaves the data-changed flag alone.
    if (!attribute || kind == 2 || !attribute->model()) return;
    if (m_models.contains(attribute->model()->id())) attributeChanged(attribute, kind);
}

void ZQModelController::updateModelId(const std::shared_ptr<ZQModel>& model, int oldId) {
    if (!model) return;
    const std::shared_ptr<ZQModel>* registered = m_models.find(oldId);
    if (!registered || *registered != model) return;
    // The model already carries its new id: going from 7 to 12, entry 7 goes and 12 is added.
    // Erasing first also keeps the model registered when both ids are equal. Class lists do not
    // depend on ids and stay as they are.
    m_models.erase(oldId);
    m_models.insert(model->id(), model);
    modelChanged(model);
}

void ZQModelController::clear() {
    m_modelsByClass.clear();
    {
        // Destroyed only after both maps are empty, so that a destructor calling back into
        // the controller finds nothing registered.
        ZQModelRegistry doomed;
        doomed.swap(m_models);
    }
    ZQModelSchema::get().callDestroyGeneralSettings();
    m_errorText.clear();
    m_errorReport.clear();
    m_loadFailed = false;
    // Lowered after the models are destroyed, so changes their destructors report do not survive
    // the clear.
    m_dataChanged = false;
    m_idCounter = 0;
    m_loaderState->reset();
}

void ZQModelController::registerModelClass(const std::string& className, ZQModelCreator creator) {
    // Replaces an earlier creator of the same name, whereas the emplace in registerModelClasses
    // keeps the first.
    m_creators[className] = std::move(creator);
}

void ZQModelController::unregisterModelClass(const std::string& className) { m_creators.erase(className); }

std::shared_ptr<ZQModel> ZQModelController::createModel(const std::string& className) const {
    auto it = m_creators.find(className);
    // A listed class may have an empty creator; calling it would throw, so it answers like an
    // unknown name.
    if (it == m_creators.end() || !it->second) return nullptr;
    return it->second();
}

// The classes of the installed schema. Every row is listed, built or not: the loader walks
// all of them and counts them for its progress.
void ZQModelController::registerModelClasses() {
    for (const auto& [name, creator] : ZQModelSchema::get().classes) m_creators.emplace(name, creator);
}
