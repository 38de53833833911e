// The effect objects one by one on a headless engine, placed on a plain layer node: logic
// areas, gatekeepers, paths, particles, parallax rows, background tiles and groups.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/2d/ParticleSystemQuad.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "game2d/CCParallaxScrollNode.h"
#include "game2d/ZQPObjectAssetActor.h"
#include "game2d/ZQPObjectAssetGatekeeper.h"
#include "game2d/ZQPObjectAssetLogic.h"
#include "game2d/ZQPObjectAssetMirror.h"
#include "game2d/ZQPObjectAssetParticles.h"
#include "game2d/ZQPObjectAssetPath.h"
#include "game2d/ZQPObjectAssetTrail.h"
#include "game2d/ZQPObjectAssetUnit.h"
#include "game2d/ZQPObjectBackgroundLayer.h"
#include "game2d/ZQPObjectGroup.h"
#include "game2d/physics/ZQBox2DWorld.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeGradient.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelObjectBackground.h"
#include "schema/ZQModelObjectEntityProxy.h"
#include "schema/ZQModelObjectGatekeeper.h"
#include "schema/ZQModelObjectGroup.h"
#include "schema/ZQModelObjectLogic.h"
#include "schema/ZQModelObjectMirror.h"
#include "schema/ZQModelObjectParticles.h"
#include "schema/ZQModelObjectParticlesEmitter.h"
#include "schema/ZQModelObjectPath.h"
#include "schema/ZQModelObjectTrail.h"
#include "schema/ZQModelSprite.h"
#include "schema/ZQModelSpriteContainer.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

constexpr float kFixedStep = ZQPScreenScene::kFixedStep;

class ZQEffectObjectsTest : public ZQFieldTestBase {
protected:
    void SetUp() override {
        ZQFieldTestBase::SetUp();
        layer = cocos2d::Node::create();
        layer->retain();
    }
    void TearDown() override {
        layer->release();
        ZQFieldTestBase::TearDown();
    }
    // A white picture whose frame is in the frame cache and whose image is in the texture
    // cache, so that it gives sprites and a texture.
    std::shared_ptr<ZQModelSpriteContainer> framedPicture(const std::string& name, const cocos2d::Size& size) {
        auto container = world::picture(name, size);
        const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
        std::vector<uint8_t> white(static_cast<size_t>(width * height * 4), 255);
        auto* image = new cocos2d::Image();
        image->initWithRawData(white.data(), width, height);
        const auto& sprite = container->frames().front();
        cocos2d::Texture2D* texture = cocos2d::TextureCache::sharedTextureCache()->addImage(image, sprite->filePath());
        image->release();
        cocos2d::SpriteFrame* frame = cocos2d::SpriteFrame::createWithTexture(texture, cocos2d::Rect(0, 0, size.width, size.height));
        cocos2d::SpriteFrameCache::getInstance()->addSpriteFrame(frame, sprite->frameName());
        return container;
    }
    // A plain object of the field: a unit actor with a model of its own.
    ZQPObjectAssetUnitActor* actorAt(const cocos2d::Vec2& position, int z,
                                     const std::shared_ptr<ZQModel>& parent = nullptr) {
        auto model = ZQModelObjectEntityProxy::create("Member");
        if (parent) parent->addChild(model, true);
        ZQPObjectAssetUnitActor* actor = ZQPObjectAssetUnitActor::create(model);
        actor->setPosition(position);
        layer->addChild(actor, z);
        actor->setGameFieldLayer(layer);
        return actor;
    }
    b2Body* dynamicBody(b2World& physics, const cocos2d::Vec2& position) {
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        definition.position.Set(position.x * zqb2::kMetresPerUnit, position.y * zqb2::kMetresPerUnit);
        b2Body* body = physics.CreateBody(&definition);
        b2CircleShape shape;
        shape.m_radius = 0.5f;
        body->CreateFixture(&shape, 1.0f);
        return body;
    }

    cocos2d::Node* layer = nullptr;
};

