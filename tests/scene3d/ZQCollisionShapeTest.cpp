// Collision shapes from shape settings: sizes by shape scale and world scale, the compound
// for offset or turned shapes, mesh and hull shapes from triangle lists.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scene3d/ZQMath3D.h"
#include "scene3d/physics/ZQBullet.h"
#include "scene3d/physics/ZQCollisionShape.h"

namespace {

using cocos2d::Quaternion;
using cocos2d::Vec3;

// Shapes are released through destroyCollisionShape, not a plain delete. The unique_ptr skips its
// deleter when it holds null, so the same handle also serves the tests that expect no shape.
struct ShapeDeleter {
    void operator()(btCollisionShape* shape) const { destroyCollisionShape(shape); }
};
using Shape = std::unique_ptr<btCollisionShape, ShapeDeleter>;

// The argument order differs from createCollisionShape: here the two scales come first, so that
// most tests can leave out position and rotation. The default rotation is the identity, with w
// last.
Shape make(const char* type, const Vec3& scale, const Vec3& worldScale, const Vec3& position = Vec3(),
           const Quaternion& rotation = Quaternion(0, 0, 0, 1)) {
    return Shape(createCollisionShape(type, position, rotation, scale, nullptr, worldScale));
}

TEST(CollisionShapeTest, KindsAndSizes) {
    // The products of the two scales are 2, 4 and 6. A sphere has one radius, and the expected 4
    // is neither the smallest nor the largest of them.
    Shape sphere = make("kSphereShape", Vec3(1, 2, 3), Vec3(2, 2, 2));
    ASSERT_EQ(sphere->getShapeType(), SPHERE_SHAPE_PROXYTYPE);
    EXPECT_FLOAT_EQ(static_cast<btSphereShape*>(sphere.get())->getRadius(), 4.0f);

    // Each half extent is the product of both scales without its sign: 1 * -1 gives 1, -2 * 1
    // gives 2, 3 * 2 gives 6. Mirrored scales therefore still give a box of positive size.
    Shape box = make("kCubeShape", Vec3(1, -2, 3), Vec3(-1, 1, 2));
    ASSERT_EQ(box->getShapeType(), BOX_SHAPE_PROXYTYPE);
    // Bullet keeps a box's inner size reduced by the collision margin, so the full size has to be
    // read with the margin added back.
    const btVector3 half = static_cast<btBoxShape*>(box.get())->getHalfExtentsWithMargin();
    EXPECT_FLOAT_EQ(half.x(), 1.0f);
    EXPECT_FLOAT_EQ(half.y(), 2.0f);
    EXPECT_FLOAT_EQ(half.z(), 6.0f);

    Shape cylinder = make("kCylinderShape", Vec3(1, 2, 1), Vec3(1, 1, 1));
    ASSERT_EQ(cylinder->getShapeType(), CYLINDER_SHAPE_PROXYTYPE);
    EXPECT_EQ(static_cast<btCylinderShape*>(cylinder.get())->getUpAxis(), 1);

    // Mesh and hull names give null here as an unknown name does, because those shapes need a list
    // of points and come from createMeshShape and createHullShape.
    for (const char* none : {"kConeShape", "", "kMeshShape", "kHullShape"})
        EXPECT_EQ(make(none, Vec3(1, 1, 1), Vec3(1, 1, 1)), nullptr) << none;
}

TEST(CollisionShapeTest, OffsetOrTurnedShapesAreWrapped) {
    // An all-zero quaternion is no valid rotation, yet it counts as "not turned": the result is
    // the bare box and not a compound.
    EXPECT_EQ(make("kCubeShape", Vec3(1, 1, 1), Vec3(1, 1, 1), Vec3(), Quaternion(0, 0, 0, 0))->getShapeType(),
              BOX_SHAPE_PROXYTYPE);
    Shape offset = make("kCubeShape", Vec3(1, 1, 1), Vec3(2, 2, 2), Vec3(0, 0.5f, 0));
    ASSERT_EQ(offset->getShapeType(), COMPOUND_SHAPE_PROXYTYPE);
    auto* compound = static_cast<btCompoundShape*>(offset.get());
    ASSERT_EQ(compound->getNumChildShapes(), 1);
    // The world scale applies to the offset too: 0.5 * 2 = 1.0. The child would otherwise sit at
    // the wrong place on a scaled entity.
    EXPECT_FLOAT_EQ(compound->getChildTransform(0).getOrigin().y(), 1.0f);
    // The turn alone decides on the wrapping. Even a sphere, which looks the same from every side,
    // gets a compound.
    Shape turned = make("kSphereShape", Vec3(1, 1, 1), Vec3(1, 1, 1), Vec3(), quaternionFromEuler(0, 90, 0));
    EXPECT_EQ(turned->getShapeType(), COMPOUND_SHAPE_PROXYTYPE);
}

// Sizes, offsets, turns and mesh corners Bullet cannot take give no shape, and say why.
TEST(CollisionShapeTest, NumbersBulletCannotTakeGiveNoShape) {
    struct Case {
        const char* what;
        Vec3 scale, worldScale, position;
        Quaternion rotation;
        const char* why;
    };
    // Each row spoils one value and leaves the others ordinary, so the reason can only come from
    // that value. 3e38 still fits in a float, so a test for infinity or NaN on the input alone
    // would let it through.
    const Case cases[] = {
        {"a scale of 3e38", Vec3(3e38f, 1, 1), Vec3(1, 1, 1), Vec3(), Quaternion(0, 0, 0, 1), "a shape size"},
        {"a world scale of NaN", Vec3(1, 1, 1), Vec3(1, NAN, 1), Vec3(), Quaternion(0, 0, 0, 1), "a shape size"},
        {"an offset of NaN", Vec3(1, 1, 1), Vec3(1, 1, 1), Vec3(NAN, 0, 0), Quaternion(0, 0, 0, 1), "a shape offset"},
        {"an offset beyond 1,000 km", Vec3(1, 1, 1), Vec3(1, 1, 1), Vec3(2e6f, 0, 0), Quaternion(0, 0, 0, 1), "a shape offset"},
        {"an infinite turn", Vec3(1, 1, 1), Vec3(1, 1, 1), Vec3(), Quaternion(INFINITY, 0, 0, 1), "a shape turn"},
    };
    for (const Case& c : cases) {
        const char* why = nullptr;
        EXPECT_EQ(createCollisionShape("kCubeShape", c.position, c.rotation, c.scale, nullptr, c.worldScale, &why), nullptr)
            << c.what;
        // This has to stop the test, since building a std::string from a null pointer below is
        // undefined.
        ASSERT_NE(why, nullptr) << c.what;
        // rfind with start position 0 matches only at the beginning, so the reason may go on with
        // details after the expected words.
        EXPECT_EQ(std::string(why).rfind(c.why, 0), 0u) << c.what << ": " << why;
    }
    // One far corner among ordinary ones is enough to refuse the whole list, for the mesh and for
    // the hull. The value is finite, so its size alone rules it out.
    const std::vector<Vec3> triangle = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1e30f, 0)};
    EXPECT_EQ(createMeshShape(triangle, Vec3(1, 1, 1)), nullptr);
    EXPECT_EQ(createHullShape(triangle, Vec3(1, 1, 1)), nullptr);
    EXPECT_EQ(createHullShape({Vec3(0, 0, 0), Vec3(NAN, 0, 0)}, Vec3(1, 1, 1)), nullptr);
}

