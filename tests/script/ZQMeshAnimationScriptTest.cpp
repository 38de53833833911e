// The script classes of the mesh and animation components ("Model3D", "AnimationComponent",
// "Animation") and of sub-scenes and their clips ("Sub Scene", "Keyframe Animation",
// "Keyframe Animation Model") through the real host on a headless world: a table of calls
// with their results and exact error texts (tests/script/data/mesh-animation-cases.txt),
// then what the calls do to the components and what kept objects answer once their
// components or animations are gone.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "components/ZQComponentAnimation.h"
#include "components/ZQComponentAnimation3D.h"
#include "components/ZQComponentSubScene.h"
#include "engine/3d/Animate3D.h"
#include "engine/3d/BillBoard.h"
#include "engine/3d/Mesh.h"
#include "game2d/ZQPAnimationObject.h"
#include "game2d/ZQPObjectImage.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQPackContext.h"
#include "model/ZQAttributeString.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQPackedMeshFile.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/ZQSprite3D.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQAttributeKeyframeAnimation.h"
#include "schema/ZQAttributeMesh.h"
#include "schema/ZQAttributeSubScene.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelComponentAnimation.h"
#include "schema/ZQModelComponentAnimation3D.h"
#include "schema/ZQModelComponentKeyframeAnimation.h"
#include "schema/ZQModelComponentSubScene.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelKeyframeAnimation.h"
#include "schema/ZQModelMesh.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQScriptAttributeDescriptor.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelSkeleton.h"
#include "schema/ZQModelSpriteContainer.h"
#include "schema/ZQModelSubScene.h"
#include "script/ZQJsEngine.h"
#include "script/ZQJsModelReference.h"
#include "script/ZQScriptController.h"
#include "tests/script/ZQScene3DScriptFixture.h"
#include "tests/script/ZQScriptCaseRows.h"
#include "tests/support/ZQAnimationFileWriter.h"
#include "tests/support/ZQPackedMeshWriter.h"
#include "tests/support/ZQTestKeys.h"
#include "tests/support/ZQTestModel.h"

namespace {

using cocos2d::Vec3;

// "Gadget" (at (2, 0, 0)) carries the mesh component "Look" (the mesh "Box"; "Other Box"
// is registered too), the 2D-animation components "Face" (an animation of one picture) and
// "Blank" (none), the sub-scene "Figure" (a body with a mesh component "Skin" and a bone
// "arm"), the keyframe components "Walker" (the clip "walk", 2 s) and "Silent" (no clip),
// and the script component "Brain". Globals once opened: g the entity, m, a, b, s, k, q
// and brain its components in that order, walk and idle the clips, skin a "SpriteModel".
class ZQMeshAnimationScriptTest : public zqtest::Scene3DScriptTest {
protected:
    void SetUp() override {
        Scene3DScriptTest::SetUp();
        std::filesystem::create_directories(folder.file("data/meshes"));
        std::filesystem::create_directories(folder.file("data/animations"));
        m_savedTransition = cocos2d::Animate3D::getTransitionTime();
        cocos2d::Animate3D::setTransitionTime(1.0f);
        auto gadget = place(nullptr, "Gadget", Vec3(2, 0, 0));
        asset = gadget->asset();

        auto look = ZQModelComponentAnimation3D::create("Look");
        static_cast<ZQAttributeMesh*>(look->attribute("Mesh"))->setValue(mesh(7001, "Box"));
        dynamic_cast<ZQAttributeString&>(*look->attribute("Material")).setValue("kDefault");
        static_cast<ZQAttributeBool*>(look->attribute("Enabled"))->setValue(true, true);
        asset->addChild(look, true);
        mesh(7002, "Other Box");

        faceAnimation = animation("Face Animation");
        otherAnimation = animation("Other Animation");
        auto face = ZQModelComponentAnimation::create("Face");
        static_cast<ZQAttributeAnimation*>(face->attribute("Animation"))->setValue(faceAnimation);
        asset->addChild(face, true);
        asset->addChild(ZQModelComponentAnimation::create("Blank"), true);

        addSubScene();
        walk = clip(7101, "walk", 2.0f);
        idle = clip(7102, "idle", 2.0f);
        asset->addChild(player("Walker", walk), true);
        asset->addChild(player("Silent", nullptr), true);
        zqtest::makeScriptModel("Brain", "", asset);

        skinModel = ZQModelSpriteContainer::create("Skin Texture");
        ZQModelController::getInstance()->addModel(skinModel);
    }
    void TearDown() override {
        cocos2d::Animate3D::setTransitionTime(m_savedTransition);
        cocos2d::Animation3DCache::getInstance()->removeAllAnimations();
        clearPackedMeshCache();
        Scene3DScriptTest::TearDown();
    }

