/*
 * Puts the attribute members and their accessors in a base class, and the model identity and
 * factory in a thin class derived from it. The name given to create() passes down through the
 * derived constructor to the base one, which declares the attributes.
 */
#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObjectButton.h"

class ZQAttributeBool;
class ZQAttributeStringList;

// A button that unlocks one character: "Character" holds the character asset's id as
// decimal text, which the runtime looks up.
class ZQBaseModelObjectButtonCharacterUnlock : public ZQModelObjectButton {
public:
    explicit ZQBaseModelObjectButtonCharacterUnlock(const std::string& name);
    ZQBaseModelObjectButtonCharacterUnlock(const ZQBaseModelObjectButtonCharacterUnlock& source);

    const std::string& character() const;
    bool showWhenSelected() const;

private:
    static const ZQAttributeTable& attributeTable();

    // Null until a constructor's declare or bind step has run; the accessor dereferences it
    // without a check.
    ZQAttributeStringList* m_character = nullptr;
    ZQAttributeBool* m_showWhenSelected = nullptr;
};

class ZQModelObjectButtonCharacterUnlock : public ZQBaseModelObjectButtonCharacterUnlock {
    ZQ_MODEL_IDENTITY(ZQModelObjectButtonCharacterUnlock, ZQBaseModelObjectButtonCharacterUnlock)

public:
    explicit ZQModelObjectButtonCharacterUnlock(const std::string& name)
        : ZQBaseModelObjectButtonCharacterUnlock(name) {}
    // The default is enough, as the attribute members live in the base, whose copy constructor
    // binds them.
    ZQModelObjectButtonCharacterUnlock(const ZQModelObjectButtonCharacterUnlock& source) = default;
    static std::shared_ptr<ZQModelObjectButtonCharacterUnlock> create(const std::string& name = "Single Unlock") {
        return zqMakeModel<ZQModelObjectButtonCharacterUnlock>(name);
    }
};