// A logic area changes the units of its asset only: "kMultiply" by (2, 1) doubles the x
// velocity of a body moving at (1, 3) m/s; "kReplace" of the angular velocity by 32 spins
// it at 1 rad/s; a unit of another asset and a character are left alone.
TEST_F(ZQEffectObjectsTest, ALogicAreaChangesTheUnitsOfItsAsset) {
    auto box = world::obstacleAsset("Box", cocos2d::Size(40, 40), world::animation("Box Look"));
    auto other = world::obstacleAsset("Other", cocos2d::Size(40, 40), world::animation("Other Look"));
    world::UnitKind kind;
    kind.movementType = "kMovementPhysics";
    auto makeUnit = [&](const std::shared_ptr<ZQModelAssetObstacle>& asset) {
        auto* unit = dynamic_cast<ZQPObjectAssetUnit*>(
            ZQPObjectAsset::createFromModel(world::unitObject(asset, cocos2d::Vec2(0, 0), cocos2d::Vec2(1, 1), kind)));
        return unit;
    };
    ZQBox2DWorld physics(b2Vec2(0.0f, 0.0f));
    ZQPObjectAssetUnit* affected = makeUnit(box);
    ZQPObjectAssetUnit* stranger = makeUnit(other);
    ASSERT_TRUE(affected && stranger);
    ASSERT_FALSE(affected->linearDrive());
    for (ZQPObjectAssetUnit* unit : {affected, stranger}) {
        unit->setPhysicsBody(dynamicBody(physics, cocos2d::Vec2(0, 0)));
        unit->physicsBody()->SetLinearVelocity(b2Vec2(1.0f, 3.0f));
    }

    auto model = ZQModelObjectLogic::create();
    world::set<ZQAttributeStringList>(*model, "Affected asset", std::to_string(box->id()));
    world::set<ZQAttributeStringList>(*model, "Affect operation", "kMultiply");
    auto* velocity = model->exactAttribute<ZQAttributePoint>("Linear Velocity Modifier");
    velocity->setEmpty(false);
    velocity->setValue(cocos2d::Vec2(2.0f, 1.0f));
    ZQPObjectAssetLogic* logic = ZQPObjectAssetLogic::create(model);
    logic->beginContact(affected, nullptr, true);
    logic->beginContact(stranger, nullptr, true);
    logic->beginContact(nullptr, nullptr, true);
    EXPECT_NEAR(affected->physicsBody()->GetLinearVelocity().x, 2.0f, 1e-5f);
    EXPECT_NEAR(affected->physicsBody()->GetLinearVelocity().y, 3.0f, 1e-5f);
    EXPECT_NEAR(stranger->physicsBody()->GetLinearVelocity().x, 1.0f, 1e-5f);

    velocity->setEmpty(true);
    world::set<ZQAttributeStringList>(*model, "Affect operation", "kReplace");
    auto* spin = model->exactAttribute<ZQAttributeFloat>("Angular Velocity Modifier");
    spin->setEmpty(false);
    spin->setValue(32.0f);
    logic->beginContact(affected, nullptr, true);
    EXPECT_NEAR(affected->physicsBody()->GetAngularVelocity(), 1.0f, 1e-5f);
    EXPECT_NEAR(affected->physicsBody()->GetLinearVelocity().x, 2.0f, 1e-5f);
}

// A gatekeeper lets "Passed Amount" characters through (compared as a float) and has
// every further one removed at its next update; other objects are not counted.
TEST_F(ZQEffectObjectsTest, AGatekeeperRemovesTheCharactersBeyondItsAmount) {
    for (float amount : {1.0f, 2.5f}) {
        SCOPED_TRACE(amount);
        auto model = ZQModelObjectGatekeeper::create();
        world::set<ZQAttributeFloat>(*model, "Passed Amount", amount);
        ZQPObjectAssetGatekeeper* gate = ZQPObjectAssetGatekeeper::create(model);
        gate->beginContact(actorAt(cocos2d::Vec2(0, 0), 0), nullptr, true);  // a unit: not counted
        std::vector<ZQPObjectAssetActor*> characters;
        for (int i = 0; i < 3; ++i) {
            characters.push_back(ZQPObjectAssetActor::create(ZQModelObjectEntityProxy::create("Runner")));
            gate->beginContact(characters.back(), nullptr, true);
        }
        const int passing = static_cast<int>(std::floor(amount));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(characters[i]->pendingState(), i < passing ? kZQPObjectStateNone : kZQPObjectStateRemoved) << i;
        EXPECT_EQ(gate->passedCount(), 3);
    }
}

