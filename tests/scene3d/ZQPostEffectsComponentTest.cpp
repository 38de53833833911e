// The post-effects component switches the effects of the 3D scene it belongs to: on at
// start when its "Enabled" is set and nothing drives it, else on and off as its signal
// says; in the scene's own components and on a placed asset. (On a UI screen's entity:
// tests/app/ZQPostEffectsOverWorldTest.cpp.)
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/ZQAttribute.h"
#include "scene3d/ZQCompound.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQPostEffects.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentGaussianBlurEffect.h"
#include "schema/ZQModelComponentPostEffects.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelScene.h"
#include "tests/scene3d/ZQPhysicsFixture.h"
#include "tests/support/ZQTestModel.h"

namespace {

class ZQPostEffectsComponentTest : public zqtest::PhysicsFixture {
protected:
    // A post-effects model whose only effect is a blur, "Enabled" as given, and driven by
    // another component's output when `connected`.
    std::shared_ptr<ZQModelComponentPostEffects> effects(bool enabled, bool connected) {
        auto model = ZQModelComponentPostEffects::create("Effects");
        model->addChild(ZQModelComponentGaussianBlurEffect::create("Blur"), true);
        zqtest::setFlag(*model, "Enabled", enabled);
        if (connected) {
            m_drivers.push_back(ZQTestModel::create("Driver"));
            auto* output = new ZQAttribute("Out", m_drivers.back().get());
            output->setConnectionType(2, true);
            output->connect(model->attribute("Enabled"), true);
        }
        return model;
    }
    ZQFboPostEffectsPass* pass() const {
        for (ZQBaseRenderPass* each : world->renderPasses())
            if (each->typeId() == ZQFboPostEffectsPass::staticClassId()) return static_cast<ZQFboPostEffectsPass*>(each);
        return nullptr;
    }
    // The chain as "blur on, simple off" in its order; "" before the first configuration.
    std::string chain() const {
        std::string text;
        for (const ZQBaseFboEffect* effect : pass()->chain()) {
            if (!text.empty()) text += ", ";
            text += effect->typeHash() == ZQGaussianBlurFboEffect::staticTypeHash() ? "blur" : "simple";
            text += effect->enabled ? " on" : " off";
        }
        return text;
    }
    static void signal(ZQCompound& owner, const ZQModel& model, bool value) {
        ZQComponent* component = owner.componentByModel(&model);
        ASSERT_NE(component, nullptr);
        component->onBool(nullptr, model.attribute("Enabled"), value);
    }

private:
    std::vector<std::shared_ptr<ZQTestModel>> m_drivers;
};

TEST_F(ZQPostEffectsComponentTest, StartSwitchesTheEffectsOnUnlessASignalDrivesThem) {
    struct Case {
        const char* what;
        bool onTheScene;  // else on a placed asset
        bool enabled, connected;
        const char* afterStart;
    } cases[] = {
        {"set, on an asset", false, true, false, "blur on, simple off"},
        {"set, in the scene's own components", true, true, false, "blur on, simple off"},
        {"not set", false, false, false, ""},
        {"set but driven by a signal", false, true, true, ""},
        {"set but driven, in the scene's own components", true, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        auto model = effects(c.enabled, c.connected);
        auto holder = place(nullptr, "Holder", cocos2d::Vec3());
        if (c.onTheScene) sceneModel->addChild(model, true);
        else holder->asset()->addChild(model, true);
        open();
        steps(1);
        ASSERT_NE(pass(), nullptr);
        EXPECT_EQ(chain(), c.afterStart);

        ZQCompound& owner = c.onTheScene ? static_cast<ZQCompound&>(*world) : *entityOf(holder);
        signal(owner, *model, false);
        EXPECT_EQ(chain(), c.afterStart[0] ? "blur off, simple off" : "") << "nothing to switch off before a start";
        signal(owner, *model, true);
        EXPECT_EQ(chain(), "blur on, simple off");
        signal(owner, *model, false);
        EXPECT_EQ(chain(), "blur off, simple off");
        steps(2);
        EXPECT_EQ(chain(), "blur off, simple off") << "the scene's steps leave the switch as it is";
    }
}

}  // namespace
