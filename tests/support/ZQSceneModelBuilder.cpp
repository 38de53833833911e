/*
 * Builds small pieces of 3D scenes: a section bounded by two borders, and entities that refer to
 * newly made assets. Both functions attach their result to the given parent and also return it, so
 * a test can go on changing it.
 */
#include "tests/support/ZQSceneModelBuilder.h"

#include "model/ZQAttributeInt.h"
#include "schema/ZQModelAssetActor.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelLevelBorder.h"
#include "schema/ZQModelLevelSection.h"

namespace zqtest {

std::shared_ptr<ZQModelLevelSection> addStraightSection(ZQModel& scene, const std::string& name, float length) {
    auto model = ZQModelLevelSection::create(name);
    auto entry = ZQModelLevelBorder::create("Entry");
    // Border type 0 marks the entry and 1 the exit. The entry gets no position here, while the
    // exit sets one below.
    static_cast<ZQAttributeInt*>(entry->attribute("Border Type"))->setValue(0, true);
    auto exit = ZQModelLevelBorder::create("Exit");
    static_cast<ZQAttributeInt*>(exit->attribute("Border Type"))->setValue(1, true);
    static_cast<ZQAttributeInt*>(exit->attribute("Border Index"))->setValue(255, true);
    // Sections run towards negative Z, so a length of 10 puts the exit at z = -10.
    exit->setPosition(cocos2d::Vec3(0.0f, 0.0f, -length));
    model->addChild(entry, true);
    model->addChild(exit, true);
    scene.addChild(model, true);
    return model;
}

std::shared_ptr<ZQModelEntityAsset> placeEntity(ZQModel& parent, std::vector<std::shared_ptr<ZQModel>>& assets,
                                                const std::string& assetName, const cocos2d::Vec3& position,
                                                bool actor) {
    std::shared_ptr<ZQModelAsset> asset;
    if (actor) asset = ZQModelAssetActor::create(assetName);
    else asset = ZQModelAssetUnitActor::create(assetName);
    // The caller must keep this list alive as long as the entity is used, because the entity does
    // not own its asset. Each call appends a new asset, even for a repeated name.
    assets.push_back(asset);
    auto entity = ZQModelEntityAsset::create(assetName, asset);
    entity->setPosition(position);
    parent.addChild(entity, true);
    return entity;
}

}  // namespace zqtest
