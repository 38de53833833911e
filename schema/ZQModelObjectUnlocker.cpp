/*
 * Carries out an unlocker's effect when its screen calls the two apply methods. Each method first
 * compares the unlock type and returns when it is not its own, so at most one of them acts on a
 * given object. Characters are unlocked through a hook by their position, buttons by writing 0
 * through the reference that lockFlag returns.
 */
#include "schema/ZQModelObjectUnlocker.h"

#include "model/ZQAttributeStringList.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelObjectLockButton.h"
#include "schema/ZQSchemaHooks.h"

namespace {

const cocos2d::Size kUnlockerContentSize(60.0f, 60.0f);

// Whether a lock button leads to the level section whose id is `sectionText`.
bool lockButtonLeadsTo(const ZQModel& button, const std::string& sectionText) {
    // A button that lacks either attribute counts as no match.
    auto* destination = button.exactAttribute<ZQAttributeStringList>("Destination");
    auto* scene = button.exactAttribute<ZQAttributeStringList>("Scene");
    return destination && scene && destination->value() == "kSceneDestination" && scene->value() == sectionText;
}

}  // namespace

const ZQAttributeTable& ZQBaseModelObjectUnlocker::attributeTable() {
    using C = ZQBaseModelObjectUnlocker;
    static const ZQAttributeTable table = {
        zqattr::option("Unlock Type").bind(&C::m_unlockType),
        zqattr::option("Object").bind(&C::m_object),
    };
    return table;
}

ZQBaseModelObjectUnlocker::ZQBaseModelObjectUnlocker(const std::string& name) : ZQModelObject(name) {
    declareAttributes(this, attributeTable());
}

ZQBaseModelObjectUnlocker::ZQBaseModelObjectUnlocker(const ZQBaseModelObjectUnlocker& source)
    : ZQModelObject(source) {
    bindAttributes(this, attributeTable());
}

const std::string& ZQBaseModelObjectUnlocker::unlockType() const { return m_unlockType->value(); }
const std::string& ZQBaseModelObjectUnlocker::object() const { return m_object->value(); }

void ZQBaseModelObjectUnlocker::applyCharacterUnlock() const {
    if (unlockType() != "kCharacterUnlock" || object().empty()) return;
    const ZQSchemaHooks& hooks = ZQSchemaHooks::get();
    // Counts every character asset, matching or not, because the hook takes the place in the
    // controller's list: with assets A, B and C and the object "C" it gets 2. The loop goes on
    // after a match, so assets sharing the name are all unlocked, with a save after each.
    unsigned position = 0;
    for (const auto& character : ZQModelController::getInstance()->modelsOfType<ZQModelAssetCharacter>()) {
        if (character->name() == object()) {
            hooks.callUnlockCharacter(position);
            hooks.callSaveSettings();
        }
        ++position;
    }
}

void ZQBaseModelObjectUnlocker::applyButtonUnlock() const {
    if (unlockType() != "kButtonUnlock" || object().empty()) return;
    // Text other than the two special words is itself the key of one lock flag, and no button is
    // searched for.
    if (object() != "kUnlockNext" && object() != "kUnlockCurrent") {
        lockFlag(object()) = 0;
        return;
    }
    const ZQSchemaHooks& hooks = ZQSchemaHooks::get();
    int sectionId = hooks.callDestinationSectionId();
    if (object() == "kUnlockNext") sectionId = hooks.callNextLevelSectionId(sectionId);
    // The id is compared as text with the button's "Scene" value. It passes through unsigned
    // first, so a negative id gives a large positive number and no minus sign.
    const std::string sectionText = std::to_string(static_cast<unsigned>(sectionId));
    for (const auto& button : ZQModelController::getInstance()->modelsOfType<ZQModelObjectLockButton>())
        if (lockButtonLeadsTo(*button, sectionText)) lockFlag(button->name()) = 0;
}

uint8_t& ZQBaseModelObjectUnlocker::lockFlag(const std::string& key) { return ZQSchemaHooks::get().callLockFlag(key); }

cocos2d::Size ZQBaseModelObjectUnlocker::contentSize(float /*time*/) const { return kUnlockerContentSize; }
