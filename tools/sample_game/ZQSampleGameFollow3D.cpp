#include "tools/sample_game/ZQSampleGameFollow3D.h"

#include <stdexcept>
#include <string>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeVector3D.h"
#include "schema/ZQAttributeMesh.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelComponentAnimation3D.h"
#include "schema/ZQModelComponentDistance.h"
#include "schema/ZQModelComponentFollow.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelMesh.h"
#include "schema/ZQModelScene.h"
#include "tools/sample_game/ZQSampleGameModels.h"

namespace zqsample {
namespace {

// The child of that name; a missing one is a fault of the writer.
std::shared_ptr<ZQModel> child(const ZQModel& parent, const std::string& name) {
    for (const auto& model : parent.children())
        if (model->name() == name) return model;
    throw std::runtime_error("the sample world has no " + name);
}

// The box the copies show, hidden on the actor itself (the follow component hides it).
void addFollowerLook(ZQModel& asset, const std::shared_ptr<ZQModelMesh>& box) {
    auto look = ZQModelComponentAnimation3D::create("Follower Look");
    static_cast<ZQAttributeMesh*>(look->attribute("Mesh"))->setValue(box);
    set<ZQAttributeString>(*look, "Material", std::string("kDefault"));
    set<ZQAttributeBool>(*look, "Enabled", true);
    set<ZQAttributeVector3D>(*look, "Position", cocos2d::Vec3(kFollowerSide, kFollowerLift, 0.0f));
    set<ZQAttributeVector3D>(*look, "Scale", cocos2d::Vec3(kFollowerHalfSize, kFollowerHalfSize, kFollowerHalfSize));
    dynamic_cast<ZQAttributeColor&>(*look->attribute("Color")).mutableValue() =
        cocos2d::Color4F(kFollowerColor.r, kFollowerColor.g, kFollowerColor.b, 255.0f);
    asset.addChild(look, true);

    auto follow = ZQModelComponentFollow::create("Followers");
    set<ZQAttributeStringList>(*follow, "Model To Copy", std::string("Follower Look"));
    set<ZQAttributeFloat>(*follow, "Copies", static_cast<float>(kFollowerCopies));
    set<ZQAttributeFloat>(*follow, "Space", kFollowerSpace * 50.0f);
    asset.addChild(follow, true);
}

// An entity that shows nothing, whose distance component's "Reached" feeds a script that
// logs the signal.
std::shared_ptr<ZQModelEntityAsset> milestone() {
    auto asset = ZQModelAssetUnitActor::create("Milestone");
    auto distance = ZQModelComponentDistance::create("Milestone Distance");
    set<ZQAttributeFloat>(*distance, "Target", 0.0f);
    asset->addChild(distance, true);
    auto logger = ZQModelComponentScript::create("Milestone Logger");
    logger->setScript("function signal(port, value, sender) { log(port, value); }\n");
    auto* port = new ZQAttributeBool("milestone reached", logger.get());
    port->setConnectionType(1, true);
    distance->attribute("Reached")->connect(port, true);
    asset->addChild(logger, true);
    auto entity = ZQModelEntityAsset::create("Milestone", asset);
    entity->setPosition(cocos2d::Vec3(0.0f, 0.0f, -kMilestoneDepth));
    return entity;
}

}  // namespace

void addFollowers(SampleWorld& world) {
    if (world.meshes.empty()) throw std::runtime_error("the sample world has no box mesh");
    const auto firstSection = child(*world.scene, "Section 1");
    const auto actor = ZQModelEntityAsset::castFrom(child(*firstSection, "Runner"));
    if (!actor || !actor->asset()) throw std::runtime_error("the sample world's actor has no asset");
    addFollowerLook(*actor->asset(), world.meshes.front());
    firstSection->addChild(milestone(), true);
}

}  // namespace zqsample
