#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObjectButtonUrl.h"

// A link button to a page of an outside social network: its address is "Facebook URL"
// (the link button's "URL" under another name) and the page's id "Facebook ID".
class ZQModelObjectButtonFacebook : public ZQModelObjectButtonUrl {
    ZQ_MODEL_IDENTITY(ZQModelObjectButtonFacebook, ZQModelObjectButtonUrl)

public:
    explicit ZQModelObjectButtonFacebook(const std::string& name);
    ZQModelObjectButtonFacebook(const ZQModelObjectButtonFacebook& source);
    static std::shared_ptr<ZQModelObjectButtonFacebook> create(const std::string& name = "Facebook Button") {
        return zqMakeModel<ZQModelObjectButtonFacebook>(name);
    }

    const std::string& facebookId() const;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeString* m_facebookId = nullptr;
};
