/*
 * Builds 2D worlds in code, plays them through the navigator on a headless view, and copies or
 * measures the running physics. startEngine() has to run first, because building and playing a
 * world need the schema classes and the director it sets up. A FieldWorld only gathers models
 * until play() enters them as a scene; from then on each frame() advances the whole engine by
 * kStep. endWorld() takes the scene down and clears the shared singletons, so that the next
 * FieldWorld starts from nothing.
 */
#include "bench/field2d/ZQFieldBench.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/platform/GLView.h"
#include "game2d/physics/ZQBox2D.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelAssetObstacle.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelObjectAssetCharacter.h"
#include "schema/ZQModelObjectAssetPowerup.h"
#include "schema/ZQModelObjectAssetUnit.h"
#include "schema/ZQModelScreenScene.h"
#include "schema/ZQNodeScene.h"
#include "schema/ZQSchemaClasses.h"
#include "screens/ZQPScreenNavigator.h"
#include "screens/ZQPScreenRunner.h"
#include "screens/ZQPScreenScene.h"
#include "services/ZQScoreStore.h"
#include "tests/support/ZQWorldBuilder.h"

namespace zqbench {
namespace {

namespace world = zqtest::world;

cocos2d::Director* director() { return cocos2d::Director::getInstance(); }

// Every object has a picture: the destroy area measures objects by their pictures.
std::shared_ptr<ZQModelAnimation> look(const std::string& name, const cocos2d::Size& size) {
    return world::animation(name + " Look", world::picture(name, size));
}

// Body and picture get the same side, so the bounds measured for the destroy area agree with the
// obstacle's own size.
std::shared_ptr<ZQModelAssetObstacle> box(const std::string& name, float side) {
    return world::obstacleAsset(name, cocos2d::Size(side, side), look(name, cocos2d::Size(side, side)));
}

// The items of a Box2D list (bodies, fixtures), last first.
template <class T>
std::vector<const T*> fromTail(const T* head) {
    // Box2D's public interface walks these lists forward only, so the pointers are collected and
    // then turned round: C, B, A comes back as A, B, C. A null head gives an empty vector. The
    // items still belong to their world.
    std::vector<const T*> items;
    for (const T* item = head; item; item = item->GetNext()) items.push_back(item);
    std::reverse(items.begin(), items.end());
    return items;
}

}  // namespace

void startEngine() {
    static bool started = false;
    // Each benchmark calls this on every run, so later calls have to return without setting up a
    // second view.
    if (started) return;
    started = true;
    // mkdtemp() writes the final name over the X's, so this must be a writable array and not a
    // string literal. setenv() copies the name.
    static char folder[] = "/tmp/zq-field-bench-XXXXXX";
    if (::mkdtemp(folder)) ::setenv("ZQ_USER_DATA_DIR", folder, 1);
    ::setenv("ZQ_AUDIO_BACKEND", "null", 1);
    zqInstallSchemaClasses();
    director()->setOpenGLView(cocos2d::GLView::createHeadless("bench", cocos2d::Rect(0, 0, kWindowWidth, 640)));
    // The director takes up a queued scene in its main loop, so one step is needed before the
    // empty scene is the running one.
    director()->runWithScene(cocos2d::Scene::create());
    director()->mainLoop(kStep);
    // The navigator is asked when the lambda is called, not here, so the store follows whichever
    // world is being played.
    ZQScoreStore::getInstance().setWorldNameSource([] { return ZQPScreenNavigator::getInstance().currentWorld(); });
}

// The empty scene replaces the field before the singletons are cleared, so the old field is no
// longer the running scene when its models are forgotten. The pool is emptied last, to release
// what the steps before it autoreleased. A FieldWorld's m_field is not reset here: field() must
// not be used afterwards.
void endWorld() {
    director()->replaceScene(cocos2d::Scene::create());
    director()->mainLoop(kStep);
    director()->mainLoop(kStep);
    ZQPScreenRunner::getInstance()->reset();
    ZQPScreenNavigator::getInstance().reset();
    ZQModelController::getInstance()->clear();
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
}

FieldWorld::FieldWorld(float gameSpeed, float initialWidth, const Mix& initialMix,
                       const zqtest::world::CharacterMovement& movement) {
    world::WorldPlay play;
    // Equal limits pin the speed, so the distance run depends only on the number of frames.
    play.gameSpeedMin = play.gameSpeedMax = gameSpeed;
    m_world = world::worldScreen("Bench", play);
    m_initial = world::section("Start", initialWidth, true);
    // The ground is a box of side 100, stretched. For a width of 1200 the scale is 12.5, so it is
    // 1250 long and reaches 25 past each end. Its centre lies 50 below kGroundTop, which puts its
    // upper face exactly there.
    auto ground = box("Ground", 100.0f);
    // The ground under the whole section, a little beyond both ends.
    m_initial->addChild(world::unitObject(ground, cocos2d::Vec2(initialWidth / 2.0f, kGroundTop - 50.0f),
                                          cocos2d::Vec2(initialWidth / 100.0f + 0.5f, 1.0f), world::UnitKind()),
                        true);
    auto hero = world::characterAsset("Hero", cocos2d::Size(40.0f, 40.0f), movement,
                                      look("Hero", cocos2d::Size(40.0f, 40.0f)));
    ZQModelController::getInstance()->addModel(hero);
    // A runner moved directly hovers clear of the ground. Resting on it, its front edge
    // now and then arrives within Box2D's contact margin of the corner where the next
    // section's ground begins, and that corner holds it for good (a few seams in a
    // hundred, at any distance from the start).
    const float hover = movement.directMovement ? kDirectRunnerHover : 0.0f;
    // The hero is 40 high, so a centre 20 above kGroundTop puts its feet on the ground, and the
    // hover lifts them by 10.
    m_initial->addChild(world::characterObject(hero, cocos2d::Vec2(200.0f, kGroundTop + 20.0f + hover)), true);
    addMix(*m_initial, initialMix);
    m_world->addChild(m_initial, true);
}

std::shared_ptr<ZQModelLevelSection> FieldWorld::addSection(const std::string& name, float width, const Mix& mix) {
    auto section = world::section(name, width, false, 0.0f);
    // Positions are relative to the section, so the same sums serve wherever it lands. With 25 to
    // spare at each end, the grounds of adjoining sections overlap instead of leaving a gap.
    auto ground = box("Ground", 100.0f);
    section->addChild(world::unitObject(ground, cocos2d::Vec2(width / 2.0f, kGroundTop - 50.0f),
                                        cocos2d::Vec2(width / 100.0f + 0.5f, 1.0f), world::UnitKind()),
                      true);
    addMix(*section, mix);
    m_world->addChild(section, true);
    return section;
}

void FieldWorld::addMix(ZQModelLevelSection& section, const Mix& mix) {
    // A default Mix has a count of 0 and leaves the section with its ground alone.
    if (mix.count <= 0) return;
    auto crate = box("Crate", 20.0f);
    auto plank = box("Plank", 30.0f);
    auto bullet = box("Bullet", 10.0f);
    auto coin = world::powerupAsset("Coin", "kPowerupCoin", cocos2d::Size(16.0f, 16.0f),
                                    look("Coin", cocos2d::Size(16.0f, 16.0f)), 1, 0.0f);
    // A grid over the area, as square as the count allows.
    int columns = 1;
    while (columns * columns < mix.count) ++columns;
    // Rounded up, so that a part-filled last row still counts. For 60 objects the loop stops at 8
    // columns (49 is too few, 64 enough) and this gives 67 / 8 = 8 rows, the last holding four.
    const int rows = (mix.count + columns - 1) / columns;
    const float dx = (mix.right - mix.left) / static_cast<float>(columns);
    const float dy = (mix.top - mix.bottom) / static_cast<float>(std::max(rows, 1));
    for (int i = 0; i < mix.count; ++i) {
        // The half puts each object in the middle of its cell, and rows fill from the bottom up.
        // With 60 objects in the default area the cells are 131.25 by 55: object 0 stands at
        // (115.625, 187.5), object 9 one cell further right and up.
        const cocos2d::Vec2 at(mix.left + dx * (static_cast<float>(i % columns) + 0.5f),
                               mix.bottom + dy * (static_cast<float>(i / columns) + 0.5f));
        // The kinds are dealt in turn, so their numbers differ by at most one: 100 objects are 34
        // crates, 33 platforms and 33 coins.
        switch (i % 3) {
            case 0: {
                world::UnitKind falling;
                falling.movementType = "kMovementPhysics";
                if (!mix.cratesBlock) falling.collisionType = "kNoCollision";
                section.addChild(world::unitObject(crate, at, cocos2d::Vec2(1, 1), falling), true);
                break;
            }
            case 1: {
                world::UnitKind still;
                still.objectType = "kEnemyObjectType";
                still.collisionType = "kNoCollision";
                if (mix.moving) still.linearVelocity = cocos2d::Vec2(-2.0f, 0.0f);
                // In this case i is 1, 4, 7 and so on, so the test holds for 1, 31, 61: every
                // tenth platform, not every tenth object. A mix of 60 has two spawners.
                if (mix.spawners && i % 10 == 1) {
                    // A spawner fires copies of itself once a second, flying left until
                    // they are behind the camera.
                    still.spawnAction = "kPermanentSpawning";
                    still.spawnRate = 1.0f;
                    // Takes the place of the -2 a moving platform was given above, so bullets
                    // outrun the planks.
                    still.linearVelocity = cocos2d::Vec2(-5.0f, 0.0f);
                    section.addChild(world::unitObject(bullet, at, cocos2d::Vec2(1, 1), still), true);
                    break;
                }
                section.addChild(world::unitObject(plank, at, cocos2d::Vec2(1, 1), still), true);
                break;
            }
            default:
                section.addChild(world::powerupObject(coin, at), true);
                break;
        }
    }
}

void FieldWorld::setFriction(float friction) {
    // The cast is unchecked: the attribute of this name has to be a ZQAttributeFloat.
    static_cast<ZQAttributeFloat*>(m_world->attribute("Friction"))->setValue(friction, true);
}

ZQPScreenScene* FieldWorld::play() {
    auto node = world::worldNode(m_world);
    ZQModelController::getInstance()->addModel(node);
    ZQPScreenNavigator& navigator = ZQPScreenNavigator::getInstance();
    // Both early returns come before replaceScene(), so the running scene stays as it was and
    // m_field keeps its value.
    if (!navigator.enterWorldOf(node)) return nullptr;
    cocos2d::Scene* scene = navigator.getScene();
    if (!scene) return nullptr;
    director()->replaceScene(scene);
    director()->mainLoop(kStep);
    // Fetched after the first step, when the director has made the new scene the running one.
    m_field = navigator.getGameField();
    return m_field;
}

// The step is fixed whatever the clock says: 600 calls are ten seconds of play on any machine.
void FieldWorld::frame() { director()->mainLoop(kStep); }

// Only gravity, bodies and fixtures are carried over. Joints and user data are not, and contacts
// are found anew when the copy is stepped.
std::unique_ptr<b2World> copyWorld(const b2World& source) {
    auto copy = std::make_unique<b2World>(source.GetGravity());
    // Box2D puts each new body, and each new fixture of a body, at the head of its list:
    // made in the source's list order, the copy would hold them the other way round, and
    // islands, contacts and their solving follow that order (a few percent of a step either
    // way). Made from the tail, the copy lists them as the source does.
    for (const b2Body* body : fromTail(source.GetBodyList())) {
        b2BodyDef definition;
        definition.type = body->GetType();
        // GetPosition() is the body's origin, not its centre of mass, and the origin is what a
        // definition takes.
        definition.position = body->GetPosition();
        definition.angle = body->GetAngle();
        definition.linearVelocity = body->GetLinearVelocity();
        definition.angularVelocity = body->GetAngularVelocity();
        definition.linearDamping = body->GetLinearDamping();
        definition.angularDamping = body->GetAngularDamping();
        definition.allowSleep = body->IsSleepingAllowed();
        definition.awake = body->IsAwake();
        definition.fixedRotation = body->IsFixedRotation();
        definition.bullet = body->IsBullet();
        definition.enabled = body->IsEnabled();
        definition.gravityScale = body->GetGravityScale();
        b2Body* made = copy->CreateBody(&definition);
        for (const b2Fixture* fixture : fromTail(body->GetFixtureList())) {
            b2FixtureDef shape;
            // CreateFixture() clones the shape, so the copy stays valid when the field later
            // destroys its own fixture.
            shape.shape = fixture->GetShape();
            shape.density = fixture->GetDensity();
            shape.friction = fixture->GetFriction();
            shape.restitution = fixture->GetRestitution();
            shape.isSensor = fixture->IsSensor();
            // Without the filter, pairs that pass through each other in the field would collide in
            // the copy and add solving work to it.
            shape.filter = fixture->GetFilterData();
            made->CreateFixture(&shape);
        }
    }
    return copy;
}

// The body's type is not looked at, so the figure serves to compare two worlds, not to count
// moving bodies.
int awakeBodies(const b2World& world) {
    int awake = 0;
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) awake += body->IsAwake() ? 1 : 0;
    return awake;
}

double residentMiB() {
    // The first two fields are total and resident size in pages: 25600 resident pages of 4096
    // bytes give 100 MiB. If the file cannot be read, the result is 0.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace zqbench
