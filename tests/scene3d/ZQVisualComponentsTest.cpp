// The label, trail and sound components of a placed 3D asset: the label's holder by
// alignment, overlay and "Enabled"; the trail's streak following the entity, its early
// signals, depths and blending, and the streak leaving with its component; the sound's
// delayed stop, overlapping copies and looped pause.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <limits>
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
#include "game2d/ZQDummyTexture.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeVector3D.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQScene.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/ZQSprite3D.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelComponentLabel.h"
#include "schema/ZQModelComponentSound.h"
#include "schema/ZQModelComponentTrail.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelSound.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQSound.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/support/AssetWriter.h"
#include "tests/scene3d/ZQSceneFixture.h"

namespace {

using cocos2d::Vec2;
using cocos2d::Vec3;

// Placed assets with one component each, alone (no scene) or in a world, from a private
// game folder that holds a digits font and sound files; sounds play on the silent backend.
class ZQVisualComponentsTest : public zqtest::SceneFixture {
protected:
    // The order matters: the private folder becomes the working folder first, then its subfolders
    // are made, and the font model and its file come last because they need both the folders and
    // the base fixture.
    void SetUp() override {
        ::setenv("ZQ_AUDIO_BACKEND", "null", 1);
        // The working folder belongs to the whole process, so the old one is kept for TearDown to
        // go back to.
        ASSERT_NE(getcwd(m_savedFolder, sizeof m_savedFolder), nullptr);
        ASSERT_EQ(chdir(m_folder.path().c_str()), 0);
        // mkdir makes one level at a time, so "data" has to come before the two folders inside it.
        for (const char* folder : {"data", "data/fonts", "data/sounds"}) ::mkdir(folder, 0755);
        SceneFixture::SetUp();
        // Set by hand so that the sound cases do not depend on a stored player setting; TearDown
        // destroys this instance again.
        ZQPSettingsController::getInstance()->muteEffects = false;
        font = ZQModelFont::create();
        ZQModelController::getInstance()->addModel(font);
        // The digits go to the path the model itself names, so that a label asking for this font
        // finds its glyphs.
        ASSERT_TRUE(zqtest::writeDigitFont(font->filePath()));
    }
    // Undoes SetUp and alone() roughly from the inside out: entities and sounds go while the audio
    // engines and the scene still exist, and the folder is left last.
    void TearDown() override {
        // Gives back the reference taken in alone(); the host still holds its own until the scene
        // is taken down.
        for (ZQEntityAssetCc* entity : m_alone) entity->release();
        ZQSound::stopAll(0, true);
        cocos2d::experimental::AudioEngine::end();
        CocosDenshion::SimpleAudioEngine::end();
        ZQPSettingsController::destroyInstance();
        SceneFixture::TearDown();
        // Parsed fonts are cached for the whole process, and the next test writes its font in
        // another folder, so nothing of this one may stay.
        cocos2d::BMFontConfiguration::purgeCache();
        // m_folder is a member and is destroyed after TearDown, so the process steps out of that
        // folder before then.
        EXPECT_EQ(chdir(m_savedFolder), 0);
        ::unsetenv("ZQ_AUDIO_BACKEND");
    }

    // The cast is unchecked: A must be the true type of the attribute, and the model must have an
    // attribute of that name.
    template <class A, class V>
    static void set(ZQModel& model, const char* name, const V& value) {
        static_cast<A*>(model.attribute(name))->setValue(value, true);
    }
    // Returns the model's own value, not a copy, so an assignment to the result changes the model
    // in place. Do it before the component is built from the model.
    static cocos2d::Color4F& color(ZQModel& model) {
        return static_cast<ZQAttributeColor*>(model.attribute("Color"))->mutableValue();
    }
    // A choice is set by its text, also where it stands for another model: the font is chosen by
    // its id written as a decimal number.
    static void setOption(ZQModel& model, const char* name, const std::string& value) {
        static_cast<ZQAttributeStringList*>(model.attribute(name))->setValue(value, true);
    }