// A path carries a body to its origin, then along its key points, at "Speed" m/s exactly
// with an attraction of 100, and lets it go at the end of a single run.
TEST_F(ZQEffectObjectsTest, APathCarriesABodyAlongItsKeyPoints) {
    auto model = ZQModelObjectPath::create();
    model->setPosition(cocos2d::Vec2(100, 100));
    model->setPoints({cocos2d::Vec2(200, 0), cocos2d::Vec2(200, 200)});
    world::set<ZQAttributeFloat>(*model, "Attraction Force", 100.0f);
    world::set<ZQAttributeFloat>(*model, "Speed", 10.0f);
    world::set<ZQAttributeFloat>(*model, "Search Radius", 80.0f);
    world::set<ZQAttributeStringList>(*model, "Play Mode", "kPlayModeSingle");
    world::set<ZQAttributeStringList>(*model, "Affected Asset", "kAll");
    ZQPObjectAssetPath* path = ZQPObjectAssetPath::create(model);
    layer->addChild(path);
    path->setGameFieldLayer(layer);
    EXPECT_EQ(path->keyPoint(1), cocos2d::Vec2(300, 300));
    EXPECT_EQ(path->keyPoint(-1), cocos2d::Vec2(100, 100));
    EXPECT_EQ(path->keyPoint(2), cocos2d::Vec2(100, 100));

    ZQBox2DWorld physics(b2Vec2(0.0f, 0.0f));
    ZQPObjectAssetUnitActor* rider = actorAt(cocos2d::Vec2(60, 100), 0);
    rider->setPhysicsBody(dynamicBody(physics, rider->getPosition()));
    ZQPObjectAssetUnitActor* faraway = actorAt(cocos2d::Vec2(400, 100), 0);
    faraway->setPhysicsBody(dynamicBody(physics, faraway->getPosition()));

    std::vector<cocos2d::Vec2> targets;
    for (int frame = 0; frame < 600 && (rider->objectKind() & kZQPObjectOnPath || frame == 0); ++frame) {
        path->update(kFixedStep);
        if (frame == 0) {
            ASSERT_EQ(path->carried().size(), 1u);
            EXPECT_TRUE(rider->objectKind() & kZQPObjectOnPath);
            EXPECT_FALSE(rider->isMovementEnabled());
            EXPECT_NEAR(rider->physicsBody()->GetLinearVelocity().Length(), 10.0f, 1e-4f);
        }
        if (!path->carried().empty() && (targets.empty() || targets.back() != path->carried()[0].target))
            targets.push_back(path->carried()[0].target);
        physics.Step(kFixedStep, 6, 2);
        const b2Vec2 p = rider->physicsBody()->GetPosition();
        rider->setPosition(p.x * zqb2::kUnitsPerMetre, p.y * zqb2::kUnitsPerMetre);
    }
    const std::vector<cocos2d::Vec2> expected = {cocos2d::Vec2(100, 100), cocos2d::Vec2(300, 100),
                                                 cocos2d::Vec2(300, 300)};
    EXPECT_EQ(targets, expected);
    EXPECT_FALSE(rider->objectKind() & kZQPObjectOnPath);
    EXPECT_TRUE(rider->isMovementEnabled());
    EXPECT_NEAR(rider->getPositionX(), 300.0f, ZQPObjectAssetPath::kReachDistance + 5.0f);
    EXPECT_NEAR(rider->getPositionY(), 300.0f, ZQPObjectAssetPath::kReachDistance + 5.0f);
    EXPECT_FALSE(faraway->objectKind() & kZQPObjectOnPath);
    layer->removeAllChildren();
}

