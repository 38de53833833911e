#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <filesystem>

#include "EngineTestSupport.h"
#include "RecordingBackend.h"
#include "TempFolder.h"
#include "common/ZQLog.h"
#include "engine/2d/BMFontConfiguration.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/3d/NodeData.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "tests/engine/support/AssetWriter.h"

using namespace cocos2d;

namespace {

// Headless: textures keep their sizes without GL storage, and everything but the drawing
// itself works.
class SpriteTest : public zqtest::HeadlessEngineTest {
protected:
    zqtest::TempFolder folder;
};

}  // namespace

TEST_F(SpriteTest, TextureCacheFindsFilesByFullPathAndOthersByKey) {
    std::string path = folder.file("image.png");
    ASSERT_TRUE(zqtest::writePng(path, 6, 3, [](int, int) { return zqtest::Rgba{1, 2, 3, 255}; }));
    TextureCache* cache = director->getTextureCache();
    EXPECT_EQ(cache->getTextureForKey(path), nullptr);
    Texture2D* texture = cache->addImage(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache->addImage(path), texture);
    EXPECT_EQ(cache->getTextureForKey(path), texture);
    EXPECT_EQ(texture->getContentSize(), Size(6, 3));
    EXPECT_FALSE(texture->hasMipmaps());
    texture->setTexParameters({0x2601, 0x2601, 0x2901, 0x2901});
    EXPECT_EQ(texture->getTexParameters().wrapS, 0x2901u);
    EXPECT_EQ(cache->addImage(folder.file("missing.png")), nullptr);
    folder.write("broken.png", "not an image");
    EXPECT_EQ(cache->addImage(folder.file("broken.png")), nullptr);

    // A generated 2 x 2 opaque white texture under a key of its own.
    const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    Image image;
    ASSERT_TRUE(image.initWithRawData(white, 2, 2));
    Texture2D* dummy = cache->addImage(&image, "dummy-white");
    EXPECT_EQ(cache->getTextureForKey("dummy-white"), dummy);
    Sprite* sprite = Sprite::createWithTexture(dummy);
    EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

// Only a picture where nothing stands is passed over without a line: one that is there but
// cannot be read is named with its cause, once however often it is asked for.
TEST_F(SpriteTest, TextureCacheNamesAPictureThatIsThereButCannotBeRead) {
    namespace fs = std::filesystem;
    ASSERT_TRUE(zqtest::writePng(folder.file("image.png"), 2, 2, [](int, int) { return zqtest::Rgba{1, 2, 3, 255}; }));
    fs::create_directory(folder.file("folder.png"));
    ASSERT_EQ(::mkfifo(folder.file("pipe.png").c_str(), 0600), 0);
    fs::create_symlink("gone.png", folder.file("dangling.png"));
    fs::create_symlink("loop.png", folder.file("loop.png"));
    const std::string notRegular = " is not a regular file (a folder, a pipe or a device stands in its place)";
    struct Case {
        const char* name;
        bool loads;
        std::string cause;  // after the name in the line; empty: no line
    };
    const Case cases[] = {
        {"image.png", true, ""},
        {"absent.png", false, ""},
        {"dangling.png", false, ""},
        {"loop.png", false, " cannot be read: Too many levels of symbolic links"},
        {"folder.png", false, notRegular},
        {"pipe.png", false, notRegular},
        {"image.png/below.png", false, " cannot be read: " + folder.file("image.png") + " is not a folder"},
    };
    std::vector<std::string> log;
    zqSetLogSink([&log](const std::string& line) { log.push_back(line); });
    TextureCache* cache = director->getTextureCache();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        const std::string path = folder.file(c.name);
        EXPECT_EQ(cache->addImage(path) != nullptr, c.loads);
        EXPECT_EQ(cache->addImage(path) != nullptr, c.loads);
        const std::vector<std::string> expected =
            c.cause.empty() ? std::vector<std::string>{}
                            : std::vector<std::string>{"[TextureCache] picture not loaded: " + path + c.cause};
        EXPECT_EQ(log, expected);
    }
    zqSetLogSink(nullptr);
}

