#include "tools/sample_game/ZQSampleGameScene3D.h"

#include "tools/sample_game/ZQSampleGamePause.h"

#include "tools/sample_game/ZQSampleGameModels.h"
#include "tools/sample_game/ZQSampleGameWorldItems.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "engine/math/Quaternion.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeVector3D.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelAssetActor.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQAttributeMesh.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelComponentAnimation3D.h"
#include "schema/ZQModelEntityGround.h"
#include "schema/ZQModelEntityPointLight.h"
#include "schema/ZQModelLevelPath.h"
#include "schema/ZQModelLightSun.h"
#include "schema/ZQModelMesh.h"
#include "schema/ZQModelObjectButton.h"
#include "tests/support/ZQPackedMeshWriter.h"
#include "schema/ZQModelComponentAnimation.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelLevelBorder.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelScreen.h"

namespace zqsample {
namespace {

// Each section runs 20 model units (1000 scene units) along -Z.
constexpr float kSectionLength = 20.0f;
// The actor covers 2.5 model units a second.
constexpr float kActorSpeed = 2.5f;
// Pillars stand 150 scene units beside the path, 300 high, with their entity's origin
// 3000 below the path: out of the camera's view while the picture is in it.
constexpr float kPillarSide = 3.0f;
constexpr float kPillarDepth = 60.0f;
// The first section's pillars stand far ahead, in the third section's stretch: in view,
// small, from the start until the first section is dropped (the path 100 past its end).
constexpr float kFirstPillarDistance = 48.0f;

// An asset showing an animation, raised by `lift` model units above the entity's origin.
template <class Asset>
std::shared_ptr<Asset> asset(const std::string& name, const std::shared_ptr<ZQModelAnimation>& animation,
                             bool billboard, float lift) {
    auto model = Asset::create(name);
    showLook(*model, animation, billboard, cocos2d::Vec3(0.0f, lift, 0.0f));
    return model;
}

std::shared_ptr<ZQModelLevelBorder> border(const std::string& name, int type, int index, float z) {
    auto model = ZQModelLevelBorder::create(name);
    set<ZQAttributeInt>(*model, "Border Type", type);
    set<ZQAttributeInt>(*model, "Border Index", index);
    model->setPosition(cocos2d::Vec3(0.0f, 0.0f, z));
    return model;
}

std::shared_ptr<ZQModelEntityAsset> place(const std::string& name, const std::shared_ptr<ZQModelAsset>& shown,
                                          const cocos2d::Vec3& position) {
    auto entity = ZQModelEntityAsset::create(name, shown);
    entity->setPosition(position);
    return entity;
}

std::shared_ptr<ZQModelCamera> camera() {
    auto model = ZQModelCamera::create("Camera");
    model->setProjection("kPerspective");
    set<ZQAttributeStringList>(*model, "Position Follow", std::string("-1"));
    // Behind and above the path's anchor, looking at it: the actor shows in the middle.
    model->setPosition(cocos2d::Vec3(0.0f, 3.0f, 8.0f));
    model->setRotation(cocos2d::Vec3(-20.556f, 0.0f, 0.0f));
    return model;
}

// Keys along the actor's run: ten minutes at kActorSpeed along -Z.
void keyAlongTheRun(ZQModelEntity& model) {
    for (int second = 0; second <= 600; second += 10)
        model.setPositionKey(cocos2d::Vec3(0.0f, 0.0f, -kActorSpeed * static_cast<float>(second)),
                             static_cast<float>(second));
}

// Where to hang an entity under the sun so that it shows at `offset` from the sun in the
// world's axes: the sun's keys turn its node by its "Rotation" (about x, then about y, as
// every keyed entity's), and what hangs under it turns along.
cocos2d::Vec3 underTheSun(const cocos2d::Vec3& offset) {
    constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;
    const cocos2d::Quaternion yaw(cocos2d::Vec3(0.0f, 1.0f, 0.0f), kSunYaw * kRadiansPerDegree);
    const cocos2d::Quaternion pitch(cocos2d::Vec3(1.0f, 0.0f, 0.0f), kSunPitch * kRadiansPerDegree);
    const cocos2d::Quaternion turn = yaw * pitch;
    return turn.getInversed().rotate(offset);
}

std::shared_ptr<ZQModelLightSun> sun(const Makers& makers) {
    auto model = ZQModelLightSun::create("Sun");
    model->setRotation(cocos2d::Vec3(kSunPitch, kSunYaw, 0.0f));
    dynamic_cast<ZQAttributeColor&>(*model->attribute("Ambient Color")).mutableValue() =
        cocos2d::Color4F(60.0f, 60.0f, 70.0f, 255.0f);
    keyAlongTheRun(*model);
    auto disc = asset<ZQModelAssetUnitActor>(
        "Sun Disc", look(makers, "Sun Disc", kSunDiscColor, Box{0.0f, 0.0f, kSunDiscSize, kSunDiscSize}), true, 0.0f);
    model->addChild(place("Sun Disc", disc, underTheSun(cocos2d::Vec3(kSunDiscX, kSunDiscY, kSunDiscZ))), true);
    return model;
}

// The lit showcase, as children of the actor's entity.
void addLitShowcase(ZQModelEntityAsset& actor, SampleWorld& world) {
    // From just behind the actor's start on along the run.
    auto ground = ZQModelEntityGround::create("Lit Ground");
    set<ZQAttributeString>(*ground, "Ground Type", std::string("kNoTexture"));
    dynamic_cast<ZQAttributeColor&>(*ground->attribute("Color")).mutableValue() =
        cocos2d::Color4F(kLitGroundColor.r, kLitGroundColor.g, kLitGroundColor.b, 255.0f);
    set<ZQAttributeFloat>(*ground, "Width", kLitGroundHalfWidth);
    set<ZQAttributeFloat>(*ground, "Length", kLitGroundHalfLength);
    ground->setPosition(cocos2d::Vec3(kLitGroundX, 0.0f, 5.0f - kLitGroundHalfLength));
    world.scene->addChild(ground, true);

    auto mesh = ZQModelMesh::create("Box Mesh");
    set<ZQAttributeString>(*mesh, "Extension", std::string("pack_mesh"));
    world.meshes.push_back(mesh);
    auto boxAsset = ZQModelAssetUnitActor::create("Lit Box");
    auto model3D = ZQModelComponentAnimation3D::create("Box Look");
    static_cast<ZQAttributeMesh*>(model3D->attribute("Mesh"))->setValue(mesh);
    set<ZQAttributeString>(*model3D, "Material", std::string("kDefault"));
    set<ZQAttributeBool>(*model3D, "Enabled", true);
    boxAsset->addChild(model3D, true);
    actor.addChild(place("Lit Box", boxAsset, cocos2d::Vec3(kLitBoxX, 1.0f, kLitBoxZ)), true);

    auto lamp = ZQModelEntityPointLight::create("Red Lamp");
    dynamic_cast<ZQAttributeColor&>(*lamp->attribute("Color")).mutableValue() = cocos2d::Color4F(255, 0, 0, 255);
    set<ZQAttributeFloat>(*lamp, "Range", kLitLampRange);
    set<ZQAttributeFloat>(*lamp, "Intensity", 1.5f);
    lamp->setPosition(cocos2d::Vec3(kLitLampX, kLitLampHeight, kLitLampZ));
    actor.addChild(lamp, true);
}

std::shared_ptr<ZQModelLevelPath> track() {
    auto model = ZQModelLevelPath::create("Track");
    set<ZQAttributeString>(*model, "Shape", std::string("kStrip"));
    set<ZQAttributeString>(*model, "Material", std::string("kDefault"));
    model->setPosition(cocos2d::Vec3(0.0f, kTrackDepth, 0.0f));
    return model;
}

}  // namespace

std::shared_ptr<ZQModelAnimation> look(const Makers& makers, const std::string& name, Color color, const Box& box) {
    auto animation = ZQModelAnimation::create(name);
    animation->addChild(makers.image(name + " Frame", color, box, 0), true);
    return animation;
}

void showLook(ZQModelAsset& asset, const std::shared_ptr<ZQModelAnimation>& animation, bool billboard,
              const cocos2d::Vec3& offset) {
    auto component = ZQModelComponentAnimation::create(asset.name() + " Look");
    static_cast<ZQAttributeAnimation*>(component->attribute("Animation"))->setValue(animation);
    set<ZQAttributeBool>(*component, "Billboard", billboard);
    set<ZQAttributeBool>(*component, "2 Sided", true);
    set<ZQAttributeVector3D>(*component, "Position 3D", offset);
    asset.addChild(component, true);
}

void writeSampleMeshes(const SampleWorld& world, const std::string& folder) {
    for (const auto& mesh : world.meshes) {
        const std::vector<uint8_t> bytes = ZQPackedMeshWriter::box(1.0f, 1.0f, 1.0f).pack();
        const std::filesystem::path path = folder + "/" + mesh->filePath();
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + mesh->filePath());
    }
}

