// The script classes ComponentLabel, ComponentTrail and ComponentSound through
// the real host on a headless world: a table of calls with their results and exact
// error texts (tests/script/data/visual-components-cases.txt), then what the calls do to
// the components.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "components/ZQComponentLabel.h"
#include "components/ZQComponentSound.h"
#include "components/ZQComponentTrail.h"
#include "engine/2d/BMFontConfiguration.h"
#include "engine/2d/LabelBMFont.h"
#include "engine/3d/MotionStreak3D.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/ZQSprite3D.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentLabel.h"
#include "schema/ZQModelComponentSound.h"
#include "schema/ZQModelComponentTrail.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelSound.h"
#include "script/ZQJsEngine.h"
#include "script/ZQJsModelReference.h"
#include "script/ZQScriptController.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQSound.h"
#include "tests/engine/support/AssetWriter.h"
#include "tests/script/ZQScene3DScriptFixture.h"
#include "tests/script/ZQScriptCaseRows.h"

namespace {

// Looked up in the log as a substring, so a prefix on the logged line does no harm.
constexpr const char* kOverlappingText =
    "Sound nodes can only be adjusted in runtime if they are looped or non-overlapping.";

// The world of the 3D script tests with one more entity, "Board", holding a label with a
// font ("Score Text"), one without ("Blank"), a trail ("Wake"), a looped kept sound
// ("Ring") and an overlapping one-shot sound ("Chime"). Sounds play on the silent backend.
class ZQVisualComponentScriptTest : public zqtest::Scene3DScriptTest {
protected:
    // The audio backend is chosen before the base class starts the engine. The font is written and
    // registered before the labels are built, because a label refers to its font by id.
    void SetUp() override {
        ::setenv("ZQ_AUDIO_BACKEND", "null", 1);
        Scene3DScriptTest::SetUp();
        // Both mute settings are switched off so that they do not decide what the sound checks
        // see.
        ZQPSettingsController::getInstance()->muteEffects = false;
        ZQPSettingsController::getInstance()->muteMusic = false;
        for (const char* inside : {"data/fonts", "data/sounds"}) std::filesystem::create_directories(folder.file(inside));
        font = ZQModelFont::create();
        ZQModelController::getInstance()->addModel(font);
        // A failed assertion in SetUp keeps the test body from running, so no test works on a
        // world without its font file.
        ASSERT_TRUE(zqtest::writeDigitFont(folder.file(font->filePath())));

        auto board = place(nullptr, "Board", cocos2d::Vec3(0, 0, -1))->asset();
        board->addChild(label("Score Text", std::to_string(font->id())), true);
        board->addChild(label("Blank", "99999"), true);
        board->addChild(ZQModelComponentTrail::create("Wake"), true);
        board->addChild(sound("Ring", 801, true, false), true);
        board->addChild(sound("Chime", 802, false, true), true);
    }
    // Takes things down in reverse: playing sounds stop before the audio engines end, and these
    // end before the base class takes the world away. The bitmap font cache is shared by the
    // process, so it is emptied to keep a configuration read from this test's folder from serving
    // a later test.
    void TearDown() override {
        ZQSound::stopAll(0, true);
        cocos2d::experimental::AudioEngine::end();
        CocosDenshion::SimpleAudioEngine::end();
        ZQPSettingsController::destroyInstance();
        Scene3DScriptTest::TearDown();
        cocos2d::BMFontConfiguration::purgeCache();
        ::unsetenv("ZQ_AUDIO_BACKEND");
    }

