#include <mutex>

#include "WindowTestSupport.h"
#include "common/ZQLog.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/ccShaders.h"

using namespace cocos2d;
using namespace zqtest;

namespace {

// A fragment stage for the engine's textured-colour vertex stage, tinted by a uniform.
const char* const kTintFragment = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_shadeColor;
void main() { gl_FragColor = texture2D(CC_Texture0, v_texCoord) * v_fragmentColor * u_shadeColor; }
)";

// A rectangle (x0, y0) .. (x1, y1) in the current model-view's space, drawn as a fan with
// the built-in position-colour program: texture (null: white) times `color`.
void drawRect(float x0, float y0, float x1, float y1, const Color4F& color, const Texture2D* texture = nullptr) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR);
    ASSERT_NE(program, nullptr);
    program->use();
    program->setUniformsForBuiltins();
    program->setUniformLocationWith4f(program->getUniformLocation("u_color"), color.r, color.g, color.b, color.a);
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->bindTexture(texture);
    const float positions[] = {x0, y0, x1, y0, x1, y1, x0, y1};
    const float texCoords[] = {0, 0, 1, 0, 1, 1, 0, 1};
    const StreamAttribute attributes[] = {{GLProgram::VERTEX_ATTRIB_POSITION, 2, positions},
                                          {GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, texCoords}};
    renderer->drawStream(PrimitiveType::TRIANGLE_FAN, attributes, 2, 4);
    renderer->addDrawnBatches(1);
}

// A node that draws a rectangle in its own space through the draw hook.
class RectNode : public Node {
public:
    static RectNode* create(float width, float height, const Color4F& color, Texture2D* texture = nullptr) {
        auto* node = new RectNode();
        node->init();
        node->_size = Size(width, height);
        node->_color = color;
        node->_texture = texture;
        if (texture) texture->retain();
        node->setDrawHookEnabled(true);
        node->autorelease();
        return node;
    }
    ~RectNode() override {
        if (_texture) _texture->release();
    }
    void draw() override { drawRect(0, 0, _size.width, _size.height, _color, _texture); }

private:
    Size _size;
    Color4F _color;
    Texture2D* _texture = nullptr;
};

// A node that queues a custom command of its own at its global z.
class CommandNode : public Node {
public:
    static CommandNode* create(std::function<void()> func) {
        auto* node = new CommandNode();
        node->init();
        node->_func = std::move(func);
        node->autorelease();
        return node;
    }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override {
        _command.init(_globalZOrder, transform, flags);
        _command.func = _func;
        renderer->addCommand(&_command);
    }

private:
    CustomCommand _command;
    std::function<void()> _func;
};

}  // namespace

class EffectsDrawingTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        zqSetLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex);
            log.push_back(line);
        });
    }
    void TearDown() override {
        zqSetLogSink(nullptr);
        WindowTest::TearDown();
    }
    void expectPixels(const std::vector<std::pair<Vec2, Color4B>>& probes) {
        for (const auto& p : probes)
            EXPECT_EQ(pixelAt(static_cast<int>(p.first.x), static_cast<int>(p.first.y)), p.second)
                << "at " << p.first.x << "," << p.first.y;
    }
    bool logged(const std::string& text) {
        std::lock_guard<std::mutex> lock(logMutex);
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // rows from the top
    Texture2D* texture(int width, int height, const std::function<Rgba(int x, int y)>& pixel) {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgba p = pixel(x, y);
                rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
            }
        auto* t = new Texture2D();
        t->initWithData(rgba.data(), width, height);
        t->autorelease();
        return t;
    }
    Texture2D* white() {
        return texture(4, 4, [](int, int) { return kWhite; });
    }
    Sprite* square(Texture2D* t, float x, float y, float side) {
        Sprite* s = Sprite::createWithTexture(t);
        s->setPosition(x, y);
        s->setScale(side / static_cast<float>(t->getPixelsWide()));
        scene->addChild(s);
        return s;
    }

    std::mutex logMutex;
    std::vector<std::string> log;
};

