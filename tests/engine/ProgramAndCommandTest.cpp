#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "EngineTestSupport.h"
#include "RecordingBackend.h"
#include "common/ZQLog.h"
#include "engine/2d/Camera.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/ccShaders.h"

using namespace cocos2d;

namespace {

const char* const kTintFragment = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_shadeColor;
void main() { gl_FragColor = texture2D(CC_Texture0, v_texCoord) * v_fragmentColor * u_shadeColor; }
)";

// Headless, drawing recorded. Log lines are collected.
class ProgramAndCommandTest : public zqtest::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        backend = zqtest::RecordingBackend::install();
        zqSetLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex);
            log.push_back(line);
        });
    }
    void TearDown() override {
        zqSetLogSink(nullptr);
        HeadlessEngineTest::TearDown();
    }
    bool logged(const std::string& text) {
        std::lock_guard<std::mutex> lock(logMutex);
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    Sprite* sprite(Texture2D* texture, float x, float z) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(x, 50);
        s->setGlobalZOrder(z);
        scene->addChild(s);
        return s;
    }
    Texture2D* texture(int side) {
        auto* t = new Texture2D();
        t->initWithSize(side, side);
        t->autorelease();
        return t;
    }

    std::shared_ptr<zqtest::RecordingBackend> backend;
    std::mutex logMutex;
    std::vector<std::string> log;
};

// A node whose draw hook writes into the recorder and notes the Director's matrices.
class HookNode : public Node {
public:
    static HookNode* create(zqtest::RecordingBackend* backend) {
        auto* node = new HookNode();
        node->init();
        node->_backend = backend;
        node->setDrawHookEnabled(true);
        node->autorelease();
        return node;
    }
    void draw() override {
        Director* director = Director::getInstance();
        projection = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        modelView = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
        _backend->events.push_back("hook");
        director->getRenderer()->addDrawnBatches(1);
    }
    Mat4 projection, modelView;

private:
    zqtest::RecordingBackend* _backend = nullptr;
};

}  // namespace

// A program that does not build is logged and never used: no program from the factory, the
// cache refuses it, a sprite keeps what it had.
TEST_F(ProgramAndCommandTest, AProgramThatDoesNotBuildFallsBack) {
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* builtin = cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR);
    ASSERT_NE(builtin, nullptr);
    EXPECT_TRUE(builtin->isLinked());
    EXPECT_EQ(cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR), builtin);
    EXPECT_NE(cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR), nullptr);
    EXPECT_EQ(cache->getGLProgram("no such program"), nullptr);

    GLProgram* good = GLProgram::createWithByteArrays(ccPositionTextureA8Color_vert, kTintFragment);
    ASSERT_NE(good, nullptr);
    Sprite* mirror = sprite(texture(4), 10, 0);
    mirror->setGLProgram(good);
    ASSERT_NE(mirror->getGLProgramState(), nullptr);

    struct Case {
        const char* vertex;
        const char* fragment;
        const char* reason;
    };
    for (const Case& c : {Case{ccPositionTextureA8Color_vert, "not a shader", "the fragment shader does not compile"},
                          Case{"", kTintFragment, "the vertex shader has no source"}}) {
        log.clear();
        EXPECT_EQ(GLProgram::createWithByteArrays(c.vertex, c.fragment), nullptr);
        EXPECT_TRUE(logged(c.reason)) << c.reason;

        auto* broken = new GLProgram();
        EXPECT_FALSE(broken->initWithByteArrays(c.vertex, c.fragment));
        broken->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::VERTEX_ATTRIB_POSITION);
        EXPECT_FALSE(broken->link());
        broken->updateUniforms();
        broken->use();
        EXPECT_FALSE(broken->isLinked());
        EXPECT_EQ(broken->getUniformLocation("u_shadeColor"), -1);

        cache->addGLProgram(broken, "broken");
        EXPECT_EQ(cache->getGLProgram("broken"), nullptr);
        EXPECT_TRUE(logged("program broken is not usable"));
        EXPECT_EQ(GLProgramState::create(broken), nullptr);

        GLProgramState* before = mirror->getGLProgramState();
        mirror->setGLProgram(broken);
        EXPECT_EQ(mirror->getGLProgramState(), before);
        EXPECT_TRUE(logged("[Sprite] the program did not build"));
        broken->release();
    }
    // The built-in programs themselves are still there.
    EXPECT_EQ(cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR), builtin);
}