    // An entity of a new asset holding the component model, under the running scene with
    // no 3D scene of its own, attached, initialised and started.
    ZQEntityAssetCc* alone(const std::shared_ptr<ZQModel>& component, const Vec3& position = Vec3()) {
        // The count of entities made so far gives each holder asset of a test its own name:
        // "Holder 0", "Holder 1" and so on.
        auto asset = ZQModelAssetUnitActor::create("Holder " + std::to_string(m_alone.size()));
        asset->addChild(component, true);
        auto model = ZQModelEntityAsset::create(asset->name(), asset);
        model->setPosition(position);
        ZQEntityAssetCc* entity = ZQEntityAssetCc::create(model, nullptr);
        // The extra reference keeps the raw pointer in m_alone valid until TearDown, even if a
        // test takes the entity off the host.
        entity->retain();
        m_alone.push_back(entity);
        host->addChild(entity);
        // Activation makes the trail's streak and hangs it beside the entity, so the entity must
        // already have a parent here.
        entity->activate();
        entity->startComponents();
        return entity;
    }
    // Gives null both for an unknown name and for a component of another type, which is why
    // callers assert the result before using it.
    template <class C>
    static C* component(ZQEntityAssetCc* entity, const std::string& name) {
        return dynamic_cast<C*>(entity->componentByName(name));
    }
    // Hands the value straight to the component with no sender, so its direct effect can be
    // checked without running a frame.
    static void signal(ZQComponent* component, const char* port, bool value) {
        component->onBool(nullptr, component->attribute(port), value);
    }

    // The values are picked to tell the conversions apart: fractions in the colour, an alpha far
    // from opaque, and different numbers on each axis of position and scale.
    std::shared_ptr<ZQModelComponentLabel> labelModel(const std::string& alignment, bool withFont = true) {
        auto model = ZQModelComponentLabel::create("Score Text");
        // 99999 stands for a font that is not registered, which leaves the component without a
        // label.
        setOption(*model, "Font", withFont ? std::to_string(font->id()) : "99999");
        setOption(*model, "Alignment", alignment);
        set<ZQAttributeString>(*model, "Text", std::string("42"));
        // The label must come out as 200, 100, 50: the fractions are cut, not rounded. Its opacity
        // must stay 255 in spite of the alpha of 10.
        color(*model) = cocos2d::Color4F(200.7f, 100.2f, 50.0f, 10.0f);
        // Model positions are multiplied by 50 for the node, so this one becomes (50, 100, 25);
        // the scale below is taken as it is.
        set<ZQAttributeVector3D>(*model, "Position", Vec3(1, 2, 0.5f));
        set<ZQAttributeVector3D>(*model, "Scale", Vec3(2, 3, 4));
        set<ZQAttributeBool>(*model, "Enabled", true);
        return model;
    }
    std::shared_ptr<ZQModelComponentTrail> trailModel(bool enabled, const Vec3& position = Vec3()) {
        auto model = ZQModelComponentTrail::create("Wake");
        set<ZQAttributeBool>(*model, "Enabled", enabled);
        set<ZQAttributeVector3D>(*model, "Position", position);
        // The blue of 10.9 must reach the streak as 10, which shows that the fraction is cut here
        // too.
        color(*model) = cocos2d::Color4F(0.0f, 255.0f, 10.9f, 255.0f);
        return model;
    }
    // "Looped" and "Overlapping" decide how the component treats its sound: with either a kept
    // sound or, when overlapping and not looped, a new copy for each true.
    std::shared_ptr<ZQModelComponentSound> soundModel(bool looped, bool overlapping) {
        auto sound = ZQModelSound::create("Bell");
        // Each sound of a test gets its own id. It must be set before the next line, which builds
        // the file name from it.
        sound->setId(700 + m_sounds++);
        // The content is not real audio; the silent backend chosen in SetUp still reports such a
        // sound as playing.
        m_folder.write("data/sounds/ZQModelSound_ID" + std::to_string(sound->id()) + ".mp3", "sound bytes");
        ZQModelController::getInstance()->addModel(sound);
        auto model = ZQModelComponentSound::create("Ring");
        static_cast<ZQAttributeSound*>(model->attribute("Sound"))->setValue(sound);
        set<ZQAttributeBool>(*model, "Looped", looped);
        set<ZQAttributeBool>(*model, "Overlapping", overlapping);
        set<ZQAttributeFloat>(*model, "Volume", 0.25f);
        return model;
    }
    // The list of live sounds is shared by the whole process, so sounds are picked out by owner
    // key and tests compare with a count taken beforehand.
    static size_t liveSoundsOf(int ownerKey) {
        size_t count = 0;
        for (const ZQSound* sound : ZQSound::liveSounds()) count += sound->getOwnerKey() == ownerKey ? 1 : 0;
        return count;
    }

