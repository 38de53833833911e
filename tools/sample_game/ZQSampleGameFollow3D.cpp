#include "tools/sample_game/ZQSampleGameFollow3D.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "model/ZQAnimationCurve.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeVector3D.h"
#include "schema/ZQAttributeMesh.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelComponentAnimation3D.h"
#include "schema/ZQModelComponentAnimationCurve.h"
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

// One row of copies: the box they show, hidden on the actor itself (the follow component
// hides it), `side` model units beside the actor and `lift` above its origin.
struct Row {
    const char* name;
    int copies;
    float side, lift, halfSize;
    Color color;
};

std::shared_ptr<ZQModelComponentFollow> addRow(ZQModel& asset, const std::shared_ptr<ZQModelMesh>& box,
                                               const Row& row) {
    const std::string lookName = std::string(row.name) + " Look";
    auto look = ZQModelComponentAnimation3D::create(lookName);
    static_cast<ZQAttributeMesh*>(look->attribute("Mesh"))->setValue(box);
    set<ZQAttributeString>(*look, "Material", std::string("kDefault"));
    set<ZQAttributeBool>(*look, "Enabled", true);
    set<ZQAttributeVector3D>(*look, "Position", cocos2d::Vec3(row.side, row.lift, 0.0f));
    set<ZQAttributeVector3D>(*look, "Scale", cocos2d::Vec3(row.halfSize, row.halfSize, row.halfSize));
    dynamic_cast<ZQAttributeColor&>(*look->attribute("Color")).mutableValue() =
        cocos2d::Color4F(row.color.r, row.color.g, row.color.b, 255.0f);
    asset.addChild(look, true);

    auto follow = ZQModelComponentFollow::create(std::string(row.name) + "s");
    set<ZQAttributeStringList>(*follow, "Model To Copy", lookName);
    set<ZQAttributeFloat>(*follow, "Copies", static_cast<float>(row.copies));
    set<ZQAttributeFloat>(*follow, "Space", kFollowerSpace * 50.0f);
    asset.addChild(follow, true);
    return follow;
}

// The curve that sizes the growers: a key at each copy's index read as frames of 1/30 s.
// Its values are the copies' scales as nodes: the box mesh is one model unit in half size,
// drawn 50 scene units to the model unit. Linked by "Output", the curve component does not
// play: it hands itself to the follow component at its first step.
void sizeByCurve(ZQModel& asset, ZQModelComponentFollow& follow) {
    auto sizes = ZQModelComponentAnimationCurve::create("Grower Sizes");
    auto curve = std::make_unique<ZQAnimationCurve>();
    for (int i = 1; i < kGrowerCopies; ++i)
        curve->addPoint(kGrowerHalfSizes[i] * 50.0f, static_cast<float>(i) / 30.0f, true);
    sizes->attribute("Out")->setAnimationCurves({curve.release()}, 0);
    sizes->attribute("Output")->connect(follow.attribute("Curve"), true);
    asset.addChild(sizes, true);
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
    addRow(*actor->asset(), world.meshes.front(),
           Row{"Follower", kFollowerCopies, kFollowerSide, kFollowerLift, kFollowerHalfSize, kFollowerColor});
    const auto growers = addRow(*actor->asset(), world.meshes.front(),
                                Row{"Grower", kGrowerCopies, kGrowerSide, kGrowerLift, kGrowerHalfSizes[0], kGrowerColor});
    sizeByCurve(*actor->asset(), *growers);
    firstSection->addChild(milestone(), true);
}

}  // namespace zqsample