    std::shared_ptr<ZQModelMesh> mesh(int id, const std::string& name) {
        auto model = ZQModelMesh::create(name);
        model->setId(id);
        model->stringAttribute("Extension")->setValue("pack_mesh");
        const std::vector<uint8_t> bytes = ZQPackedMeshWriter::box(1, 2, 3).pack();
        folder.write(model->filePath(), std::string(bytes.begin(), bytes.end()));
        ZQModelController::getInstance()->addModel(model);
        return model;
    }
    static std::shared_ptr<ZQModelAnimation> animation(const std::string& name) {
        auto model = ZQModelAnimation::create(name);
        model->addChild(ZQModelObjectImage::create("Frame"), true);  // 100 x 100 without a picture
        model->setDuration(1.0f);
        ZQModelController::getInstance()->addModel(model);
        return model;
    }
    // A clip of `seconds` moving the arm along x from 0 to 10.
    std::shared_ptr<ZQModelKeyframeAnimation> clip(int id, const std::string& name, float seconds) {
        auto model = ZQModelKeyframeAnimation::create(name);
        model->setId(id);
        model->exactAttribute<ZQAttributeFloat>("Duration")->setValue(seconds);
        const auto bytes = ZQAnimationFileWriter::moveAlongX("arm", 1.0f, 10.0f).pack();
        folder.write(model->filePath(), std::string(bytes.begin(), bytes.end()));
        return model;
    }
    std::shared_ptr<ZQModelComponentKeyframeAnimation> player(const std::string& name,
                                                              const std::shared_ptr<ZQModelKeyframeAnimation>& model) {
        auto component = ZQModelComponentKeyframeAnimation::create(name);
        if (model) static_cast<ZQAttributeKeyframeAnimation*>(component->attribute("Animation"))->setValue(model);
        return component;
    }
    void addSubScene() {
        auto content = ZQModelSubScene::create("Figure Scene");
        auto bodyAsset = ZQModelAssetUnitActor::create("Body Asset");
        bodyAsset->addChild(ZQModelComponentAnimation3D::create("Skin"), true);
        content->addChild(ZQModelEntityAsset::create("Body", bodyAsset), true);
        auto skeleton = ZQModelSkeleton::create("Bones");
        auto arm = std::make_unique<cocos2d::NodeData>();
        arm->id = "arm";
        skeleton->addRootNode(std::move(arm));
        content->addChild(skeleton, true);
        auto figure = ZQModelComponentSubScene::create("Figure");
        static_cast<ZQAttributeSubScene*>(figure->attribute("Scene"))->setValue(content);
        static_cast<ZQAttributeBool*>(figure->attribute("Enabled"))->setValue(true, true);
        asset->addChild(figure, true);
        m_kept.push_back(bodyAsset);
    }

