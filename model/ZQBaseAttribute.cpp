/*
 * Keeps an attribute attached to its model and linked to other attributes, and packs both its
 * overridden mark and its links. Links are raw pointers held on both sides, so each change to one
 * list is mirrored in the partner's, and the destructor removes itself from its partners and its
 * model. Changes are reported through the model, so an attribute without one reports nothing.
 * Links are packed by the type 2 side alone, as model ids and attribute names, and unpacking looks
 * these up, so the models linked to must already be registered with the controller.
 */
#include "model/ZQBaseAttribute.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "model/ZQModel.h"
#include "model/ZQModelController.h"
#include "model/ZQPackContext.h"
#include "model/ZQPackKeyNames.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"

unsigned ZQBaseAttribute::staticClassId() {
    static const unsigned id = zqNextClassId();
    return id;
}

ZQBaseAttribute::ZQBaseAttribute(const ZQKeyName& name, ZQModel* model, int flags)
    : m_name(name),
      m_flags(static_cast<int8_t>(flags)),
      multipleLinksAllowed(true),
      overridable(false),
      overridden(false),
      m_emptyBits(0),
      m_standIn(false) {
    // Comes last because the model gets this pointer here, when the members must be set. Virtual
    // calls made meanwhile still reach this class's versions, not those of the derived class.
    setModel(model);
}

ZQBaseAttribute::ZQBaseAttribute(const ZQKeyName& name, ZQModel* model, const ZQBaseAttribute& source)
    : ZQBaseAttribute(name, model, source.m_flags) {
    m_connectionType = source.m_connectionType;
    multipleLinksAllowed = source.multipleLinksAllowed;
    overridable = source.overridable;
    // The mark is copied only from a source that may be overridden, and is then reported to the
    // new model.
    if (source.overridable && source.overridden) {
        overridden = true;
        valueChanged(kOverriddenChanged);
    }
    // The copy joins the source's partners. A partner limited to one link is skipped: connecting
    // it would make it drop the source and change the list being walked here.
    for (ZQBaseAttribute* partner : source.m_links.items()) {
        if (!partner->multipleLinksAllowed || m_connectionType == 0 || partner->m_connectionType == 0 ||
            partner->m_connectionType == m_connectionType)
            continue;
        if (m_links.contains(partner)) continue;
        if (!multipleLinksAllowed) disconnectAll(true);
        m_links.push_back(partner);
        partner->connect(this, true);
    }
}

ZQBaseAttribute::~ZQBaseAttribute() {
    // Runs while m_model is still set, so the model hears of the lost links, and partners keep no
    // pointer to a destroyed attribute.
    disconnectAll(false);
    if (m_model) m_model->removeAttribute(this);
}

bool ZQBaseAttribute::ownerIsShared(ZQModel* model) const { return model && model->sharedFromThis() != nullptr; }

void ZQBaseAttribute::setName(const std::string& name, bool silent) {
    if (name == m_name.text()) return;
    // Checked before anything is changed, so the old name stays when this throws.
    if (m_model && m_model->hasAttribute(name))
        throw std::logic_error("ZQBaseAttribute::setName - an attribute with the same name is already added to the model");
    m_name = name;
    if (m_model) m_model->holdWholeList();
    if (!silent) valueChanged(kValueChanged);
}

void ZQBaseAttribute::setModel(ZQModel* model) {
    if (model == m_model) return;
    if (ZQModel* former = m_model) {
        // Reported before m_model is cleared, since valueChanged goes through it. A model without
        // a shared owner gets neither this report nor the attached one.
        if (ownerIsShared(former)) valueChanged(kDetached);
        m_model = nullptr;
        former->removeAttribute(this);
    }
    m_model = model;
    if (model) {
        try {
            model->addAttribute(this, -1);
        } catch (...) {
            // When the model refuses the attribute it ends up with no model; it has already left
            // its former one.
            m_model = nullptr;
            throw;
        }
        if (ownerIsShared(model)) valueChanged(kAttached);
    }
}

void ZQBaseAttribute::setConnectionType(int type, bool silent) {
    if (type == m_connectionType) return;
    // Existing links were allowed under the old type and may not fit the new one, so all are
    // dropped.
    disconnectAll(silent);
    m_connectionType = static_cast<int16_t>(type);
}

