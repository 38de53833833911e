/*
 * Sets up a small physics scene around two OBJ meshes and later writes the files those meshes
 * stand for. The work is split in two: addObjShowcase puts the models into the scene and returns
 * the mesh models, and writeObjShowcaseFiles takes them back to learn each file's path. The second
 * step has to wait until the meshes have their ids. Sizes used for bodies and places in the first
 * step are used again for the geometry in the second, so both draw on the same constants.
 */
#include "tools/sample_game/ZQSampleGameObjModel.h"

#include <filesystem>
#include <stdexcept>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeVector3D.h"
#include "schema/ZQAttributeMesh.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelComponentAnimation3D.h"
#include "schema/ZQModelComponentPhysics3D.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelEntityGround.h"
#include "schema/ZQModelLightSun.h"
#include "schema/ZQModelMesh.h"
#include "schema/ZQModelScene.h"
#include "tests/engine/support/AssetWriter.h"
#include "tests/engine/support/ObjModelWriter.h"
#include "tools/sample_game/ZQSampleGameModels.h"

namespace zqsample {
namespace {

// The sample game's sources are built as one unit: these names are this part's own.

constexpr const char* kStoneTexture = "pedestal_stone.png";
// The texture is 32 / 8 = 4 squares along each side.
constexpr int kStoneSide = 32, kStoneSquare = 8;

// Logs the crate's height (in model units, to a tenth) once it has lain still for a second.
const char* const kObjCrateWatcher = R"JS(var lastY = null, still = 0, told = false;
function update(dt) {
    if (told) return;
    var crate = component.scene().findFirst('Obj Crate');
    if (!crate) return;
    var y = crate.position().y;
    still = lastY !== null && Math.abs(y - lastY) < 0.001 ? still + dt : 0;
    lastY = y;
    if (still < 1) return;
    told = true;
    log('obj crate rests at', Math.round(y * 10) / 10);
}
)JS";

// Only the extension is set here; the geometry comes from writeObjModel, which writes to the path
// this mesh reports.
std::shared_ptr<ZQModelMesh> objMesh(const std::string& name) {
    auto mesh = ZQModelMesh::create(name);
    set<ZQAttributeString>(*mesh, "Extension", std::string("obj"));
    return mesh;
}

// An asset drawn lit by a mesh, with a body of the given kind and shape.
std::shared_ptr<ZQModelAssetUnitActor> objSolid(const std::string& name, const std::shared_ptr<ZQModelMesh>& mesh,
                                                const std::string& body, const std::string& shape,
                                                const cocos2d::Vec3& shapeScale) {
    auto asset = ZQModelAssetUnitActor::create(name);
    auto look = ZQModelComponentAnimation3D::create(name + " Look");
    static_cast<ZQAttributeMesh*>(look->attribute("Mesh"))->setValue(mesh);
    set<ZQAttributeString>(*look, "Material", std::string("kDefault"));
    set<ZQAttributeBool>(*look, "Enabled", true);
    asset->addChild(look, true);
    auto physics = ZQModelComponentPhysics3D::create(name + " Body");
    set<ZQAttributeStringList>(*physics, "Object Type", body);
    set<ZQAttributeStringList>(*physics, "Collision Shape", shape);
    set<ZQAttributeVector3D>(*physics, "Scale", shapeScale);
    // A mesh shape collides with the very mesh that is drawn, so the two cannot drift apart. Other
    // shapes are sized by shapeScale alone and get no collision mesh.
    if (shape == "kMeshShape") static_cast<ZQAttributeMesh*>(physics->attribute("Collision Mesh"))->setValue(mesh);
    asset->addChild(physics, true);
    return asset;
}

void placeObjEntity(ZQModelScene& scene, const std::string& name, const std::shared_ptr<ZQModelAssetUnitActor>& asset,
                    const cocos2d::Vec3& at) {
    auto entity = ZQModelEntityAsset::create(name, asset);
    entity->setPosition(at);
    scene.addChild(entity, true);
}

// The mesh's path is taken relative to the game folder, and its directories are made first. The
// library is passed to the writer as a bare file name, without a folder. A failed write throws, so
// the game is not left silently without its model.
void writeObjModel(const zqtest::ObjModelWriter& writer, const std::string& folder, const ZQModelMesh& mesh,
                   const std::string& library) {
    const std::filesystem::path path = folder + "/" + mesh.filePath();
    std::filesystem::create_directories(path.parent_path());
    if (!writer.write(path.string(), library)) throw std::runtime_error("cannot write " + mesh.filePath());
}

}  // namespace

