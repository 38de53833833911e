/*
 * Adds two visible things to a 3D scene: a crate that sweeps from side to side drawing a trail,
 * and a board whose label counts its passes through the middle. They are linked only by the
 * crate's script, which finds the board and its label by name at run time. The colours, positions
 * and sweep width come from shared constants.
 */
#include "tools/sample_game/ZQSampleGameComponents3D.h"

#include <string>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeVector3D.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelComponentAnimation.h"
#include "schema/ZQModelComponentLabel.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/ZQModelComponentTrail.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelScene.h"
#include "tools/sample_game/ZQSampleGameModels.h"

namespace zqsample {
namespace {

constexpr float kComponentsUnit = 50.0f;  // scene units per model unit

// Moves its entity along x (script units) and, at every crossing of the middle, counts it
// on the lap board's label.
std::string sweepScript() {
    // The constants are pasted into the script as decimal numbers when it is built. The sine
    // completes a cycle in about 5.24 seconds (2 pi / 1.2), so the middle is crossed about every
    // 2.62. As `side` starts at 0, which is neither 1 nor -1, the first update already counts, and
    // the label goes to 1 before any crossing.
    return "var time = 0, laps = 0, side = 0;\n"
           "function update(dt) {\n"
           "    time += dt;\n"
           "    var x = " + std::to_string(kTrailSweep) + " * Math.sin(time * 1.2);\n"
           "    component.entity().setPosition(x, " + std::to_string(kTrailCrateY) + ", 0);\n"
           "    var now = x < 0 ? -1 : 1;\n"
           "    if (now == side) return;\n"
           "    side = now;\n"
           "    laps++;\n"
           "    component.scene().findFirst('Lap Board').component('Lap Count').setText(String(laps));\n"
           "    log('laps', laps);\n"
           "}\n";
}

// Keeps the channels at 0 to 255, unscaled, with full alpha.
cocos2d::Color4F color4(Color color) {
    return cocos2d::Color4F(static_cast<float>(color.r), static_cast<float>(color.g), static_cast<float>(color.b),
                            255.0f);
}

// The entity takes the name of the asset it shows. The script's search for 'Lap Board' relies on
// this.
std::shared_ptr<ZQModelEntityAsset> placeAt(ZQModel& scene, const std::shared_ptr<ZQModelAsset>& shown,
                                            const cocos2d::Vec3& at) {
    auto entity = ZQModelEntityAsset::create(shown->name(), shown);
    entity->setPosition(at);
    scene.addChild(entity, true);
    return entity;
}

}  // namespace

// Each thing is built as an actor with its components and then placed by placeAt. `font` is only
// read, for its id.
void addVisualComponents(ZQModelScene& scene, const Makers& makers, const ZQModelFont& font) {
    // The sweeping crate: a picture, its trail and the script that moves it.
    auto animation = ZQModelAnimation::create("Trail Crate");
    animation->addChild(
        makers.image("Trail Crate Frame", kTrailCrateColor, Box{0, 0, kComponentsUnit, kComponentsUnit}, 0), true);
    auto crate = ZQModelAssetUnitActor::create("Trail Crate");
    auto look = ZQModelComponentAnimation::create("Trail Crate Look");
    static_cast<ZQAttributeAnimation*>(look->attribute("Animation"))->setValue(animation);
    // The picture keeps its own orientation instead of turning to the camera, and shows from
    // behind as well.
    set<ZQAttributeBool>(*look, "Billboard", false);
    set<ZQAttributeBool>(*look, "2 Sided", true);
    crate->addChild(look, true);

    // The ribbon spreads across the travel in the ground plane: seen from the front and a
    // little above, a wide one shows as a band.
    auto trail = ZQModelComponentTrail::create("Trail");
    set<ZQAttributeBool>(*trail, "Enabled", true);
    set<ZQAttributeFloat>(*trail, "Width", 100.0f);
    set<ZQAttributeFloat>(*trail, "Fade", 0.5f);
    set<ZQAttributeStringList>(*trail, "Blending", std::string("kAlphaNonPremultiplied"));
    dynamic_cast<ZQAttributeColor&>(*trail->attribute("Color")).mutableValue() = color4(kTrailColor);
    crate->addChild(trail, true);

    auto mover = ZQModelComponentScript::create("Sweep");
    // The script sits on the crate's own actor, so component.entity() in it is the crate, and the
    // trail beside it follows the same movement.
    mover->setScript(sweepScript());
    crate->addChild(mover, true);
    // Starts where the script's sine starts, at x = 0 and the same height, so the first update
    // causes no jump.
    placeAt(scene, crate, cocos2d::Vec3(0.0f, kTrailCrateY, 0.0f));

    // The lap board: a label and nothing else.
    auto board = ZQModelAssetUnitActor::create("Lap Board");
    auto label = ZQModelComponentLabel::create("Lap Count");
    set<ZQAttributeBool>(*label, "Enabled", true);
    // The label refers to its font by id, written as text, and the id is read right now. The font
    // must therefore have its final id before this function is called.
    set<ZQAttributeStringList>(*label, "Font", std::to_string(font.id()));
    set<ZQAttributeStringList>(*label, "Alignment", std::string("kCCTextAlignmentLeft"));
    // Shown until the script's first update replaces it with 1.
    set<ZQAttributeString>(*label, "Text", std::string("0"));
    set<ZQAttributeVector3D>(*label, "Scale", cocos2d::Vec3(2.0f, 2.0f, 2.0f));
    dynamic_cast<ZQAttributeColor&>(*label->attribute("Color")).mutableValue() = color4(kLapLabelColor);
    board->addChild(label, true);
    placeAt(scene, board, cocos2d::Vec3(kLapBoardX, kLapBoardY, 0.0f));
}

}  // namespace zqsample
