// Quaternion.angle between quaternions of any length: the turn between the rotations they
// stand for, whatever their scale or sign, and a finite number even for the zero quaternion.
#include <gtest/gtest.h>

#include <string>

#include "tests/script/ZQScriptTestBase.h"

namespace {

class ZQQuaternionAngleScriptTest : public zqtest::ScriptTest {};

TEST_F(ZQQuaternionAngleScriptTest, TheAngleIsThatOfTheRotationsWhateverTheLengths) {
    // q: a quarter turn about z; s: the same times 3; h: the identity at half length.
    host();
    ASSERT_EQ(run("(q = Quaternion.fromEuler(0, 0, 90), s = {x: q.x * 3, y: q.y * 3, z: q.z * 3, w: q.w * 3},"
                  " h = {x: 0, y: 0, z: 0, w: 0.5}, 0)"),
              "value: 0");
    struct Case {
        const char* what;
        const char* call;
        const char* angle;  // radians, to four places
    } cases[] = {
        {"a rotation and itself scaled up", "Quaternion.angle(q, s)", "0.0000"},
        {"both scaled, a quarter turn apart", "Quaternion.angle(s, h)", "1.5708"},
        {"a short identity and the identity", "Quaternion.angle(h, new Quaternion())", "0.0000"},
        {"opposite signs and lengths", "Quaternion.angle({x: 0, y: 0, z: 0, w: -3}, h)", "0.0000"},
        {"tiny ones, a half turn apart", "Quaternion.angle({x: 0, y: 0, z: 0, w: 1e-20}, {x: 0, y: 0, z: 1e-20, w: 0})",
         "3.1416"},
        {"huge ones, a quarter turn apart",
         "Quaternion.angle({x: 0, y: 0, z: 0, w: 3e38}, {x: 0, y: 2e38, z: 0, w: 2e38})", "1.5708"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(std::string(c.call) + ".toFixed(4)"), std::string("value: \"") + c.angle + "\"") << c.what;
    EXPECT_EQ(run("isFinite(Quaternion.angle({x: 0, y: 0, z: 0, w: 0}, q))"), "value: true")
        << "the zero quaternion stands for no rotation, yet gives a number";
}

}  // namespace