    static std::shared_ptr<ZQModelComponentLabel> label(const std::string& name, const std::string& fontId) {
        auto model = ZQModelComponentLabel::create(name);
        // Attributes are found by their schema name and cast without a check, so both the name and
        // the type used here must agree with the schema.
        static_cast<ZQAttributeStringList*>(model->attribute("Font"))->setValue(fontId, true);
        static_cast<ZQAttributeBool*>(model->attribute("Enabled"))->setValue(true, true);
        return model;
    }
    // Builds a sound model, its file and a component that plays it. The file name is derived from
    // the id: 801 gives "data/sounds/ZQModelSound_ID801.mp3". The fixture keeps its own reference
    // to the sound model in m_sounds.
    std::shared_ptr<ZQModelComponentSound> sound(const std::string& name, int id, bool looped, bool overlapping) {
        auto soundModel = ZQModelSound::create(name + " Sound");
        soundModel->setId(id);
        folder.write("data/sounds/ZQModelSound_ID" + std::to_string(id) + ".mp3", "sound bytes");
        m_sounds.push_back(soundModel);
        auto model = ZQModelComponentSound::create(name);
        static_cast<ZQAttributeSound*>(model->attribute("Sound"))->setValue(soundModel);
        static_cast<ZQAttributeBool*>(model->attribute("Looped"))->setValue(looped, true);
        static_cast<ZQAttributeBool*>(model->attribute("Overlapping"))->setValue(overlapping, true);
        // 0.25 has an exact float form, so a script reads back 0.25 with no rounding digits.
        static_cast<ZQAttributeFloat*>(model->attribute("Volume"))->setValue(0.25f, true);
        return model;
    }
    // Searches the world anew on every call, so no pointer is kept between calls. Gives null when
    // no entity has the name, or when the first that has it is not an asset entity.
    ZQEntityAssetCc* board() const {
        for (ZQEntityCc* entity : world->entities())
            if (entity->getName() == "Board") return dynamic_cast<ZQEntityAssetCc*>(entity);
        return nullptr;
    }
    // Null stands for a missing board, a missing component or one of another type, so the tests
    // assert the pointer before they use it for several checks.
    template <class C>
    C* component(const std::string& name) const {
        ZQEntityAssetCc* entity = board();
        return entity ? dynamic_cast<C*>(entity->componentByName(name)) : nullptr;
    }
    // Opens the world and names the components in the script: l, b, t, s and o.
    void openBoard() {
        open();
        // The assignments make globals that the following run calls share. The closing 0 is the
        // value of the whole comma expression, so the outcome stays "value: 0" and no script
        // object has to be turned into JSON.
        ASSERT_EQ(run("(e = scene.findFirst('Board'), l = e.component('Score Text'), b = e.component('Blank'), "
                      "t = e.component('Wake'), s = e.component('Ring'), o = e.component('Chime'), 0)"),
                  "value: 0");
    }

    std::shared_ptr<ZQModelFont> font;
    // "Ring"'s first, then "Chime"'s.
    std::vector<std::shared_ptr<ZQModelSound>> m_sounds;
};

// The rows run in file order on one world, so a row sees whatever the rows before it changed.
// Moving or inserting a row can therefore alter later results.
TEST_F(ZQVisualComponentScriptTest, EveryCallGivesItsResultOrItsText) {
    openBoard();
    const std::vector<zqtest::ScriptCaseRow> rows = zqtest::readScriptCaseRows(ZQ_VISUAL_COMPONENT_SCRIPT_CASES);
    // Without this an empty or unreadable table would pass, as the loop would check nothing.
    ASSERT_FALSE(rows.empty()) << "no rows in " << ZQ_VISUAL_COMPONENT_SCRIPT_CASES;
    for (const zqtest::ScriptCaseRow& row : rows)
        EXPECT_EQ(run(row.expression), row.outcome) << "line " << row.line << ": " << row.expression;
    // The sound classes' complaint about overlapping one-shots is logged, not thrown.
    EXPECT_TRUE(logged(kOverlappingText));
}

TEST_F(ZQVisualComponentScriptTest, LabelCallsReachTheTextOpacityAndHolder) {
    openBoard();
    auto* label = component<ZQComponentLabel>("Score Text");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->holder(), nullptr);
    EXPECT_EQ(run("l.setText('123')"), "value: undefined");
    EXPECT_EQ(label->label()->getString(), "123");
    EXPECT_EQ(run("l.setOpacity(300)"), "value: undefined");
    // The opacity is kept in one byte, so 300 wraps round: 300 - 256 = 44. It is not clamped to
    // 255.
    EXPECT_EQ(label->label()->getOpacity(), 44);
    // Two numbers keep the holder's z, three set it.
    label->holder()->setPositionZ(25.0f);
    EXPECT_EQ(run("l.setPosition(1, 2)"), "value: undefined");
    // One script unit is 50 engine units, so (1, 2) becomes (50, 100), while z stays at the 25 set
    // directly on the holder. With a third number, z follows the same scale: 3 becomes 150.
    // Reading the position divides again and gives back 1 and 2.
    EXPECT_EQ(label->holder()->getPosition3D(), cocos2d::Vec3(50, 100, 25));
    EXPECT_EQ(run("(l.setPosition(1, 2, 3), [l.position().x, l.position().y])"), "value: [1,2]");
    EXPECT_EQ(label->holder()->getPosition3D(), cocos2d::Vec3(50, 100, 150));
}

