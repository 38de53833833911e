/*
 * Builds a playable world that shows a range of effects side by side, and writes the files those
 * effects load from the game folder. makeEffectsWorld makes the assets first, places objects of
 * them in a single section, then fills the pause, bonus and display screens and joins the nodes
 * through named ports. The names tie the parts together: the screen jump and the PAUSE and RESUME
 * buttons work through ports of their own names. The result also carries the sprite that
 * writeEffectsFiles has to store as a loose picture, so the world is made before its files are
 * written.
 */
#include "tools/sample_game/ZQSampleGameEffects.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelAssetObstacle.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelLinker.h"
#include "schema/ZQModelObjectAssetCharacter.h"
#include "schema/ZQModelObjectAssetUnit.h"
#include "schema/ZQModelObjectBackground.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelObjectFlag.h"
#include "schema/ZQModelObjectGatekeeper.h"
#include "schema/ZQModelObjectGroup.h"
#include "schema/ZQModelObjectLight.h"
#include "schema/ZQModelObjectLabel.h"
#include "schema/ZQModelObjectLogic.h"
#include "schema/ZQModelObjectMirror.h"
#include "schema/ZQModelObjectParticles.h"
#include "schema/ZQModelObjectParticlesEmitter.h"
#include "schema/ZQModelObjectPath.h"
#include "schema/ZQModelObjectScreenJump.h"
#include "schema/ZQModelObjectTeleport.h"
#include "schema/ZQModelObjectTrail.h"
#include "schema/ZQModelScreen.h"
#include "schema/ZQModelScreenScene.h"
#include "schema/ZQModelSound.h"
#include "schema/ZQModelSprite.h"
#include "schema/ZQModelSpriteContainer.h"
#include "schema/ZQNodeScene.h"
#include "schema/ZQNodeUI.h"
#include "tests/engine/support/AssetWriter.h"
#include "tests/support/ZQWorldBuilder.h"