namespace {

// Keeps the rows each texture was given, as the backend receives them.
class PixelKeepingBackend : public zqtest::RecordingBackend {
public:
    TextureHandle createTexture(int width, int height, const uint8_t* rgba) override {
        given.emplace_back(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        return RecordingBackend::createTexture(width, height, rgba);
    }
    std::vector<std::vector<uint8_t>> given;
};

}  // namespace

// However the texture gets its picture (from a file, whose pixels it takes over, or from an
// image it copies, which stays as it was), the backend receives the rows bottom first. Odd
// and even heights, as rows swap in pairs around the middle one.
TEST_F(SpriteTest, TexturesHandTheBackendRowsBottomFirst) {
    auto backend = std::make_shared<PixelKeepingBackend>();
    director->getRenderer()->setBackend(backend);
    auto pattern = [](int x, int y) { return zqtest::Rgba{uint8_t(x * 30), uint8_t(y * 50), uint8_t(x + y), 200}; };
    for (const int height : {1, 4, 5}) {
        SCOPED_TRACE(height);
        const std::string path = folder.file("rows" + std::to_string(height) + ".png");
        ASSERT_TRUE(zqtest::writePng(path, 3, height, pattern));
        std::vector<uint8_t> expected;
        for (int y = height - 1; y >= 0; --y)
            for (int x = 0; x < 3; ++x) {
                const zqtest::Rgba pixel = pattern(x, y);
                expected.insert(expected.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
            }
        backend->given.clear();
        Texture2D* fromFile = director->getTextureCache()->addImage(path);
        ASSERT_NE(fromFile, nullptr);
        EXPECT_EQ(fromFile->getContentSize(), Size(3, static_cast<float>(height)));
        Image image;
        ASSERT_TRUE(image.initWithImageFile(path));
        const std::vector<uint8_t> before(image.getData(), image.getData() + 3 * height * 4);
        ASSERT_NE(director->getTextureCache()->addImage(&image, "copied" + std::to_string(height)), nullptr);
        EXPECT_EQ(std::vector<uint8_t>(image.getData(), image.getData() + 3 * height * 4), before);
        ASSERT_EQ(backend->given.size(), 2u);
        EXPECT_EQ(backend->given[0], expected);
        EXPECT_EQ(backend->given[1], expected);
    }
}

// A file decoded ahead reads as it would have on demand, and only once: a later load of the
// same file decodes it anew, as it is then.
TEST(ImageDecodedAhead, ReadsAsOnDemandAndOnlyOnce) {
    zqtest::TempFolder folder;
    const std::string path = folder.file("splash.png"), broken = folder.write("broken.png", "not an image");
    auto pattern = [](int x, int y) { return zqtest::Rgba{uint8_t(x * 40), uint8_t(y * 60), 7, uint8_t(100 + x)}; };
    ASSERT_TRUE(zqtest::writePng(path, 5, 3, pattern));
    Image onDemand;
    ASSERT_TRUE(onDemand.initWithImageFile(path));

    Image::decodeAhead(path);
    Image::decodeAhead(broken);
    Image::decodeAhead(folder.file("missing.png"));
    Image ahead;
    ASSERT_TRUE(ahead.initWithImageFile(path));
    EXPECT_EQ(ahead.getWidth(), 5);
    EXPECT_EQ(ahead.getHeight(), 3);
    EXPECT_EQ(ahead.hasAlpha(), onDemand.hasAlpha());
    EXPECT_EQ(std::vector<uint8_t>(ahead.getData(), ahead.getData() + 5 * 3 * 4),
              std::vector<uint8_t>(onDemand.getData(), onDemand.getData() + 5 * 3 * 4));
    EXPECT_FALSE(Image().initWithImageFile(broken));
    EXPECT_FALSE(Image().initWithImageFile(folder.file("missing.png")));

    ASSERT_TRUE(zqtest::writePng(path, 2, 2, pattern));
    Image changed;
    ASSERT_TRUE(changed.initWithImageFile(path));
    EXPECT_EQ(changed.getWidth(), 2);
}

// Trimmed frames keep their untrimmed size; the missing ones give no sprite.
TEST_F(SpriteTest, AtlasFramesKeepTheirGeometry) {
    ASSERT_TRUE(zqtest::writePng(folder.file("atlas_ID5.png"), 32, 32, [](int, int) { return zqtest::Rgba{}; }));
    folder.write("atlas_ID5.plist",
                 zqtest::atlasPlist("atlas_ID5.png", 32, 32, {{"ZQModelSprite_ID1", 0, 0, 10, 6, false},
                                                             {"ZQModelSprite_ID2", 16, 0, 12, 4, true}}));
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(folder.file("atlas_ID5.plist"));
    SpriteFrame* turned = frames->getSpriteFrameByName("ZQModelSprite_ID2");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getRect(), Rect(16, 0, 12, 4));
    EXPECT_EQ(turned->getOriginalSize(), Size(12, 4));
    Sprite* sprite = Sprite::createWithSpriteFrameName("ZQModelSprite_ID1");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 6));
    sprite->setSpriteFrame(turned);
    EXPECT_EQ(sprite->getContentSize(), Size(12, 4));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("ZQModelSprite_ID3"), nullptr);
    EXPECT_EQ(Sprite::create(folder.file("Default.png")), nullptr);

    folder.write("bad.plist", "<plist><dict><key>frames</key><string>x</string></dict></plist>");
    frames->addSpriteFramesWithFile(folder.file("bad.plist"));
    frames->addSpriteFramesWithFile(folder.file("none.plist"));
    EXPECT_EQ(frames->getSpriteFrameByName("x"), nullptr);
}

TEST(NodeData, OwnsItsChildren) {
    auto* root = new NodeData();
    root->id = "root";
    auto* child = new NodeData();
    child->id = "hip";
    Mat4::createTranslation(0, 50, 0, &child->transform);
    child->children.push_back(new NodeData());
    root->children.push_back(child);
    EXPECT_EQ(root->children[0]->transform.getTranslation(), Vec3(0, 50, 0));
    delete root;  // the leak checker of sanitizer builds sees the children go too
}