TEST(CollisionShapeTest, MeshShapesTakeWholeTrianglesAndHullsEveryPoint) {
    std::vector<Vec3> seven;
    // Seven points make two whole triangles and one left over: the mesh drops the seventh, while
    // the hull keeps all seven.
    for (int i = 0; i < 7; ++i) seven.emplace_back(static_cast<float>(i), static_cast<float>(i % 2), 0.0f);
    Shape mesh(createMeshShape(seven, Vec3(2, 2, 2)));
    ASSERT_EQ(mesh->getShapeType(), TRIANGLE_MESH_SHAPE_PROXYTYPE);
    auto* triangles = static_cast<btTriangleMesh*>(static_cast<btBvhTriangleMeshShape*>(mesh.get())->getMeshInterface());
    EXPECT_EQ(triangles->getNumTriangles(), 2);
    Shape hull(createHullShape(seven, Vec3(1, 1, 1)));
    ASSERT_EQ(hull->getShapeType(), CONVEX_HULL_SHAPE_PROXYTYPE);
    EXPECT_EQ(static_cast<btConvexHullShape*>(hull.get())->getNumPoints(), 7);
    EXPECT_EQ(createMeshShape({}, Vec3(1, 1, 1)), nullptr);
    EXPECT_EQ(createHullShape({}, Vec3(1, 1, 1)), nullptr);
}

// More than 65,535 corners: the indices must not wrap (32-bit indices).
TEST(CollisionShapeTest, LargeMeshesKeepTheirIndices) {
    std::vector<Vec3> corners;
    const int triangles = 30000;
    // 30,000 triangles with three distinct corners each make 90,000 corners. With 16-bit indices
    // corner 65,536 would become corner 0 again.
    for (int t = 0; t < triangles; ++t) {
        const float x = static_cast<float>(t);
        corners.insert(corners.end(), {Vec3(x, 0, 0), Vec3(x + 0.5f, 1, 0), Vec3(x, 0, 1)});
    }
    Shape mesh(createMeshShape(corners, Vec3(1, 1, 1)));
    auto* data = static_cast<btTriangleMesh*>(static_cast<btBvhTriangleMeshShape*>(mesh.get())->getMeshInterface());
    EXPECT_TRUE(data->getUse32bitIndices());
    EXPECT_EQ(data->getNumTriangles(), triangles);
    btVector3 min, max;
    mesh->getAabb(btTransform::getIdentity(), min, max);
    // The last triangle starts at x = 29,999. Wrapped indices could reach no corner beyond about x
    // = 21,845, so the box shows that the indices point at the right corners, not just that their
    // width is right.
    EXPECT_GE(max.x(), static_cast<float>(triangles - 1));
}

}  // namespace
