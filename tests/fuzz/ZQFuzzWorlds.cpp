/*
 * Builds two small game worlds in code, one 2D and one 3D, and hands each back with a flat list of
 * the models it is made of. Both makers create assets, place objects that use them, join one pair
 * of objects and, as the last step, walk the result to fill the list. The walk has to come last
 * because it sees only what is attached or referred to by then. Adding, dropping or reordering a
 * piece of a recipe therefore also shifts the places of other models in that list.
 */
#include "tests/fuzz/ZQFuzzWorlds.h"

#include <set>
#include <string>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQBaseAttribute.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeVector3D.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelAssetObstacle.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelComponentCollision.h"
#include "schema/ZQModelComponentPhysics3D.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/ZQAttributeEntityAsset.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelEntityLinker.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelLinker.h"
#include "schema/ZQModelObjectAssetCharacter.h"
#include "schema/ZQModelObjectAssetPowerup.h"
#include "schema/ZQModelObjectAssetUnit.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelScreenScene.h"
#include "schema/ZQNodeScene.h"
#include "tests/support/ZQSceneModelBuilder.h"
#include "tests/support/ZQWorldBuilder.h"

namespace world = zqtest::world;

namespace {

// The roots, then every model each holds as a child or refers to (shapes, animations,
// pictures), each model once, in the same order for the same recipe.
std::vector<std::shared_ptr<ZQModel>> withDescendants(const std::vector<std::shared_ptr<ZQModel>>& roots) {
    std::vector<std::shared_ptr<ZQModel>> models;
    // Raw pointers are enough as identities here: each visited model is also held by a shared
    // pointer in the list, so no address can be freed and reused during the walk.
    std::set<const ZQModel*> seen;
    // A lambda cannot name itself, so it receives itself as the second argument in order to
    // recurse.
    auto visit = [&](const std::shared_ptr<ZQModel>& model, auto& self) -> void {
        // Marking a model as seen before going into it ends the walk even when references form a
        // loop. Attributes that refer to no model give null and stop here too.
        if (!model || !seen.insert(model.get()).second) return;
        models.push_back(model);
        // Depth first: a model's children, with all that they lead to, come before the models its
        // own attributes refer to. A root already met under an earlier root keeps that earlier
        // place.
        for (const auto& child : model->children()) self(child, self);
        for (ZQBaseAttribute* attribute : model->ownAttributes()) self(attribute->referencedModel(), self);
    };
    for (const auto& root : roots) visit(root, visit);
    return models;
}

// Attributes of the component models by name (the recipe names only attributes they have).
void setText(ZQModel& model, const char* name, const char* value) {
    // The cast to a reference throws std::bad_cast if the named attribute is of another type, so a
    // mismatch in the recipe cannot pass silently.
    dynamic_cast<ZQAttributeString&>(*model.attribute(name)).setValue(value, true);
}
void setVector(ZQModel& model, const char* name, const cocos2d::Vec3& value) {
    dynamic_cast<ZQAttributeVector3D&>(*model.attribute(name)).setValue(value, true);
}

}  // namespace

