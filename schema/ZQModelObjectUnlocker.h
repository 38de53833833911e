#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObject.h"

class ZQAttributeStringList;

// An invisible object of a UI screen that opens locks each time its screen is built.
// "Unlock Type" "kButtonUnlock" clears lock flags: of the key in "Object", or, for
// "kUnlockCurrent" and "kUnlockNext", of every lock button leading to the level section
// the last game field started from or to the section after it. "kCharacterUnlock"
// unlocks every character asset named "Object" and saves the player's progress.
class ZQBaseModelObjectUnlocker : public ZQModelObject {
public:
    explicit ZQBaseModelObjectUnlocker(const std::string& name);
    ZQBaseModelObjectUnlocker(const ZQBaseModelObjectUnlocker& source);

    const std::string& unlockType() const;
    const std::string& object() const;

    // The screen calls both, in this order, for every unlocker among its children.
    void applyCharacterUnlock() const;
    // Button unlocks reach the store with the next save of the player's progress.
    void applyButtonUnlock() const;

    // The lock flag of a key (1 locked, 0 unlocked) in the score store's table, added as
    // locked when the key is new.
    static uint8_t& lockFlag(const std::string& key);

    cocos2d::Size contentSize(float time) const override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeStringList* m_unlockType = nullptr;
    ZQAttributeStringList* m_object = nullptr;
};

class ZQModelObjectUnlocker : public ZQBaseModelObjectUnlocker {
    ZQ_MODEL_IDENTITY(ZQModelObjectUnlocker, ZQBaseModelObjectUnlocker)

public:
    explicit ZQModelObjectUnlocker(const std::string& name) : ZQBaseModelObjectUnlocker(name) {}
    ZQModelObjectUnlocker(const ZQModelObjectUnlocker& source) = default;
    static std::shared_ptr<ZQModelObjectUnlocker> create(const std::string& name = "Unlock") {
        return zqMakeModel<ZQModelObjectUnlocker>(name);
    }
};
