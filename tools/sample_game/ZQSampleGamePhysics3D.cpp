#include "tools/sample_game/ZQSampleGamePhysics3D.h"

#include <string>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeVector3D.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQAttributeEntityAsset.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelComponentAnimation.h"
#include "schema/ZQModelComponentCollision.h"
#include "schema/ZQModelComponentConverter.h"
#include "schema/ZQModelComponentDelay.h"
#include "schema/ZQModelComponentKeyMove.h"
#include "schema/ZQModelComponentPhysics3D.h"
#include "schema/ZQModelComponentPhysics3DMove.h"
#include "schema/ZQModelComponentRemove.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/ZQModelComponentSpawner.h"
#include "schema/ZQModelComponentTimer.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelEntityLinker.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelScene.h"
#include "tools/sample_game/ZQSampleGameModels.h"

namespace zqsample {
namespace {

constexpr float kUnit = 50.0f;  // scene units per model unit

// Logs every signal that reaches one of its ports, with the port's name.
const char* const kSignalLogger = "function signal(port, value, sender) { log(port, value); }\n";

// Switches the arm's hinge motor on once the joint exists (the linker builds it when both
// bodies are in the world), then logs what the hinge reports. Strong enough to lift the arm
// against gravity, so it turns full circles.
const char* const kMotorScript = R"JS(var started = false;
function update(dt) {
    if (started) return;
    var arm = component.scene().findFirst('Arm');
    var hinges = arm ? Linker.entityLinkers(arm) : [];
    if (hinges.length == 0) return;
    var hinge = hinges[0];
    hinge.setMotorVelocity(3);
    hinge.setMaxMotorImpulse(5);
    hinge.enableMotor(true);
    started = hinge.isMotorEnabled();
    if (started) log('arm motor', started, hinge.motorVelocity());
}
)JS";

// An asset showing an upright picture of `width` x `height` model units around its origin.
std::shared_ptr<ZQModelAssetUnitActor> shape(const Makers& makers, const std::string& name, Color color, float width,
                                             float height) {
    auto animation = ZQModelAnimation::create(name);
    animation->addChild(makers.image(name + " Frame", color, Box{0, 0, width * kUnit, height * kUnit}, 0), true);
    auto asset = ZQModelAssetUnitActor::create(name);
    auto look = ZQModelComponentAnimation::create(name + " Look");
    static_cast<ZQAttributeAnimation*>(look->attribute("Animation"))->setValue(animation);
    set<ZQAttributeBool>(*look, "Billboard", false);
    set<ZQAttributeBool>(*look, "2 Sided", true);
    asset->addChild(look, true);
    return asset;
}

std::shared_ptr<ZQModelComponentPhysics3D> body(ZQModel& asset, const std::string& type, const std::string& shapeType,
                                                const cocos2d::Vec3& half) {
    auto model = ZQModelComponentPhysics3D::create("Physics");
    set<ZQAttributeStringList>(*model, "Object Type", type);
    set<ZQAttributeStringList>(*model, "Collision Shape", shapeType);
    set<ZQAttributeVector3D>(*model, "Scale", half);
    set<ZQAttributeFloat>(*model, "Mass", 1.0f);
    asset.addChild(model, true);
    return model;
}

std::shared_ptr<ZQModelEntityAsset> place(ZQModel& scene, const std::string& name,
                                          const std::shared_ptr<ZQModelAsset>& shown, const cocos2d::Vec3& at) {
    auto entity = ZQModelEntityAsset::create(name, shown);
    entity->setPosition(at);
    scene.addChild(entity, true);
    return entity;
}

// A logging script on the asset (signals go only between components of one owner) whose
// boolean input port of that name is fed from `output`.
void logFrom(ZQModel& asset, ZQBaseAttribute* output, const std::string& name) {
    auto logger = ZQModelComponentScript::create(name + " Logger");
    logger->setScript(kSignalLogger);
    auto* port = new ZQAttributeBool(name, logger.get());
    port->setConnectionType(1, true);
    output->connect(port, true);
    asset.addChild(logger, true);
}

}  // namespace