    std::shared_ptr<ZQModelFont> font;

private:
    // Holds the fonts and sounds of one test, and is the working folder from SetUp to TearDown.
    zqtest::TempFolder m_folder;
    char m_savedFolder[PATH_MAX] = {};
    // Entities made by alone(), each with one reference owned by this list.
    std::vector<ZQEntityAssetCc*> m_alone;
    int m_sounds = 0;
};

TEST_F(ZQVisualComponentsTest, TheLabelIsAlignedColouredAndPlacedAsItsModelSays) {
    struct Row {
        const char* alignment;
        Vec2 anchor;
        cocos2d::TextHAlignment hAlignment;
    };
    // A label straight from the font shows the defaults that an unknown alignment must leave
    // alone. Its anchor and alignment are copied into the table, so it is not needed after that.
    const cocos2d::LabelBMFont* plain = font->createLabel();
    ASSERT_NE(plain, nullptr);
    const Row rows[] = {
        {"kCCTextAlignmentCenter", Vec2(0.5f, 0.5f), cocos2d::TextHAlignment::CENTER},
        {"kCCTextAlignmentLeft", Vec2(0.0f, 0.5f), cocos2d::TextHAlignment::LEFT},
        {"kCCTextAlignmentRight", Vec2(1.0f, 0.5f), cocos2d::TextHAlignment::RIGHT},
        // Anything else: as the font made it.
        {"kCCTextAlignmentJustified", plain->getAnchorPoint(), plain->getAlignment()},
    };
    for (const Row& row : rows) {
        ZQEntityAssetCc* entity = alone(labelModel(row.alignment));
        auto* label = component<ZQComponentLabel>(entity, "Score Text");
        ASSERT_NE(label, nullptr);
        ASSERT_NE(label->label(), nullptr) << row.alignment;
        EXPECT_EQ(label->label()->getAnchorPoint(), row.anchor) << row.alignment;
        EXPECT_EQ(label->label()->getAlignment(), row.hAlignment) << row.alignment;
        EXPECT_EQ(label->label()->getString(), "42");
        // Colour channels are cut to whole numbers; alpha is not used.
        EXPECT_EQ(label->label()->getColor(), cocos2d::Color3B(200, 100, 50));
        EXPECT_EQ(label->label()->getOpacity(), 255);

        ZQSprite3D* holder = label->holder();
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->getParent(), entity);
        EXPECT_EQ(label->label()->getParent(), holder);
        // The model's (1, 2, 0.5) times 50. The local z order below comes from the same scaled z,
        // 0.5 x 50 = 25.
        EXPECT_EQ(holder->getPosition3D(), Vec3(50, 100, 25));
        EXPECT_EQ(holder->getLocalZOrder(), 25);
        EXPECT_EQ(holder->getScaleX(), 2.0f);
        EXPECT_EQ(holder->getScaleZ(), 4.0f);
        // Outside a scene: light mask 2, drawn among the 2D drawing.
        EXPECT_EQ(holder->getLightMask(), 2u);
        EXPECT_TRUE(holder->isOverlay());
        EXPECT_TRUE(holder->isVisible());
        EXPECT_EQ(label->globalDepth(), 25.0f);
    }
}

// Follows one working label through signals, text and depth, then sends the same calls to a label
// without a font, which must take them without building anything.
TEST_F(ZQVisualComponentsTest, TheLabelShowsAndHidesOnEnabledAndBuildsNothingWithoutAFont) {
    auto* label = component<ZQComponentLabel>(alone(labelModel("kCCTextAlignmentCenter")), "Score Text");
    signal(label, "Enabled", false);
    EXPECT_FALSE(label->holder()->isVisible());
    signal(label, "Enabled", true);
    EXPECT_TRUE(label->holder()->isVisible());
    label->setText("7");
    EXPECT_EQ(label->label()->getString(), "7");
    // Depths reach the glyphs, not the label node itself.
    label->setGlobalDepth(3.5f);
    // The next line reads the first glyph, so there must be at least one.
    ASSERT_FALSE(label->label()->getChildren().empty());
    EXPECT_EQ(label->label()->getChildren()[0]->getGlobalZOrder(), 3.5f);
    EXPECT_EQ(label->storedGlobalDepth(), 3.5f);

    auto* fontless = component<ZQComponentLabel>(alone(labelModel("kCCTextAlignmentCenter", false)), "Score Text");
    ASSERT_NE(fontless, nullptr);
    EXPECT_EQ(fontless->holder(), nullptr);
    EXPECT_EQ(fontless->label(), nullptr);
    signal(fontless, "Enabled", true);
    fontless->setText("7");
    EXPECT_FALSE(fontless->isEnabled());  // the signal was ignored
    // With no label to ask, the component reports the largest float as its depth.
    EXPECT_EQ(fontless->globalDepth(), std::numeric_limits<float>::max());
}

