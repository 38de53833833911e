#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "tests/engine/EngineTestSupport.h"

class ZQModel;
class ZQModelAsset;
class ZQModelEntityAsset;
class ZQModelLevelSection;
class ZQModelScene;
class ZQScene;
class ZQScreenScene3D;

namespace zqtest {

// A 3D world built in code and run headless, one fixed step per engine frame: the scene
// model, straight level sections along -Z with entry and exit borders, entities placed
// in them, and the scene screen in a host scene as the screen runner puts it. No section
// is added ahead ("Adding Threshold" 0) and sections are not chosen at random.
class SceneFixture : public HeadlessEngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A section `length` model units long (its exit border at z = -length), entities
    // placed in it later with place().
    std::shared_ptr<ZQModelLevelSection> section(const std::string& name, float length);
    // An entity of a new asset in the section (or the scene), at a model position.
    std::shared_ptr<ZQModelEntityAsset> place(const std::shared_ptr<ZQModel>& parent, const std::string& assetName,
                                              const cocos2d::Vec3& position, bool actor = false);
    // Registers the models and opens the scene screen (init included).
    ZQScreenScene3D* open();
    void steps(int count) { runFrames(count); }

    std::shared_ptr<ZQModelScene> sceneModel;
    ZQScene* host = nullptr;
    ZQScreenScene3D* world = nullptr;
    std::vector<std::shared_ptr<ZQModel>> assets;
};

// Each axis within a hundredth of the expected one.
inline void expectNear(const cocos2d::Vec3& actual, const cocos2d::Vec3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.z, expected.z, 0.01f) << what;
}

}  // namespace zqtest