void ZQBaseAttribute::connect(ZQBaseAttribute* other, bool silent) {
    // Type 0 takes no links, and the two types must differ: 1 links with 2, but not 1 with 1. This
    // also keeps an attribute from linking to itself.
    if (!other || m_connectionType == 0 || other->m_connectionType == 0 ||
        other->m_connectionType == m_connectionType)
        return;
    // Ends the mutual calls: a.connect(b) calls b.connect(a), which calls a.connect(b) again and
    // stops here.
    if (m_links.contains(other)) return;
    // With a single link allowed the newest one wins, and the old one goes without a report even
    // when silent is false.
    if (!multipleLinksAllowed) disconnectAll(true);
    m_links.push_back(other);
    other->connect(this, silent);
    if (!silent) valueChanged(kLinksChanged);
}

void ZQBaseAttribute::disconnect(ZQBaseAttribute* other, bool silent) {
    // Stops the mutual calls in the same way: the partner's call back finds the entry already
    // erased.
    if (!m_links.erase(other)) return;
    other->disconnect(this, silent);
    if (!silent) valueChanged(kLinksChanged);
}

void ZQBaseAttribute::disconnectAll(bool silent) {
    // The list is taken out first and partners are erased from directly, so nothing calls back
    // into a list being walked.
    const std::vector<ZQBaseAttribute*> former = m_links.take();
    for (ZQBaseAttribute* partner : former) {
        partner->m_links.erase(this);
        if (!silent) partner->valueChanged(kLinksChanged);
    }
    if (!former.empty() && !silent) valueChanged(kLinksChanged);
}

// Reads the model id out of a name made by modelScopedName: "zq_12_Size" gives the digits "12" and
// so model 12. Without a second underscore the rest of the name is the id. Text that is not all
// digits, or is empty, asks for id 0; any prefix other than "zq" gives null.
std::shared_ptr<ZQModel> ZQBaseAttribute::scopedModel() const {
    const std::string& name = m_name.text();
    size_t underscore = name.find('_');
    if (underscore == std::string::npos || name.compare(0, underscore, "zq") != 0 || name.size() <= underscore)
        return nullptr;
    size_t start = underscore + 1;
    size_t end = name.find('_', start);
    std::string digits = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    unsigned long id = 0;
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos)
        id = std::strtoul(digits.c_str(), nullptr, 10);
    return ZQModelController::getInstance()->getModel(static_cast<int>(id));
}

void ZQBaseAttribute::valueChanged(int kind) {
    if (m_model) m_model->notifyAttributeChanged(this, kind);
}

std::string modelScopedName(const std::shared_ptr<ZQModel>& model, const std::string& suffix) {
    return "zq_" + std::to_string(model ? model->id() : 0) + "_" + suffix;
}

// Packing ------------------------------------------------------------------------------

void ZQBaseAttribute::collectKeys() {
    zqCollectKey("overridden");
    // The link keys are collected for any link, although packConnections writes none when no
    // partner has a model.
    if (m_connectionType == 2 && !m_links.empty()) {
        for (const char* key : {"connectedModelId", "attributeName", "connectedModels", "connectedAttributes"})
            zqCollectKey(key);
    }
}

void ZQBaseAttribute::packAttributes(ZQPackContext& context) { context.putBool(zqkey::overridden(), overridden); }

void ZQBaseAttribute::unpackAttributes(ZQPackContext& context) {
    bool read = overridden;
    if (context.getBool(zqkey::overridden(), read)) overridden = read;
}

// Takes a value already found by the caller's walk over the map; null leaves the mark as it was.
void ZQBaseAttribute::readOverridden(const msgpack_object* value) {
    if (value) overridden = zqpack::asBool(*value);
}