// Inside a scene the overlay needs both modes at once: either one alone gives an ordinary 3D
// label. The light mask is 1 here, against 2 for a label outside a scene.
TEST_F(ZQVisualComponentsTest, TheLabelIsAnOverlayOnlyInAScenesFlatEssentialMode) {
    struct Row {
        bool essential;
        bool flat;
        bool overlay;
    };
    const Row rows[] = {{true, false, false}, {true, true, true}, {false, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.essential) + " " + std::to_string(row.flat));
        // Every row gets a new scene model and an empty asset list, so that nothing placed for the
        // row before shows up in this world.
        sceneModel = ZQModelScene::create("World");
        assets.clear();
        set<ZQAttributeBool>(*sceneModel, "Essential Mode", row.essential);
        set<ZQAttributeBool>(*sceneModel, "2D Mode", row.flat);
        place(nullptr, "Sign", Vec3())->asset()->addChild(labelModel("kCCTextAlignmentLeft"), true);
        open();
        steps(1);
        ZQComponentLabel* label = nullptr;
        for (ZQEntityCc* entity : world->entities())
            if (auto* asset = dynamic_cast<ZQEntityAssetCc*>(entity)) label = component<ZQComponentLabel>(asset, "Score Text");
        ASSERT_NE(label, nullptr);
        ASSERT_NE(label->holder(), nullptr);
        EXPECT_EQ(label->holder()->isOverlay(), row.overlay);
        EXPECT_EQ(label->holder()->getLightMask(), 1u);
        // The world of this row is taken down by hand, and the pointer is cleared so that neither
        // the next row nor TearDown touches the released scene.
        world->removeFromParent();
        world->release();
        world = nullptr;
    }
}

TEST_F(ZQVisualComponentsTest, TheLabelsHolderLeavesTheEntityWithTheComponent) {
    ZQEntityAssetCc* entity = alone(labelModel("kCCTextAlignmentCenter"));
    auto* label = component<ZQComponentLabel>(entity, "Score Text");
    ZQSprite3D* holder = label->holder();
    // Keeps the holder alive after the entity lets go of it, so that its parent can still be read;
    // the release at the end balances this.
    holder->retain();
    entity->removeComponent(label);
    // An update of no length gives the entity the chance to finish the removal before the check.
    entity->update(0.0f);
    EXPECT_EQ(holder->getParent(), nullptr);
    holder->release();
}

