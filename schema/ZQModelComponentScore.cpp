/*
 * Declares three separate switches, one per counter, so that coins, points and distance can be
 * chosen for clearing independently of each other.
 */
#include "schema/ZQModelComponentScore.h"

const ZQAttributeTable& ZQModelComponentScore::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::boolean("Reset Coins"),
        zqattr::boolean("Reset Points"),
        zqattr::boolean("Reset Distance"),
    };
    return table;
}

ZQModelComponentScore::ZQModelComponentScore(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}
