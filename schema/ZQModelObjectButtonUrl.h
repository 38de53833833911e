#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObjectButton.h"

class ZQAttributeString;

// A button that opens a web page, "URL".
class ZQModelObjectButtonUrl : public ZQModelObjectButton {
    ZQ_MODEL_IDENTITY(ZQModelObjectButtonUrl, ZQModelObjectButton)

public:
    explicit ZQModelObjectButtonUrl(const std::string& name);
    ZQModelObjectButtonUrl(const ZQModelObjectButtonUrl& source);
    static std::shared_ptr<ZQModelObjectButtonUrl> create(const std::string& name = "URL Button") {
        return zqMakeModel<ZQModelObjectButtonUrl>(name);
    }

    // The address to open when it is an http or https address; any other text, which the
    // runtime would hand to the system to open, gives the empty text.
    std::string url() const;

protected:
    // The social-page button renames it and keeps reaching it through this member.
    ZQAttributeString* m_url = nullptr;

private:
    static const ZQAttributeTable& attributeTable();
};
