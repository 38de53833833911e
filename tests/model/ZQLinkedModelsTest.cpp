// The linkers that join a placed object to others (ZQModel::linkedModels), in a game as
// built in code and as loaded from its files: the references the loader resolves are the
// ones the query follows.
#include <algorithm>
#include <map>

#include "model/ZQLoadingTestBase.h"
#include "schema/ZQAttributeObject.h"
#include "schema/ZQAttributeObjectAsset.h"
#include "schema/ZQModelLinker.h"
#include "schema/ZQModelObjectAssetUnit.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelObjectInstance.h"

namespace {

class ZQLinkedModelsTest : public ZQLoadingTestBase {
protected:
    // A wheel joined to a body, the body to an arm, the arm to a hand (a chain of linkers
    // through shared objects); the wheel placed a second time by an instance (a reference
    // that is no linker); three objects joined in a ring; a spinner linked to itself; a
    // stub whose linker has no other end; and an object nothing refers to.
    void SetUp() override {
        ZQLoadingTestBase::SetUp();
        auto wheel = ZQModelObjectAssetUnit::create("Wheel");
        std::map<std::string, std::shared_ptr<ZQModelObject>> objects{{"Wheel", wheel}};
        for (const char* name : {"Body", "Arm", "Hand", "Ring A", "Ring B", "Ring C", "Spinner", "Stub", "Alone"})
            objects[name] = ZQModelObjectImage::create(name);
        m_named.insert(objects.begin(), objects.end());
        auto instance = ZQModelObjectInstance::create("Second Wheel");
        instance->exactAttribute<ZQAttributeObjectAsset>("Reference")->setValue(wheel);
        m_named["Second Wheel"] = instance;

        const struct {
            const char* name;
            const char* objectA;
            const char* objectB;  // null: no other end
        } linkers[] = {
            {"Axle", "Body", "Wheel"},      {"Shoulder", "Body", "Arm"},    {"Wrist", "Arm", "Hand"},
            {"Ring 1", "Ring A", "Ring B"}, {"Ring 2", "Ring B", "Ring C"}, {"Ring 3", "Ring C", "Ring A"},
            {"Twice", "Spinner", "Spinner"}, {"Half", "Stub", nullptr},
        };
        for (const auto& row : linkers) {
            auto linker = ZQModelLinker::create(row.name);
            linker->exactAttribute<ZQAttributeObject>("Object A")->setValue(objects.at(row.objectA));
            if (row.objectB) linker->exactAttribute<ZQAttributeObject>("Object B")->setValue(objects.at(row.objectB));
            m_named[row.name] = linker;
        }

        ZQGameWriter writer;
        for (const auto& [name, model] : m_named) writer.addModel(model);
        ZQGameWriter::writeLoose(writer.build(), "data");
    }

    std::shared_ptr<ZQModel> builtModel(const std::string& name) const { return m_named.at(name); }
    std::shared_ptr<ZQModel> loadedModel(const std::string& name) const {
        return controller()->getModel(m_named.at(name)->id());
    }

private:
    std::map<std::string, std::shared_ptr<ZQModel>> m_named;
};

// The names of the linkers found, sorted: the order is not part of the answer, repeats are.
std::vector<std::string> namesOf(const std::vector<std::shared_ptr<ZQModel>>& models) {
    std::vector<std::string> names;
    for (const auto& model : models) names.push_back(model ? model->name() : "(null)");
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(ZQLinkedModelsTest, LinkersOfAModelAndOfTheModelsTheyLinkEachOnce) {
    using Names = std::vector<std::string>;
    const Names limb = {"Axle", "Shoulder", "Wrist"};
    const Names ring = {"Ring 1", "Ring 2", "Ring 3"};
    const struct {
        const char* model;
        bool recursive;
        Names linkers;
    } cases[] = {
        {"Alone", false, {}},
        {"Alone", true, {}},
        // The instance refers to the wheel too, but is no linker.
        {"Wheel", false, {"Axle"}},
        {"Body", false, {"Axle", "Shoulder"}},
        {"Wheel", true, limb},
        {"Hand", true, limb},
        {"Ring A", false, {"Ring 1", "Ring 3"}},
        {"Ring B", true, ring},
        {"Spinner", false, {"Twice"}},
        {"Spinner", true, {"Twice"}},
        {"Stub", true, {"Half"}},
        // A linker refers to objects, and no linker to it.
        {"Axle", true, {}},
    };

    ASSERT_EQ(loadGame(Form::kLoose), ZQLoadStepResult::kFinished);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + (c.recursive ? ", recursive" : ""));
        EXPECT_EQ(namesOf(ZQModel::linkedModels(builtModel(c.model), c.recursive)), c.linkers) << "as built";
        auto loaded = loadedModel(c.model);
        ASSERT_NE(loaded, nullptr);
        ASSERT_NE(loaded, builtModel(c.model));
        EXPECT_EQ(namesOf(ZQModel::linkedModels(loaded, c.recursive)), c.linkers) << "as loaded";
        for (const auto& linker : ZQModel::linkedModels(loaded, c.recursive))
            EXPECT_EQ(controller()->getModel(linker->id()), linker) << "a loaded linker, not one built";
    }
    EXPECT_TRUE(ZQModel::linkedModels(nullptr, true).empty());
}

}  // namespace