// Checks the streak as activation leaves it, then after updates with the parent and the entity
// moved, and last through the component's direct setters.
TEST_F(ZQVisualComponentsTest, TheTrailsStreakFollowsTheEntityUnderItsParent) {
    ZQEntityAssetCc* entity = alone(trailModel(true, Vec3(0, 1, 0.2f)), Vec3(2, 0, 0));
    auto* trail = component<ZQComponentTrail>(entity, "Wake");
    ASSERT_NE(trail, nullptr);
    cocos2d::MotionStreak3D* streak = trail->streak();
    ASSERT_NE(streak, nullptr);
    // Beside the entity, not under it; local z from "Position" z x 50 at first.
    EXPECT_EQ(streak->getParent(), entity->getParent());
    // 0.2 x 50 = 10. After the first update the plain 0.2 is cut to 0 instead, so the order of
    // this check and the update matters.
    EXPECT_EQ(streak->getLocalZOrder(), 10);
    EXPECT_TRUE(streak->isVisible());
    EXPECT_FALSE(streak->isOpaque());
    EXPECT_EQ(streak->getTexture(), getDummyTexture());
    EXPECT_EQ(streak->getBlendFunc(), cocos2d::BlendFunc::ADDITIVE);
    EXPECT_EQ(streak->getColor(), cocos2d::Color3B(0, 255, 10));
    EXPECT_EQ(streak->getStroke(), 30.0f);

    entity->update(0.0f);
    // Then "Position" z without the factor; the head is the entity's point, in the space of
    // the parent they share, wherever that parent is.
    EXPECT_EQ(streak->getLocalZOrder(), 0);
    // Moving the shared parent tells the two spaces apart: a head given in world coordinates would
    // be off by (300, 20, 0).
    entity->getParent()->setPosition3D(Vec3(300, 20, 0));
    entity->update(0.0f);
    // The offset is the model's (0, 1, 0.2) times 50; the small tolerance is for float rounding.
    EXPECT_TRUE(streak->getPosition3D().distance(entity->getPosition3D() + Vec3(0, 50, 10)) < 1e-3f);
    EXPECT_EQ(trail->globalDepth(), streak->getPosition3D().z);

    // Moving along -z the ribbon spreads along x.
    entity->setPosition3D(entity->getPosition3D() + Vec3(0, 0, -40));
    entity->update(0.0f);
    // Only the size is checked, since the ribbon's axis may point either way along x.
    EXPECT_NEAR(std::abs(streak->getSweepAxis().x), 1.0f, 1e-5f);
    EXPECT_NEAR(streak->getSweepAxis().z, 0.0f, 1e-5f);
    runFrames(3);
    EXPECT_GE(streak->getPoints().size(), 1u);

    trail->setColor(255.0f, 0.0f, 0.0f);
    EXPECT_EQ(streak->getColor(), cocos2d::Color3B(255, 0, 0));
    trail->setGlobalDepth(-2.0f);
    EXPECT_EQ(streak->getGlobalZOrder(), -2.0f);
}

// Numbers beyond any int in a trail's or a label's data give the nearest int, and a NaN
// gives zero, where a plain conversion is undefined (and gave the lowest int here).
TEST_F(ZQVisualComponentsTest, NumbersBeyondAnyIntGiveTheNearestInt) {
    const cocos2d::Color4F beyond(1e10f, -1e10f, std::numeric_limits<float>::quiet_NaN(), 255.0f);
    auto labelData = labelModel("kCCTextAlignmentCenter");
    // Both forms of the z order are beyond an int: 1e10 x 50 for the label, and for the trail also
    // the plain 1e10 it uses after an update.
    set<ZQAttributeVector3D>(*labelData, "Position", Vec3(0, 0, 1e10f));
    color(*labelData) = beyond;
    auto* label = component<ZQComponentLabel>(alone(labelData), "Score Text");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->holder(), nullptr);
    EXPECT_EQ(label->holder()->getLocalZOrder(), std::numeric_limits<int>::max());
    EXPECT_EQ(label->label()->getColor(), cocos2d::Color3B(255, 0, 0));


    auto model = trailModel(true, Vec3(0, 0, 1e10f));
    color(*model) = beyond;
    ZQEntityAssetCc* entity = alone(model, Vec3());
    auto* trail = component<ZQComponentTrail>(entity, "Wake");
    ASSERT_NE(trail, nullptr);
    cocos2d::MotionStreak3D* streak = trail->streak();
    ASSERT_NE(streak, nullptr);
    EXPECT_EQ(streak->getLocalZOrder(), std::numeric_limits<int>::max());
    // The low byte of each: the highest int's is 255, the lowest's and zero's 0.
    EXPECT_EQ(streak->getColor(), cocos2d::Color3B(255, 0, 0));
    entity->update(0.0f);
    EXPECT_EQ(streak->getLocalZOrder(), std::numeric_limits<int>::max());
}