void ZQBaseAttribute::packConnections(ZQPackContext& context) {
    // Only one end writes a link; the type 1 end gets it back when the other's connect calls it.
    if (m_connectionType != 2) return;
    std::vector<ZQBaseAttribute*> partners;
    // A partner without a model has no id to be found by.
    for (ZQBaseAttribute* partner : m_links.items())
        if (partner->m_model) partners.push_back(partner);
    if (partners.empty()) return;
    msgpack_zone* zone = context.zone();
    msgpack_object ids = zqpack::makeArray(zone, static_cast<uint32_t>(partners.size()));
    msgpack_object names = zqpack::makeArray(zone, static_cast<uint32_t>(partners.size()));
    // Entry i of both arrays describes one link: links to A on model 7 and B on model 9 give 7, 9
    // and "A", "B", and the single form below gives 7 and "A".
    for (size_t i = 0; i < partners.size(); ++i) {
        ids.via.array.ptr[i] = zqpack::makeUInt(static_cast<unsigned>(partners[i]->m_model->id()));
        names.via.array.ptr[i] = zqpack::makeString(zone, partners[i]->name());
    }
    context.putObject(zqkey::connectedModels(), ids);
    context.putObject(zqkey::connectedAttributes(), names);
    // The older single form too, naming the first link: a reader that knows only that form
    // (a node's ports beyond its own) still finds where the port leads.
    context.putUInt(zqkey::connectedModelId(), static_cast<unsigned>(partners.front()->m_model->id()));
    context.putString(zqkey::attributeName(), partners.front()->name());
}

namespace {

// The first receiving attribute of that name on the model, or null; only that one is
// made the model's own.
ZQBaseAttribute* receivingAttribute(const std::shared_ptr<ZQModel>& model, std::string_view name) {
    const ZQModel::HeldAttributes held = model->heldAttributes();
    for (size_t i = 0; i < held.size(); ++i)
        if (held[i]->connectionType() == 1 && held[i]->name() == name) return model->attributeAt(static_cast<unsigned>(i));
    return nullptr;
}

// The bytes of a str or bin object (else msgpack::type_error), without a copy.
std::string_view textOf(const msgpack_object& object) {
    // The view points into the unpacked object and is valid only as long as that object's memory.
    if (object.type == MSGPACK_OBJECT_STR) return {object.via.str.ptr, object.via.str.size};
    if (object.type == MSGPACK_OBJECT_BIN) return {object.via.bin.ptr, object.via.bin.size};
    throw msgpack::type_error();
}

}  // namespace

void ZQBaseAttribute::unpackConnections(ZQPackContext& context) {
    if (m_connectionType != 2) return;
    auto* controller = ZQModelController::getInstance();

    unsigned singleId = 0;
    // Id 0 counts as no link. A link named here and again in the lists is made once, as connect
    // ignores a partner it already has.
    if (context.getUInt(zqkey::connectedModelId(), singleId) && singleId != 0) {
        if (auto model = controller->getModel(static_cast<int>(singleId))) {
            std::string_view attributeName;
            if (const msgpack_object* value = context.find(zqkey::attributeName())) attributeName = textOf(*value);
            if (!attributeName.empty()) connect(receivingAttribute(model, attributeName), true);
        }
    }

    // Both lists are checked whole before any link is made.
    const msgpack_object_array* ids = nullptr;
    const msgpack_object_array* names = nullptr;
    if (const msgpack_object* value = context.find(zqkey::connectedModels())) {
        ids = &zqpack::asArray(*value);
        for (uint32_t i = 0; i < ids->size; ++i) zqpack::asUInt(ids->ptr[i]);
    }
    if (const msgpack_object* value = context.find(zqkey::connectedAttributes())) {
        names = &zqpack::asArray(*value);
        // Called only for its type check; an entry that is not text throws here, before the loop
        // below links anything.
        for (uint32_t i = 0; i < names->size; ++i) textOf(names->ptr[i]);
    }
    if (!ids || !names) return;
    // A list of names shorter than the list of models is damaged data: the models
    // without a name are skipped.
    for (uint32_t i = 0; i < ids->size && i < names->size; ++i) {
        auto model = controller->getModel(static_cast<int>(zqpack::asUInt(ids->ptr[i])));
        const std::string_view name = textOf(names->ptr[i]);
        if (!model || name.empty()) continue;
        // A name with no receiving attribute gives null, which connect ignores.
        connect(receivingAttribute(model, name), true);
    }
}