// A program from source draws a sprite (its uniform set on the program, or kept in a state
// of its own), and the built-in position-colour program draws a fan of streamed vertices:
// texture times "u_color".
TEST_F(EffectsDrawingTest, AProgramFromSourceDraws) {
    GLProgram* tint = GLProgram::createWithByteArrays(ccPositionTextureA8Color_vert, kTintFragment);
    ASSERT_NE(tint, nullptr);
    // As a mirror sets its shade: on the program, once.
    tint->use();
    tint->setUniformLocationWith4f(tint->getUniformLocation("u_shadeColor"), 0, 0, 1, 1);
    square(white(), 40, 200, 40)->setGLProgram(tint);
    // A uniform lives in its program: a state of its own needs a program of its own.
    GLProgram* shade = GLProgram::createWithByteArrays(ccPositionTextureA8Color_vert, kTintFragment);
    ASSERT_NE(shade, nullptr);
    GLProgramState* green = GLProgramState::create(shade);
    green->setUniformVec4("u_shadeColor", Vec4(0, 1, 0, 1));
    square(white(), 100, 200, 40)->setGLProgramState(green);
    square(white(), 160, 200, 40);

    Texture2D* halves = texture(8, 2, [](int x, int) { return x < 4 ? kRed : kBlue; });
    RectNode* fan = RectNode::create(80, 40, Color4F(1, 0, 0, 1), halves);
    fan->setPosition(200, 60);
    scene->addChild(fan);

    drawFrame();
    expectPixels({{{40, 200}, kBluePixel},
                  {{100, 200}, kGreenPixel},
                  {{160, 200}, kWhitePixel},
                  {{220, 80}, kRedPixel},     // red half times red
                  {{260, 80}, kBlackPixel},   // blue half times red
                  {{200 - 5, 80}, kBlackPixel}});
}

// A program that does not compile or link is logged and never used: the sprite given it
// keeps the built-in program and draws as before.
TEST_F(EffectsDrawingTest, AProgramThatDoesNotBuildIsLoggedAndTheSpriteFallsBack) {
    struct Case {
        const char* vertex;
        const char* fragment;
        const char* logLine;
    };
    const char* mismatchedVertex = R"(
attribute vec4 a_position;
varying vec2 v_shade;
void main() { gl_Position = CC_MVPMatrix * a_position; v_shade = vec2(1.0); }
)";
    const char* mismatchedFragment = R"(
varying vec3 v_shade;
void main() { gl_FragColor = vec4(v_shade, 1.0); }
)";
    const Case cases[] = {
        {ccPositionTextureA8Color_vert, "void main() { gl_FragColor = no_such_thing; }",
         "[GLProgram] the fragment shader does not compile"},
        {mismatchedVertex, mismatchedFragment, "[GLProgram] the program does not link"},
    };
    Sprite* sprite = square(white(), 160, 120, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine);
        log.clear();
        EXPECT_EQ(GLProgram::createWithByteArrays(c.vertex, c.fragment), nullptr);
        EXPECT_TRUE(logged(c.logLine));
        auto* broken = new GLProgram();
        broken->initWithByteArrays(c.vertex, c.fragment);
        EXPECT_FALSE(broken->link());
        sprite->setGLProgram(broken);
        EXPECT_EQ(sprite->getGLProgramState(), nullptr);
        broken->release();
        drawFrame();
        expectPixels({{{160, 120}, kWhitePixel}});
    }
}

