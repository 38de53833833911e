// Entity.setPosition on entities with bodies of each type: the node takes the new place at
// once (times 50); a dynamic body is moved with it at once, a static or kinematic body is
// left where it is. Then the world's own rules go on: a kinematic body follows its entity at
// the next step, a static one stays, and a dynamic one carries its entity from its new place.
#include <gtest/gtest.h>

#include <string>

#include "components/ZQComponentPhysics3D.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeVector3D.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentPhysics3D.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelScene.h"
#include "tests/scene3d/ZQSceneFixture.h"
#include "tests/script/ZQScene3DScriptFixture.h"

namespace {

using cocos2d::Vec3;

// The fixture's world without gravity, with a cube body of the given type on "Block" at
// (4, 0, 0).
class ZQEntityBodyScriptTest : public zqtest::Scene3DScriptTest {
protected:
    void build(const std::string& type) {
        static_cast<ZQAttributeVector3D*>(sceneModel->attribute("Gravity"))->setValue(Vec3(), true);
        auto model = ZQModelComponentPhysics3D::create("Body");
        static_cast<ZQAttributeString*>(model->attribute("Object Type"))->setValue(type, true);
        static_cast<ZQAttributeString*>(model->attribute("Collision Shape"))->setValue("kCubeShape", true);
        static_cast<ZQAttributeVector3D*>(model->attribute("Scale"))->setValue(Vec3(0.5f, 0.5f, 0.5f), true);
        block = place(nullptr, "Block", Vec3(4, 0, 0));
        block->asset()->addChild(model, true);
        open();
        steps(1);
    }
    ZQEntityAssetCc* entity() const {
        for (ZQEntityCc* each : world->entities())
            if (each->model() == block) return dynamic_cast<ZQEntityAssetCc*>(each);
        return nullptr;
    }
    // The body's place in physics units.
    Vec3 bodyAt() const {
        for (ZQComponent* component : entity()->components())
            if (auto* physics = dynamic_cast<ZQComponentPhysics3D*>(component)) {
                const btVector3& origin = physics->rigidBody()->getWorldTransform().getOrigin();
                return Vec3(origin.x(), origin.y(), origin.z());
            }
        ADD_FAILURE() << "no body";
        return Vec3();
    }

    std::shared_ptr<ZQModelEntityAsset> block;
};

TEST_F(ZQEntityBodyScriptTest, SetPositionMovesOnlyADynamicBodyWithItsEntity) {
    struct Case {
        const char* type;
        Vec3 bodyAtOnce, bodyAfterSteps;
    } cases[] = {
        {"kDynamic", Vec3(1, 2, 3), Vec3(1, 2, 3)},
        {"kKinematic", Vec3(4, 0, 0), Vec3(1, 2, 3)},
        {"kStatic", Vec3(4, 0, 0), Vec3(4, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TearDown();
        SetUp();
        build(c.type);
        ASSERT_NE(entity(), nullptr);
        zqtest::expectNear(bodyAt(), Vec3(4, 0, 0), "the body before");
        EXPECT_EQ(run("(b = scene.findFirst('Block'), b.setPosition(1, 2, 3))"), "value: true");
        zqtest::expectNear(entity()->getPosition3D(), Vec3(50, 100, 150), "the node at once");
        zqtest::expectNear(bodyAt(), c.bodyAtOnce, "the body at once");
        steps(3);
        zqtest::expectNear(bodyAt(), c.bodyAfterSteps, "the body after three steps");
        zqtest::expectNear(entity()->getPosition3D(), Vec3(50, 100, 150), "the node after three steps");
        EXPECT_EQ(run("(p = b.position(), [p.x, p.y, p.z].map(Math.round))"), "value: [1,2,3]");
    }
}

}  // namespace