ZQFuzzWorld2D zqMakeFuzzWorld2D() {
    world::WorldPlay play;
    play.edges[2] = 2;  // the bottom edge kills
    auto screen = world::worldScreen("Fuzz World", play);
    auto start = world::section("Start", 1000.0f, true);
    screen->addChild(start, true);

    auto ground = world::obstacleAsset("Ground", cocos2d::Size(2000.0f, 40.0f), world::animation("Ground Look"));
    // One asset serves all four box units below, which differ only in place, scale and kind; the
    // walk still lists it once.
    auto box = world::obstacleAsset("Box", cocos2d::Size(40.0f, 40.0f), world::animation("Box Look"));
    world::CharacterMovement movement;
    auto hero = world::characterAsset("Hero", cocos2d::Size(40.0f, 40.0f), movement, world::animation("Hero Look"));
    auto gameplay = world::powerupAsset("Gameplay", "kPowerupGameplay", cocos2d::Size(20.0f, 20.0f),
                                        world::animation("Gameplay Look"), 0, 1.0f);
    auto coin = world::powerupAsset("Coin", "kPowerupCoin", cocos2d::Size(20.0f, 20.0f), world::animation("Coin Look"), 1, 0.0f);

    start->addChild(world::unitObject(ground, cocos2d::Vec2(1000.0f, 80.0f), cocos2d::Vec2(1, 1), world::UnitKind()), true);
    start->addChild(world::characterObject(hero, cocos2d::Vec2(150.0f, 120.0f)), true);
    world::UnitKind physics;
    physics.objectType = "kPhysicsObjectType";
    physics.movementType = "kMovementPhysics";
    // Both stay in named variables because the linker further down must be given these same two
    // objects. The box is 40 wide and their x values differ by 40 (250 and 290), so they start
    // side by side with no gap.
    auto a = world::unitObject(box, cocos2d::Vec2(250.0f, 200.0f), cocos2d::Vec2(1, 1), physics);
    auto b = world::unitObject(box, cocos2d::Vec2(290.0f, 200.0f), cocos2d::Vec2(1, 1), physics);
    // Each kind starts from the defaults of UnitKind and sets only what sets it apart; this one
    // just gets a velocity towards smaller x.
    world::UnitKind moving;
    moving.linearVelocity = cocos2d::Vec2(-2.0f, 0.0f);
    world::UnitKind spawning;
    spawning.spawnAction = "kPermanentSpawning";
    spawning.spawnRate = 2.0f;
    for (const auto& unit : {a, b, world::unitObject(box, cocos2d::Vec2(400.0f, 160.0f), cocos2d::Vec2(2, 0.5f), moving),
                             world::unitObject(box, cocos2d::Vec2(500.0f, 300.0f), cocos2d::Vec2(1, 1), spawning)})
        start->addChild(unit, true);
    start->addChild(world::linker(a, b, 2.0f, 50.0f, false), true);
    start->addChild(world::powerupObject(gameplay, cocos2d::Vec2(170.0f, 120.0f)), true);
    start->addChild(world::powerupObject(coin, cocos2d::Vec2(200.0f, 120.0f)), true);

    ZQFuzzWorld2D made;
    made.node = world::worldNode(screen);
    // The assets are given as roots as well, so that they are listed whether or not a reference
    // leads to them; those met earlier are skipped as seen.
    made.models = withDescendants({made.node, screen, ground, box, hero, gameplay, coin});
    return made;
}

// Reads back every value of each body that a script can ask for, each frame: the numbers
// of the data reach the scripts through the engine's own values (and a NaN of any bit
// pattern with them).
const char* const kReadBackScript = R"JS(var text = '';
function part(v) { return v && v.x !== undefined ? JSON.stringify([v.x, v.y, v.z, v.w]) : JSON.stringify(v); }
function update(dt) {
    var scene = component.scene();
    text = String(dt);
    ['Floor', 'Crate', 'Ball', 'Lift', 'Ring'].forEach(function(name) {
        var entity = scene.findFirst(name);
        if (!entity) return;
        [entity.position(), entity.worldPosition(), entity.rotation(), entity.rotationQuat(), entity.scale(),
         entity.color()].forEach(function(v) { text += part(v); });
        [entity.worldAABB(), entity.transformedAABB()].forEach(function(box) {
            if (box) text += part(box.min) + part(box.max);
        });
        var obb = entity.worldOBB();
        if (obb) text += part(obb.center) + part(obb.extents) + part(obb.xAxis);
    });
}
)JS";

