#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/ZQModelTestBase.h"
#include "schema/components/ZQAttributeText.h"
#include "schema/components/ZQSchemaComponentTest.h"

// The asset, placed-object and UI-object classes, as the registry names them.
const std::vector<std::string>& objectClassNames();

// Model tests of these classes: the key dictionary knows every key their models write,
// and the model names the tests give buttons and observers (their ports take them).
class ZQObjectModelTest : public ZQModelTestBase {
protected:
    std::set<std::string> extraKeys() const override;

    // A registered model of the class, made by the registry.
    template <class T>
    std::shared_ptr<T> registered(const std::string& className) {
        auto model = std::static_pointer_cast<T>(controller()->createModel(className));
        controller()->addModel(model);
        return model;
    }
    // Reads a connections entry that refers the named attribute of `model` to `target`.
    void readReference(ZQModel& model, const std::string& attributeName, const std::shared_ptr<ZQModel>& target);
    // Reads an attributes map that holds only this text for the named attribute, as the
    // loader reads a model.
    void readText(ZQModel& model, const std::string& attributeName, const std::string& text);
};

// For a table of classes (ExpectedClass, expectClassTable of the component tests): every
// value survives packing through bytes into a new model, and so does every reference (each
// given a registered target of its class); a clone keeps every value.
void expectObjectValuesSurvive(const std::vector<ExpectedClass>& table);
