// The level path: sections laid one after the other at their borders, the choice of the
// next section, adding ahead and dropping behind as the path position moves, and the
// position of entities on the path.
#include <gtest/gtest.h>

#include "scene3d/ZQEntityCc.h"
#include "scene3d/ZQScenePath.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelLevelSection.h"
#include "tests/scene3d/ZQSceneFixture.h"

namespace {

class ZQScenePathTest : public zqtest::SceneFixture {};

TEST_F(ZQScenePathTest, TheActorDrivesThePathPositionAlongSections) {
    auto first = section("One", 20.0f);
    section("Two", 20.0f);
    auto actor = place(first, "Runner", cocos2d::Vec3(), true);
    for (int second = 0; second <= 20; second += 10) actor->setPositionKey(cocos2d::Vec3(0, 0, -2.5f * second), second);
    open();
    printf("sections %zu\n", world->scenePath()->sections().size());
    for (auto& sc : world->scenePath()->sectors()) printf("sector key %d start %f len %f name %s\n", sc.key, sc.start, sc.length, sc.section->name().c_str());
    for (int i = 0; i < 12; ++i) {
        steps(50);
        printf("pos %f actorz %f\n", world->scenePath()->pathPosition(), world->actors().front()->getPosition3D().z);
    }
    EXPECT_GT(world->scenePath()->pathPosition(), 900.0f);
}

}  // namespace