// Particles: an emitter model without a texture gets no emitter while the others work;
// "Position Type" maps to the engine's; the alpha scales the colours; a hidden asset in a
// field emits nothing more, so its particles run out.
TEST_F(ZQEffectObjectsTest, ParticleEmittersFollowTheirModelsAndStopWhenHidden) {
    auto model = ZQModelObjectParticles::create();
    auto bare = ZQModelObjectParticlesEmitter::create("Bare");
    model->addChild(bare, true);
    auto spark = ZQModelObjectParticlesEmitter::create("Spark");
    world::set<ZQAttributeSprite>(*spark, "Texture", framedPicture("Spark Look", cocos2d::Size(8, 8)));
    world::set<ZQAttributeFloat>(*spark, "Total Particles", 200.0f);
    world::set<ZQAttributeFloat>(*spark, "Emission Rate", 100.0f);
    world::set<ZQAttributeFloat>(*spark, "Life", 0.5f);
    world::set<ZQAttributeBool>(*spark, "Blend Additive", true);
    world::set<ZQAttributeStringList>(*spark, "Position Type", "kCCPositionTypeGrouped");
    model->addChild(spark, true);
    ZQPObjectAssetParticles* particles = ZQPObjectAssetParticles::create(model);
    ASSERT_EQ(particles->emitters().size(), 1u);
    cocos2d::ParticleSystemQuad* system = particles->emitters()[0].second;
    EXPECT_EQ(system->getTotalParticles(), 200);
    EXPECT_TRUE(system->isBlendAdditive());
    EXPECT_EQ(system->getPositionType(), cocos2d::ParticleSystem::PositionType::GROUPED);

    const cocos2d::Color4F start = spark->colorAt(0.0f);
    particles->setAlpha(0.5f);
    EXPECT_FLOAT_EQ(system->getStartColor().r, start.r * 0.5f);
    EXPECT_FLOAT_EQ(system->getStartColor().a, start.a * 0.5f);

    layer->addChild(particles);
    particles->setGameFieldLayer(layer);
    EXPECT_EQ(system->getParent(), layer);
    for (int i = 0; i < 20; ++i) particles->update(kFixedStep);
    EXPECT_GT(system->getParticleCount(), 10);
    // Hidden (an object's update shows it again while it is on screen, so the emitter is
    // run on its own here): nothing new is emitted and the particles run out.
    particles->setVisible(false);
    EXPECT_EQ(system->getEmissionRate(), 0.0f);
    for (int i = 0; i < 120; ++i) system->update(kFixedStep);
    EXPECT_EQ(system->getParticleCount(), 0);
    particles->setVisible(true);
    EXPECT_EQ(system->getEmissionRate(), 100.0f);
    for (int i = 0; i < 5; ++i) particles->update(kFixedStep);
    EXPECT_GT(system->getParticleCount(), 0);
    layer->removeAllChildren();
}

// Outside a field, a particles asset undoes the scale of the node it sits in: inside 0.5
// it becomes 1.5 (2 - 0.5), inside 4 it becomes 0.25, and a mirrored node mirrors it.
TEST_F(ZQEffectObjectsTest, ParticlesOutsideAFieldUndoTheirHoldersScale) {
    struct Case {
        float holderX, holderY, expectedX, expectedY;
    };
    for (const Case& c : {Case{0.5f, 0.5f, 1.5f, 1.5f}, Case{4.0f, 4.0f, 0.25f, 0.25f}, Case{-0.5f, 0.5f, -1.5f, 1.5f}}) {
        cocos2d::Node* holder = cocos2d::Node::create();
        holder->setScale(c.holderX, c.holderY);
        ZQPObjectAssetParticles* particles = ZQPObjectAssetParticles::create(ZQModelObjectParticles::create());
        holder->addChild(particles);
        particles->update(kFixedStep);
        EXPECT_FLOAT_EQ(particles->getScaleX(), c.expectedX);
        EXPECT_FLOAT_EQ(particles->getScaleY(), c.expectedY);
    }
}