namespace zqsample {
namespace {

namespace world = zqtest::world;

// The reflection keeps what it shows recognisable and mixes the water's colour in.
const char* const kReflectionShader = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_shadeColor;
void main() {
    vec4 c = texture2D(CC_Texture0, v_texCoord) * v_fragmentColor;
    gl_FragColor = vec4(mix(c.rgb, u_shadeColor.rgb, 0.6) * c.a, c.a);
}
)";

// Makes a one-colour look of a given size. The picture is a square frame of kFrameSide, so
// dividing width and height by that side gives the scale that stretches it to the wanted size in
// design units.
std::shared_ptr<ZQModelAnimation> fxLook(Pictures& pictures, const std::string& name, Color color, float width,
                                         float height) {
    return world::animation(name, pictures.add(name, color), cocos2d::Vec2(width / kFrameSide, height / kFrameSide));
}

// Makes one end of the teleport pair. Both ends carry group 1, which is what pairs them, and stand
// at the character's height. The exit is 450 - 200 = 250 units from the entrance, well inside the
// search radius of 600; keep it inside when moving kFxExitX.
std::shared_ptr<ZQModelObjectTeleport> teleport(float x, bool exitOnly) {
    auto model = ZQModelObjectTeleport::create(exitOnly ? "Exit" : "Entrance");
    model->setPosition(cocos2d::Vec2(x, kFxCharacter.y));
    world::set<ZQAttributeFloat>(*model, "Group ID", 1.0f);
    world::set<ZQAttributeFloat>(*model, "Search Radius", 600.0f);
    world::set<ZQAttributeBool>(*model, "Exit Only", exitOnly);
    return model;
}

// Wraps one emitter in a particles object. The position is set on the outer object, so the emitter
// itself needs none.
std::shared_ptr<ZQModelObjectParticles> sparks(const std::shared_ptr<ZQModelSpriteContainer>& texture) {
    auto emitter = ZQModelObjectParticlesEmitter::create("Sparks");
    world::set<ZQAttributeSprite>(*emitter, "Texture", texture);
    // The limit leaves headroom: 80 particles a second living 1.5 seconds make about 120 at a
    // time, below 200, so the stream is not cut short by the limit. Raise it together with the
    // rate or the life.
    world::set<ZQAttributeFloat>(*emitter, "Total Particles", 200.0f);
    world::set<ZQAttributeFloat>(*emitter, "Emission Rate", 80.0f);
    world::set<ZQAttributeBool>(*emitter, "Blend Additive", true);
    world::set<ZQAttributeFloat>(*emitter, "Life", 1.5f);
    world::set<ZQAttributeFloat>(*emitter, "Speed", 80.0f);
    world::set<ZQAttributeFloat>(*emitter, "Start Size", 14.0f);
    world::set<ZQAttributeFloat>(*emitter, "End Size", 4.0f);
    auto particles = ZQModelObjectParticles::create("Fountain");
    particles->setPosition(cocos2d::Vec2(kFxParticlesX, kFxParticlesY));
    particles->addChild(emitter, true);
    return particles;
}

// The button placed in the world: shown at every entry, whatever its "Interval" (1: on a
// screen, the first build only); pressed, its image darkens, whatever "Image Selected" says.
std::shared_ptr<ZQModelObjectButton> sign(Pictures& pictures, const ZQModelSound& click) {
    auto model = ZQModelObjectButton::create("FX Sign");
    model->setImage(pictures.add("FX Sign Look", kFxSignColor));
    world::set<ZQAttributeSprite>(*model, "Image Selected", pictures.add("FX Sign Selected", kFxSignImageSelectedColor));
    world::set<ZQAttributeFloat>(*model, "Interval", 1.0f);
    // The attribute takes a shared pointer while the caller passes a plain reference, so the sound
    // must already be owned by a shared_ptr when it gets here.
    static_cast<ZQAttributeSound*>(model->attribute("Click Sound"))
        ->setValue(std::static_pointer_cast<ZQModelSound>(click.sharedFromThis()));
    place(*model, kFxSign, 10);
    return model;
}

// Replaces a file's content, making its folders first because an ofstream does not create them.
// Binary mode keeps the line ends as they are in the text on every platform. The check after the
// write also catches a file that could not be opened, since the stream is then already in a failed
// state.
void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

// A square picture whose alpha falls from 1 in the middle to 0 at the edge.
void writeGlow(const std::string& path, int side) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const bool written = zqtest::writePng(path, side, side, [side](int x, int y) {
        // Pixel centres are mapped to -1..1 across the picture, hence the half pixel. With a side
        // of 64, column 0 gives 0.5 / 64 * 2 - 1 = -0.984 and column 32 gives 0.016, so the glow
        // is symmetric about the middle.
        const float dx = (x + 0.5f) / side * 2.0f - 1.0f, dy = (y + 0.5f) / side * 2.0f - 1.0f;
        // The corners lie farther out than 1 (about 1.39 for a side of 64). Without the limit, 1 -
        // r * r would turn negative there, and converting a negative float to uint8_t is
        // undefined.
        const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
        // The fall is quadratic, so the middle stays bright: at r = 0.5 the alpha is 0.75 * 255 =
        // 191, not half. The colour is plain white throughout, and only the alpha carries the
        // shape.
        return zqtest::Rgba{255, 255, 255, static_cast<uint8_t>((1.0f - r * r) * 255.0f)};
    });
    if (!written) throw std::runtime_error("cannot write " + path);
}

}  // namespace