// A render texture captures what is drawn between begin and end, through the model-view
// matrix, and shows it upright on its sprite, or upside down with a y scale of -1. What is
// drawn after the capture lands on the window as usual (binding and viewport restored).
TEST_F(EffectsDrawingTest, ARenderTextureCapturesAndShowsWhatWasDrawn) {
    RenderTexture* target = RenderTexture::create(64, 32);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(RenderTexture::create(RenderTexture::MAX_SIZE + 1, 8), nullptr);
    RenderTexture* largest = RenderTexture::create(RenderTexture::MAX_SIZE, RenderTexture::MAX_SIZE);
    EXPECT_NE(largest, nullptr);

    // 64 x 32, red above green, at world (100, 50) .. (164, 82).
    Sprite* source = Sprite::createWithTexture(texture(64, 32, [](int, int y) { return y < 16 ? kRed : kGreen; }));
    source->setAnchorPoint(Vec2::ZERO);
    source->setPosition(100, 50);
    source->retain();
    struct CaptureNode : Node {
        RenderTexture* target;
        Sprite* source;
        bool showSource = true;
        void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t flags) override {
            target->beginWithClear(0, 0, 0, 0);
            Director::getInstance()->multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW,
                                                    Mat4(1, 0, 0, -100, 0, 1, 0, -50, 0, 0, 1, 0, 0, 0, 0, 1));
            if (showSource) source->visit(renderer, parentTransform, flags);
            target->end();
        }
    };
    auto* capturing = new CaptureNode();
    capturing->init();
    capturing->target = target;
    capturing->source = source;
    scene->addChild(capturing);
    capturing->release();
    target->setPosition(160, 120);
    scene->addChild(target);
    square(texture(2, 2, [](int, int) { return kBlue; }), 300, 220, 20);  // after the capture

    drawFrame();
    expectPixels({{{160, 128}, kRedPixel},
                  {{160, 112}, kGreenPixel},
                  {{160 - 40, 120}, kBlackPixel},
                  {{132, 66}, kBlackPixel},  // the source itself is only in the texture
                  {{300, 220}, kBluePixel}});

    target->setScaleY(-1);
    drawFrame();
    expectPixels({{{160, 128}, kGreenPixel}, {{160, 112}, kRedPixel}});

    // Cleared on every capture: nothing captured, nothing shown.
    capturing->showSource = false;
    drawFrame();
    expectPixels({{{160, 128}, kBlackPixel}, {{160, 112}, kBlackPixel}, {{300, 220}, kBluePixel}});
    source->release();
}

// Custom commands and draw hooks are drawn among the sprites by global z: a green rectangle
// at z 1 covers the red sprite (z 0) and lies under the blue one (z 2); a magenta one at
// z -1 lies under all. The sprites share a texture: the command splits their batch.
TEST_F(EffectsDrawingTest, CustomCommandsInterleaveWithSpritesByGlobalZ) {
    Texture2D* shared = white();
    Sprite* red = square(shared, 80, 120, 40);  // x 60..100
    red->setColor(Color3B(255, 0, 0));
    Sprite* blue = square(shared, 140, 120, 40);  // x 120..160
    blue->setColor(Color3B(0, 0, 255));
    blue->setGlobalZOrder(2);
    CommandNode* green = CommandNode::create([] { drawRect(80, 100, 140, 140, Color4F(0, 1, 0, 1)); });
    green->setGlobalZOrder(1);
    scene->addChild(green);
    RectNode* magenta = RectNode::create(140, 20, Color4F(1, 0, 1, 1));
    magenta->setPosition(40, 110);  // x 40..180, y 110..130
    magenta->setGlobalZOrder(-1);
    scene->addChild(magenta);

    drawFrame();
    expectPixels({{{50, 120}, kMagentaPixel},
                  {{70, 120}, kRedPixel},
                  {{90, 120}, kGreenPixel},
                  {{110, 120}, kGreenPixel},
                  {{130, 120}, kBluePixel},
                  {{150, 120}, kBluePixel},
                  {{170, 120}, kMagentaPixel},
                  {{110, 135}, kGreenPixel},
                  {{50, 135}, kBlackPixel}});
    // Two quad batches and the two rectangles the commands reported.
    EXPECT_EQ(director->getRenderer()->getDrawnBatches(), 4u);
}
