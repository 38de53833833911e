// The label entity: its text per label action (score values, the loading counter, a fixed
// text), distances rounded to whole units, and the fade after "Autohide" seconds shown.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "engine/2d/BMFontConfiguration.h"
#include "engine/2d/LabelBMFont.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQEntityLabelCc.h"
#include "scene3d/ZQSprite3D.h"
#include "schema/ZQModelEntityLabel.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelObjectLabel.h"
#include "services/ZQScoreStore.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/support/AssetWriter.h"

namespace {

// Checks what a label entity shows after an update and when it fades out. The fixture works inside
// a temporary folder with a digit font written for the test and clears the score store before and
// after, since the store, the model controller and the font cache are shared by the whole process.
// The tests fill the store, build an entity with label(), call update() by hand and read the text,
// opacity or running actions of its label node.
class ZQEntityLabelTest : public zqtest::HeadlessEngineTest {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(m_savedFolder, sizeof m_savedFolder), nullptr);
        // The working folder changes before the engine starts, and the font folders are made with
        // relative paths. The parent comes first in the list because mkdir creates one level at a
        // time.
        ASSERT_EQ(chdir(m_folder.path().c_str()), 0);
        for (const char* folder : {"data", "data/fonts"}) ::mkdir(folder, 0755);
        HeadlessEngineTest::SetUp();
        ZQScoreStore::getInstance().clearAll();
        font = ZQModelFont::create();
        ZQModelController::getInstance()->addModel(font);
        ASSERT_TRUE(zqtest::writeDigitFont(font->filePath()));
    }
    void TearDown() override {
        ZQScoreStore::getInstance().clearAll();
        ZQModelController::getInstance()->removeModel(font);
        HeadlessEngineTest::TearDown();
        // The engine caches parsed fonts by file name for the whole process, so a later test using
        // the same relative path would otherwise get this test's entry.
        cocos2d::BMFontConfiguration::purgeCache();
        // Leaves the temporary folder before the member that owns it is destroyed.
        EXPECT_EQ(chdir(m_savedFolder), 0);
    }

    // Builds the whole chain: a text object with its options, a label model holding it, and the
    // entity in the scene. The options are set before the entity is created. The font is chosen by
    // its id written as text.
    ZQEntityLabelCc* label(const std::string& action, const std::string& world, const std::string& scoreType,
                           const std::string& amount, float autohide = 0.0f) {
        auto text = ZQModelObjectLabel::create("Text");
        auto option = [&](const char* name, const std::string& value) {
            text->exactAttribute<ZQAttributeStringList>(name)->setValue(value, true);
        };
        option("Font", std::to_string(font->id()));
        option("Action", action);
        option("World", world);
        option("Score Type", scoreType);
        option("Amount", amount);
        text->exactAttribute<ZQAttributeFloat>("Autohide")->setValue(autohide, true);
        auto model = ZQModelEntityLabel::create("Score");
        model->addChild(text, true);
        ZQEntityLabelCc* entity = ZQEntityLabelCc::create(model, nullptr);
        scene->addChild(entity);
        return entity;
    }

    std::shared_ptr<ZQModelFont> font;

private:
    zqtest::TempFolder m_folder;
    char m_savedFolder[PATH_MAX] = {};
};

TEST_F(ZQEntityLabelTest, ScoreTextsFollowTheStoreAtEveryStep) {
    ZQScoreStore& store = ZQScoreStore::getInstance();
    // With 12.6 here and 2.0 in the other world, the global distance is 14.6, shown as 15. The
    // entry with the empty name holds the coins that the global label shows.
    store.entry("Level").distance.current = 12.6f;
    store.entry("Level").points.best = 40;
    store.entry("Other").distance.current = 2.0f;
    store.entry("").coins.total = 9;
    struct Case {
        const char *world, *scoreType, *amount, *expected;
    };
    const Case cases[] = {
        {"Level", "kScoreDistance", "kScoreCurrent", "13"},  // rounded, no decimal point
        {"Level", "kScorePoints", "kScoreBest", "40"},
        {"kGlobal", "kScoreDistance", "kScoreCurrent", "15"},  // every named world's distance
        {"kGlobal", "kScoreCoins", "kScoreTotal", "9"},
    };
    for (const Case& c : cases) {
        ZQEntityLabelCc* entity = label("kScoreVector", c.world, c.scoreType, c.amount);
        ASSERT_NE(entity->labelNode(), nullptr);
        EXPECT_NE(dynamic_cast<ZQSprite3D*>(entity->labelNode()->getParent()), nullptr) << "held by a 3D sprite";
        entity->update(0.1f);
        EXPECT_EQ(entity->labelNode()->getString(), c.expected) << c.world << " " << c.scoreType << " " << c.amount;
    }
    ZQEntityLabelCc* level = label("kScoreVector", "Level", "kScoreDistance", "kScoreCurrent");
    // Changed after the label was built, so the text has to be read from the store in update().
    // 101.2 goes down to 101 where 12.6 went up to 13: rounding is to the nearest whole.
    store.entry("Level").distance.current = 101.2f;
    level->update(0.1f);
    EXPECT_EQ(level->labelNode()->getString(), "101");

    ZQEntityLabelCc* counter = label("kLoadingCounter", "", "", "");
    counter->update(0.1f);
    // The expected text is computed from the controller's progress at this moment, with the cast
    // dropping any fraction.
    EXPECT_EQ(counter->labelNode()->getString(),
              std::to_string(static_cast<unsigned>(ZQModelController::getInstance()->loadingProgress())));
}

TEST_F(ZQEntityLabelTest, AutohideCountsOnlyTimeShownAndFadesOnce) {
    // The limit is 3 s. The updates shown add 1 + 1 = 2, which is not enough, and the third brings
    // exactly 3, which starts the fade. Had the hidden 5 s counted, the label would have faded one
    // update early.
    ZQEntityLabelCc* entity = label("kScoreVector", "Level", "kScoreCoins", "kScoreCurrent", 3.0f);
    entity->update(1.0f);
    entity->setVisible(false);
    entity->update(5.0f);  // hidden: not counted
    entity->setVisible(true);
    entity->update(1.0f);
    EXPECT_FALSE(entity->isFaded());
    EXPECT_EQ(entity->labelNode()->getNumberOfRunningActions(), 0u);
    entity->update(1.0f);
    EXPECT_TRUE(entity->isFaded());
    EXPECT_EQ(entity->labelNode()->getNumberOfRunningActions(), 1u);
    // 130 frames of a sixtieth are about 2.17 s, enough for the fade action to finish and be
    // removed from the node.
    runFrames(130, 1.0f / 60.0f);  // the 2 s fade
    EXPECT_EQ(entity->labelNode()->getOpacity(), 0);
    // The time shown is now far past the limit again, but an entity that has faded must not start
    // another action.
    entity->update(10.0f);
    EXPECT_EQ(entity->labelNode()->getNumberOfRunningActions(), 0u) << "no second fade";
}

}  // namespace