PhysicsWorld makePhysicsWorld(const Makers& makers) {
    PhysicsWorld world;
    auto scene = ZQModelScene::create(kPhysicsWorldName);
    world.scene = scene;
    dynamic_cast<ZQAttributeColor&>(*scene->attribute("Background Color")).mutableValue() =
        cocos2d::Color4F(kPhysicsBackground.r, kPhysicsBackground.g, kPhysicsBackground.b, 255.0f);
    set<ZQAttributeInt>(*scene, "Adding Threshold", 0);
    auto camera = ZQModelCamera::create("Camera");
    camera->setProjection("kPerspective");
    camera->setPosition(cocos2d::Vec3(0.0f, 0.0f, 12.0f));
    camera->setRotation(cocos2d::Vec3(0.0f, 0.0f, 0.0f));
    scene->addChild(camera, true);

    auto floor = shape(makers, "Floor", kFloorColor, 18.0f, 1.0f);
    body(*floor, "kStatic", "kCubeShape", cocos2d::Vec3(9.0f, 0.5f, 2.0f));
    place(*scene, "Floor", floor, cocos2d::Vec3(0.0f, kPhysicsFloorTop - 0.5f, 0.0f));

    auto crate = shape(makers, "Crate", kCrateColor, 1.0f, 1.0f);
    auto crateBody = body(*crate, "kDynamic", "kCubeShape", cocos2d::Vec3(0.5f, 0.5f, 0.5f));
    place(*scene, "Crate", crate, cocos2d::Vec3(kCrateX, 4.0f, 0.0f));
    logFrom(*crate, crateBody->attribute("Collide"), "crate collide");

    // A sensor on the crate's way down.
    auto gate = ZQModelAssetUnitActor::create("Gate");
    auto sensor = ZQModelComponentCollision::create("Gate Sensor");
    set<ZQAttributeStringList>(*sensor, "Collision Shape", std::string("kSphereShape"));
    set<ZQAttributeVector3D>(*sensor, "Scale", cocos2d::Vec3(0.5f, 0.5f, 0.5f));
    set<ZQAttributeStringList>(*sensor, "Affected Asset", std::string("0"));
    set<ZQAttributeBool>(*sensor, "Enabled", true);
    gate->addChild(sensor, true);
    place(*scene, "Gate", gate, cocos2d::Vec3(kCrateX, 1.0f, 0.0f));
    logFrom(*gate, sensor->attribute("Collide"), "sensor collide");

    // Lands, waits half a second, goes.
    auto doomed = shape(makers, "Doomed", kDoomedColor, 1.0f, 1.0f);
    auto doomedBody = body(*doomed, "kDynamic", "kCubeShape", cocos2d::Vec3(0.5f, 0.5f, 0.5f));
    auto delay = ZQModelComponentDelay::create("Delay");
    auto remove = ZQModelComponentRemove::create("Remove");
    doomed->addChild(delay, true);
    doomed->addChild(remove, true);
    doomedBody->attribute("Collide")->connect(delay->attribute("In"), true);
    delay->attribute("Out")->connect(remove->attribute("Enabled"), true);
    place(*scene, "Doomed", doomed, cocos2d::Vec3(kDoomedX, 3.0f, 0.0f));
    logFrom(*doomed, doomedBody->attribute("Collide"), "doomed collide");

    // A timer above the middle spawns a crate at the world's origin every few seconds.
    auto spawned = shape(makers, "Spawned", kSpawnedColor, 1.0f, 1.0f);
    body(*spawned, "kDynamic", "kCubeShape", cocos2d::Vec3(0.5f, 0.5f, 0.5f));
    auto dropper = ZQModelAssetUnitActor::create("Dropper");
    auto timer = ZQModelComponentTimer::create("Timer");
    set<ZQAttributeFloat>(*timer, "Timer", kSpawnSeconds);
    auto spawner = ZQModelComponentSpawner::create("Spawner");
    dropper->addChild(timer, true);
    dropper->addChild(spawner, true);
    timer->attribute("Timeout")->connect(spawner->attribute("Enabled"), true);
    set<ZQAttributeStringList>(*spawner, "Spawn Asset", std::to_string(spawned->id()));
    place(*scene, "Dropper", dropper, cocos2d::Vec3(0.0f, 5.0f, 0.0f));
    logFrom(*dropper, timer->attribute("Timeout"), "spawn");
    world.spawned = spawned;

    // Pushed by the arrow keys: X into a velocity, on a crate that does not rub and touches
    // nothing but the floor (the spawned crates spilling from the middle pass it by): only
    // the keys move it.
    auto pushed = shape(makers, "Key Crate", kKeyCrateColor, 1.0f, 1.0f);
    auto pushedBody = body(*pushed, "kDynamic", "kCubeShape", cocos2d::Vec3(0.5f, 0.5f, 0.5f));
    set<ZQAttributeFloat>(*pushedBody, "Friction", 0.0f);
    set<ZQAttributeStringList>(*pushedBody, "Affected Asset", std::to_string(floor->id()));
    set<ZQAttributeBool>(*pushedBody, "Always Active", true);
    // Upright whatever knocks it: it slides, never turns.
    set<ZQAttributeVector3D>(*pushedBody, "Rotation Factor", cocos2d::Vec3(0.0f, 0.0f, 0.0f));
    auto keys = ZQModelComponentKeyMove::create("Keys");
    auto converter = ZQModelComponentConverter::create("To Velocity");
    auto move = ZQModelComponentPhysics3DMove::create("Push");
    pushed->addChild(keys, true);
    pushed->addChild(converter, true);
    pushed->addChild(move, true);
    keys->attribute("X")->connect(converter->attribute("inXFloat"), true);
    converter->attribute("out3D")->connect(move->attribute("Linear Velocity"), true);
    place(*scene, "Key Crate", pushed, cocos2d::Vec3(kKeyCrateX, kPhysicsFloorTop + 0.5f, 0.0f));

    // An arm hinged at its left end to a post; the scene's script drives the hinge's motor.
    auto post = shape(makers, "Post", kPostColor, 0.4f, 0.4f);
    body(*post, "kStatic", "kCubeShape", cocos2d::Vec3(0.2f, 0.2f, 0.2f));
    auto postEntity = place(*scene, "Post", post, cocos2d::Vec3(kHingeX, kHingeY, 0.0f));
    auto arm = shape(makers, "Arm", kArmColor, 2.0f, 0.3f);
    body(*arm, "kDynamic", "kCubeShape", cocos2d::Vec3(1.0f, 0.15f, 0.15f));
    auto armEntity = place(*scene, "Arm", arm, cocos2d::Vec3(kHingeX + 1.0f, kHingeY, 0.0f));
    auto hinge = ZQModelEntityLinker::create("Hinge");
    set<ZQAttributeStringList>(*hinge, "Type", std::string("kHinge"));
    set<ZQAttributeStringList>(*hinge, "Hinge Axis", std::string("kZ"));
    hinge->setPosition(cocos2d::Vec3(kHingeX, kHingeY, 0.0f));
    static_cast<ZQAttributeEntityAsset*>(hinge->attribute("Entity A"))->setValue(postEntity);
    static_cast<ZQAttributeEntityAsset*>(hinge->attribute("Entity B"))->setValue(armEntity);
    scene->addChild(hinge, true);
    auto motor = ZQModelComponentScript::create("Arm Motor");
    motor->setScript(kMotorScript);
    scene->addChild(motor, true);
    return world;
}

}  // namespace zqsample
