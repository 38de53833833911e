/*
 * Builds, in memory, a 3D scene in which a skinned character waves its arm, and writes the packed
 * mesh and the two clips that its models refer to. makeAnimWorld creates the shared mesh and clip
 * models first, because addAnimCharacter takes them from the AnimWorld for each character it
 * places. writeAnimFiles comes last and asks those same models for the paths to write to. The
 * joint name "arm" and the offset kArmJointX, kArmJointY appear in the skeleton, the mesh and both
 * clips, and have to agree in all of them or the arm comes away from the shoulder.
 */
#include "tools/sample_game/ZQSampleGameAnim3D.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "engine/3d/NodeData.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeString.h"
#include "schema/ZQAttributeKeyframeAnimation.h"
#include "schema/ZQAttributeMesh.h"
#include "schema/ZQAttributeSubScene.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelComponentAnimation3D.h"
#include "schema/ZQModelComponentKeyframeAnimation.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/ZQModelComponentSubScene.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelKeyframeAnimation.h"
#include "schema/ZQModelMesh.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelSkeleton.h"
#include "schema/ZQModelSubScene.h"
#include "tests/support/ZQAnimationFileWriter.h"
#include "tests/support/ZQPackedMeshWriter.h"
#include "tools/sample_game/ZQSampleGameModels.h"

namespace zqsample {
namespace {

constexpr float kPi = 3.14159265f;
// Column by column: a translation sits in elements 12, 13 and 14, which is where characterMesh
// puts the shoulder's offset.
const std::vector<float> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The character's joints: "hip" at its origin, "arm" at the shoulder.
std::shared_ptr<ZQModelSkeleton> skeleton() {
    // The root is held by a unique_ptr and its child by a plain pointer in the children list. The
    // arm must be hung on the hip before addRootNode, since the move leaves `hip` null.
    auto hip = std::make_unique<cocos2d::NodeData>();
    hip->id = "hip";
    auto* arm = new cocos2d::NodeData();
    arm->id = "arm";
    // Relative to the hip, which keeps its default transform. Both clips repeat this offset in
    // their keys, so playing them does not shift the shoulder.
    cocos2d::Mat4::createTranslation(kArmJointX, kArmJointY, 0.0f, &arm->transform);
    hip->children.push_back(arm);
    auto model = ZQModelSkeleton::create("Character Bones");
    model->addRootNode(std::move(hip));
    return model;
}

// Head, torso and legs on the hip; three squares of arm out from the shoulder on the arm.
ZQPackedMeshWriter characterMesh() {
    using Square = ZQPackedMeshWriter::SkinnedSquare;
    // Each square has a centre, a size, four joint weights and four joint indices. The indices
    // count into the joint list passed at the end, where 0 is "hip" and 1 is "arm", so every
    // square here follows the hip with full weight.
    std::vector<Square> squares = {
        {0.0f, 1.3f, 0.4f, {1, 0, 0, 0}, {0, 0, 0, 0}},   {0.0f, 0.0f, 0.8f, {1, 0, 0, 0}, {0, 0, 0, 0}},
        {-0.4f, -1.3f, 0.4f, {1, 0, 0, 0}, {0, 0, 0, 0}}, {0.4f, -1.3f, 0.4f, {1, 0, 0, 0}, {0, 0, 0, 0}},
    };
    // The centres land at x = 1.2, 1.9 and 2.6, all at y = 0.6. The step of 0.7 is twice the size
    // value 0.35. Index 1 binds them to the arm alone, so they swing as one stiff piece.
    for (int i = 0; i < 3; ++i)
        squares.push_back({kArmJointX + 0.4f + 0.7f * static_cast<float>(i), kArmJointY, 0.35f, {1, 0, 0, 0},
                           {1, 0, 0, 0}});
    // The squares are given in the character's space but must turn about the shoulder. This matrix
    // takes the first arm square from (1.2, 0.6) to (0.4, 0), and the joint's own transform then
    // carries it back out, rotated. Without it the shoulder offset would be applied twice.
    std::vector<float> armInverse = kIdentity;  // the shoulder's bind pose undone
    armInverse[12] = -kArmJointX;
    armInverse[13] = -kArmJointY;
    return ZQPackedMeshWriter::skinnedSquares(squares, {{"hip", kIdentity}, {"arm", armInverse}});
}

// The arm swings from below level to above and back over one cycle.
ZQAnimationFileWriter waveClip() {
    // Makes a key that turns the arm about z. A quaternion needs half the angle, in radians, hence
    // 360 and not 180: 50 degrees gives about 0.436, so z = 0.423 and w = 0.906. The shoulder
    // offset and a scale of 1 go into each key unchanged.
    auto key = [](float time, float degrees) {
        const float half = degrees * kPi / 360.0f;
        return ZQAnimationFileWriter::Frame{time, std::vector<float>{kArmJointX, kArmJointY, 0.0f},
                                            std::vector<float>{0.0f, 0.0f, std::sin(half), std::cos(half)},
                                            std::vector<float>{1.0f, 1.0f, 1.0f}};
    };
    ZQAnimationFileWriter clip;
    // The first and last keys are the same pose, so a looped clip has no jump at its seam. The
    // times 0 to 1 are written out here, while the cycle length is set apart from them, as the
    // wave model's Duration.
    clip.nodes = {{"arm",
                   {key(0.0f, -kArmSwingDegrees), key(0.25f, 0.0f), key(0.5f, kArmSwingDegrees), key(0.75f, 0.0f),
                    key(1.0f, -kArmSwingDegrees)}}};
    return clip;
}

// The arm held level, still.
ZQAnimationFileWriter idleClip() {
    // The quaternion (0, 0, 0, 1) is no rotation, the same pose the wave passes through at 0.25
    // and 0.75.
    const ZQAnimationFileWriter::Frame level{0.0f, std::vector<float>{kArmJointX, kArmJointY, 0.0f},
                                             std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f},
                                             std::vector<float>{1.0f, 1.0f, 1.0f}};
    // The pose is repeated at time 1, which gives a motionless clip a length, in line with the
    // Duration of 1 set in makeAnimWorld.
    ZQAnimationFileWriter::Frame end = level;
    end.time = 1.0f;
    ZQAnimationFileWriter clip;
    clip.nodes = {{"arm", {level, end}}};
    return clip;
}

// While the left mouse button is down, the character's view turns from the wave to the
// idle clip and logs what plays then.
const char* const kAnimScript = R"JS(var resting = false;
function update(dt) {
    if (resting || !Input.isMouseButtonPressed(0)) return;
    resting = true;
    var character = component.scene().findFirst('Character');
    var view = character.component('Character View');
    var wave = character.component('Character Wave').animation();
    var idle = character.component('Character Idle').animation();
    view.playAnimation(idle);
    view.stopAnimation(wave);
    log('anim idle', 'wave', view.isAnimationPlaying(wave), 'idle', view.isAnimationPlaying(idle));
}
)JS";