TEST_F(ZQVisualComponentsTest, InAWorldTheTrailLeavesARibbonBehindItsMovingEntity) {
    place(nullptr, "Runner", Vec3())->asset()->addChild(trailModel(true), true);
    open();
    steps(1);
    ZQEntityAssetCc* runner = nullptr;
    for (ZQEntityCc* entity : world->entities())
        if (entity->getName() == "Runner") runner = dynamic_cast<ZQEntityAssetCc*>(entity);
    ASSERT_NE(runner, nullptr);
    auto* trail = component<ZQComponentTrail>(runner, "Wake");
    ASSERT_NE(trail, nullptr);
    ASSERT_NE(trail->streak(), nullptr);
    // The streak is not a child of the runner, so it has to carry the same camera mask itself to
    // be drawn by the same camera.
    EXPECT_EQ(trail->streak()->getCameraMask(), runner->getCameraMask());
    // Ten moves of 20 along x, from 20 to 200, with one step after each so that the streak sees
    // every position.
    for (int i = 1; i <= 10; ++i) {
        runner->setPosition3D(Vec3(20.0f * static_cast<float>(i), 0, 0));
        steps(1);
    }
    // A lower bound, not an exact count, because a streak may drop points as they fade or lie too
    // close together.
    EXPECT_GE(trail->streak()->getPoints().size(), 5u);
    EXPECT_FALSE(trail->streak()->buildQuads(cocos2d::Mat4::IDENTITY).empty());
}

