#include "WindowTestSupport.h"

#include <algorithm>

#include "engine/2d/Camera.h"
#include "engine/2d/LabelBMFont.h"
#include "engine/2d/Menu.h"
#include "engine/2d/MenuItemSprite.h"
#include "engine/2d/Sprite.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"

using namespace cocos2d;
using namespace zqtest;

namespace {

struct Probe {
    int x, y;
    Color4B expected;
};

}  // namespace

class DrawingTest : public WindowTest {
protected:
    void expectPixels(const std::vector<Probe>& probes) {
        for (const Probe& p : probes) EXPECT_EQ(pixelAt(p.x, p.y), p.expected) << "at " << p.x << "," << p.y;
    }
    // "font.fnt": a white A (8 x 8, advance 9) and a white B (4 x 8, advance 6), both
    // one unit below the line's top, 10 units a line.
    std::string writeTestFont() {
        EXPECT_TRUE(writePng(asset("font.png"), 16, 8, [](int x, int) { return x < 12 ? kWhite : kClear; }));
        writeTextFile(asset("font.fnt"),
                      "info face=\"Test Font\" size=8\n"
                      "common lineHeight=10 base=8 scaleW=16 scaleH=8 pages=1\n"
                      "page id=0 file=\"font.png\"\n"
                      "chars count=2\n"
                      "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=1 xadvance=9 page=0 chnl=15\n"
                      "char id=66 x=8 y=0 width=4 height=8 xoffset=1 yoffset=1 xadvance=6 page=0 chnl=15\n");
        return asset("font.fnt");
    }
};

// An image file drawn by a sprite: placed by its centre, scaled, tinted, hidden at opacity 0.
TEST_F(DrawingTest, DrawsASpriteFromAnImageFile) {
    ASSERT_TRUE(writePng(asset("halves.png"), 8, 8, [](int x, int) { return x < 4 ? kRed : kBlue; }));
    ASSERT_TRUE(writePng(asset("white.png"), 4, 4, [](int, int) { return kWhite; }));
    Sprite* halves = Sprite::create(asset("halves.png"));
    ASSERT_NE(halves, nullptr);
    halves->setPosition(100, 100);
    halves->setScale(4.0f);
    scene->addChild(halves);
    Sprite* tinted = Sprite::create(asset("white.png"));
    tinted->setPosition(250, 100);
    tinted->setScale(5.0f);
    tinted->setColor(Color3B(0, 255, 0));
    scene->addChild(tinted);
    Sprite* hidden = Sprite::create(asset("white.png"));
    hidden->setPosition(250, 200);
    hidden->setScale(5.0f);
    hidden->setOpacity(0);
    scene->addChild(hidden);
    EXPECT_EQ(Sprite::create(asset("missing.png")), nullptr);

    drawFrame();
    expectPixels({{90, 100, kRedPixel}, {110, 100, kBluePixel}, {100, 125, kBlackPixel}, {125, 100, kBlackPixel},
                  {250, 100, kGreenPixel}, {250, 200, kBlackPixel}});
    EXPECT_EQ(director->getRenderer()->getDrawnQuads(), 2u);
}

// A panorama such as real games carry (6000 x 3000, red on the left, blue on the right) is
// one texture of the GL, read within the largest side the GL reports; drawn at a twentieth
// of its size, both halves show.
TEST_F(DrawingTest, DrawsAPanoramaAsOneTexture) {
    const int largest = director->getRenderer()->getBackend()->maxTextureSide();
    ASSERT_GE(largest, 1024) << "the GL's largest texture side was not read (every GL 3 takes 1024)";
    ASSERT_TRUE(writePngRows(asset("panorama.png"), 6000, 3000, [](int, uint8_t* rgba) {
        for (int x = 0; x < 6000; ++x) {
            const Rgba colour = x < 3000 ? kRed : kBlue;
            const uint8_t channels[4] = {colour.r, colour.g, colour.b, colour.a};
            std::copy(channels, channels + 4, rgba + 4 * x);
        }
    }));
    Sprite* panorama = Sprite::create(asset("panorama.png"));
    if (largest < 6000) {
        EXPECT_EQ(panorama, nullptr) << "a texture beyond the GL's largest side";
        return;
    }
    ASSERT_NE(panorama, nullptr);
    panorama->setPosition(160, 120);
    panorama->setScale(0.05f);
    scene->addChild(panorama);
    drawFrame();
    expectPixels({{100, 120, kRedPixel}, {220, 120, kBluePixel}, {160, 200, kBlackPixel}});
}

