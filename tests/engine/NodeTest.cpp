#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "EngineTestSupport.h"
#include "engine/2d/Camera.h"
#include "engine/2d/Layer.h"

using namespace cocos2d;
using zqtest::RecordingNode;

namespace {

class NodeTest : public zqtest::HeadlessEngineTest {
protected:
    RecordingNode* add(Node* parent, const std::string& name, int z) {
        auto* node = RecordingNode::create(name, &log);
        parent->addChild(node, z);
        return node;
    }
    std::vector<std::string> drawOnce() {
        log.clear();
        runFrames(1);
        return log;
    }
    std::vector<std::string> log;
};

using Names = std::vector<std::string>;

}  // namespace

// Children draw by local z, equal z in the order added, a parent between its negative
// and non-negative children; reordering counts as newly added among equals.
TEST_F(NodeTest, DrawsChildrenByLocalZThenArrival) {
    auto* root = add(scene, "root", 0);
    add(root, "b0", 0);
    add(root, "neg", -1);
    add(root, "a0", 0);
    add(root, "top", 5);
    EXPECT_EQ(drawOnce(), (Names{"neg", "root", "b0", "a0", "top"}));

    // Setting a z again makes the node the newest among its equals.
    root->getChildByName("b0")->setLocalZOrder(0);
    EXPECT_EQ(drawOnce(), (Names{"neg", "root", "a0", "b0", "top"}));
    EXPECT_EQ(root->getChildrenCount(), 4u);
}

TEST_F(NodeTest, FindsChildrenByTagAndName) {
    auto* menu = Node::create();
    scene->addChild(menu, 2000, 100);
    auto* named = Node::create();
    scene->addChild(named, 0, "screen");
    EXPECT_EQ(scene->getChildByTag(100), menu);
    EXPECT_EQ(menu->getLocalZOrder(), 2000);
    EXPECT_EQ(scene->getChildByName("screen"), named);
    EXPECT_EQ(scene->getChildByTag(7), nullptr);
    EXPECT_EQ(menu->getParent(), scene);
    EXPECT_EQ(menu->getScene(), scene);
}

// A node drawn early removes a sibling that comes later, and removes itself; neither the
// removed sibling nor a node added during the walk is drawn, and nothing freed is touched.
TEST_F(NodeTest, RemovalDuringAWalkIsSafe) {
    auto* first = add(scene, "first", 1);
    auto* victim = add(scene, "victim", 2);
    add(victim, "victim-child", 0);
    add(scene, "last", 3);
    first->onDraw = [this, victim](RecordingNode* self) {
        victim->removeFromParent();  // its only owner was the scene: deleted now or at its turn
        add(scene, "late", 4);
        self->removeFromParent();
    };
    EXPECT_EQ(drawOnce(), (Names{"first", "last"}));
    EXPECT_EQ(drawOnce(), (Names{"last", "late"}));
}

TEST_F(NodeTest, RemovalDuringUpdateOfAnotherNodeIsSafe) {
    auto* a = add(scene, "a", 0);
    auto* b = add(scene, "b", 0);
    int bUpdates = 0;
    a->schedule([this](float) { scene->removeChildByName("b"); }, "kill");
    b->schedule([&bUpdates](float) { ++bUpdates; }, "count");
    runFrames(3);
    EXPECT_EQ(bUpdates, 0);
    EXPECT_EQ(scene->getChildByName("b"), nullptr);
}

// A node that takes a sibling out of their parent as it goes, as a trail's owner does.
class SiblingRemover : public Node {
public:
    static SiblingRemover* create(Node* sibling) {
        auto* node = new SiblingRemover();
        node->_sibling = sibling;
        sibling->retain();
        node->autorelease();
        return node;
    }
    ~SiblingRemover() override {
        _sibling->removeFromParent();
        _sibling->release();
    }

private:
    Node* _sibling = nullptr;
};

// Sets its flag as it is deleted.
class Flagged : public Node {
public:
    static Flagged* create(bool* gone) {
        auto* node = new Flagged();
        node->_gone = gone;
        node->autorelease();
        return node;
    }
    ~Flagged() override { *_gone = true; }

private:
    bool* _gone = nullptr;
};