    // Opens the world and names the objects the rows use.
    void openWithGlobals() {
        open();
        ASSERT_EQ(run("(g = scene.findFirst('Gadget'), m = g.component('Look'), a = g.component('Face'),"
                      " b = g.component('Blank'), s = g.component('Figure'), k = g.component('Walker'),"
                      " q = g.component('Silent'), brain = g.component('Brain'), walk = k.animation(),"
                      " [m, a, b, s, k, q, brain].every(function (c) { return c !== null; }))"),
                  "value: true");
        JSContext* cx = host()->getContext();
        JS::RootedObject global(cx, host()->getGlobal());
        JS::RootedValue value(cx, JS::ObjectValue(*zqJsNewModelWrapper(cx, ZQJsClassId::kKeyframeAnimationModel, idle)));
        ASSERT_TRUE(JS_SetProperty(cx, global, "idle", value));
        value.setObject(*zqJsNewModelWrapper(cx, ZQJsClassId::kSpriteModel, skinModel));
        ASSERT_TRUE(JS_SetProperty(cx, global, "skin", value));
        value.setObject(*zqJsNewModelWrapper(cx, ZQJsClassId::kAnimationModel, otherAnimation));
        ASSERT_TRUE(JS_SetProperty(cx, global, "otherLook", value));
    }

    ZQEntityAssetCc* gadget() const {
        for (ZQEntityCc* entity : world->entities())
            if (entity->getName() == "Gadget") return dynamic_cast<ZQEntityAssetCc*>(entity);
        return nullptr;
    }
    template <class T>
    T* component(const char* name) const {
        return dynamic_cast<T*>(gadget()->componentByName(name));
    }
    static bool near(const Vec3& a, const Vec3& b) { return a.distance(b) < 1e-3f; }

    std::shared_ptr<ZQModelAsset> asset;
    std::shared_ptr<ZQModelAnimation> faceAnimation;
    std::shared_ptr<ZQModelAnimation> otherAnimation;
    std::shared_ptr<ZQModelKeyframeAnimation> walk;
    std::shared_ptr<ZQModelKeyframeAnimation> idle;
    std::shared_ptr<ZQModelSpriteContainer> skinModel;

private:
    std::vector<std::shared_ptr<ZQModel>> m_kept;
    float m_savedTransition = 0.0f;
};

TEST_F(ZQMeshAnimationScriptTest, EveryCallGivesItsResultOrItsText) {
    openWithGlobals();
    const std::vector<zqtest::ScriptCaseRow> rows = zqtest::readScriptCaseRows(ZQ_MESH_ANIMATION_SCRIPT_CASES);
    ASSERT_FALSE(rows.empty()) << "no rows in " << ZQ_MESH_ANIMATION_SCRIPT_CASES;
    for (const zqtest::ScriptCaseRow& row : rows)
        EXPECT_EQ(run(row.expression), row.outcome) << "line " << row.line << ": " << row.expression;
}

TEST_F(ZQMeshAnimationScriptTest, Model3DDrivesItsNodeAndAGoneComponentAnswersNullReference) {
    openWithGlobals();
    auto* look = component<ZQComponentAnimation3D>("Look");
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->sprite3D(), nullptr);
    EXPECT_EQ(run("m.setPosition(1, 2, 3)"), "value: undefined");
    EXPECT_TRUE(near(look->sprite3D()->getPosition3D(), Vec3(50, 100, 150)));
    // Visibility is the node's alone: the component stays enabled.
    EXPECT_EQ(run("m.setVisible(false)"), "value: undefined");
    EXPECT_FALSE(look->sprite3D()->isVisible());
    EXPECT_TRUE(look->isEnabled());
    // A new mesh builds a new node in place of the old one.
    const ZQSprite3D* before = look->sprite3D();
    EXPECT_EQ(run("m.setMesh('Other Box')"), "value: undefined");
    ASSERT_NE(look->sprite3D(), nullptr);
    EXPECT_NE(look->sprite3D(), before);
    EXPECT_EQ(look->meshModel()->name(), "Other Box");
    // The meshes stop casting shadows at once.
    EXPECT_EQ(run("m.setCastShadow(false)"), "value: undefined");
    const auto meshes = look->sprite3D()->collectMeshes();
    ASSERT_FALSE(meshes.empty());
    for (const cocos2d::Mesh* each : meshes) EXPECT_FALSE(each->castsShadow());

