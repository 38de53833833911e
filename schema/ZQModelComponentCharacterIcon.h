/*
 * Holds three animation attributes and gives out the value of each as a shared_ptr. The
 * constructors fill the raw field pointers through the attribute table, and the accessors read
 * through them unchecked.
 */
#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQModelComponent.h"

// The three icons that character-selection buttons show for a character: regular, locked
// and selected.
class ZQModelComponentCharacterIcon : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentCharacterIcon, ZQModelComponent)

public:
    explicit ZQModelComponentCharacterIcon(const std::string& name);
    // Not defaulted: that would copy the pointers, and the copy would give out the source's icons.
    ZQModelComponentCharacterIcon(const ZQModelComponentCharacterIcon& source);
    static std::shared_ptr<ZQModelComponentCharacterIcon> create(const std::string& name = "Character Icon") {
        return zqMakeModel<ZQModelComponentCharacterIcon>(name);
    }

    std::shared_ptr<ZQModelAnimation> regularIcon() const { return m_regularIcon->value(); }
    std::shared_ptr<ZQModelAnimation> lockedIcon() const { return m_lockedIcon->value(); }
    std::shared_ptr<ZQModelAnimation> selectedIcon() const { return m_selectedIcon->value(); }

private:
    static const ZQAttributeTable& attributeTable();

    // Set by the table call in either constructor, and null before it.
    ZQAttributeAnimation* m_regularIcon = nullptr;
    ZQAttributeAnimation* m_lockedIcon = nullptr;
    ZQAttributeAnimation* m_selectedIcon = nullptr;
};
