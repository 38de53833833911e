#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "model/ZQModel.h"

// A model class for game fixtures, standing in for the schema classes that games hold:
// one attribute of each value family, a sound reference, and a receiving ("In") and a
// sending ("Out") port. Registered with the class registry only by the tests that load it.
class ZQFixtureModel : public ZQModel {
    ZQ_MODEL_IDENTITY(ZQFixtureModel, ZQModel)

public:
    explicit ZQFixtureModel(const std::string& name) : ZQModel(name) { declareAttributes(this, attributeTable()); }
    ZQFixtureModel(const ZQFixtureModel& source) = default;
    static std::shared_ptr<ZQFixtureModel> create(const std::string& name = "Fixture") {
        return zqMakeModel<ZQFixtureModel>(name);
    }

    // Registers the class under its name with the model controller's registry, or takes
    // it out again.
    static void registerClass();
    static void unregisterClass();

private:
    static const ZQAttributeTable& attributeTable();
};
