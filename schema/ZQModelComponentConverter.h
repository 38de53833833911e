#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelComponent.h"

// Turns numbers received on "inXFloat", "inYFloat" and "inZFloat" into one 3D vector sent
// on "out3D"; the other ports exist for the editor.
class ZQModelComponentConverter : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentConverter, ZQModelComponent)

public:
    explicit ZQModelComponentConverter(const std::string& name);
    ZQModelComponentConverter(const ZQModelComponentConverter& source) = default;
    static std::shared_ptr<ZQModelComponentConverter> create(const std::string& name = "Converter") {
        return zqMakeModel<ZQModelComponentConverter>(name);
    }

private:
    static const ZQAttributeTable& attributeTable();
};