TEST_F(NodeTest, AChildGoingWithItsParentMayTakeASiblingOut) {
    bool siblingGone = false, lastGone = false;
    auto* parent = Node::create();
    parent->retain();
    auto* sibling = Flagged::create(&siblingGone);
    parent->addChild(sibling, 2);
    parent->addChild(SiblingRemover::create(sibling), 1);
    parent->addChild(Flagged::create(&lastGone), 3);
    runFrames(1);  // the autorelease pool lets go: the parent alone holds its children
    // The remover goes first and takes the sibling out of the dying parent; every child
    // is still deleted once.
    parent->release();
    EXPECT_TRUE(siblingGone);
    EXPECT_TRUE(lastGone);
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningScene) {
    auto* detached = Node::create();
    detached->retain();
    auto* child = Node::create();
    detached->addChild(child);
    EXPECT_FALSE(child->isRunning());
    scene->addChild(detached);
    EXPECT_TRUE(detached->isRunning());
    EXPECT_TRUE(child->isRunning());
    detached->removeFromParentAndCleanup(false);
    EXPECT_FALSE(child->isRunning());
    detached->release();
}

// Transform order: translate(position) * rotate * scale * translate(-anchor in points).
TEST_F(NodeTest, NodeToWorldUsesAnchorScaleAndRotation) {
    auto* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.0f);
    scene->addChild(parent);
    auto* child = Node::create();
    child->setContentSize(Size(20, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 0);
    child->setRotation(90);  // clockwise
    parent->addChild(child);

    struct Case { Vec2 local, world; };
    const Case cases[] = {
        {{10, 5}, {120, 50}},   // the anchor lands on the position
        {{20, 5}, {120, 30}},   // +x turns to -y
        {{10, 10}, {130, 50}},  // +y turns to +x
    };
    for (const Case& c : cases) {
        Vec2 w = child->convertToWorldSpace(c.local);
        EXPECT_NEAR(w.x, c.world.x, 1e-3f);
        EXPECT_NEAR(w.y, c.world.y, 1e-3f);
        Vec2 back = child->convertToNodeSpace(c.world);
        EXPECT_NEAR(back.x, c.local.x, 1e-3f);
        EXPECT_NEAR(back.y, c.local.y, 1e-3f);
    }
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 10, 1e-3f);
    EXPECT_NEAR(box.size.height, 20, 1e-3f);
}

// A quaternion set on a node is what its angles then answer; a 2D turn afterwards keeps
// the quaternion's turns about X and Y.
TEST_F(NodeTest, AnglesFollowTheQuaternionSetLast) {
    auto* node = Node::create();
    node->setRotation3D(Vec3(5, 6, 7));
    node->setRotationQuat(Quaternion::fromEulerDegrees(Vec3(10, 20, 30)));
    EXPECT_NEAR(node->getRotation3D().x, 10.0f, 1e-3f);
    EXPECT_NEAR(node->getRotation3D().y, 20.0f, 1e-3f);
    EXPECT_NEAR(node->getRotation(), 30.0f, 1e-3f);
    node->setRotation(45);
    EXPECT_NEAR(node->getRotation3D().x, 10.0f, 1e-3f);
    EXPECT_NEAR(node->getRotation3D().y, 20.0f, 1e-3f);
    EXPECT_EQ(node->getRotation(), 45.0f);
    const Quaternion expected = Quaternion::fromEulerDegrees(Vec3(10, 20, 45));
    EXPECT_NEAR(std::fabs(node->getRotationQuat().dot(expected)), 1.0f, 1e-6f);
    // Angles the node had before a quaternion came take effect again.
    node->setRotation3D(Vec3(0, 0, 45));
    node->setRotationQuat(Quaternion::fromEulerDegrees(Vec3(0, 0, 90)));
    EXPECT_NEAR(node->convertToWorldSpace(Vec2(10, 0)).y, -10.0f, 1e-3f);
    node->setRotation3D(Vec3(0, 0, 45));
    EXPECT_NEAR(std::fabs(node->getRotationQuat().dot(Quaternion::fromEulerDegrees(Vec3(0, 0, 45)))), 1.0f, 1e-6f);
    EXPECT_NEAR(node->convertToWorldSpace(Vec2(10, 0)).y, -10.0f * std::sqrt(0.5f), 1e-3f);
}

