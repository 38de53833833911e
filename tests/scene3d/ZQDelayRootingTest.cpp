// The delay component keeps a queued script object rooted: a collection that moves or frees
// unrooted objects while the value waits leaves it whole when it comes out.
#include <gtest/gtest.h>

#include <js/GCAPI.h>
#include <jsapi.h>

#include "model/ZQBaseAttribute.h"
#include "scene3d/ZQComponent.h"
#include "scene3d/ZQCompound.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentDelay.h"
#include "schema/ZQModelComponentScript.h"
#include "script/ZQScriptController.h"
#include "tests/script/ZQScriptTestBase.h"

namespace {

// The components of one asset, with no scene around them.
class Holder : public ZQCompound {
public:
    explicit Holder(std::shared_ptr<ZQModel> model) : ZQCompound(std::move(model), Owner{nullptr, this, nullptr, nullptr}) {}
};

class ZQDelayRootingTest : public zqtest::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        host();
        clearLog();
    }
};

TEST_F(ZQDelayRootingTest, AQueuedObjectSurvivesACollection) {
    auto asset = ZQModelAsset::create("Gadget");
    auto delay = ZQModelComponentDelay::create("Delay");
    asset->addChild(delay, true);
    auto listener = zqtest::makeScriptModel("Listener", "function signal(port, value, sender) { log('got', value.tag); }",
                                            asset);
    delay->attribute("Out")->connect(zqtest::addPort(*listener, "In", 1), true);
    Holder holder(asset);
    holder.initComponents();
    holder.startComponents();
    ZQComponent* component = holder.componentByModel(delay.get());
    ASSERT_NE(component, nullptr);
    JSContext* cx = host()->getContext();
    {
        JS::RootedObject object(cx, JS_NewPlainObject(cx));
        JS::RootedValue tag(cx, JS::StringValue(JS_NewStringCopyZ(cx, "kept")));
        ASSERT_TRUE(JS_SetProperty(cx, object, "tag", tag));
        JS::RootedValue value(cx, JS::ObjectValue(*object));
        component->onValue(nullptr, delay->attribute("In"), value);
    }
    // Nothing else holds the object now: an unrooted queue would lose it here.
    JS_GC(cx);
    for (int i = 0; i < 31; ++i) holder.updateComponents(1.0f / 60.0f);
    EXPECT_TRUE(logged("got kept")) << (logLines().empty() ? "" : logLines().back());
}

}  // namespace