    EXPECT_EQ(run("(g.removeComponent(m), m.isRemoved())"), "value: false");
    steps(1);
    EXPECT_EQ(run("m.isRemoved()"), "value: true");
    EXPECT_EQ(run("m.position()"), "error: null reference");
    EXPECT_EQ(run("m.setColor(1, 2, 'x')"), "error: expecting number arguments") << "arguments come first";
    EXPECT_EQ(run("m.setBlending('kAdditive')"), "error: null reference");
}

// An entity's colour reaches its meshes, its 2D animations and the meshes of its
// sub-scenes; it answers its first mesh's colour. Opacity keeps each mesh's tint and makes
// it blend; the animations take it as their alpha, up to one without an object ("Blank"),
// which fails the call after the others took it. Sub-scenes keep their alpha: only the
// colour reaches them.
TEST_F(ZQMeshAnimationScriptTest, EntityColourReachesEveryKindAndOpacityAllButSubScenes) {
    openWithGlobals();
    auto* look = component<ZQComponentAnimation3D>("Look");
    auto* face = component<ZQComponentAnimation>("Face");
    auto* figure = component<ZQComponentSubScene>("Figure");
    ASSERT_TRUE(look && face && figure && look->sprite3D() && face->animationObject());
    ASSERT_EQ(figure->meshComponents().size(), 1u);
    ZQComponentAnimation3D* skin = figure->meshComponents()[0];
    std::vector<ZQPObjectImage*> faceImages;
    for (cocos2d::Node* part : face->animationObject()->getChildren())
        if (auto* image = dynamic_cast<ZQPObjectImage*>(part)) faceImages.push_back(image);
    ASSERT_FALSE(faceImages.empty());

    EXPECT_EQ(run("(g.setColor(255, 40.7, 0), g.color())"), "value: {\"r\":255,\"g\":40,\"b\":0,\"a\":255}");
    const cocos2d::Color4F red(255.0f, 40.7f, 0.0f, 255.0f);
    for (ZQComponentAnimation3D* mesh : {look, skin}) EXPECT_EQ(mesh->color(), red) << mesh->getModel()->name();
    EXPECT_EQ(face->color(), red);
    EXPECT_EQ(faceImages[0]->getColor(), cocos2d::Color3B(255, 40, 0));
    EXPECT_FALSE(look->isBlendingEnabled()) << "opaque red is drawn opaque";

    EXPECT_EQ(run("g.setOpacity(0.5)"), "error: setOpacity error: Animation Node has no Animation asset.");
    // Each kind of component the entity holds and the colour it shows afterwards: a 2D
    // animation shows its component's colour with its animation object's alpha.
    const cocos2d::Color4F halfRed(255.0f, 40.7f, 0.0f, 127.5f);
    const cocos2d::Color4F faceShown(face->color().r, face->color().g, face->color().b,
                                     faceImages[0]->alpha() * 255.0f);
    const struct {
        const char* kind;
        cocos2d::Color4F shown;
        cocos2d::Color4F expected;
    } kinds[] = {
        {"mesh component", look->color(), halfRed},
        {"2D-animation component", faceShown, halfRed},
        {"sub-scene", skin->color(), red},
    };
    for (const auto& row : kinds) EXPECT_EQ(row.shown, row.expected) << row.kind;
    for (ZQPObjectImage* image : faceImages) EXPECT_FLOAT_EQ(image->alpha(), 0.5f);
    EXPECT_TRUE(look->isBlendingEnabled());
    for (const cocos2d::Mesh* mesh : look->sprite3D()->collectMeshes()) {
        EXPECT_TRUE(mesh->isTransparent());
        EXPECT_FALSE(mesh->castsShadow()) << "a see-through mesh casts no shadow";
    }
    EXPECT_EQ(run("g.color().a"), "value: 127");

    // A colour with its own alpha still reaches the sub-scene.
    EXPECT_EQ(run("g.setColor(255, 40.7, 0, 64)"), "value: true");
    EXPECT_EQ(skin->color(), cocos2d::Color4F(255.0f, 40.7f, 0.0f, 64.0f));
    EXPECT_EQ(run("g.setColor(255, 40.7, 0)"), "value: true");

    // Without the animation that has no object the call goes through; opaque again, the
    // mesh is drawn opaque.
    EXPECT_EQ(run("(g.removeComponent(b), 0)"), "value: 0");
    steps(1);
    EXPECT_EQ(run("g.setOpacity(1)"), "value: true");
    EXPECT_EQ(look->color(), red);
    EXPECT_FALSE(look->isBlendingEnabled());
    for (ZQPObjectImage* image : faceImages) EXPECT_FLOAT_EQ(image->alpha(), 1.0f);
}