ObjShowcase addObjShowcase(ZQModelScene& scene) {
    auto sun = ZQModelLightSun::create("Obj Sun");
    sun->setRotation(cocos2d::Vec3(kObjSunPitch, kObjSunYaw, 0.0f));
    // Ambient light is given from 0 to 255 a channel, unlike the OBJ materials below, whose
    // colours run from 0 to 1.
    dynamic_cast<ZQAttributeColor&>(*sun->attribute("Ambient Color")).mutableValue() =
        cocos2d::Color4F(60.0f, 60.0f, 70.0f, 255.0f);
    scene.addChild(sun, true);

    auto ground = ZQModelEntityGround::create("Obj Ground");
    set<ZQAttributeString>(*ground, "Ground Type", std::string("kNoTexture"));
    dynamic_cast<ZQAttributeColor&>(*ground->attribute("Color")).mutableValue() =
        cocos2d::Color4F(kObjGroundColor.r, kObjGroundColor.g, kObjGroundColor.b, 255.0f);
    set<ZQAttributeFloat>(*ground, "Width", 10.0f);
    set<ZQAttributeFloat>(*ground, "Length", 5.0f);
    ground->setPosition(cocos2d::Vec3(kPedestalX, kObjGroundY, 0.0f));
    scene.addChild(ground, true);

    ObjShowcase showcase;
    showcase.pedestal = objMesh("Pedestal Mesh");
    showcase.crate = objMesh("Obj Crate Mesh");
    // The pedestal's geometry starts at y 0, so placing it at the ground's height stands it on the
    // ground. Its shape scale stays 1 to keep the collision mesh the size of the drawn one.
    placeObjEntity(scene, "Pedestal",
                   objSolid("Pedestal", showcase.pedestal, "kStatic", "kMeshShape", cocos2d::Vec3(1, 1, 1)),
                   cocos2d::Vec3(kPedestalX, kObjGroundY, 0.0f));
    // The crate's position is its centre. It starts at y 3 with its underside at 2.5, and the
    // pedestal's top is at -2.5 + 2 = -0.5, so it falls 3 units and rests with its centre at 0,
    // the height kObjCrateRestLog expects.
    placeObjEntity(scene, "Obj Crate",
                   objSolid("Obj Crate", showcase.crate, "kDynamic", "kCubeShape",
                            cocos2d::Vec3(kObjCrateHalf, kObjCrateHalf, kObjCrateHalf)),
                   cocos2d::Vec3(kPedestalX, kObjCrateDropY, 0.0f));
    // The script adds up dt only while the height changes by less than 0.001 from one update to
    // the next; a larger change sets the sum back to 0. It logs at a sum of one second and then
    // stays quiet. It finds the crate by the name Obj Crate, which must match the entity above.
    auto watcher = ZQModelComponentScript::create("Obj Crate Watcher");
    watcher->setScript(kObjCrateWatcher);
    scene.addChild(watcher, true);
    return showcase;
}

void writeObjShowcaseFiles(const ObjShowcase& showcase, const std::string& folder) {
    zqtest::ObjModelWriter pedestal;
    // The stone is white so that the texture shows in its own colours; the moss has no texture and
    // shows its colour alone.
    pedestal.materials = {{"Stone", 1.0f, 1.0f, 1.0f, kStoneTexture},
                          {"Moss", kMossColor[0], kMossColor[1], kMossColor[2], ""}};
    // The base reaches from y 0 to 1.5 and the top from there to 2. The top is 0.25 wider on each
    // side, and the shared height leaves no gap between them.
    pedestal.addBox("Base", "Stone", {-kPedestalBaseHalf, 0.0f, -kPedestalBaseHalf},
                    {kPedestalBaseHalf, kPedestalBaseHeight, kPedestalBaseHalf});
    pedestal.addBox("Top", "Moss", {-kPedestalTopHalf, kPedestalBaseHeight, -kPedestalTopHalf},
                    {kPedestalTopHalf, kPedestalHeight, kPedestalTopHalf});
    writeObjModel(pedestal, folder, *showcase.pedestal, "pedestal.mtl");
    const std::string texture = folder + "/data/meshes/" + kStoneTexture;
    // Whole-number division gives the square a pixel lies in, and an even sum of the two is light:
    // pixel (0, 0) is light, (8, 0) dark, (8, 8) light again.
    if (!zqtest::writePng(texture, kStoneSide, kStoneSide, [](int x, int y) {
            const Color c = (x / kStoneSquare + y / kStoneSquare) % 2 == 0 ? kStoneLight : kStoneDark;
            return zqtest::Rgba{c.r, c.g, c.b, 255};
        }))
        throw std::runtime_error("cannot write " + texture);

    zqtest::ObjModelWriter crate;
    crate.materials = {{"Paint", kObjCrateColor[0], kObjCrateColor[1], kObjCrateColor[2], ""}};
    // Built around its own centre, from -0.5 to 0.5, to match the cube body, which has the same
    // half size as its scale.
    crate.addBox("Crate", "Paint", {-kObjCrateHalf, -kObjCrateHalf, -kObjCrateHalf},
                 {kObjCrateHalf, kObjCrateHalf, kObjCrateHalf});
    writeObjModel(crate, folder, *showcase.crate, "crate.mtl");
}

}  // namespace zqsample
