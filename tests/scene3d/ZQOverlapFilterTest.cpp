// The broadphase filter of the 3D world over every pair of the kinds of object a scene holds:
// each kind with the group and mask its maker gives it and its owner record. Groups and
// masks decide first; an object whose mask asks for filtering by affected asset (8) then
// judges the other by its owner: physics bodies by the asset their entity shows, track
// pieces only for the path code, the ground and sensors always.
#include <gtest/gtest.h>

#include <string>

#include "components/ZQComponentCollision.h"
#include "components/ZQComponentPhysics3D.h"
#include "scene3d/ZQEntityCc.h"
#include "scene3d/physics/ZQCollisionGroup.h"
#include "scene3d/physics/ZQOverlapFilterCallback.h"
#include "schema/ZQModelEntityGround.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/ZQTestModel.h"

namespace {

class ZQOverlapFilterTest : public zqtest::HeadlessEngineTest {};

struct Kind {
    const char* name;
    int group;
    int mask;
};

// Dynamic and static bodies after every asset; sensors after every asset, after the path and
// after one static asset (mask 8 | 2); the ground; a track piece; a dynamic body after the path.
constexpr Kind kKinds[] = {
    {"dynamic", 9, 7},       {"static", 10, 5}, {"sensor", 4, 3}, {"pathSensor", 4, 10},
    {"assetSensor", 4, 10},  {"ground", 2, 5},  {"track", 2, 5},  {"pathBody", 9, 10},
};
constexpr int kKindCount = sizeof(kKinds) / sizeof(kKinds[0]);

// Whether the pair meets, row against column, in the order of kKinds ('x': meets).
const char* const kMeets[kKindCount] = {
    //           dyn sta sen pse ase gro tra pbo
    /* dyn */ "x" "x" "x" "." "." "x" "x" ".",
    /* sta */ "x" "." "x" "." "." "." "." ".",
    /* sen */ "x" "x" "." "." "." "x" "x" ".",
    /* pse */ "." "." "." "." "." "x" "x" ".",
    /* ase */ "." "." "." "." "." "x" "." ".",
    /* gro */ "x" "." "x" "x" "x" "." "." "x",
    /* tra */ "x" "." "x" "x" "." "." "." "x",
    /* pbo */ "." "." "." "." "." "x" "x" ".",
};

TEST_F(ZQOverlapFilterTest, EveryPairOfObjectKindsMeetsAsItsGroupsMasksAndOwnersSay) {
    auto asset = ZQTestModel::create("Static Asset");
    ZQComponentPhysics3D dynamicBody, staticBody, pathBody;
    ZQComponentCollision sensor, pathSensor, assetSensor;
    sensor.setAffectedAssetByName("kAll");
    pathSensor.setAffectedAssetByName("kPath");
    assetSensor.setAffectedAssetModel(asset);
    dynamicBody.setAffectedAsset("kAll");
    staticBody.setAffectedAsset("kAll");
    pathBody.setAffectedAsset("kPath");
    ASSERT_EQ(pathSensor.affectedAsset(), zqaffected::kPath);
    ASSERT_EQ(assetSensor.affectedAsset(), asset->id());
    ASSERT_EQ(pathBody.affectedAsset(), zqaffected::kPath);
    auto* ground = new ZQEntityCc(ZQModelEntityGround::create("Ground"), nullptr);
    cocos2d::Node* trackPiece = cocos2d::Node::create();
    trackPiece->retain();
    const ZQBodyOwner owners[kKindCount] = {
        dynamicBody.bodyOwner(), staticBody.bodyOwner(), sensor.bodyOwner(), pathSensor.bodyOwner(),
        assetSensor.bodyOwner(), ZQBodyOwner{nullptr, nullptr, nullptr, ground},
        ZQBodyOwner{nullptr, nullptr, trackPiece, nullptr}, pathBody.bodyOwner(),
    };
    btCollisionObject objects[kKindCount];
    for (int i = 0; i < kKindCount; ++i) objects[i].setUserPointer(const_cast<ZQBodyOwner*>(&owners[i]));
    auto proxy = [&](int i) {
        return btBroadphaseProxy(btVector3(0, 0, 0), btVector3(1, 1, 1), &objects[i], kKinds[i].group, kKinds[i].mask);
    };
    ZQOverlapFilterCallback filter;
    for (int row = 0; row < kKindCount; ++row)
        for (int column = 0; column < kKindCount; ++column) {
            btBroadphaseProxy a = proxy(row), b = proxy(column);
            const bool expected = kMeets[row][column] == 'x';
            EXPECT_EQ(filter.needBroadphaseCollision(&a, &b), expected) << kKinds[row].name << " / " << kKinds[column].name;
        }
    trackPiece->release();
    ground->release();
}

// Without owner records only groups and masks count.
TEST_F(ZQOverlapFilterTest, ObjectsWithoutOwnersMeetByGroupsAndMasksAlone) {
    struct Case {
        int group0, mask0, group1, mask1;
        bool meets;
    };
    const Case cases[] = {
        {1, 2, 2, 1, true}, {1, 2, 2, 2, false}, {9, 10, 2, 5, true}, {4, 8, 8, 4, true}, {16, 16, 16, 1, false},
    };
    ZQOverlapFilterCallback filter;
    for (const Case& c : cases) {
        btCollisionObject first, second;
        btBroadphaseProxy a(btVector3(0, 0, 0), btVector3(1, 1, 1), &first, c.group0, c.mask0);
        btBroadphaseProxy b(btVector3(0, 0, 0), btVector3(1, 1, 1), &second, c.group1, c.mask1);
        EXPECT_EQ(filter.needBroadphaseCollision(&a, &b), c.meets) << c.group0 << "/" << c.mask0;
        EXPECT_EQ(filter.needBroadphaseCollision(&b, &a), c.meets) << c.group0 << "/" << c.mask0;
    }
}

}  // namespace