// A placement may override the mesh's texture scale or offset for its own component: the
// override's changes reach the mesh, and the component model's own value, marked
// overridden, no longer does.
TEST_F(ZQMeshAnimationScriptTest, APlacementsTextureOverridesReachTheMesh) {
    std::shared_ptr<ZQModelEntityAsset> placed;
    for (const auto& child : sceneModel->children())
        if (child->name() == "Gadget") placed = ZQModelEntityAsset::castFrom(child);
    ASSERT_NE(placed, nullptr);
    std::shared_ptr<ZQModel> lookModel;
    for (const auto& child : asset->children())
        if (child->name() == "Look") lookModel = child;
    ASSERT_NE(lookModel, nullptr);
    const std::string scoped = "zq_" + std::to_string(lookModel->id()) + "_";
    ZQModelAsset described("Description");
    std::vector<ZQBaseAttribute*> describedOverrides = {new ZQAttributePoint(scoped + "Texture Scale", &described),
                                                         new ZQAttributePoint(scoped + "Texture Offset", &described)};
    zqtest::installKeys(zqtest::coreKeyNames({"overrides"}));
    zqtest::throughBytes(
        [&](ZQPackContext& c) {
            zqPackDescriptors(c, "overrides", describedOverrides, ZQScriptAttributeDescriptor::Form::kOverride);
        },
        [&](ZQPackContext& c) { placed->unpackAttributes(c); });
    ASSERT_EQ(placed->overrides().size(), 2u);
    auto* scale = static_cast<ZQAttributePoint*>(placed->overrides()[0]);
    auto* offset = static_cast<ZQAttributePoint*>(placed->overrides()[1]);
    scale->setValue(cocos2d::Vec2(2, 3), true);
    openWithGlobals();
    auto* look = component<ZQComponentAnimation3D>("Look");
    ASSERT_TRUE(look && look->programState());
    EXPECT_EQ(look->textureScale(), cocos2d::Vec2(2, 3)) << "built with the override";

    scale->setValue(cocos2d::Vec2(4, 5));
    offset->setValue(cocos2d::Vec2(0.25f, 0.5f));
    EXPECT_EQ(look->textureScale(), cocos2d::Vec2(4, 5));
    EXPECT_EQ(look->textureOffset(), cocos2d::Vec2(0.25f, 0.5f));
    auto* own = static_cast<ZQAttributePoint*>(lookModel->attribute("Texture Scale"));
    own->overridable = own->overridden = true;
    own->setValue(cocos2d::Vec2(7, 7));
    EXPECT_EQ(look->textureScale(), cocos2d::Vec2(4, 5)) << "the overridden model value is not the placement's";
    own->overridden = false;
    own->setValue(cocos2d::Vec2(8, 8));
    EXPECT_EQ(look->textureScale(), cocos2d::Vec2(8, 8)) << "not overridden, the model's own value counts";
}

TEST_F(ZQMeshAnimationScriptTest, GlobalDepthActsOnlyInAFlatEssentialScene) {
    sceneModel->exactAttribute<ZQAttributeBool>("Essential Mode")->setValue(true, true);
    sceneModel->exactAttribute<ZQAttributeBool>("2D Mode")->setValue(true, true);
    openWithGlobals();
    EXPECT_EQ(run("(m.setGlobalDepth(5), m.globalDepth())"), "value: 5");
    EXPECT_FLOAT_EQ(component<ZQComponentAnimation3D>("Look")->storedGlobalDepth(), -5.0f);
    EXPECT_EQ(run("(a.setGlobalDepth(-2.5), a.globalDepth())"), "value: -2.5");
    EXPECT_FLOAT_EQ(component<ZQComponentAnimation>("Face")->animationObject()->getGlobalZOrder(), 2.5f);
}