// A node holds a 2D angle only as the very angle its turn was last made from: a caller may
// leave out setting that angle again, and no other.
TEST_F(NodeTest, HoldsOnlyTheAngleItsTurnWasMadeFrom) {
    struct Case {
        const char* what;
        void (*prepare)(Node*);
        float asked;
        bool holds;
    };
    const Case cases[] = {
        {"a new node, never turned", [](Node*) {}, 0.0f, false},
        {"turned to 30", [](Node* n) { n->setRotation(30.0f); }, 30.0f, true},
        {"turned to 30, asked a near angle", [](Node* n) { n->setRotation(30.0f); }, std::nextafter(30.0f, 31.0f), false},
        {"turned to 0, asked -0", [](Node* n) { n->setRotation(0.0f); }, -0.0f, false},
        {"turned by angles in 3D", [](Node* n) { n->setRotation3D(Vec3(5, 6, 7)); }, 7.0f, true},
        {"turned by a quaternion", [](Node* n) { n->setRotationQuat(Quaternion::fromEulerDegrees(Vec3(0, 0, 30))); },
         30.0f, false},
        {"a quaternion, its angles read back",
         [](Node* n) {
             n->setRotationQuat(Quaternion::fromEulerDegrees(Vec3(0, 0, 30)));
             (void)n->getRotation();
         },
         30.0f, false},
        {"a quaternion, then an angle",
         [](Node* n) {
             n->setRotationQuat(Quaternion::fromEulerDegrees(Vec3(10, 0, 30)));
             n->setRotation(45.0f);
         },
         45.0f, true},
    };
    for (const Case& c : cases) {
        auto* node = Node::create();
        c.prepare(node);
        EXPECT_EQ(node->holdsRotationAngle(c.asked), c.holds) << c.what;
        if (!c.holds) continue;
        // Where it holds, setting the angle again leaves the turn exactly as it was.
        const Quaternion before = node->getRotationQuat();
        const Vec3 angles = node->getRotation3D();
        node->setRotation(c.asked);
        EXPECT_EQ(std::memcmp(&before, &node->getRotationQuat(), sizeof(Quaternion)), 0) << c.what;
        EXPECT_EQ(std::memcmp(&angles, &node->getRotation3D(), sizeof(Vec3)), 0) << c.what;
    }
}

// A node moved under a new parent keeps its place on screen when it carries the transform
// from its old place into the new parent's space as its additional transform.
TEST_F(NodeTest, AdditionalTransformKeepsAReparentedNodeInPlace) {
    auto* a = Node::create();
    a->setPosition(200, 100);
    a->setRotation(30);
    a->setScale(2.0f, 0.5f);
    scene->addChild(a);
    auto* b = Node::create();
    b->setPosition(50, 60);
    b->setRotation(-45);
    b->setScale(1.5f);
    scene->addChild(b);
    const Vec2 probes[] = {{0, 0}, {10, 0}, {0, 10}, {-7, 3}};
    std::vector<Vec2> before;
    for (const Vec2& p : probes) before.push_back(b->convertToWorldSpace(p));

    const AffineTransform t =
        AffineTransformConcat(b->getNodeToWorldAffineTransform(), AffineTransformInvert(a->getNodeToWorldAffineTransform()));
    b->retain();
    b->removeFromParentAndCleanup(false);
    b->setPosition(0, 0);
    b->setRotation(0);
    b->setScale(1.0f);
    a->addChild(b);
    b->release();
    b->setAdditionalTransform(t);
    for (size_t i = 0; i < before.size(); ++i) {
        const Vec2 after = b->convertToWorldSpace(probes[i]);
        EXPECT_NEAR(after.x, before[i].x, 1e-3f);
        EXPECT_NEAR(after.y, before[i].y, 1e-3f);
    }
    // The node's own moves act in its parent's space, the carried transform inside them.
    b->setPosition(10, 0);
    const Vec2 moved = b->convertToWorldSpace(Vec2::ZERO);
    const Vec2 expected = a->convertToWorldSpace(t.applyToPoint(Vec2::ZERO) + Vec2(10, 0));
    EXPECT_NEAR(moved.x, expected.x, 1e-3f);
    EXPECT_NEAR(moved.y, expected.y, 1e-3f);
    b->clearAdditionalTransform();
    EXPECT_NEAR(b->getNodeToParentAffineTransform().tx, 10.0f, 1e-4f);
}