ZQFuzzWorld3D zqMakeFuzzWorld3D() {
    ZQFuzzWorld3D made;
    made.scene = ZQModelScene::create("Fuzz Scene");
    static_cast<ZQAttributeInt*>(made.scene->attribute("Adding Threshold"))->setValue(0, true);
    auto section = zqtest::addStraightSection(*made.scene, "Straight", 40.0f);
    // One row of the table below. The scale goes to the physics component's "Scale" attribute, not
    // to the entity that is placed.
    struct Body {
        const char* name;
        cocos2d::Vec3 position;
        const char* type;
        const char* shape;
        cocos2d::Vec3 scale;
    };
    // Names and order both matter. The script looks entities up by these names and silently skips
    // one it cannot find, so a renamed body would no longer be read back. The hinge picks its two
    // bodies by their index in this table.
    const Body bodies[] = {
        {"Floor", {0.0f, -1.0f, -20.0f}, "kStatic", "kCubeShape", {20.0f, 0.5f, 20.0f}},
        {"Crate", {0.0f, 3.0f, -10.0f}, "kDynamic", "kCubeShape", {0.5f, 0.5f, 0.5f}},
        {"Ball", {1.0f, 5.0f, -10.0f}, "kDynamic", "kSphereShape", {0.5f, 0.5f, 0.5f}},
        {"Lift", {-2.0f, 1.0f, -12.0f}, "kKinematic", "kCylinderShape", {1.0f, 0.2f, 1.0f}},
    };
    std::vector<std::shared_ptr<ZQModelEntityAsset>> entities;
    for (const Body& body : bodies) {
        auto entity = zqtest::placeEntity(*section, made.assets, body.name, body.position, false);
        // Kept in table order, so index 1 is the crate and index 2 the ball.
        entities.push_back(entity);
        auto physics = ZQModelComponentPhysics3D::create("Physics");
        setText(*physics, "Object Type", body.type);
        setText(*physics, "Collision Shape", body.shape);
        setVector(*physics, "Scale", body.scale);
        dynamic_cast<ZQAttributeFloat&>(*physics->attribute("Mass")).setValue(1.0f, true);
        // The component belongs to the entity's asset, not to the placed entity itself.
        entity->asset()->addChild(physics, true);
    }
    // A hinge between the crate and the ball: its place and motor are numbers too.
    auto hinge = ZQModelEntityLinker::create("Hinge");
    setText(*hinge, "Type", "kHinge");
    setText(*hinge, "Hinge Axis", "kZ");
    // Halfway between the starting places of its two bodies: (0, 3, -10) and (1, 5, -10) give
    // (0.5, 4, -10). Moving either body in the table means working this out again.
    hinge->setPosition(cocos2d::Vec3(0.5f, 4.0f, -10.0f));
    static_cast<ZQAttributeEntityAsset*>(hinge->attribute("Entity A"))->setValue(entities[1]);
    static_cast<ZQAttributeEntityAsset*>(hinge->attribute("Entity B"))->setValue(entities[2]);
    made.scene->addChild(hinge, true);
    // Placed outside the table because it gets a collision component in place of a physics one. It
    // lies straight below the crate, which starts at the same x and z but two units higher.
    auto ring = zqtest::placeEntity(*section, made.assets, "Ring", cocos2d::Vec3(0.0f, 1.0f, -10.0f), false);
    auto sensor = ZQModelComponentCollision::create("Sensor");
    setText(*sensor, "Collision Shape", "kSphereShape");
    setVector(*sensor, "Scale", cocos2d::Vec3(2.0f, 2.0f, 2.0f));
    setText(*sensor, "Affected Asset", "0");
    dynamic_cast<ZQAttributeBool&>(*sensor->attribute("Enabled")).setValue(true, true);
    ring->asset()->addChild(sensor, true);
    auto readBack = ZQModelComponentScript::create("Read Back");
    readBack->setScript(kReadBackScript);
    // Attached to the scene rather than to an entity: a single script covers all five entities by
    // finding them by name on each update.
    made.scene->addChild(readBack, true);

    std::vector<std::shared_ptr<ZQModel>> roots = {made.scene};
    // The scene stays first, and the assets gathered while placing entities follow it. Copying
    // them leaves the world's own asset list intact for the caller.
    roots.insert(roots.end(), made.assets.begin(), made.assets.end());
    made.models = withDescendants(roots);
    return made;
}