TEST_F(ZQVisualComponentScriptTest, TrailColourAndSoundVolumeReachTheirComponents) {
    openBoard();
    auto* trail = component<ZQComponentTrail>("Wake");
    ASSERT_NE(trail, nullptr);
    ASSERT_NE(trail->streak(), nullptr);
    EXPECT_EQ(run("t.setColor(255, 0, 0, 0.5)"), "value: true");
    EXPECT_EQ(trail->streak()->getColor(), cocos2d::Color3B(255, 0, 0));
    EXPECT_EQ(trail->streak()->getOpacity(), 255);  // the alpha has no effect

    auto* ring = component<ZQComponentSound>("Ring");
    ASSERT_NE(ring, nullptr);
    // The sound is switched on through the component's own attribute handler and then given one
    // update with no elapsed time, before the script asks whether it is playing.
    ring->onBool(nullptr, ring->attribute("Enable"), true);
    ring->update(0.0f);
    EXPECT_EQ(run("[s.isPlaying(), s.volume()]"), "value: [true,0.25]");
    EXPECT_EQ(run("(s.setVolume(1), s.volume())"), "value: 1");
    // Checks the playing sound itself and not just the value the script reads back. "Ring" is
    // looped and does not overlap, so its volume may change while it plays.
    EXPECT_FLOAT_EQ(ring->sound()->getVolume(), 1.0f);
}

TEST_F(ZQVisualComponentScriptTest, ObjectsOfARemovedComponentAnswerNullReference) {
    openBoard();
    board()->removeComponent(component<ZQComponentLabel>("Score Text"));
    board()->removeComponent(component<ZQComponentTrail>("Wake"));
    // One step of the world runs between the removal and the first question to the script objects.
    steps(1);
    // The script globals outlive their components. Asking isRemoved still works on them, while the
    // other calls below throw. "Blank" stays on the same entity and shows that only the removed
    // components are affected.
    EXPECT_EQ(run("[l.isRemoved(), t.isRemoved(), b.isRemoved()]"), "value: [true,true,false]");
    EXPECT_EQ(run("l.setText('1')"), "error: null reference");
    EXPECT_EQ(run("t.setColor(1, 2, 3)"), "error: null reference");
    EXPECT_EQ(run("t.name()"), "error: null reference");
}

TEST_F(ZQVisualComponentScriptTest, DepthsChangeOnlyInAFlatEssentialScene) {
    // Both modes are set on the scene model before openBoard opens the world.
    static_cast<ZQAttributeBool*>(sceneModel->attribute("Essential Mode"))->setValue(true, true);
    static_cast<ZQAttributeBool*>(sceneModel->attribute("2D Mode"))->setValue(true, true);
    openBoard();
    // Scripts count depth the other way round.
    EXPECT_EQ(run("(l.setGlobalDepth(7), t.setGlobalDepth(-2), [l.globalDepth(), t.globalDepth()])"),
              "value: [7,-2]");
    // The sign is flipped on the way in and again on the way out: 7 is stored as -7 and -2 as 2,
    // yet the script reads 7 and -2. The label is checked through the depth its component stores,
    // the trail through the order of its streak.
    EXPECT_EQ(component<ZQComponentLabel>("Score Text")->storedGlobalDepth(), -7.0f);
    EXPECT_EQ(component<ZQComponentTrail>("Wake")->streak()->getGlobalZOrder(), 2.0f);
}

}  // namespace
