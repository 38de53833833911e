#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/ZQModelTestBase.h"
#include "schema/ZQSchemaHooks.h"
#include "schema/components/ZQAttributeText.h"

// The screen, world, level-section, scene and node-graph classes and the objects that go
// with them, as the registry names them.
const std::vector<std::string>& screenClassNames();

// The lines of a placed object ("Name", its six placement attributes, then `own`) and of
// an object that places an asset ("Asset" after the six).
std::vector<std::string> objectLines(const std::string& name, const std::vector<std::string>& own = {});
std::vector<std::string> assetObjectLines(const std::string& name, const std::vector<std::string>& own = {});

// Reads "navAttrs" with the given (model id, port name) entries into a screen or scene
// model, as the attributes pass of loading does (the model keeps its own id).
void readNavigationPorts(ZQModel& model, const std::vector<std::pair<unsigned, std::string>>& entries);

// Tests of these classes: the key dictionary knows every key their models write, and the
// shell hooks are those of a recording stand-in shell (navigator ids, opened models,
// unlocks, saves and lock flags), reset for every test.
class ZQScreenModelTest : public ZQModelTestBase {
protected:
    void SetUp() override;
    void TearDown() override;
    std::set<std::string> extraKeys() const override;

    // A model made by the registry and registered.
    template <class T>
    std::shared_ptr<T> registered(const std::string& className) {
        auto model = std::static_pointer_cast<T>(controller()->createModel(className));
        controller()->addModel(model);
        return model;
    }

    // What the stand-in shell answers and what it was asked to do.
    int destinationSectionId = 0;
    std::map<int, int> nextSections;
    std::vector<std::shared_ptr<ZQModel>> openedModels;
    std::vector<unsigned> unlockedCharacters;
    int saves = 0;
    bool adsRemoved = false;
    std::map<std::string, uint8_t> lockFlags;
};