// Atlas frames by name, one stored a quarter turn clockwise, come out upright.
TEST_F(DrawingTest, DrawsAtlasFrames) {
    // 32 x 16 atlas: a green 8 x 8 frame at (0, 0); a rotated 8 x 4 frame at (16, 0) held
    // as 4 x 8, its left (red) half on top; white everywhere else to show stray sampling.
    ASSERT_TRUE(writePng(asset("atlas_ID3.png"), 32, 16, [](int x, int y) {
        if (x < 8 && y < 8) return kGreen;
        if (x >= 16 && x < 20 && y < 8) return y < 4 ? kRed : kBlue;
        return kWhite;
    }));
    writeTextFile(asset("atlas_ID3.plist"),
                  atlasPlist("atlas_ID3.png", 32, 16, {{"ZQModelSprite_ID1", 0, 0, 8, 8, false},
                                                      {"ZQModelSprite_ID2", 16, 0, 8, 4, true}}));
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(asset("atlas_ID3.plist"));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("ZQModelSprite_ID9"), nullptr);

    Sprite* square = Sprite::createWithSpriteFrameName("ZQModelSprite_ID1");
    Sprite* turned = Sprite::createWithSpriteFrameName("ZQModelSprite_ID2");
    ASSERT_NE(square, nullptr);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->getContentSize(), Size(8, 4));
    square->setPosition(60, 60);
    square->setScale(4.0f);
    turned->setPosition(200, 120);
    turned->setScale(4.0f);
    scene->addChild(square);
    scene->addChild(turned);

    drawFrame();
    expectPixels({{60, 60, kGreenPixel}, {48, 72, kGreenPixel}, {200 - 10, 120, kRedPixel},
                  {200 + 10, 120, kBluePixel}, {200, 120 + 12, kBlackPixel}});
    // Both frames share the atlas texture: one batch.
    EXPECT_EQ(director->getRenderer()->getDrawnBatches(), 1u);
}

// "AB" over "A", right-aligned, red, scale 4, lower-left corner at (20, 20).
TEST_F(DrawingTest, DrawsABitmapFontLabel) {
    const std::string font = writeTestFont();
    EXPECT_FALSE(LabelBMFont::create()->initWithString("0", asset("missing.fnt")));

    LabelBMFont* label = LabelBMFont::create();
    ASSERT_TRUE(label->initWithString("0", font, 0, TextHAlignment::LEFT, Vec2::ZERO));
    label->setString("AB\nA?");  // '?' has no glyph
    label->setAlignment(TextHAlignment::RIGHT);
    label->setColor(Color3B(255, 0, 0));
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(20, 20);
    label->setScale(4.0f);
    scene->addChild(label);
    EXPECT_EQ(label->getContentSize(), Size(15, 20));
    EXPECT_EQ(label->getGlyphSprites().size(), 3u);

    drawFrame();
    // Line 1: A over x 0..8, B over x 10..14, y 11..19; line 2: A over x 6..14, y 1..9
    // (label units; window = 20 + 4 * label).
    expectPixels({{36, 80, kRedPixel}, {56, 80, kBlackPixel}, {68, 80, kRedPixel}, {30, 40, kBlackPixel},
                  {60, 40, kRedPixel}, {36, 102, kBlackPixel}});

    label->setAlignment(TextHAlignment::LEFT);
    drawFrame();
    expectPixels({{30, 40, kRedPixel}, {68, 40, kBlackPixel}});
}

