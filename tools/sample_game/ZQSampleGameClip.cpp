/*
 * Adds to a scene a figure made of an empty body and a one-bone skeleton, with a clip that can be
 * played on it, and writes that clip's file. addDancer comes first and returns the clip model,
 * whose path writeSampleClip then uses. The bone name "arm" and the length kWaveClipSeconds tie
 * the skeleton, the clip model and the written file together.
 */
#include "tools/sample_game/ZQSampleGameClip.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQAttributeKeyframeAnimation.h"
#include "schema/ZQAttributeSubScene.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelComponentKeyframeAnimation.h"
#include "schema/ZQModelComponentSubScene.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelKeyframeAnimation.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelSkeleton.h"
#include "schema/ZQModelSubScene.h"
#include "tests/support/ZQAnimationFileWriter.h"
#include "tools/sample_game/ZQSampleGameModels.h"

namespace zqsample {

// The sub-scene holds the body and bones, the actor holds the sub-scene component and the clip
// player, and an entity puts the actor into `scene`.
SampleClip addDancer(ZQModelScene& scene) {
    SampleClip dancer;
    auto content = ZQModelSubScene::create("Dancer Scene");
    content->addChild(ZQModelEntityAsset::create("Dancer Body", ZQModelAssetUnitActor::create("Dancer Body")), true);
    auto skeleton = ZQModelSkeleton::create("Dancer Bones");
    // The clip file moves a node of this name, so the id must match the one in writeSampleClip.
    auto arm = std::make_unique<cocos2d::NodeData>();
    arm->id = "arm";
    skeleton->addRootNode(std::move(arm));
    content->addChild(skeleton, true);

    dancer.clip = ZQModelKeyframeAnimation::create(kWaveClipName);
    set<ZQAttributeFloat>(*dancer.clip, "Duration", kWaveClipSeconds);

    auto asset = ZQModelAssetUnitActor::create(kDancerName);
    auto figure = ZQModelComponentSubScene::create(kDancerFigureName);
    static_cast<ZQAttributeSubScene*>(figure->attribute("Scene"))->setValue(content);
    set<ZQAttributeBool>(*figure, "Enabled", true);
    asset->addChild(figure, true);
    auto player = ZQModelComponentKeyframeAnimation::create(kDancerClipName);
    static_cast<ZQAttributeKeyframeAnimation*>(player->attribute("Animation"))->setValue(dancer.clip);
    // Unlike the waving character of the animation world, this player does not start by itself,
    // and it is not connected to the figure here.
    set<ZQAttributeBool>(*player, "Play", false);
    asset->addChild(player, true);

    auto entity = ZQModelEntityAsset::create(kDancerName, asset);
    entity->setPosition(cocos2d::Vec3(0.0f, -100.0f, 0.0f));
    scene.addChild(entity, true);
    // The component attributes merely refer to these two; they are not added as children of
    // anything, so the caller gets them in a list of their own.
    dancer.models = {content, dancer.clip};
    return dancer;
}

void writeSampleClip(const SampleClip& dancer, const std::string& folder) {
    // Uses the same length as the model's Duration, so the file and the model agree on where the
    // clip ends.
    const std::vector<uint8_t> bytes = ZQAnimationFileWriter::moveAlongX("arm", kWaveClipSeconds, 10.0f).pack();
    const std::filesystem::path path = folder + "/" + dancer.clip->filePath();
    std::filesystem::create_directories(path.parent_path());
    // Opened only after the folder exists. The test below the write also catches a failed open.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + dancer.clip->filePath());
}

}  // namespace zqsample