TEST_F(ZQMeshAnimationScriptTest, AnimationComponentKeepsItsValuesForItsObject) {
    openWithGlobals();
    auto* face = component<ZQComponentAnimation>("Face");
    ZQPAnimationObject* object = face->animationObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(run("a.setScale({x: 2, y: 3, z: 4})"), "value: undefined");
    EXPECT_FLOAT_EQ(object->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(object->getScaleY(), 3.0f);
    EXPECT_EQ(run("a.setPosition(1, 2, 3)"), "value: undefined");
    EXPECT_TRUE(near(object->getPosition3D(), Vec3(50, 100, 150)));
    EXPECT_EQ(run("a.setVisible(false)"), "value: undefined");
    EXPECT_FALSE(object->isVisible());
    EXPECT_TRUE(face->isEnabled());
    EXPECT_EQ(run("(a.setDepth(2.9), a.set3DMode(false), 0)"), "value: 0");
    EXPECT_EQ(object->getLocalZOrder(), 2);
    // A new animation gets a new object with the stored placement.
    EXPECT_EQ(run("(a.setAnimation(otherLook), 0)"), "value: 0");
    ASSERT_NE(face->animationObject(), nullptr);
    EXPECT_NE(face->animationObject(), object);
    EXPECT_EQ(face->animationObject()->model(), otherAnimation);
    EXPECT_FLOAT_EQ(face->animationObject()->getScaleY(), 3.0f);
}

// The node tree decides when an animation object goes; a script's wrapper of it then
// answers "null reference" instead of reaching a deleted object.
TEST_F(ZQMeshAnimationScriptTest, AnimationWrappersLetGoOfObjectsThatGo) {
    openWithGlobals();
    auto* face = component<ZQComponentAnimation>("Face");
    ZQPAnimationObject* object = face->animationObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(run("(f = brain.animation('Face'), f.setPosition(1, 2), f.setScale(2, 3, 'a'))"),
              "error: expecting number arguments");
    EXPECT_FLOAT_EQ(object->getPositionX(), 50.0f);
    EXPECT_FLOAT_EQ(object->getScaleX(), 2.0f) << "x and y are set before the third argument fails";
    EXPECT_FLOAT_EQ(object->getScaleY(), 3.0f);
    EXPECT_EQ(run("(f.setFrame(-1e20), f.setFrame(NaN), 0)"), "value: 0");

    // A new animation retires the object; it is deleted at the component's next step.
    EXPECT_EQ(run("(a.setAnimation(otherLook), f.position().x)"), "value: 1");
    steps(2);
    EXPECT_EQ(run("f.position()"), "error: null reference");
    EXPECT_EQ(run("f.setVisible(true)"), "error: null reference");
    EXPECT_EQ(run("f.play(1)"), "error: expecting 0 arguments") << "the count comes first";
    EXPECT_EQ(run("brain.animation('Face').rotation()"), "value: 0") << "a new wrapper names the new object";
}

TEST_F(ZQMeshAnimationScriptTest, TheConstructorShowsAnAnimationOnTheComponentsEntityUntilItGoes) {
    openWithGlobals();
    ZQEntityAssetCc* entity = gadget();
    EXPECT_EQ(run("(made = new Animation(a.animation(), brain), made.setPosition(0, 1), made.position().y)"),
              "value: 1");
    ZQPAnimationObject* shown = nullptr;
    for (cocos2d::Node* child : entity->getChildren())
        if (dynamic_cast<cocos2d::BillBoard*>(child))
            for (cocos2d::Node* inner : child->getChildren())
                if (auto* object = dynamic_cast<ZQPAnimationObject*>(inner)) shown = object;
    ASSERT_NE(shown, nullptr) << "in a billboard on the entity";
    EXPECT_EQ(shown->model(), faceAnimation);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(entity->getCameraMask(), 2);
    EXPECT_FLOAT_EQ(shown->getPositionY(), 50.0f);

    // A null model is refused with an exception the script can catch.
    EXPECT_EQ(run("new Animation(null, brain)"), "error: expecting AnimationModel and component arguments");

    EXPECT_EQ(run("g.remove()"), "value: true");
    steps(2);
    EXPECT_EQ(run("made.position()"), "error: null reference");
}

TEST_F(ZQMeshAnimationScriptTest, SubScenePlaysClipsOverStepsAndHangsEntitiesOnJoints) {
    openWithGlobals();
    auto* figure = component<ZQComponentSubScene>("Figure");
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(figure->sprite(), nullptr);
    EXPECT_EQ(run("(s.setPosition(1, 2, 3), 0)"), "value: 0");
    EXPECT_TRUE(near(figure->sprite()->getPosition3D(), Vec3(50, 100, 150)));

    EXPECT_EQ(run("(s.playAnimation(walk), s.animationTimeElapsed(walk))"), "value: 0");
    steps(30);
    EXPECT_EQ(run("(e = s.animationTimeElapsed(walk), e > 0.3 && e < 0.6)"), "value: true");
    EXPECT_EQ(run("(s.playAnimation(idle, true), s.animations().map(function (c) { return c.name(); }))"),
              "value: [\"walk\",\"idle\"]");
    // The walk ends; the next step of the component drops it, the looped idle plays on.
    steps(120);
    EXPECT_EQ(run("s.animations().map(function (c) { return c.name(); })"), "value: [\"idle\"]");
    EXPECT_EQ(run("[s.isAnimationPlaying(walk), s.animationTimeElapsed(walk)]"), "value: [false,-1]");
    EXPECT_EQ(run("(s.stopAnimation(idle), s.animations().length)"), "value: 0");

    EXPECT_EQ(run("s.attachEntity('arm', scene.findFirst('Crate'))"), "value: undefined");
    ZQEntityCc* crate = nullptr;
    for (ZQEntityCc* entity : world->entities())
        if (entity->getName() == "Crate") crate = entity;
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->getParent(), figure->sprite()->getAttachNode("arm"));

    // Once the component is gone its object names nothing; argument errors still come
    // first except for the colour's numbers, which are read after the receiver.
    EXPECT_EQ(run("g.remove()"), "value: true");
    steps(2);
    EXPECT_EQ(run("s.setColor(1, 2, 'x')"), "error: null reference");
    EXPECT_EQ(run("s.setColor(1, 2)"), "error: expecting 3 or 4 arguments - r,g,b,a[optional]");
    EXPECT_EQ(run("s.isAnimationPlaying(walk)"), "error: null reference");
    EXPECT_EQ(run("s.name()"), "error: null reference");
}

// A value that a reader refuses with its own report: that report goes to the log and the
// call fails with the native's text, not with the reader's pending one.
TEST_F(ZQMeshAnimationScriptTest, ReadersReportsAreLoggedAndTheNativesTextIsThrown) {
    openWithGlobals();
    clearLog();
    EXPECT_EQ(run("s.setRotationQuat({x: 0, y: 0, z: 0, w: NaN})"), "error: expecting 1 argument - Quat");
    EXPECT_TRUE(logged("[Quaternion] Error parsing arguments"));
    EXPECT_EQ(run("s.setJointRotationQuat('arm', 'q')"), "error: expecting 2 arguments - joint, Quat");
    clearLog();
    EXPECT_EQ(run("a.setPosition({get x() { throw new Error('no x here'); }})"), "error: expecting 1 Vec3 argument");
    EXPECT_TRUE(logged("no x here"));
    EXPECT_EQ(run("a.position()"), "value: {\"x\":0,\"y\":0,\"z\":0}") << "nothing changed";
}

}  // namespace
