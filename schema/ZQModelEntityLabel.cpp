/*
 * Searches the children in order and returns the first label, or null without one.
 */
#include "schema/ZQModelEntityLabel.h"

#include "schema/ZQModelObjectLabel.h"

std::shared_ptr<ZQModelObjectLabel> ZQModelEntityLabel::labelObject() const {
    for (const auto& child : children())
        if (auto label = ZQModelObjectLabel::castFrom(child)) return label;
    return nullptr;
}