// Assets come first because the placed objects refer to them, and the path and the logic area need
// the rider's id. The world's own objects go into the section, while the background bands hang on
// the screen. The menu button is handed back for the caller to link, since its target lies outside
// this world.
EffectsWorld makeEffectsWorld(Pictures& pictures, const ZQModelFont& font, const ZQModelSound& click) {
    // The character stands where the teleport puts it, above the mirror, until the player
    // walks it right (through the gatekeeper into the screen jump).
    world::CharacterMovement walk;
    walk.maxSpeed = cocos2d::Vec2(kFxWalkSpeed, 0.0f);
    walk.forcedMovement = false;
    // The size is given twice, once for the asset and once for its look, and the two have to agree
    // for the picture to cover the body. The character's centre at 174 less half its height of 48
    // is 150, exactly kFxGroundTop, so it starts standing on the ground.
    auto runner = world::characterAsset("FX Runner", cocos2d::Size(kFxCharacter.width, kFxCharacter.height), walk,
                                        fxLook(pictures, "FX Runner Look", kFxCharacterColor, kFxCharacter.width,
                                               kFxCharacter.height));
    auto ground = world::obstacleAsset("FX Ground", cocos2d::Size(100.0f, 40.0f),
                                       fxLook(pictures, "FX Ground Look", kFxGroundColor, 100.0f, 40.0f));
    auto box = world::obstacleAsset("FX Box", cocos2d::Size(kFxBox.width, kFxBox.height),
                                    fxLook(pictures, "FX Box Look", kFxBoxColor, kFxBox.width, kFxBox.height));
    auto upper = world::obstacleAsset("FX Upper", cocos2d::Size(kFxGroupUpper.width, kFxGroupUpper.height),
                                      fxLook(pictures, "FX Upper Look", kFxUpperColor, kFxGroupUpper.width, kFxGroupUpper.height));
    auto lower = world::obstacleAsset("FX Lower", cocos2d::Size(kFxGroupLower.width, kFxGroupLower.height),
                                      fxLook(pictures, "FX Lower Look", kFxLowerColor, kFxGroupLower.width, kFxGroupLower.height));
    auto rider = world::obstacleAsset("FX Rider", cocos2d::Size(20.0f, 20.0f),
                                      fxLook(pictures, "FX Rider Look", kFxRiderColor, 20.0f, 20.0f));
    auto enemy = world::obstacleAsset("FX Enemy", cocos2d::Size(kFxEnemy.width, kFxEnemy.height),
                                      fxLook(pictures, "FX Enemy Look", kFxEnemyColor, kFxEnemy.width, kFxEnemy.height));

    // The camera stands still: the object frame is nearly the window, and its edges block.
    world::WorldPlay play;
    play.gameSpeedMin = play.gameSpeedMax = 0.0f;
    play.frame = cocos2d::Rect(0.01f, 0.01f, 0.98f, 0.98f);
    for (int& edge : play.edges) edge = 1;
    auto screenModel = world::worldScreen(kEffectsKey, play);
    // The bands are 24 high, so the far one spans 608 to 632 and the near one 576 to 600: they
    // leave a gap of 8 and do not cover each other.
    screenModel->addChild(backgroundBand(pictures, "FX Far Band", kFxFarColor, kFxFarY, kFxFarSpeed, kFxTile), true);
    screenModel->addChild(backgroundBand(pictures, "FX Near Band", kFxNearColor, kFxNearY, kFxNearSpeed, kFxTile), true);

    auto start = world::section("FX Start", kDesignWidth, true);
    // Positions are centres: the asset is 40 high, so placing it 20 below kFxGroundTop puts its
    // upper edge on that line. The horizontal scale turns the 100-unit asset into a strip 40 wider
    // than the design width, reaching 20 units past each side.
    start->addChild(world::unitObject(ground, cocos2d::Vec2(kDesignWidth / 2.0f, kFxGroundTop - 20.0f),
                                      cocos2d::Vec2((kDesignWidth + 40.0f) / 100.0f, 1.0f), world::UnitKind()),
                    true);
    start->addChild(world::characterObject(runner, cocos2d::Vec2(kFxCharacter.x, kFxCharacter.y)), true);
    start->addChild(teleport(kFxCharacter.x, false), true);
    start->addChild(teleport(kFxExitX, true), true);

    auto mirror = ZQModelObjectMirror::create("Water");
    mirror->setPosition(cocos2d::Vec2(kFxMirror.x, kFxMirror.y));
    // A mirror covers 100 by 100 units at scale 1, hence the division. Centred at 60 and 100 high
    // it spans 10 to 110, so its top meets the underside of the ground at 150 - 40 = 110.
    mirror->setScale(cocos2d::Vec2(kFxMirror.width / 100.0f, kFxMirror.height / 100.0f));
    // The channels run from 0 to 255 here, although Color4F usually holds 0 to 1.
    world::set<ZQAttributeColor>(*mirror, "Color", cocos2d::Color4F(0.0f, 0.0f, 255.0f, 255.0f));
    mirror->setZDepth(20);
    start->addChild(mirror, true);

    auto light = ZQModelObjectLight::create("Lamp");
    light->setPosition(cocos2d::Vec2(kFxLightX, kFxLightY));
    // The radius counts in steps of 20 design units: a reach of 200 becomes 10. The box, at the
    // light's height, spans 700 to 740, so it stands within the lit range that ends at 640 + 200 =
    // 840 and leaves room for its shadow to show.
    world::set<ZQAttributeFloat>(*light, "Radius", kFxLightReach / 20.0f);
    world::set<ZQAttributeBool>(*light, "Cast Shadow", true);
    start->addChild(light, true);
    start->addChild(world::unitObject(box, cocos2d::Vec2(kFxBox.x, kFxBox.y), cocos2d::Vec2(1, 1), world::UnitKind()), true);

    // An enemy deadly to touch: the character's shots, which destroy such enemies, take it
    // down, and the shot that hits it goes with it.
    world::UnitKind hostile;
    hostile.objectType = "kEnemyObjectType";
    hostile.destroyType = "kDestroyCollision";
    start->addChild(world::unitObject(enemy, cocos2d::Vec2(kFxEnemy.x, kFxEnemy.y), cocos2d::Vec2(1, 1), hostile), true);
    start->addChild(sign(pictures, click), true);
    // The text is an object separate from the button, at depth 20 over the button's 10. Both take
    // their place from kFxSign, so moving that constant moves them together.
    start->addChild(label("SIGN", font, kFxSign.x, kFxSign.y, 1.0f, 20), true);

    auto gatekeeper = ZQModelObjectGatekeeper::create();
    gatekeeper->setPosition(cocos2d::Vec2(kFxGatekeeperX, kFxCharacter.y));
    start->addChild(gatekeeper, true);
    // The name is a key, not just a label: it has to equal the "Bonus" port that is connected on
    // the world node below. Rename both or the jump loses its target.
    auto jump = ZQModelObjectScreenJump::create("Bonus");
    jump->setPosition(cocos2d::Vec2(kFxScreenJumpX, kFxCharacter.y));
    world::set<ZQAttributeBool>(*jump, "Pause Current World", true);
    start->addChild(jump, true);

    // Kept in a variable because it is used twice: the emitter draws with it, and its frame goes
    // into textureSprites so that it gets written as a file. The colour is repeated in
    // writeEffectsFiles and has to be changed there too.
    auto sparkPicture = pictures.add("FX Spark", Color{255, 230, 120});
    start->addChild(sparks(sparkPicture), true);

    auto flag = ZQModelObjectFlag::create("Banner");
    flag->setPosition(cocos2d::Vec2(60.0f, 420.0f));
    world::set<ZQAttributeFloat>(*flag, "Start Width", 30.0f);
    world::set<ZQAttributeFloat>(*flag, "End Width", 30.0f);
    world::set<ZQAttributeFloat>(*flag, "Wave Height", 30.0f);
    start->addChild(flag, true);

    // A unit carried round a square by a path; a logic area on its way speeds it up, and
    // a trail follows it.
    world::UnitKind carried;
    carried.movementType = "kMovementPhysics";
    carried.collisionType = "kNoCollision";
    auto riderObject = world::unitObject(rider, cocos2d::Vec2(200.0f, 330.0f), cocos2d::Vec2(1, 1), carried);
    start->addChild(riderObject, true);
    auto path = ZQModelObjectPath::create("Round");
    path->setPosition(cocos2d::Vec2(200.0f, 330.0f));
    // The points are offsets from the path's position, which is also the rider's start. The
    // corners are thus (320, 330), (320, 450), (200, 450) and back to (200, 330); the last point
    // closes the square, so the loop repeats without a leap.
    path->setPoints({cocos2d::Vec2(120.0f, 0.0f), cocos2d::Vec2(120.0f, 120.0f), cocos2d::Vec2(0.0f, 120.0f),
                     cocos2d::Vec2(0.0f, 0.0f)});
    world::set<ZQAttributeStringList>(*path, "Play Mode", "kPlayModeLoop");
    world::set<ZQAttributeStringList>(*path, "Affected Asset", "kAssets");
    // The rider is named by its asset's id written as text, here and in the logic area, and not by
    // the placed object.
    world::set<ZQAttributeStringList>(*path, "Object Asset", std::to_string(rider->id()));
    world::set<ZQAttributeFloat>(*path, "Speed", 4.0f);
    start->addChild(path, true);
    auto logic = ZQModelObjectLogic::create("Boost");
    // This is the middle of the square's right side, which runs from (320, 330) to (320, 450), so
    // the rider passes through it on every round.
    logic->setPosition(cocos2d::Vec2(320.0f, 390.0f));
    world::set<ZQAttributeStringList>(*logic, "Affected asset", std::to_string(rider->id()));
    world::set<ZQAttributeStringList>(*logic, "Affect operation", "kMultiply");
    auto* boost = logic->exactAttribute<ZQAttributePoint>("Linear Velocity Modifier");
    // Marking the attribute as filled is a step apart from giving it a value. With "kMultiply" the
    // value is a factor: (2, 2) doubles both parts of the velocity, and (1, 1) would change
    // nothing.
    boost->setEmpty(false);
    boost->setValue(cocos2d::Vec2(2.0f, 2.0f), true);
    start->addChild(logic, true);
    auto trail = ZQModelObjectTrail::create("Wake");
    // The trail begins at the rider's own position, and the linker then ties the two objects
    // together. Both must exist before the linker is made.
    trail->setPosition(riderObject->position());
    start->addChild(trail, true);
    start->addChild(world::linker(riderObject, trail, 0.0f, 0.0f, false), true);
    // Two overlapping squares in a depth-sorted group: the lower one is drawn in front
    // although its own depth puts it behind.
    auto group = ZQModelObjectGroup::create("Stack");
    world::set<ZQAttributeBool>(*group, "Auto Depth Sorting", true);
    // Sorting by rising x puts the upper square (1050) before the lower one (1070), and the later
    // one is drawn on top. They share the area from 1050 to 1070 across and 510 to 530 up, which
    // is where the order can be seen.
    world::set<ZQAttributeStringList>(*group, "Sort Direction", "gAxisX");
    world::set<ZQAttributeStringList>(*group, "Sort Order", "gSortAsc");
    // The members are the section's objects as well: the section places them, the group
    // only orders them.
    auto back = world::unitObject(upper, cocos2d::Vec2(kFxGroupUpper.x, kFxGroupUpper.y), cocos2d::Vec2(1, 1), world::UnitKind());
    // This depth works against the group's sorting on purpose: if the sorting failed, the upper
    // square would cover the shared area.
    back->setZDepth(5);
    auto front = world::unitObject(lower, cocos2d::Vec2(kFxGroupLower.x, kFxGroupLower.y), cocos2d::Vec2(1, 1), world::UnitKind());
    for (const auto& member : {back, front}) {
        start->addChild(member, true);
        group->addChild(member, true);
    }
    start->addChild(group, true);
    screenModel->addChild(start, true);

    EffectsWorld result;
    auto hud = screen("FX Hud", "FX Hud");
    // The button's name is also the port connected on the display's node below, and the same goes
    // for "Resume" on the pause screen.
    button(*hud, pictures, font, click, "Pause", "PAUSE", "kPauseButton", kFxPauseButton, kPauseColor);
    auto paused = screen("FX Paused", "FX Paused");
    paused->addChild(panel(pictures, "FX Pause Panel", kPausePanelColor, kPausePanel, 5), true);
    button(*paused, pictures, font, click, "Resume", "RESUME", "", kResumeButton, kResumeColor);
    result.menuButton = button(*paused, pictures, font, click, "Menu", "MENU", "", kMenuButton, kMenuColor);
    auto bonus = screen("Bonus", "Bonus");
    bonus->addChild(panel(pictures, "Bonus Panel", kBonusColor, kBonusPanel, 5), true);
    bonus->addChild(label("BONUS", font, kBonusPanel.x, kBonusPanel.y, 2.0f, 20), true);

    result.node = world::worldNode(screenModel);
    auto hudNode = world::uiNode(hud);
    auto pausedNode = world::uiNode(paused);
    auto bonusNode = world::uiNode(bonus);
    // Pause and resume form a loop between the display and the pause screen, and the world node
    // leads to the display and the bonus screen. The pause screen's menu button gets no connection
    // here.
    world::connect(*result.node, "UI", *hudNode);
    world::connect(*result.node, "Bonus", *bonusNode);
    world::connect(*hudNode, "Pause", *pausedNode);
    world::connect(*pausedNode, "Resume", *hudNode);
    // Holds the seven assets and the four nodes; the placed objects are not listed, as they hang
    // in the section or its group. A new asset or node needs an entry here to reach the caller.
    result.models = {runner, ground, box, rider, upper, lower, enemy, result.node, hudNode, pausedNode, bonusNode};
    // Takes the first frame, so the picture must have at least one; front() on an empty list is
    // undefined.
    result.textureSprites = {sparkPicture->frames().front()};
    return result;
}

// Writes into the given folder, which is passed without a closing slash. It stops with an
// exception at the first file that fails, leaving those already written in place.
void writeEffectsFiles(const std::string& folder, const EffectsWorld& world) {
    writeGlow(folder + "/data/fx/lightMap.png", 64);
    writeGlow(folder + "/data/fx/trailMap.png", 32);
    writeGlow(folder + "/data/fx/flagMap.png", 32);
    writeFile(folder + "/" + kReflectionShaderPath, kReflectionShader);
    for (const auto& model : world.textureSprites) {
        // The cast is not checked, so textureSprites may hold nothing but ZQModelSprite objects.
        // The sprite's own path decides where its file goes, relative to the game folder.
        auto sprite = std::static_pointer_cast<ZQModelSprite>(model);
        std::filesystem::create_directories(std::filesystem::path(folder + "/" + sprite->filePath()).parent_path());
        if (!zqtest::writePng(folder + "/" + sprite->filePath(), 16, 16, [](int, int) {
                return zqtest::Rgba{255, 230, 120, 255};
            }))
            throw std::runtime_error("cannot write " + sprite->filePath());
    }
}

}  // namespace zqsample