// A parallax row scrolls each child by its own share: per step of 1/60 s at velocity -1,
// a child of ratio k moves 32 k / 60 units left; a child that passed the left edge jumps
// right by the row's length.
TEST_F(ZQEffectObjectsTest, ParallaxChildrenMoveByTheirShareAndWrap) {
    CCParallaxScrollNode* node = CCParallaxScrollNode::create();
    std::vector<cocos2d::Node*> far, near;
    for (int i = 0; i < 3; ++i) {
        far.push_back(cocos2d::Node::create());
        far.back()->setContentSize(cocos2d::Size(100, 50));
        near.push_back(cocos2d::Node::create());
        near.back()->setContentSize(cocos2d::Size(100, 50));
    }
    node->addScrollingRow(far, 0, cocos2d::Vec2(0.5f, 0.0f), cocos2d::Vec2::ZERO, cocos2d::Vec2(1, 0), cocos2d::Vec2::ZERO,
                          cocos2d::Vec2::ZERO);
    node->addScrollingRow(near, 0, cocos2d::Vec2(2.0f, 0.0f), cocos2d::Vec2::ZERO, cocos2d::Vec2(1, 0), cocos2d::Vec2::ZERO,
                          cocos2d::Vec2::ZERO);
    // Centred: the row's place plus half a child.
    EXPECT_FLOAT_EQ(far[1]->getPositionX(), 150.0f);
    EXPECT_FLOAT_EQ(far[1]->getPositionY(), 25.0f);
    node->scrollWithVelocity(cocos2d::Vec2(-1.0f, -1.0f), kFixedStep);
    EXPECT_NEAR(far[1]->getPositionX(), 150.0f - 32.0f * 0.5f / 60.0f, 1e-3f);
    EXPECT_NEAR(near[1]->getPositionX(), 150.0f - 32.0f * 2.0f / 60.0f, 1e-3f);
    EXPECT_FLOAT_EQ(far[1]->getPositionY(), 25.0f);

    // 150 steps take the near row 160 units left: its first child, whose right edge passed
    // the left edge, jumps right by the row's 300 units.
    for (int i = 0; i < 149; ++i) node->scrollWithVelocity(cocos2d::Vec2(-1.0f, -1.0f), kFixedStep);
    // The first near child went past the left edge and now trails the row.
    EXPECT_GT(near[0]->getPositionX(), near[2]->getPositionX());
    EXPECT_NEAR(near[0]->getPositionX() - near[2]->getPositionX(), 100.0f, 1e-3f);
}

// Background tiles: a "Tiling Offset" of 10 lays tiles 9 units apart; an offset that takes
// back a whole tile ends the laying instead of looping for ever; a picture that gives no
// sprite leaves the layer placed but without tiles.
TEST_F(ZQEffectObjectsTest, BackgroundTilesAreLaidAndTheirLayingEnds) {
    auto picture = framedPicture("Hills", cocos2d::Size(200, 100));
    auto makeLayer = [&](float tilingOffset, const std::shared_ptr<ZQModelSpriteContainer>& image) {
        auto model = ZQModelObjectBackground::create("Hills");
        model->setPosition(cocos2d::Vec2(240, 160));
        world::set<ZQAttributeSprite>(*model, "Image", image);
        world::set<ZQAttributeFloat>(*model, "Tiling Offset", tilingOffset);
        world::set<ZQAttributeFloat>(*model, "Speed", 1.0f);
        return ZQPObjectBackgroundLayer::create(model);
    };
    ZQPObjectBackgroundLayer* spaced = makeLayer(10.0f, picture);
    const auto& offsets = spaced->scrollNode()->offsets();
    ASSERT_GE(offsets.size(), 2u);
    EXPECT_FLOAT_EQ(offsets[1]->child()->getPositionX() - offsets[0]->child()->getPositionX(), 209.0f);

    ZQPObjectBackgroundLayer* endless = makeLayer(-250.0f, picture);
    EXPECT_EQ(endless->scrollNode()->offsets().size(), 1u);

    ZQPObjectBackgroundLayer* blank = makeLayer(0.0f, world::picture("Unframed", cocos2d::Size(50, 50)));
    EXPECT_TRUE(blank->scrollNode()->offsets().empty());
    EXPECT_EQ(blank->getPosition(), blank->basePosition());
}