// A label drawn by a camera of its own (as screens draw their UI) shows the whole of a
// text that grew after the label took the camera's mask: the glyphs made for the longer
// text are drawn by the same camera, over the backdrop that camera draws, and by no other.
TEST_F(DrawingTest, ALabelShowsAllOfAGrowingTextThroughItsCamera) {
    constexpr auto kUiFlag = CameraFlag::USER2;
    constexpr auto kUiMask = static_cast<unsigned short>(kUiFlag);
    Camera* uiCamera = Camera::create();
    uiCamera->setCameraFlag(kUiFlag);
    uiCamera->setDepth(1);
    scene->addChild(uiCamera);
    ASSERT_TRUE(writePng(asset("white.png"), 4, 4, [](int, int) { return kWhite; }));
    Sprite* backdrop = Sprite::create(asset("white.png"));
    backdrop->setAnchorPoint(Vec2::ZERO);
    backdrop->setScale(80.0f);
    backdrop->setColor(Color3B(0, 0, 255));
    scene->addChild(backdrop, -1);

    LabelBMFont* label = LabelBMFont::create();
    ASSERT_TRUE(label->initWithString("A", writeTestFont()));
    label->setColor(Color3B(255, 0, 0));
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(20, 20);
    label->setScale(4.0f);
    scene->addChild(label);
    backdrop->setCameraMask(kUiMask, true);
    label->setCameraMask(kUiMask, true);

    // A over x 0..8, B over x 10..14, both over y 1..9 (label units; window = 20 + 4 * label).
    for (const char* text : {"AB", "ABAB"}) {
        SCOPED_TRACE(text);
        label->setString(text);
        drawFrame();
        expectPixels({{36, 40, kRedPixel}, {68, 40, kRedPixel}, {56, 40, kBluePixel}});
        if (std::string(text) == "ABAB") expectPixels({{104, 40, kRedPixel}, {128, 40, kRedPixel}});
        for (Sprite* glyph : label->getGlyphSprites()) EXPECT_EQ(glyph->getCameraMask(), kUiMask);
    }
    // The mask set on the label alone reaches its glyphs too.
    label->setCameraMask(static_cast<unsigned short>(CameraFlag::DEFAULT), false);
    for (Sprite* glyph : label->getGlyphSprites())
        EXPECT_EQ(glyph->getCameraMask(), static_cast<unsigned short>(CameraFlag::DEFAULT));
}

// A menu item shows its normal image, its selected image while touched, and activates.
TEST_F(DrawingTest, DrawsAMenuItemAndItsHighlight) {
    Image green, magenta;
    std::vector<uint8_t> g(40 * 20 * 4), m(40 * 20 * 4);
    for (size_t i = 0; i < g.size(); i += 4) {
        g[i + 1] = 255, g[i + 3] = 255;
        m[i] = 255, m[i + 2] = 255, m[i + 3] = 255;
    }
    green.initWithRawData(g.data(), 40, 20);
    magenta.initWithRawData(m.data(), 40, 20);
    TextureCache* cache = director->getTextureCache();
    int activations = 0;
    auto* item = MenuItemSprite::create(Sprite::createWithTexture(cache->addImage(&green, "button-normal")),
                                        Sprite::createWithTexture(cache->addImage(&magenta, "button-selected")),
                                        [&](Ref*) { ++activations; });
    item->setPosition(160, 120);
    Menu* menu = Menu::create(true);
    menu->setAnchorPoint(Vec2::ZERO);
    menu->setPosition(Vec2::ZERO);
    menu->addChild(item, 0);
    scene->addChild(menu, 0, 100);

    drawFrame();
    expectPixels({{160, 120, kGreenPixel}, {145, 115, kGreenPixel}, {185, 120, kBlackPixel}});
    view->handleTouchBegin(0, 160, 240 - 120);
    drawFrame();
    expectPixels({{160, 120, kMagentaPixel}});
    view->handleTouchEnd(0, 160, 240 - 120);
    drawFrame();
    expectPixels({{160, 120, kGreenPixel}});
    EXPECT_EQ(activations, 1);
}

// The design area is scaled onto the frame: a 160 x 120 design fills the 320 x 240 window.
TEST_F(DrawingTest, DesignResolutionScalesOntoTheFrame) {
    view->setDesignResolutionSize(160, 120, ResolutionPolicy::NO_BORDER);
    ASSERT_TRUE(writePng(asset("white.png"), 4, 4, [](int, int) { return kWhite; }));
    Sprite* corner = Sprite::create(asset("white.png"));
    corner->setAnchorPoint(Vec2::ZERO);
    corner->setPosition(150, 110);  // covers design 150..154, 110..114
    corner->setColor(Color3B(0, 0, 255));
    scene->addChild(corner);
    drawFrame();
    expectPixels({{304, 224, kBluePixel}, {296, 224, kBlackPixel}});
}

