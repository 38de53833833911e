#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObject.h"

class ZQAttributeBool;
class ZQAttributeStringList;

// A chooser of playable characters, laid out "Spread" apart, each with a name label in
// the font whose id "Label Name" holds, and prompts to unlock the locked ones.
class ZQBaseModelObjectCharacterSelector : public ZQModelObject {
public:
    explicit ZQBaseModelObjectCharacterSelector(const std::string& name);
    ZQBaseModelObjectCharacterSelector(const ZQBaseModelObjectCharacterSelector& source);

    bool labelVisibility() const;
    // The leading decimal number of "Label Name", 0 without one.
    int labelFontId() const;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeBool* m_labelVisibility = nullptr;
    ZQAttributeStringList* m_labelName = nullptr;
};

class ZQModelObjectCharacterSelector : public ZQBaseModelObjectCharacterSelector {
    ZQ_MODEL_IDENTITY(ZQModelObjectCharacterSelector, ZQBaseModelObjectCharacterSelector)

public:
    explicit ZQModelObjectCharacterSelector(const std::string& name) : ZQBaseModelObjectCharacterSelector(name) {}
    ZQModelObjectCharacterSelector(const ZQModelObjectCharacterSelector& source) = default;
    static std::shared_ptr<ZQModelObjectCharacterSelector> create(const std::string& name = "") {
        return zqMakeModel<ZQModelObjectCharacterSelector>(name);
    }
};
