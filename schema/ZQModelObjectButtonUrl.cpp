/*
 * Declares the link button's address attribute and filters what is read from it. The stored text
 * stays untouched, as only url() applies the web address check.
 */
#include "schema/ZQModelObjectButtonUrl.h"

#include "model/ZQAttributeString.h"
#include "schema/ZQWebAddress.h"

const ZQAttributeTable& ZQModelObjectButtonUrl::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::text("URL").bind(&ZQModelObjectButtonUrl::m_url),
    };
    return table;
}

ZQModelObjectButtonUrl::ZQModelObjectButtonUrl(const std::string& name) : ZQModelObjectButton(name) {
    declareAttributes(this, attributeTable());
}

ZQModelObjectButtonUrl::ZQModelObjectButtonUrl(const ZQModelObjectButtonUrl& source) : ZQModelObjectButton(source) {
    bindAttributes(this, attributeTable());
}

// A null m_url, with no attribute bound, also gives the empty text.
std::string ZQModelObjectButtonUrl::url() const { return m_url ? zqWebAddressOrEmpty(m_url->value()) : ""; }
