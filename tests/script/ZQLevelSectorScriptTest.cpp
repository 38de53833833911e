// The script class LevelSector through the real host on a headless world: a table of
// calls with their results and exact error texts (tests/script/data/level-sector-cases.txt),
// and the answer when no 3D scene runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelLevelSection.h"
#include "script/ZQScriptHooks.h"
#include "tests/script/ZQScene3DScriptFixture.h"
#include "tests/script/ZQScriptCaseRows.h"

namespace {

class ZQLevelSectorScriptTest : public zqtest::Scene3DScriptTest {
protected:
    void SetUp() override {
        Scene3DScriptTest::SetUp();
        place(sectionTwo, "Stone", cocos2d::Vec3(0, 0, -1));
    }
    void TearDown() override {
        ZQScriptHooks::set({});
        Scene3DScriptTest::TearDown();
    }
    // The screen runner shows this world, or nothing.
    void running(bool shown) {
        ZQScriptHooks hooks;
        if (shown) hooks.runningSceneObject = [this] { return world->getJsObject(); };
        ZQScriptHooks::set(hooks);
    }
};

TEST_F(ZQLevelSectorScriptTest, EveryCallGivesItsResultOrItsText) {
    open();
    running(true);
    ASSERT_EQ(run("scene.addLevel('Two', false)"), "value: true");
    steps(1);  // its entities join
    const std::vector<zqtest::ScriptCaseRow> rows = zqtest::readScriptCaseRows(ZQ_LEVEL_SECTOR_SCRIPT_CASES);
    ASSERT_FALSE(rows.empty()) << "no rows in " << ZQ_LEVEL_SECTOR_SCRIPT_CASES;
    for (const zqtest::ScriptCaseRow& row : rows)
        EXPECT_EQ(run(row.expression), row.outcome) << "line " << row.line << ": " << row.expression;
}

TEST_F(ZQLevelSectorScriptTest, WithoutARunningWorldBothMethodsSaySo) {
    open();
    running(false);
    EXPECT_EQ(run("(one = scene.findFirst('Rock').level(), one.name())"), "error: no world is running");
    EXPECT_EQ(run("one.isRemoved()"), "error: no world is running");
    // The count is checked first.
    EXPECT_EQ(run("one.isRemoved(0)"), "error: expecting 0 arguments");
    running(true);
    EXPECT_EQ(run("[one.name(), one.isRemoved()]"), "value: [\"One\",true]");
}

}  // namespace