// The engine calls setParent as a node joins and leaves a parent, so subclasses can follow.
TEST_F(NodeTest, SetParentIsCalledOnJoiningAndLeaving) {
    struct Watching : Node {
        std::vector<Node*> parents;
        void setParent(Node* parent) override {
            Node::setParent(parent);
            parents.push_back(parent);
        }
    };
    auto* child = new Watching();
    child->autorelease();
    auto* parent = Node::create();
    scene->addChild(parent);
    parent->addChild(child);
    parent->removeChild(child);
    ASSERT_EQ(child->parents.size(), 2u);
    EXPECT_EQ(child->parents[0], parent);
    EXPECT_EQ(child->parents[1], nullptr);
}

TEST_F(NodeTest, LayerCoversTheDesignAreaFromItsLowerLeft) {
    auto* layer = Layer::create();
    layer->setPosition(10, 20);
    scene->addChild(layer);
    EXPECT_EQ(layer->getContentSize(), Size(480, 320));
    Vec2 corner = layer->convertToWorldSpace(Vec2::ZERO);
    EXPECT_NEAR(corner.x, 10, 1e-4f);
    EXPECT_NEAR(corner.y, 20, 1e-4f);
}

// Cameras draw in depth order; each draws only the nodes whose mask has its flag.
TEST_F(NodeTest, CameraMaskSelectsTheCamerasThatDraw) {
    auto* world = add(scene, "world", 0);
    auto* ui = add(scene, "ui", 0);
    add(ui, "ui-child", 0);
    ui->setCameraMask(static_cast<unsigned short>(CameraFlag::USER2));
    auto* uiCamera = Camera::createOrthographic(0, 480, 0, 320, -1000, 1000);
    uiCamera->setCameraFlag(CameraFlag::USER2);
    uiCamera->setDepth(100);
    scene->addChild(uiCamera);
    EXPECT_EQ(drawOnce(), (Names{"world", "ui", "ui-child"}));

    world->setCameraMask(static_cast<unsigned short>(CameraFlag::USER2) | 1);
    EXPECT_EQ(drawOnce(), (Names{"world", "world", "ui", "ui-child"}));
    uiCamera->removeFromParent();
    EXPECT_EQ(drawOnce(), (Names{"world"}));
}

TEST_F(NodeTest, OpacityAndColourCascadeWhenEnabled) {
    auto* parent = Node::create();
    auto* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
    EXPECT_EQ(child->getColor(), Color3B::WHITE);
}

TEST_F(NodeTest, UserObjectIsRetainedAndUserDataIsNot) {
    auto* node = Node::create();
    auto* holder = Node::create();
    node->setUserObject(holder);
    int data = 5;
    node->setUserData(&data);
    EXPECT_EQ(holder->getReferenceCount(), 2u);
    node->setUserObject(nullptr);
    EXPECT_EQ(holder->getReferenceCount(), 1u);
    EXPECT_EQ(node->getUserData(), &data);
}

TEST_F(NodeTest, ReplacedSceneExitsAtTheNextFrame) {
    auto* child = Node::create();
    scene->addChild(child);
    auto* next = Scene::create();
    director->replaceScene(next);
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_TRUE(child->isRunning());
    runFrames(1);
    EXPECT_EQ(director->getRunningScene(), next);
    EXPECT_TRUE(next->isRunning());
}