SampleWorld makeSampleWorld(const Makers& makers) {
    SampleWorld world;
    world.scene = ZQModelScene::create(kWorldName);
    ZQModelScene& scene = *world.scene;
    dynamic_cast<ZQAttributeColor&>(*scene.attribute("Background Color")).mutableValue() =
        cocos2d::Color4F(kWorldBackground.r, kWorldBackground.g, kWorldBackground.b, 255.0f);
    // A section is added while less than 1500 scene units of path lie ahead; one is
    // dropped once the path position is 100 past its end.
    set<ZQAttributeInt>(scene, "Adding Threshold", 1500);
    set<ZQAttributeInt>(scene, "Deletion Threshold", 100);
    scene.addChild(camera(), true);
    scene.addChild(sun(makers), true);

    auto runner = asset<ZQModelAssetActor>("Runner", look(makers, "Runner", kActorColor, Box{0, 0, 60, 60}), true, 0.0f);
    const Box pillarBox{0, 150, 80, 300};
    auto firstPillar =
        asset<ZQModelAssetUnitActor>("First Pillar", look(makers, "First Pillar", kFirstPillarColor, pillarBox), false, kPillarDepth);
    auto pillar = asset<ZQModelAssetUnitActor>("Pillar", look(makers, "Pillar", kPillarColor, pillarBox), false, kPillarDepth);

    const auto marker = makeTrackMarker(makers);
    std::shared_ptr<ZQModelEntityAsset> actor;
    for (int index = 1; index <= kWorldSections; ++index) {
        auto section = ZQModelLevelSection::create("Section " + std::to_string(index));
        section->addChild(border("Entry", 0, 0, 0.0f), true);
        section->addChild(border("Exit", 1, 255, -kSectionLength), true);
        auto path = track();
        placeTrackMarker(*path, marker);
        section->addChild(path, true);
        const std::vector<float> depths =
            index == 1 ? std::vector<float>{kFirstPillarDistance} : std::vector<float>{4.0f, 10.0f, 16.0f};
        for (float depth : depths)
            for (float side : {-kPillarSide, kPillarSide})
                section->addChild(place("Pillar", index == 1 ? firstPillar : pillar,
                                        cocos2d::Vec3(side, -kPillarDepth, -depth)),
                                  true);
        if (index == 1) {
            // The actor runs on for ten minutes; the path follows it.
            actor = place("Runner", runner, cocos2d::Vec3());
            keyAlongTheRun(*actor);
            addLitShowcase(*actor, world);
            section->addChild(actor, true);
        }
        scene.addChild(section, true);
    }

    const ScenePause pause = addScenePause(scene, makers, "World HUD", "Paused", "PAUSE");
    world.hud = pause.hud;
    world.paused = pause.paused;
    world.menuButton = pause.menuButton;
    addActorItems(*actor, world, makers);
    return world;
}

}  // namespace zqsample
