// The shadow switches, from scripts, on a world whose meshes are real packed meshes: the
// scene's switch reaches every entity asset's meshes, those made while shadows were off
// included, and each mesh keeps its own receive setting for when shadows come back; an
// entity's own switches reach every mesh it has.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "components/ZQComponentAnimation3D.h"
#include "engine/3d/Mesh.h"
#include "engine/renderer/GLProgramState.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeString.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQSprite3D.h"
#include "schema/ZQAttributeMesh.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentAnimation3D.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelMesh.h"
#include "script/ZQJs3D.h"
#include "script/ZQJsEngine.h"
#include "script/ZQScriptController.h"
#include "tests/script/ZQScene3DScriptFixture.h"
#include "tests/support/ZQPackedMeshWriter.h"

namespace {

// "Gadget" carries two meshes: "Look", which receives shadows, and "Dull", which does not.
class ZQShadowSwitchTest : public zqtest::Scene3DScriptTest {
protected:
    void SetUp() override {
        Scene3DScriptTest::SetUp();
        std::filesystem::create_directories(folder.file("data/meshes"));
        auto mesh = ZQModelMesh::create("Box");
        mesh->stringAttribute("Extension")->setValue("pack_mesh");
        const std::vector<uint8_t> bytes = ZQPackedMeshWriter::box(1, 1, 1).pack();
        folder.write(mesh->filePath(), std::string(bytes.begin(), bytes.end()));
        ZQModelController::getInstance()->addModel(mesh);
        auto gadget = place(nullptr, "Gadget", cocos2d::Vec3(2, 0, 0));
        for (const auto& [name, receives] : {std::pair<const char*, bool>{"Look", true}, {"Dull", false}}) {
            auto look = ZQModelComponentAnimation3D::create(name);
            static_cast<ZQAttributeMesh*>(look->attribute("Mesh"))->setValue(mesh);
            dynamic_cast<ZQAttributeString&>(*look->attribute("Material")).setValue("kDefault");
            static_cast<ZQAttributeBool*>(look->attribute("Enabled"))->setValue(true, true);
            static_cast<ZQAttributeBool*>(look->attribute("Receive Shadow"))->setValue(receives, true);
            gadget->asset()->addChild(look, true);
        }
    }
    // The entity that the global of that name holds.
    ZQEntityAssetCc* global(const std::string& name) {
        JSContext* cx = host()->getContext();
        JS::RootedObject object(cx, host()->getGlobal());
        JS::RootedValue value(cx);
        if (!JS_GetProperty(cx, object, name.c_str(), &value)) return nullptr;
        return dynamic_cast<ZQEntityAssetCc*>(zqJsEntityOf(value));
    }
    static ZQComponentAnimation3D* mesh(const ZQEntityAssetCc* entity, const std::string& name) {
        for (ZQComponent* component : entity->components())
            if (component->getModel()->name() == name) return dynamic_cast<ZQComponentAnimation3D*>(component);
        return nullptr;
    }
    // What the mesh's material gets: 1 when it receives shadows.
    static int receiving(const ZQEntityAssetCc* entity, const std::string& name) {
        const ZQComponentAnimation3D* look = entity ? mesh(entity, name) : nullptr;
        return look && look->programState() ? look->programState()->getUniformInt("receiveShadows") : -1;
    }
};

TEST_F(ZQShadowSwitchTest, TheScenesSwitchReachesEveryMeshAndEachKeepsItsOwnSetting) {
    open();
    ASSERT_EQ(run("(first = scene.findFirst('Gadget'), first !== null)"), "value: true");
    struct Step {
        const char* script;
        int first[2];  // Look, Dull of the placed entity
        int late[2];  // of the one made later (-1 while there is none)
    } sequence[] = {
        {"scene.shadowsEnabled()", {1, 0}, {-1, -1}},
        {"scene.setShadowsEnabled(false)", {0, 0}, {-1, -1}},
        {"late = scene.create('Gadget')", {0, 0}, {0, 0}},
        {"scene.setShadowsEnabled(true)", {1, 0}, {1, 0}},
        {"late.setReceiveShadows(false)", {1, 0}, {0, 0}},
        {"(scene.setShadowsEnabled(false), scene.setShadowsEnabled(true))", {1, 0}, {0, 0}},
        {"late.setReceiveShadows(true)", {1, 0}, {1, 1}},
        {"(scene.setShadowsEnabled(false), late.setReceiveShadows(true))", {0, 0}, {0, 0}},
        {"scene.setShadowsEnabled(true)", {1, 0}, {1, 1}},
    };
    for (const Step& step : sequence) {
        SCOPED_TRACE(step.script);
        EXPECT_EQ(run(step.script).rfind("value: ", 0), 0u);
        ZQEntityAssetCc* first = global("first");
        ZQEntityAssetCc* late = global("late");
        EXPECT_EQ(receiving(first, "Look"), step.first[0]);
        EXPECT_EQ(receiving(first, "Dull"), step.first[1]);
        EXPECT_EQ(receiving(late, "Look"), step.late[0]);
        EXPECT_EQ(receiving(late, "Dull"), step.late[1]);
        steps(1);
    }
}

// Casting is the mesh's own switch: every mesh of the entity, and every part of each mesh,
// follows it; another entity's meshes keep theirs.
TEST_F(ZQShadowSwitchTest, AnEntitysCastSwitchReachesEveryPartOfEveryMesh) {
    open();
    ASSERT_EQ(run("(first = scene.findFirst('Gadget'), second = scene.create('Gadget'), "
                  "first.setCastShadows(false))"),
              "value: true");
    for (const auto& [name, casts] : {std::pair<const char*, bool>{"first", false}, {"second", true}}) {
        SCOPED_TRACE(name);
        ZQEntityAssetCc* entity = global(name);
        ASSERT_NE(entity, nullptr);
        for (const char* look : {"Look", "Dull"}) {
            ZQComponentAnimation3D* component = mesh(entity, look);
            ASSERT_NE(component, nullptr);
            ASSERT_NE(component->sprite3D(), nullptr);
            EXPECT_EQ(component->castsShadow(), casts) << look;
            for (cocos2d::Mesh* part : component->sprite3D()->collectMeshes()) EXPECT_EQ(part->castsShadow(), casts);
        }
    }
    EXPECT_EQ(run("first.setCastShadows(1)"), "error: expecting boolean argument");
}

}  // namespace