// Creates the missing folders first, because an ofstream does not. `path` is relative to the game
// folder and is what the error message names.
void writeFile(const std::string& folder, const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path full = folder + "/" + path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one test covers both opening
    // and writing.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

// Fills the world in order of need: scene and camera, then the mesh and clip models, then a
// character that refers to them, then the script. The returned struct keeps the mesh and clips at
// hand for writeAnimFiles.
AnimWorld makeAnimWorld() {
    AnimWorld world;
    world.scene = ZQModelScene::create(kAnimWorldName);
    ZQModelScene& scene = *world.scene;
    // Channels, alpha included, go in as 0 to 255 and not as cocos2d's usual 0 to 1. The cast to a
    // reference throws std::bad_cast if the attribute is of another type.
    dynamic_cast<ZQAttributeColor&>(*scene.attribute("Background Color")).mutableValue() =
        cocos2d::Color4F(kAnimBackground.r, kAnimBackground.g, kAnimBackground.b, 255.0f);
    set<ZQAttributeInt>(scene, "Adding Threshold", 0);
    auto camera = ZQModelCamera::create("Camera");
    camera->setProjection("kPerspective");
    camera->setPosition(cocos2d::Vec3(0.0f, 0.0f, 12.0f));
    camera->setRotation(cocos2d::Vec3(0.0f, 0.0f, 0.0f));
    scene.addChild(camera, true);

    world.characterMesh = ZQModelMesh::create("Character Mesh");
    set<ZQAttributeString>(*world.characterMesh, "Extension", std::string("pack_mesh"));
    set<ZQAttributeBool>(*world.characterMesh, "Has Skin", true);
    world.wave = ZQModelKeyframeAnimation::create("Wave");
    world.wave->exactAttribute<ZQAttributeFloat>("Duration")->setValue(kArmCycleSeconds);
    world.idle = ZQModelKeyframeAnimation::create("Idle");
    world.idle->exactAttribute<ZQAttributeFloat>("Duration")->setValue(1.0f);
    // Must follow the creation of the mesh, wave and idle models, whose pointers are copied into
    // the character's attributes here.
    addAnimCharacter(world, scene, 0.0f, 0.0f);
    auto script = ZQModelComponentScript::create("Anim Script");
    // The script finds the character, its view and both players by name, so renaming one in
    // addAnimCharacter means changing the script too. Its `resting` flag lets the switch happen
    // once. It starts the idle clip and stops the wave before logging, which gives the text in
    // kAnimIdleLog.
    script->setScript(kAnimScript);
    scene.addChild(script, true);
    return world;
}

// Builds two levels: an inner sub-scene with the body and its bones, and an outer actor with a
// view of that sub-scene and two clip players. Each call makes its own sub-scene and skeleton,
// while the mesh and clips are shared through `world`, so more characters need no more files.
void addAnimCharacter(AnimWorld& world, ZQModelScene& scene, float x, float y) {
    // The sub-scene: one entity showing the skinned mesh, and the skeleton that moves it.
    auto look = ZQModelComponentAnimation3D::create("Character Look");
    // A static_cast is not checked at run time, so the attribute's name and the type given here
    // must be changed together.
    static_cast<ZQAttributeMesh*>(look->attribute("Mesh"))->setValue(world.characterMesh);
    set<ZQAttributeString>(*look, "Material", std::string("kShadeless"));
    set<ZQAttributeBool>(*look, "Enabled", true);
    set<ZQAttributeBool>(*look, "2 Sided", true);
    dynamic_cast<ZQAttributeColor&>(*look->attribute("Color")).mutableValue() =
        cocos2d::Color4F(kAnimCharacterColor.r, kAnimCharacterColor.g, kAnimCharacterColor.b, 255.0f);
    auto bodyAsset = ZQModelAssetUnitActor::create("Character Body");
    bodyAsset->addChild(look, true);
    auto content = ZQModelSubScene::create("Character Content");
    content->addChild(ZQModelEntityAsset::create("Character Body", bodyAsset), true);
    content->addChild(skeleton(), true);

    // The character: the sub-scene and the clip played on it from the start, looped.
    auto character = ZQModelAssetUnitActor::create("Character");
    auto view = ZQModelComponentSubScene::create("Character View");
    static_cast<ZQAttributeSubScene*>(view->attribute("Scene"))->setValue(content);
    set<ZQAttributeBool>(*view, "Enabled", true);
    character->addChild(view, true);
    auto player = ZQModelComponentKeyframeAnimation::create("Character Wave");
    static_cast<ZQAttributeKeyframeAnimation*>(player->attribute("Animation"))->setValue(world.wave);
    set<ZQAttributeBool>(*player, "Play", true);
    set<ZQAttributeBool>(*player, "Looped", true);
    // Links the player to the view that the clip moves. The idle player below is linked to the
    // same attribute, so the script can swap clips on one view.
    player->attribute("Self")->connect(view->attribute("Animation"), true);
    character->addChild(player, true);
    // The idle clip waits for the scene's script to play it.
    auto rest = ZQModelComponentKeyframeAnimation::create("Character Idle");
    static_cast<ZQAttributeKeyframeAnimation*>(rest->attribute("Animation"))->setValue(world.idle);
    set<ZQAttributeBool>(*rest, "Looped", true);
    rest->attribute("Self")->connect(view->attribute("Animation"), true);
    character->addChild(rest, true);

    auto entity = ZQModelEntityAsset::create("Character", character);
    entity->setPosition(cocos2d::Vec3(x, y, 0.0f));
    scene.addChild(entity, true);
}

// Takes each path from its model, so the files land where the models point. The first failure
// throws and leaves the files already written in place.
void writeAnimFiles(const AnimWorld& world, const std::string& folder) {
    writeFile(folder, world.characterMesh->filePath(), characterMesh().pack());
    writeFile(folder, world.wave->filePath(), waveClip().pack());
    writeFile(folder, world.idle->filePath(), idleClip().pack());
}

}  // namespace zqsample
