// The sample game's OBJ models in the real player (a real window under a private Xvfb):
// in the animation world, the pedestal read from its OBJ file shows its textured blue base
// and its moss-green top, lit from the front (its front faces brighter than its left ones),
// and throws a shadow on the ground behind it; the crate, an OBJ model of one colour,
// falls onto the pedestal and rests on its top, held by the collision mesh made from the
// pedestal's file, which the world's script reports.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/e2e/ZQSampleGamePlayerTest.h"
#include "tests/e2e/ZQXScreen.h"
#include "tools/sample_game/ZQSampleGameAnim3D.h"
#include "tools/sample_game/ZQSampleGameLayout.h"
#include "tools/sample_game/ZQSampleGameObjModel.h"

namespace obj_model_e2e {

using namespace std::chrono_literals;
using namespace zqsample;

// The animation world's camera: 12 model units in front of the origin, looking at it.
constexpr ZQWorldCamera kAnimCamera{0.0f, 0.0f, 12.0f, 0.0f};

int brightness(const zqtest::Rgba& p) { return p.r + p.g + p.b; }

std::string describe(const zqtest::Rgba& p) {
    return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

class ZQObjModelEndToEndTest : public ZQSampleGamePlayerTest {
protected:
    zqtest::Rgba at(const zqtest::XScreenShot& shot, float x, float y, float z) const {
        const auto [sx, sy] = seenBy(kAnimCamera, x, y, z);
        return shot.pixel(sx, sy);
    }
    // What the picture shows wrong of the pedestal and the crate; empty when all is as
    // expected.
    std::string faults(const zqtest::XScreenShot& shot) const {
        std::string faults;
        const float baseMiddle = kObjGroundY + kPedestalBaseHeight / 2;
        const zqtest::Rgba front = at(shot, kPedestalX, baseMiddle, kPedestalBaseHalf);
        const zqtest::Rgba left = at(shot, kPedestalX - kPedestalBaseHalf, baseMiddle, 0.5f);
        if (front.b < front.r + 60 || left.b < left.r + 20)
            faults += "the base is not its stone blue: front " + describe(front) + ", left " + describe(left) + "; ";
        if (brightness(front) < brightness(left) + 60)
            faults += "the base's sunlit front " + describe(front) + " is not brighter than its left " +
                      describe(left) + "; ";
        const zqtest::Rgba moss =
            at(shot, kPedestalX, kObjGroundY + (kPedestalBaseHeight + kPedestalHeight) / 2, kPedestalTopHalf);
        if (moss.g < moss.r + 30 || moss.g < moss.b + 30)
            faults += "the top is not moss green: " + describe(moss) + "; ";
        // Left of the pedestal: in its shadow behind it, in the light nearer the camera.
        const zqtest::Rgba shadow = at(shot, kPedestalX - 2.0f, kObjGroundY, -1.5f);
        const zqtest::Rgba lit = at(shot, kPedestalX - 2.0f, kObjGroundY, 2.0f);
        if (brightness(shadow) + 60 > brightness(lit))
            faults += "no shadow: " + describe(shadow) + " beside lit ground " + describe(lit) + "; ";
        // The crate's pixels stand on the pedestal's top, between its ends.
        const ZQPixelExtent crate =
            extentOf(shot, [](const zqtest::Rgba& p) { return p.r > p.g + 60 && p.b > p.g + 40; });
        const float topY = kObjGroundY + kPedestalHeight;
        const int leftEnd = seenBy(kAnimCamera, kPedestalX - kPedestalTopHalf, topY, 0.0f).first;
        const int rightEnd = seenBy(kAnimCamera, kPedestalX + kPedestalTopHalf, topY, 0.0f).first;
        const int top = seenBy(kAnimCamera, kPedestalX, topY, kPedestalTopHalf).second;
        const int back = seenBy(kAnimCamera, kPedestalX, topY, -kPedestalTopHalf).second;
        if (crate.count < 100 || crate.centreX() < leftEnd || crate.centreX() > rightEnd || crate.maxY < back - 4 ||
            crate.maxY > top + 4)
            faults += "the crate does not stand on the pedestal: " + std::to_string(crate.count) + " pixels, x " +
                      std::to_string(crate.minX) + ".." + std::to_string(crate.maxX) + " (top " +
                      std::to_string(leftEnd) + ".." + std::to_string(rightEnd) + "), lowest y " +
                      std::to_string(crate.maxY) + " (top " + std::to_string(back) + ".." + std::to_string(top) + "); ";
        return faults;
    }
};

TEST_F(ZQObjModelEndToEndTest, ThePedestalIsDrawnLitCastsAShadowAndHoldsTheCrate) {
    startPlayer();
    ASSERT_TRUE(waitFor([&] { return findWindow(); }, 30s)) << playerLog();
    ASSERT_TRUE(waitFor([&] { return buttonShows(kAnimButton, kAnimColor, 24); }, 30s))
        << "the menu's ANIM button never showed";
    click(kAnimButton);

    // The crate lies still on the pedestal's top, not on the ground below.
    ASSERT_TRUE(waitFor([&] { return playerLog().find(kObjCrateRestLog) != std::string::npos; }, 40s)) << playerLog();
    std::string seen;
    const bool shown = waitFor(
        [&] {
            zqtest::XScreenShot shot;
            if (!shot.take(windowArea())) return false;
            seen = faults(shot);
            if (!seen.empty()) shot.savePng(std::string(ZQ_SCREENSHOT_FOLDER) + "/obj-pedestal.png");
            return seen.empty();
        },
        20s);
    EXPECT_TRUE(shown) << seen << "\n" << playerLog();
    const std::string log = playerLog();
    EXPECT_NE(log.find("Compiling Shader for: MaterialDefault"), std::string::npos) << log;
    EXPECT_EQ(log.find("Mesh data/meshes/"), std::string::npos) << "a model or its material was not read\n" << log;
}

}  // namespace obj_model_e2e
