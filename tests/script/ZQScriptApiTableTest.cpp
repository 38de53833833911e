// The script classes Mat4, Quaternion, System, Input and Ads through the real host, row by
// row from a table of calls and outcomes (tests/script/data/api-cases.txt): results of
// right calls, and the exact texts of wrong ones.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "model/ZQAttributeSize.h"
#include "schema/ZQModelGeneralSettings.h"
#include "services/ZQPSettingsController.h"
#include "tests/script/ZQScriptCaseRows.h"
#include "tests/script/ZQScriptTestBase.h"

namespace {

class ZQScriptApiTableTest : public zqtest::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // The design size of the headless view: the screen origin is (0, 0).
        static_cast<ZQAttributeSize*>(ZQModelGeneralSettings::getInstance()->attribute("Design Size"))->mutableValue() =
            cocos2d::Size(480, 320);
    }
    void TearDown() override {
        ZQPSettingsController::destroyInstance();
        ZQModelGeneralSettings::destroyInstance();
        ScriptTest::TearDown();
    }
};

TEST_F(ZQScriptApiTableTest, EveryCallGivesItsResultOrItsText) {
    const std::vector<zqtest::ScriptCaseRow> rows = zqtest::readScriptCaseRows(ZQ_SCRIPT_API_CASES);
    ASSERT_FALSE(rows.empty()) << "no rows in " << ZQ_SCRIPT_API_CASES;
    for (const zqtest::ScriptCaseRow& row : rows)
        EXPECT_EQ(run(row.expression), row.outcome) << "line " << row.line << ": " << row.expression;
    // The desktop's haptics only log.
    EXPECT_TRUE(logged("Perform haptic feedback"));
}

}  // namespace