// Sprites with a program go through the quad batches with its state: one batch per run of
// equal texture, blend and state.
TEST_F(ProgramAndCommandTest, SpritesWithAProgramBatchByTheirState) {
    GLProgram* program = GLProgram::createWithByteArrays(ccPositionTextureA8Color_vert, kTintFragment);
    ASSERT_NE(program, nullptr);
    Texture2D* atlas = texture(8);
    Sprite* a = sprite(atlas, 10, 0);
    Sprite* b = sprite(atlas, 20, 0);
    sprite(atlas, 30, 0);
    Sprite* d = sprite(atlas, 40, 0);
    a->setGLProgram(program);
    b->setGLProgram(program);  // the program's shared state: same batch as a
    d->setGLProgramState(GLProgramState::create(program));
    EXPECT_EQ(a->getGLProgramState(), b->getGLProgramState());
    EXPECT_NE(a->getGLProgramState(), d->getGLProgramState());

    director->mainLoop(zqtest::kFrame);
    ASSERT_EQ(backend->batches.size(), 3u);
    EXPECT_EQ(backend->batches[0].program, program->getProgram());
    EXPECT_EQ(backend->batches[0].quads.size(), 2u);
    EXPECT_EQ(backend->batches[1].program, 0u);
    EXPECT_EQ(backend->batches[2].program, program->getProgram());

    a->setGLProgram(nullptr);
    EXPECT_EQ(a->getGLProgramState(), nullptr);
}

// A program's users share one state. A program built by a caller for its own use (as a
// mirror builds its shader each time its screen opens) goes, with its state, once its last
// user is gone, however many times it was shared; one held by the cache under a name keeps
// its state as long as the cache holds the program, and a program replaced under its name
// goes with the users it still has.
TEST_F(ProgramAndCommandTest, AProgramAndItsSharedStateGoWithTheirLastUser) {
    auto isDeleted = [this](uint32_t handle) {
        return std::count(backend->deletedPrograms.begin(), backend->deletedPrograms.end(), handle) == 1;
    };
    for (int screen = 0; screen < 3; ++screen) {
        // The sprites hold their texture: it goes with the last of them, as the program does.
        Texture2D* atlas = texture(8);
        GLProgram* own = GLProgram::createWithByteArrays(ccPositionTextureA8Color_vert, kTintFragment);
        ASSERT_NE(own, nullptr);
        const uint32_t handle = own->getProgram();
        Sprite* a = sprite(atlas, 10, 0);
        Sprite* b = sprite(atlas, 20, 0);
        a->setGLProgram(own);
        b->setGLProgram(own);
        EXPECT_EQ(a->getGLProgramState(), b->getGLProgramState());
        runFrames(2);
        EXPECT_FALSE(isDeleted(handle)) << "screen " << screen;
        EXPECT_EQ(backend->batches.size(), 1u) << "screen " << screen;
        a->removeFromParent();
        runFrames(1);
        EXPECT_FALSE(isDeleted(handle)) << "screen " << screen;
        b->removeFromParent();
        runFrames(1);
        EXPECT_TRUE(isDeleted(handle)) << "screen " << screen;
    }

    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* first = GLProgram::createWithByteArrays(ccPositionTextureA8Color_vert, kTintFragment);
    ASSERT_NE(first, nullptr);
    cache->addGLProgram(first, "tint");
    GLProgramState* named = GLProgramState::getOrCreateWithGLProgramName("tint");
    ASSERT_NE(named, nullptr);
    named->setUniformInt("u_level", 3);
    runFrames(2);  // nobody but the cache holds it now
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName("tint"), named);
    EXPECT_EQ(named->getUniformInt("u_level"), 3);
    cache->addGLProgram(first, "tint");  // the same program again: nothing is replaced
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName("tint"), named);

    Sprite* user = sprite(texture(8), 10, 0);
    user->setGLProgram(first);
    EXPECT_EQ(user->getGLProgramState(), named);
    const uint32_t firstHandle = first->getProgram();
    GLProgram* second = GLProgram::createWithByteArrays(ccPositionTextureA8Color_vert, kTintFragment);
    ASSERT_NE(second, nullptr);
    cache->addGLProgram(second, "tint");
    EXPECT_NE(GLProgramState::getOrCreateWithGLProgramName("tint"), named);
    runFrames(1);
    EXPECT_FALSE(isDeleted(firstHandle)) << "its user still draws with it";
    EXPECT_EQ(user->getGLProgram(), first);
    user->removeFromParent();
    runFrames(1);
    EXPECT_TRUE(isDeleted(firstHandle));
    EXPECT_FALSE(isDeleted(second->getProgram()));
}