// One pass in several batches (texture or blend changes) drawn in global z order, not in
// the order of the scene; drawn again the same after other GL code changed the state the
// renderer had left (so nothing of one frame's state is trusted in the next).
TEST_F(DrawingTest, DrawsBatchesInGlobalZOrder) {
    ASSERT_TRUE(writePng(asset("red.png"), 4, 4, [](int, int) { return kRed; }));
    ASSERT_TRUE(writePng(asset("green.png"), 4, 4, [](int, int) { return kGreen; }));
    auto square = [&](const char* file, float x, float globalZ) {
        Sprite* sprite = Sprite::create(asset(file));
        sprite->setPosition(x, 60);
        sprite->setScale(10.0f);  // 40 x 40
        sprite->setGlobalZOrder(globalZ);
        scene->addChild(sprite);
        return sprite;
    };
    // Added top first; the first and the last batch share texture and blend.
    square("red.png", 110, 3);                                      // x 90..130
    square("green.png", 80, 2)->setBlendFunc(BlendFunc::ADDITIVE);  // x 60..100
    square("red.png", 60, 1);                                       // x 40..80
    const std::vector<Probe> expected = {{50, 60, kRedPixel},
                                         {70, 60, Color4B(255, 255, 0, 255)},  // green added to red
                                         {85, 60, kGreenPixel},
                                         {95, 60, kRedPixel},  // red over green
                                         {120, 60, kRedPixel},
                                         {140, 60, kBlackPixel}};
    drawFrame();
    expectPixels(expected);
    EXPECT_EQ(director->getRenderer()->getDrawnBatches(), 3u);

    glUseProgram(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ZERO);
    drawSceneAgain();
    expectPixels(expected);
}

// A pass of more quads than one draw call takes (16-bit indices): the quads past the
// first call's reach, and a batch that starts there, come out from their own data; so does
// a small pass drawn after it.
TEST_F(DrawingTest, DrawsMoreQuadsThanOneDrawCallTakes) {
    ASSERT_TRUE(writePng(asset("white.png"), 2, 2, [](int, int) { return kWhite; }));
    ASSERT_TRUE(writePng(asset("green.png"), 2, 2, [](int, int) { return kGreen; }));
    constexpr int kCrowd = 20000;
    std::vector<Sprite*> crowd;
    for (int i = 0; i < kCrowd; ++i) {
        Sprite* sprite = Sprite::create(asset("white.png"));
        sprite->setPosition(static_cast<float>(10 + i % 8), 10);  // a 2 x 2 heap near the corner
        sprite->setColor(Color3B(255, 0, 0));
        scene->addChild(sprite);
        crowd.push_back(sprite);
    }
    Sprite* last = crowd.back();  // quad 19999
    last->setPosition(100, 100);
    last->setScale(8.0f);
    last->setColor(Color3B(0, 0, 255));
    Sprite* after = Sprite::create(asset("green.png"));  // quad 20000, a batch of its own
    after->setPosition(200, 100);
    after->setScale(8.0f);
    scene->addChild(after);

    drawFrame();
    expectPixels({{100, 100, kBluePixel}, {200, 100, kGreenPixel}, {10, 10, kRedPixel}, {150, 150, kBlackPixel}});
    EXPECT_EQ(director->getRenderer()->getDrawnQuads(), static_cast<unsigned>(kCrowd + 1));
    EXPECT_EQ(director->getRenderer()->getDrawnBatches(), 2u);

    for (int i = 0; i < kCrowd - 1; ++i) crowd[static_cast<size_t>(i)]->removeFromParent();
    drawFrame();
    expectPixels({{100, 100, kBluePixel}, {200, 100, kGreenPixel}, {10, 10, kBlackPixel}});
    EXPECT_EQ(director->getRenderer()->getDrawnQuads(), 2u);
}
