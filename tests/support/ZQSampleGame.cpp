/*
 * Builds a complete sample game through the model classes and hands it to a ZQGameWriter. Settings
 * are filled first, then sounds are made, since assets and fixtures refer to them, and fixtures
 * follow in small parent-and-children trees. The settings join the writer last, just before the
 * highest id is worked out. Values derive from loop indexes, with no randomness, so the same
 * counts give the same attribute values on each run.
 */
#include "tests/support/ZQSampleGame.h"

#include <algorithm>

#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeGradient.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringMap.h"
#include "model/ZQAttributeUInt.h"
#include "model/ZQModelController.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQAttributeShape.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQModelAssetObstacle.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelObjectLoadingBar.h"
#include "schema/ZQModelPolygon.h"
#include "schema/ZQModelSdk.h"
#include "schema/ZQModelSound.h"
#include "schema/ZQModelSprite.h"
#include "schema/ZQModelSpriteContainer.h"
#include "tests/support/ZQFixtureModel.h"
#include "tests/support/ZQGameWriter.h"

namespace zqtest {

namespace {

// Sets a string attribute with the silent flag. A name that is absent, or that belongs to another
// attribute class, makes the cast yield null and the call does nothing, so a misspelt name goes
// unnoticed here.
void setText(ZQModel& model, const std::string& name, const std::string& value) {
    if (auto* attribute = dynamic_cast<ZQAttributeString*>(model.attribute(name))) attribute->setValue(value, true);
}

std::shared_ptr<ZQModelSdk> makeSdk(const std::string& platform, const std::string& group, const std::string& id,
                                    const std::string& formats) {
    auto sdk = ZQModelSdk::create("");
    setText(*sdk, "Platform", platform);
    setText(*sdk, "GroupId", group);
    setText(*sdk, "SdkId", id);
    setText(*sdk, "SupportedFormats", formats);
    auto* fields = static_cast<ZQAttributeStringMap*>(sdk->attribute("FieldMap"));
    // Replaces the whole map; for id "alpha" it holds appKey "alpha-key" and mode "live".
    fields->mutableValue() = {{"appKey", id + "-key"}, {"mode", "live"}};
    return sdk;
}

// The index decides each value, so a loaded fixture can be checked from its index alone. The
// static_casts need the named attributes to exist with exactly these classes; unlike setText, they
// have no fallback.
std::shared_ptr<ZQFixtureModel> makeFixture(int index, const std::vector<std::shared_ptr<ZQModelSound>>& sounds) {
    auto model = ZQFixtureModel::create("Fixture " + std::to_string(index));
    setText(*model, "Label", "label of " + std::to_string(index));
    setText(*model, "Mode", index % 2 ? "kDynamic" : "kStatic");
    // Runs from -50 to 49.5 in steps of 0.5 and repeats every 200 fixtures: index 7 gives 7 * 0.5
    // - 50 = -46.5.
    static_cast<ZQAttributeFloat*>(model->attribute("Speed"))->setValue(static_cast<float>(index % 200) * 0.5f - 50.0f, true);
    static_cast<ZQAttributeUInt*>(model->attribute("Amount"))->setValue(static_cast<unsigned>(index) * 3u, true);
    static_cast<ZQAttributeStringMap*>(model->attribute("Table"))->mutableValue() = {{"index", std::to_string(index)}};
    auto* ramp = static_cast<ZQAttributeGradient*>(model->attribute("Ramp"));
    ramp->setColorAt(0.0f, cocos2d::Color4F(1, 0, 0, 1), true);
    // The blue part of the end colour cycles through sevenths: index 10 gives 3 / 7, about 0.43.
    ramp->setColorAt(1.0f, cocos2d::Color4F(0, 0, static_cast<float>(index % 7) / 7.0f, 1), true);
    // Every fifth fixture also has a curve on "Speed"; index 25 ends it at (25 % 11, 1.5) = (3,
    // 1.5).
    if (index % 5 == 0) {
        auto curve = std::make_unique<ZQAnimationCurve>();
        curve->addPoint(0.0f, 0.0f, true);
        curve->addPoint(static_cast<float>(index % 11), 1.5f, true);
        // release() ends the unique_ptr's ownership, so the curve is no longer deleted when this
        // block ends.
        model->attribute("Speed")->setAnimationCurves({curve.release()}, 1);
    }
    // Checking for an empty list also avoids a modulo by zero. With four sounds, index 6 takes
    // sounds[6 % 4], the third one.
    if (index % 3 == 0 && !sounds.empty())
        static_cast<ZQAttributeSound*>(model->attribute("Sound"))->setValue(sounds[static_cast<size_t>(index) % sounds.size()]);
    return model;
}

// Real resource and asset models: image sequences of two frames, and obstacles with their
// own collision polygon, an idle animation built from a sequence, and an idle sound.
void addResourcesAndAssets(ZQGameWriter& writer, const std::vector<std::shared_ptr<ZQModelSound>>& sounds) {
    writer.addModel(ZQModelFont::create());
    writer.addModel(ZQModelObjectLoadingBar::create());
    for (int i = 0; i < 2; ++i) {
        auto container = ZQModelSpriteContainer::create("Sequence " + std::to_string(i));
        for (int frame = 0; frame < 2; ++frame)
            container->addChild(ZQModelSprite::create("Frame " + std::to_string(frame)), true);
        auto obstacle = ZQModelAssetObstacle::create();
        static_cast<ZQAttributeShape*>(obstacle->attribute("Collision Shape"))->setValue(ZQModelPolygon::create());
        static_cast<ZQAttributeAnimation*>(obstacle->attribute("Idle Animation"))->setSpriteContainer(container);
        // Both obstacles share the first sound; without sounds the attribute keeps its initial
        // value.
        if (!sounds.empty()) static_cast<ZQAttributeSound*>(obstacle->attribute("Idle Sound"))->setValue(sounds.front());
        writer.addModel(container);
        writer.addModel(obstacle);
    }
}

}  // namespace

void buildSampleGame(ZQGameWriter& writer, int fixtures, int sounds) {
    auto settings = ZQModelGeneralSettings::getInstance();
    setText(*settings, "User ID", "12345");
    setText(*settings, "Application Name", "Sample Game");
    setText(*settings, "KR Version", "7");
    settings->platformSpecificValues() = {{"iOS", {{"adNetworkOrder", "alpha,beta"}}},
                                          {"Android", {{"adNetworkOrder", "beta"}, {"analyticsSdkOrder", "gamma"}}}};
    settings->addChild(makeSdk("iOS", "ads", "alpha", "Banner,Interstitial"), true);
    settings->addChild(makeSdk("Android", "ads", "beta", "Rewarded Video"), true);

    std::vector<std::shared_ptr<ZQModelSound>> soundModels;
    for (int i = 0; i < sounds; ++i) {
        soundModels.push_back(ZQModelSound::create("Sound " + std::to_string(i)));
        writer.addModel(soundModels.back());
    }
    addResourcesAndAssets(writer, soundModels);
    // Indexes step by three, so parents are 0, 3, 6 and so on, the same indexes that get a sound
    // in makeFixture.
    for (int i = 0; i < fixtures; i += 3) {
        auto parent = makeFixture(i, soundModels);
        // The last tree may be short: with 5 fixtures, parent 3 gets only child 4.
        for (int child = 1; child <= 2 && i + child < fixtures; ++child)
            parent->addChild(makeFixture(i + child, soundModels), true);
        const auto& children = parent->children();
        // Only full trees have a link, as a lone child has no sibling to connect to.
        if (children.size() == 2) children[1]->attribute("Out")->connect(children[0]->attribute("In"), true);
        writer.addModel(parent);
    }

    // "Last ID": the highest id the game holds, as the editor saves it.
    writer.addModel(settings);
    int highest = 0;
    for (const auto& model : writer.models()) highest = std::max(highest, model->id());
    static_cast<ZQAttributeUInt*>(settings->attribute("Last ID"))->setValue(static_cast<unsigned>(highest), true);
}

}  // namespace zqtest