// Custom commands and draw hooks take their place among the quads by global z (equal z:
// the order of adding), splitting batches; the hook runs with the pass's view-projection
// and its node's world transform as the Director's matrices; what they report counts.
TEST_F(ProgramAndCommandTest, CustomCommandsTakeTheirPlaceByGlobalZ) {
    Texture2D* atlas = texture(8);
    sprite(atlas, 10, 2);
    sprite(atlas, 20, 0);
    CustomCommand command;
    struct CommandNode : Node {
        CustomCommand* command = nullptr;
        zqtest::RecordingBackend* backend = nullptr;
        void draw(Renderer* renderer, const Mat4& transform, uint32_t) override {
            command->init(0, transform, 0);
            command->func = [this] { backend->events.push_back("custom"); };
            renderer->addCommand(command);
        }
    };
    auto* commandNode = new CommandNode();
    commandNode->init();
    commandNode->command = &command;
    commandNode->backend = backend.get();
    scene->addChild(commandNode);
    commandNode->release();
    sprite(atlas, 30, 0);  // same z as the command, added after it

    Node* holder = Node::create();
    holder->setPosition(100, 0);
    scene->addChild(holder);
    HookNode* hook = HookNode::create(backend.get());
    hook->setPosition(30, 40);
    hook->setGlobalZOrder(-1);
    holder->addChild(hook);

    director->mainLoop(zqtest::kFrame);
    // The z-2 sprite joins the last z-0 one: same texture, same blend.
    EXPECT_EQ(backend->events, (std::vector<std::string>{"hook", "quads 1", "custom", "quads 2"}));
    EXPECT_EQ(hook->projection, scene->getCameras().front()->getViewProjectionMatrix());
    EXPECT_EQ(hook->modelView.getTranslation(), Vec3(130, 40, 0));
    // The Director's matrices are back as they were.
    EXPECT_TRUE(director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW).isIdentity());
    EXPECT_EQ(director->getRenderer()->getDrawnBatches(), 3u);  // two of quads, one reported

    // Without the hook enabled the node draws nothing.
    hook->setDrawHookEnabled(false);
    director->mainLoop(zqtest::kFrame);
    EXPECT_EQ(backend->events, (std::vector<std::string>{"quads 1", "custom", "quads 2"}));
}

// A capture inside a pass is drawn into its target at end(), before the pass around it,
// through the Director's model-view matrix as it stands at end(); the matrix is restored.
TEST_F(ProgramAndCommandTest, ACaptureIsDrawnIntoItsTargetBeforeThePassAroundIt) {
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, RenderTexture::MAX_SIZE + 1), nullptr);
    RenderTexture* target = RenderTexture::create(64, 32);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getSprite()->getContentSize(), Size(64, 32));

    Texture2D* atlas = texture(8);
    Sprite* captured = Sprite::createWithTexture(atlas);
    captured->setPosition(110, 60);
    captured->retain();
    struct CapturingNode : Node {
        RenderTexture* target = nullptr;
        Sprite* captured = nullptr;
        void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t flags) override {
            target->beginWithClear(0, 0, 0, 0);
            Director::getInstance()->multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW,
                                                    Mat4(1, 0, 0, -100, 0, 1, 0, -50, 0, 0, 1, 0, 0, 0, 0, 1));
            captured->visit(renderer, parentTransform, flags);
            target->end();
        }
    };
    sprite(atlas, 10, 0);
    auto* capturing = new CapturingNode();
    capturing->init();
    capturing->target = target;
    capturing->captured = captured;
    scene->addChild(capturing);
    capturing->release();
    sprite(texture(8), 20, 0);

    director->mainLoop(zqtest::kFrame);
    EXPECT_EQ(backend->events,
              (std::vector<std::string>{"target 64x32", "quads 1", "target end", "quads 1", "quads 1"}));
    // World (110, 60) is (10, 10) in the texture: clip coordinates (-1 + 20/64, -1 + 20/32).
    const Vec3 clip = backend->batches[0].viewProjection.transformPoint(Vec3(110, 60, 0));
    EXPECT_NEAR(clip.x, -1.0f + 20.0f / 64.0f, 1e-5f);
    EXPECT_NEAR(clip.y, -1.0f + 20.0f / 32.0f, 1e-5f);
    EXPECT_EQ(backend->batches[1].viewProjection, scene->getCameras().front()->getViewProjectionMatrix());
    EXPECT_TRUE(director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW).isIdentity());
    captured->release();
}
