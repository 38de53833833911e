/*
 * Keeps one process-wide set of hooks that set overwrites as a whole and get lends out by
 * reference. Each call method tests its hook first, because calling an empty std::function throws.
 */
#include "schema/ZQSchemaHooks.h"

namespace {

ZQSchemaHooks& hooksInForce() {
    static ZQSchemaHooks hooks;
    return hooks;
}

}  // namespace

const ZQSchemaHooks& ZQSchemaHooks::get() { return hooksInForce(); }

// Assigns into the same object, so a reference taken from get earlier sees the new hooks.
void ZQSchemaHooks::set(ZQSchemaHooks hooks) { hooksInForce() = std::move(hooks); }

int ZQSchemaHooks::callDestinationSectionId() const { return destinationSectionId ? destinationSectionId() : 0; }

int ZQSchemaHooks::callNextLevelSectionId(int sectionId) const {
    return nextLevelSectionId ? nextLevelSectionId(sectionId) : 0;
}

std::shared_ptr<ZQModel> ZQSchemaHooks::callOpenModel(const std::shared_ptr<ZQModel>& model) const {
    return openModel ? openModel(model) : nullptr;
}

bool ZQSchemaHooks::callIsAdsRemoved() const { return isAdsRemoved ? isAdsRemoved() : false; }

void ZQSchemaHooks::callUnlockCharacter(unsigned position) const {
    if (unlockCharacter) unlockCharacter(position);
}

void ZQSchemaHooks::callSaveSettings() const {
    if (saveSettings) saveSettings();
}

uint8_t& ZQSchemaHooks::callLockFlag(const std::string& key) const {
    if (lockFlag) return lockFlag(key);
    // Without a store every key reads as locked and what is written goes nowhere.
    static uint8_t scratch;
    // Set on every call, because the static keeps a 0 written through an earlier reference.
    scratch = 1;
    return scratch;
}
