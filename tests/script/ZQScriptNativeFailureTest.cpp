// Every native of the script API, called with wrong arguments on receivers that are not its
// objects (and, in a live 3D world, on the world's own objects): whatever a call does, a
// failure must be an exception that a try/catch in script sees, never a silent stop of the
// whole call.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "scene3d/ZQJsClassId.h"
#include "services/ZQPSettingsController.h"
#include "tests/engine/TempFolder.h"
#include "tests/script/ZQScene3DScriptFixture.h"
#include "tests/script/ZQScriptNativeWalk.h"
#include "tests/script/ZQScriptTestBase.h"

namespace {

// Natives that save or play do so in places of the test's own; the mute switches the walk
// turns on are turned back, so that tests run after it in the same process still hear music.
class OwnStoreAndSilence {
public:
    OwnStoreAndSilence() {
        ::setenv("ZQ_USER_DATA_DIR", store.path().c_str(), 1);
        ::setenv("ZQ_AUDIO_BACKEND", "null", 1);
    }
    ~OwnStoreAndSilence() {
        settings->muteEffects = muteEffects;
        settings->muteMusic = muteMusic;
        ::unsetenv("ZQ_USER_DATA_DIR");
        ::unsetenv("ZQ_AUDIO_BACKEND");
    }

private:
    zqtest::TempFolder store;
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    bool muteEffects = settings->muteEffects;
    bool muteMusic = settings->muteMusic;
};

class ZQScriptNativeFailureTest : public zqtest::ScriptTest {
protected:
    OwnStoreAndSilence environment;
};

class ZQScriptNativeFailureIn3DTest : public zqtest::Scene3DScriptTest {
protected:
    OwnStoreAndSilence environment;
};

TEST_F(ZQScriptNativeFailureTest, EveryFailingNativeLeavesAnExceptionThatScriptCanCatch) {
    const zqtest::NativeWalkOutcome outcome = zqtest::walkEveryNative(host());
    EXPECT_EQ(outcome.uncatchable, std::vector<std::string>{});
    ASSERT_GT(outcome.natives, kZQJsClassCount * 2);
    // The probe reached the natives' checks: wrong calls were refused with exceptions.
    EXPECT_GT(outcome.threw, outcome.natives);
}

TEST_F(ZQScriptNativeFailureIn3DTest, NativesOnTheLiveObjectsOfAWorldFailWithExceptions) {
    open();
    const zqtest::NativeWalkOutcome outcome = zqtest::walkEveryNative(
        host(), "[scene, scene.findFirst('Crate'), scene.findFirst('Hero'), scene.camera(), scene.path(), "
                "scene.findFirst('Rock').level(), scene.findFirst('Crate').model()]");
    EXPECT_EQ(outcome.uncatchable, std::vector<std::string>{});
    EXPECT_GT(outcome.threw, outcome.natives);
    // The world goes on after it all.
    steps(2);
}

}  // namespace