// A group sorts its members by y with "gAxisX" ("gSortAsc": the highest first) and numbers
// them from the smallest z order they had, at most 10000; a plain character joins only
// when the group holds a character model.
TEST_F(ZQEffectObjectsTest, AGroupOrdersItsMembersByPosition) {
    auto model = ZQModelObjectGroup::create();
    world::set<ZQAttributeBool>(*model, "Auto Depth Sorting", true);
    world::set<ZQAttributeStringList>(*model, "Sort Direction", "gAxisX");
    world::set<ZQAttributeStringList>(*model, "Sort Order", "gSortAsc");
    ZQPObjectGroup* group = ZQPObjectGroup::create(model);
    layer->addChild(group);
    group->setGameFieldLayer(layer);
    ZQPObjectAssetUnitActor* low = actorAt(cocos2d::Vec2(0, 10), 0, model);
    ZQPObjectAssetUnitActor* high = actorAt(cocos2d::Vec2(0, 30), 0, model);
    ZQPObjectAssetUnitActor* middle = actorAt(cocos2d::Vec2(0, 20), -5, model);
    ZQPObjectAssetActor* runner = ZQPObjectAssetActor::create(ZQModelObjectEntityProxy::create("Runner"));
    runner->setPosition(0, 5);
    layer->addChild(runner, 7);
    group->update(kFixedStep);
    EXPECT_EQ(high->getLocalZOrder(), -5);
    EXPECT_EQ(middle->getLocalZOrder(), -4);
    EXPECT_EQ(low->getLocalZOrder(), -3);
    EXPECT_EQ(runner->getLocalZOrder(), 7);

    for (ZQPObject* member : std::vector<ZQPObject*>{low, middle, high}) member->setLocalZOrder(20000);
    group->update(kFixedStep);
    EXPECT_EQ(high->getLocalZOrder(), ZQPObjectGroup::kHighestFirstZ);
    EXPECT_EQ(low->getLocalZOrder(), ZQPObjectGroup::kHighestFirstZ + 2);

    world::set<ZQAttributeBool>(*model, "Auto Depth Sorting", false);
    high->setLocalZOrder(3);
    group->update(kFixedStep);
    EXPECT_EQ(high->getLocalZOrder(), 3);
    layer->removeAllChildren();
}

// Two moves, each longer than many of a trail's segments, fill its ribbon: each adds as
// many samples as one move may. So they do when the trail has no length at all: its segment
// is then zero and the count of segments in a move infinite (which a plain conversion to int
// left undefined, and which added none).
TEST_F(ZQEffectObjectsTest, LongMovesFillATrailsRibbonAlsoWhenItHasNoLength) {
    const float lengths[] = {40.0f, 0.0f};
    std::vector<std::shared_ptr<ZQModelObjectTrail>> models;
    for (const float length : lengths) {
        auto model = ZQModelObjectTrail::create("Wake");
        world::set<ZQAttributeFloat>(*model, "Length", length);
        model->setPosition(cocos2d::Vec2(200.0f, 200.0f + 100.0f * static_cast<float>(models.size())));
        initial->addChild(model, true);
        models.push_back(model);
    }
    ASSERT_NE(playWorld(), nullptr);
    for (const auto& model : models) {
        SCOPED_TRACE(model->length());
        const std::vector<ZQPObject*> objects = objectsOf(model);
        ASSERT_EQ(objects.size(), 1u);
        auto* trail = dynamic_cast<ZQPObjectAssetTrail*>(objects.front());
        ASSERT_NE(trail, nullptr);
        // 100 units each: a hundred segments of the 40 long trail.
        for (int move = 0; move < 2; ++move) {
            trail->setPosition(trail->getPosition() + cocos2d::Vec2(100.0f, 0.0f));
            trail->update(kFixedStep);
            trail->update(kFixedStep);
        }
        EXPECT_EQ(trail->sampleCount(), ZQPObjectAssetTrail::kSamples - 1);
    }
}

// A mirror's picture is as large as its scale: a scale that is not a number, or below
// zero, makes none (the mirror then draws no reflection), with no undefined conversion.
TEST_F(ZQEffectObjectsTest, AMirrorMakesItsPictureOnlyOfASizeItCanHave) {
    struct Case {
        float scale;
        bool made;
    };
    const Case cases[] = {{1.0f, true}, {std::numeric_limits<float>::quiet_NaN(), false}, {-1e10f, false}};
    for (const Case& c : cases) {
        auto model = ZQModelObjectMirror::create("Water");
        model->setScale(cocos2d::Vec2(c.scale, c.scale));
        ZQPObjectAssetMirror* mirror = ZQPObjectAssetMirror::create(model);
        ASSERT_NE(mirror, nullptr);
        layer->addChild(mirror);
        mirror->beginCapture();
        EXPECT_EQ(mirror->reflectionTexture() != nullptr, c.made) << c.scale;
        if (mirror->reflectionTexture()) mirror->endCapture();
        mirror->removeFromParent();
    }
}

}  // namespace
