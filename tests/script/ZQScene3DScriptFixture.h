#pragma once

#include <memory>
#include <string>

#include "engine/math/Vec3.h"
#include "tests/script/ZQScriptTestBase.h"

class ZQModel;
class ZQModelEntityAsset;
class ZQModelLevelSection;
class ZQModelScene;
class ZQScene;
class ZQScreenScene3D;

namespace zqtest {

// A script host and a 3D world built in code, run headless, for the script classes of the
// 3D scene. The world "World" has two straight level sections along -Z, "One" (20 model
// units long, laid at the start) and "Two" (10, added only when asked); nothing is added
// ahead. Placed in it: "Crate" at (1, 0, 0) and the actor "Hero" in the scene itself,
// "Rock" in section One. Once opened (and stepped once, so that everything is attached)
// the global "scene" holds the scene's script object.
class Scene3DScriptTest : public ScriptTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // An entity of a new asset under `parent` (the scene model when null).
    std::shared_ptr<ZQModelEntityAsset> place(const std::shared_ptr<ZQModel>& parent, const std::string& assetName,
                                              const cocos2d::Vec3& position, bool actor = false);
    // Registers the models, opens the scene screen and steps once.
    void open();
    void steps(int count) { runFrames(count); }

    std::shared_ptr<ZQModelScene> sceneModel;
    std::shared_ptr<ZQModelLevelSection> sectionOne;
    std::shared_ptr<ZQModelLevelSection> sectionTwo;
    ZQScene* host3D = nullptr;
    ZQScreenScene3D* world = nullptr;

private:
    std::shared_ptr<ZQModelLevelSection> section(const std::string& name, float length);
    std::vector<std::shared_ptr<ZQModel>> m_assets;
};

}  // namespace zqtest