// Builds its entity by hand, because alone() activates at once and leaves no time for a signal
// before the streak exists.
TEST_F(ZQVisualComponentsTest, TheTrailKeepsASignalThatCameBeforeItsStreak) {
    auto model = trailModel(true);
    setOption(*model, "Blending", "kAlphaNonPremultiplied");
    auto asset = ZQModelAssetUnitActor::create("Early");
    asset->addChild(model, true);
    ZQEntityAssetCc* entity = ZQEntityAssetCc::create(ZQModelEntityAsset::create("Early", asset), nullptr);
    // The host must be the parent before activate(), which puts the streak under it; the host's
    // reference also keeps this entity alive, as it is not in m_alone.
    host->addChild(entity);
    auto* trail = component<ZQComponentTrail>(entity, "Wake");
    ASSERT_NE(trail, nullptr);
    ASSERT_EQ(trail->streak(), nullptr);
    // A false on any port, before init, hides the new streak though "Enabled" is stored on.
    trail->onBool(nullptr, nullptr, false);
    entity->activate();
    ASSERT_NE(trail->streak(), nullptr);
    EXPECT_FALSE(trail->streak()->isVisible());
    EXPECT_EQ(trail->streak()->getBlendFunc(), cocos2d::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // Afterwards only "Enabled" counts.
    trail->onBool(nullptr, nullptr, true);
    EXPECT_FALSE(trail->streak()->isVisible());
    signal(trail, "Enabled", true);
    EXPECT_TRUE(trail->streak()->isVisible());
}

TEST_F(ZQVisualComponentsTest, TheTrailsStreakGoesWithItsComponent) {
    ZQEntityAssetCc* entity = alone(trailModel(true));
    auto* trail = component<ZQComponentTrail>(entity, "Wake");
    cocos2d::Node* parent = entity->getParent();
    cocos2d::MotionStreak3D* streak = trail->streak();
    // The extra reference lets the streak be examined after its parent has dropped it.
    streak->retain();
    ASSERT_EQ(streak->getParent(), parent);
    entity->removeComponent(trail);
    entity->update(0.0f);
    // Left behind it would be drawn, frozen, for the rest of the scene.
    EXPECT_EQ(streak->getParent(), nullptr);
    // The parent's list is searched as well, so that both ends of the link are known to be cut.
    for (cocos2d::Node* child : parent->getChildren()) EXPECT_NE(child, streak);
    streak->release();
}

// After a false the sound plays through two updates and stops on the third. A true within that
// time calls the stop off, so later checks run four updates, one more than a pending stop would
// need.
TEST_F(ZQVisualComponentsTest, AKeptSoundStopsOnTheThirdUpdateAfterAFalseUnlessATrueComesFirst) {
    auto* sound = component<ZQComponentSound>(alone(soundModel(false, false)), "Ring");
    ASSERT_NE(sound, nullptr);
    signal(sound, "Enable", true);
    ASSERT_NE(sound->sound(), nullptr);
    // The owner key is what ZQSound::stopAll and liveSoundsOf() go by to find this component's
    // sounds.
    EXPECT_EQ(sound->sound()->getOwnerKey(), 1);
    EXPECT_EQ(sound->sound()->getState(), ZQSound::kStopped);  // it starts at the next update
    sound->update(0.0f);
    EXPECT_EQ(sound->sound()->getState(), ZQSound::kPlaying);
    EXPECT_FLOAT_EQ(sound->sound()->getVolume(), 0.25f);
    EXPECT_TRUE(sound->isPlaying());

    signal(sound, "Enable", false);
    sound->update(0.0f);
    sound->update(0.0f);
    EXPECT_EQ(sound->sound()->getState(), ZQSound::kPlaying);
    sound->update(0.0f);
    EXPECT_EQ(sound->sound()->getState(), ZQSound::kStopped);
    EXPECT_TRUE(sound->isPlaying());  // stays true once started

    // A true between cancels the pending stop.
    signal(sound, "Enable", true);
    sound->update(0.0f);
    signal(sound, "Enable", false);
    sound->update(0.0f);
    signal(sound, "Enable", true);
    for (int i = 0; i < 4; ++i) sound->update(0.0f);
    EXPECT_EQ(sound->sound()->getState(), ZQSound::kPlaying);
    // Another port does nothing.
    signal(sound, "Looped", false);
    for (int i = 0; i < 4; ++i) sound->update(0.0f);
    EXPECT_EQ(sound->sound()->getState(), ZQSound::kPlaying);
}

// The copies are not kept by the component: sound() stays null, isPlaying() stays false, and a
// later false cannot stop them.
TEST_F(ZQVisualComponentsTest, OverlappingSoundsPlayOneCopyPerTrue) {
    auto* sound = component<ZQComponentSound>(alone(soundModel(false, true)), "Ring");
    const size_t before = liveSoundsOf(1);
    for (int i = 0; i < 3; ++i) signal(sound, "Enable", true);
    EXPECT_EQ(liveSoundsOf(1), before + 3);
    EXPECT_EQ(sound->sound(), nullptr);
    EXPECT_FALSE(sound->isPlaying());
    signal(sound, "Enable", false);
    for (int i = 0; i < 4; ++i) sound->update(0.0f);
    EXPECT_EQ(liveSoundsOf(1), before + 3);
    // Looks at all live sounds, whoever owns them, so it relies on no other sound being left alive
    // in this test.
    for (const ZQSound* copy : ZQSound::liveSounds()) {
        EXPECT_EQ(copy->getState(), ZQSound::kPlaying);
        // The component holds no pointer to a copy, so each one has to be marked to free itself.
        EXPECT_TRUE(copy->isAutoRelease());
    }
}

// Both flags are on, and "Looped" wins: one sound is kept instead of a copy for each true. The
// delayed false then pauses it where a plain kept sound would stop.
TEST_F(ZQVisualComponentsTest, ALoopedSoundPausesAndResumesWhereItWas) {
    auto* sound = component<ZQComponentSound>(alone(soundModel(true, true)), "Ring");
    signal(sound, "Enable", true);
    sound->update(0.0f);
    ZQSound* kept = sound->sound();
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->isLoop());
    signal(sound, "Enable", false);
    for (int i = 0; i < 3; ++i) sound->update(0.0f);
    EXPECT_EQ(kept->getState(), ZQSound::kPaused);
    signal(sound, "Enable", true);
    sound->update(0.0f);
    // The very same object must play on; a new sound would start from the beginning.
    EXPECT_EQ(sound->sound(), kept);
    EXPECT_EQ(kept->getState(), ZQSound::kPlaying);
}

// Covers both ways the pair can part: the sound deleted under a living component, and the
// component removed with its sound still live.
TEST_F(ZQVisualComponentsTest, AKeptSoundDestroyedElsewhereIsForgottenAndGoesWithItsComponent) {
    ZQEntityAssetCc* entity = alone(soundModel(false, false));
    auto* sound = component<ZQComponentSound>(entity, "Ring");
    signal(sound, "Enable", true);
    sound->update(0.0f);
    // Leaving the scene deletes its sounds: the component lets go of its own.
    ZQSound::stopAll(1, true);
    EXPECT_EQ(sound->sound(), nullptr);
    // Unlike an ordinary stop, which leaves isPlaying() true, losing the sound turns it back to
    // false.
    EXPECT_FALSE(sound->isPlaying());
    signal(sound, "Enable", true);
    sound->update(0.0f);
    ASSERT_NE(sound->sound(), nullptr);
    // Counted after the new sound was made, so the drop of one at the end is that sound going with
    // its component.
    const size_t before = ZQSound::liveSounds().size();
    entity->removeComponent(sound);
    entity->update(0.0f);
    EXPECT_EQ(ZQSound::liveSounds().size(), before - 1);
}

}  // namespace
