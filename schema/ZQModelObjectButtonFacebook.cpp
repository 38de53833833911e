/*
 * Turns the link button into a social-page button by renaming the inherited address attribute and
 * adding a page id. The inherited url() then reads the renamed attribute through the same m_url.
 */
#include "schema/ZQModelObjectButtonFacebook.h"

#include "model/ZQAttributeString.h"

namespace {

constexpr const char* kFacebookAddressName = "Facebook URL";

}  // namespace

const ZQAttributeTable& ZQModelObjectButtonFacebook::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::text("Facebook ID").bind(&ZQModelObjectButtonFacebook::m_facebookId),
    };
    return table;
}

ZQModelObjectButtonFacebook::ZQModelObjectButtonFacebook(const std::string& name) : ZQModelObjectButtonUrl(name) {
    m_url->setName(kFacebookAddressName, false);
    declareAttributes(this, attributeTable());
}

ZQModelObjectButtonFacebook::ZQModelObjectButtonFacebook(const ZQModelObjectButtonFacebook& source)
    : ZQModelObjectButtonUrl(source) {
    // The copied address goes by its new name, so m_url is looked up again here, after the base
    // constructor, which binds by "URL".
    m_url = stringAttribute(kFacebookAddressName);
    bindAttributes(this, attributeTable());
}

const std::string& ZQModelObjectButtonFacebook::facebookId() const { return m_facebookId->value(); }
