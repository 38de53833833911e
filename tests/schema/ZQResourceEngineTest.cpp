/*
 * Checks that font, sprite and sprite container models turn files on disk into engine labels,
 * textures, sprites and animations. The fixture moves the process into a temporary folder and
 * starts a headless director, so the models' relative paths lead to files the test has just
 * written. A test writes its files first and asks the model afterwards, because the texture cache
 * keeps what it has loaded. Where rows of a table load pictures, they take fresh sprite ids so
 * that one row cannot find the texture of another. Log output is checked through logLines, which
 * is cleared shortly before the calls under test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>

#include "ZQResourceTestBase.h"
#include "engine/2d/LabelBMFont.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/TempFolder.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQModelAtlas.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelSpriteContainer.h"
#include "tests/engine/support/AssetWriter.h"

namespace {

// The number is repeated by hand in the page name atlas_ID900.png that addAtlas writes into the
// plist, so the two must change together.
constexpr int kAtlasId = 900;
constexpr int kFirstAtlasSprite = 101;  // sprites 101 to 104 are in the atlas
// addAtlas makes no frame for this id. The container tables write the same id out as 199.
constexpr int kSpriteOutsideAtlas = 199;

// The resource models' engine objects in a headless engine, from files the test writes
// into a "data" folder under a fresh working folder.
class ZQResourceEngineTest : public ZQResourceTestBase {
protected:
    // The order matters: the old working folder is noted before it is left, and the data folders
    // exist before the engine starts.
    void SetUp() override {
        ZQResourceTestBase::SetUp();
        ASSERT_NE(getcwd(m_savedFolder, sizeof m_savedFolder), nullptr);
        // The models build paths such as data/images/..., relative to the working folder, so this
        // step makes them land in the temporary folder.
        ASSERT_EQ(chdir(m_folder.path().c_str()), 0);
        // The parent "data" comes first because mkdir does not create missing parents.
        for (const char* folder : {"data", "data/fonts", "data/images", "data/effects", "data/atlases"})
            ::mkdir(folder, 0755);
        director = cocos2d::Director::getInstance();
        director->setOpenGLView(cocos2d::GLView::createHeadless("test", cocos2d::Rect(0, 0, 480, 320)));
        scene = cocos2d::Scene::create();
        director->runWithScene(scene);
        // Steps the loop once by a sixtieth of a second, so a test body starts after a first frame
        // and not with a scene just handed over.
        director->mainLoop(1.0f / 60);
    }
    // Dropping the frame cache keeps atlas frames of one test from being found by the next, which
    // reuses the same frame names. The process returns to its old folder here, while m_folder
    // still exists, since members are destroyed after TearDown.
    void TearDown() override {
        director->purgeDirector();
        cocos2d::SpriteFrameCache::destroyInstance();
        EXPECT_EQ(chdir(m_savedFolder), 0);
        ZQResourceTestBase::TearDown();
    }

    // File paths and the frame name follow from the id, so two calls with the same id give two
    // separate models that name the same files and the same atlas frame. addAtlas relies on this
    // to learn the frame names.
    std::shared_ptr<ZQModelSprite> sprite(int id) {
        auto model = ZQModelSprite::create();
        model->setId(id);
        return model;
    }
    // An atlas page holding four 8 x 8 frames of sprites 101 to 104, added to the cache.
    void addAtlas() {
        // Returns void because the ASSERT macros leave the function with a plain return.
        auto atlas = ZQModelAtlas::create();
        atlas->setId(kAtlasId);
        ASSERT_TRUE(zqtest::writePng(atlas->filePath(), 32, 8, [](int, int) { return zqtest::Rgba{9, 9, 9, 255}; }));
        std::vector<zqtest::AtlasFrame> frames;
        // Frames stand side by side across the 32 pixel page. Sprite 102 has i = 1 and so starts
        // at x = 8, which gives the rectangle (8, 0, 8, 8) expected in
        // SpritesComeFromTheirAtlasFrame.
        for (int i = 0; i < 4; ++i)
            frames.push_back({sprite(kFirstAtlasSprite + i)->frameName(), 8 * i, 0, 8, 8, false});
        zqtest::writeTextFile(atlas->plistFilePath(), zqtest::atlasPlist("atlas_ID900.png", 32, 8, frames));
        // The plist is read from disk here, so it has to be written before this call.
        cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas->plistFilePath());
    }
    // The order of the ids is the order of the frames. An id without an atlas frame is accepted
    // here, and the tests use that to see how the container treats it.
    std::shared_ptr<ZQModelSpriteContainer> containerOf(const std::vector<int>& spriteIds) {
        auto container = ZQModelSpriteContainer::create();
        for (int id : spriteIds) container->addChild(sprite(id));
        return container;
    }
    // Writes a square of a single colour. The side is what tests read back, as the texture's pixel
    // width, to tell which file was loaded.
    static bool writeImage(const std::string& path, int side) {
        return zqtest::writePng(path, side, side, [](int, int) { return zqtest::Rgba{1, 2, 3, 255}; });
    }

    cocos2d::Director* director = nullptr;
    cocos2d::Scene* scene = nullptr;

private:
    // As a member it exists before SetUp enters the folder and lasts until TearDown has left it.
    zqtest::TempFolder m_folder;
    char m_savedFolder[PATH_MAX] = {};
};

TEST_F(ZQResourceEngineTest, AFontMakesALeftAlignedLabelShowingZero) {
    auto font = ZQModelFont::create();
    font->setId(7);
    // The page lies beside the font file, which names it without a folder, and its side of 8
    // matches scaleW and scaleH below.
    ASSERT_TRUE(writeImage("data/fonts/page.png", 8));
    // The font has a single glyph, id 48, the character code of "0". The label's starting text
    // therefore needs one glyph sprite.
    zqtest::writeTextFile(font->filePath(),
                          "info face=\"Digits\" size=8\n"
                          "common lineHeight=10 base=8 scaleW=8 scaleH=8 pages=1\n"
                          "page id=0 file=\"page.png\"\n"
                          "chars count=1\n"
                          "char id=48 x=0 y=0 width=6 height=8 xoffset=0 yoffset=1 xadvance=7 page=0 chnl=15\n");
    cocos2d::LabelBMFont* label = font->createLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "0");
    EXPECT_EQ(label->getGlyphSprites().size(), 1u);
    EXPECT_EQ(label->getAlignment(), cocos2d::TextHAlignment::LEFT);
    // Anchored at the middle of its left edge, the label keeps its left end in place when a longer
    // number is shown.
    EXPECT_EQ(label->getAnchorPoint(), cocos2d::Vec2(0, 0.5f));
    // The label comes back outside the scene, so placing it is up to the caller.
    EXPECT_EQ(label->getParent(), nullptr);

    // The same model is asked twice, first with no file and then with a file that does not parse.
    // Both give null and not an empty label.
    auto missing = ZQModelFont::create();
    missing->setId(8);
    EXPECT_EQ(missing->createLabel(), nullptr);
    zqtest::writeTextFile(missing->filePath(), "not a font");
    EXPECT_EQ(missing->createLabel(), nullptr);
}

TEST_F(ZQResourceEngineTest, SpritesComeFromTheirAtlasFrame) {
    addAtlas();
    auto inAtlas = sprite(kFirstAtlasSprite + 1);
    cocos2d::Sprite* engineSprite = inAtlas->createSprite();
    ASSERT_NE(engineSprite, nullptr);
    EXPECT_EQ(engineSprite->getAnchorPoint(), cocos2d::Vec2(0.5f, 0.5f));
    // Compares the frame objects themselves and not just their rectangles.
    EXPECT_EQ(engineSprite->getSpriteFrame(), inAtlas->spriteFrame());
    // Two null frames would pass the comparison above, so this check gives it its worth and guards
    // the dereference below.
    ASSERT_NE(inAtlas->spriteFrame(), nullptr);
    EXPECT_EQ(inAtlas->spriteFrame()->getRect(), cocos2d::Rect(8, 0, 8, 8));

    // Sprite 199 has neither an atlas frame nor a picture file in this test.
    EXPECT_EQ(sprite(kSpriteOutsideAtlas)->createSprite(), nullptr);
    EXPECT_EQ(sprite(kSpriteOutsideAtlas)->spriteFrame(), nullptr);
}

// The effects image wins over the plain one; what is loaded tiles with linear filtering.
TEST_F(ZQResourceEngineTest, TexturesPreferTheEffectsImage) {
    const struct {
        const char* what;
        bool effects;
        bool image;
        int expectedSide;  // 4: the effects image, 2: the plain image, 0: none
    } rows[] = {
        {"both files", true, true, 4},
        {"the plain image only", false, true, 2},
        {"the effects image only", true, false, 4},
        {"neither", false, false, 0},
    };
    // Raised before use, so the rows run with ids 301 to 304 and none meets a file or cached
    // texture of an earlier row.
    int id = 300;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto model = sprite(++id);
        if (row.effects) {
            ASSERT_TRUE(writeImage(model->effectsFilePath(), 4));
        }
        if (row.image) {
            ASSERT_TRUE(writeImage(model->filePath(), 2));
        }
        cocos2d::Texture2D* texture = model->texture();
        if (row.expectedSide == 0) {
            EXPECT_EQ(texture, nullptr);
            continue;
        }
        ASSERT_NE(texture, nullptr);
        // The width tells which file was read: 4 for the effects image, 2 for the plain one.
        EXPECT_EQ(texture->getPixelsWide(), row.expectedSide);
        const cocos2d::TexParams& params = texture->getTexParameters();
        // The expected minifying filter depends on whether the texture has mipmaps; the magnifying
        // filter and the two wrap modes do not.
        EXPECT_EQ(params.minFilter, texture->hasMipmaps() ? 0x2703u : 0x2601u);
        EXPECT_EQ(params.magFilter, 0x2601u);
        EXPECT_EQ(params.wrapS, 0x2901u);
        EXPECT_EQ(params.wrapT, 0x2901u);

        // Files changed since do not matter: the second time comes from the cache.
        if (row.effects) {
            ASSERT_TRUE(writeImage(model->effectsFilePath(), 8));
        }
        if (row.image) {
            ASSERT_TRUE(writeImage(model->filePath(), 8));
        }
        // The pointer alone would not reveal a reload into the same texture object. The width
        // would, because the rewritten files have side 8.
        EXPECT_EQ(model->texture(), texture);
        EXPECT_EQ(texture->getPixelsWide(), row.expectedSide);
    }
}

// A sprite's picture (of particles, trails, ribbons, grounds, path shapes, mesh sprites)
// where nothing stands is passed over without a line; one that is there but cannot be read
// is named once with its cause, however often the picture is asked for. An effects picture
// that cannot be read gives way to the plain one, as a missing one does.
TEST_F(ZQResourceEngineTest, ASpritesPictureThatIsThereButCannotBeReadIsNamedOnce) {
    namespace fs = std::filesystem;
    const std::string notRegular = " is not a regular file (a folder, a pipe or a device stands in its place)";
    struct Case {
        const char* name;
        // Puts the case's obstacle, or a good picture, at the given path. The loop has made both
        // picture folders anew and empty by then, apart from the plain picture under an effects
        // one.
        std::function<void(const std::string& path)> make;
        // Whether the picture at the path itself can be loaded; with an effects picture that
        // cannot, a texture still comes back from the plain file.
        bool loads;
        std::string cause;  // after the picture's name in the line; empty: no line
    };
    // A link to a missing target counts as nothing there and leaves no line, while a link that
    // points to itself is an entry that fails to open and is named with the system's error text.
    const Case cases[] = {
        {"a picture", [](const std::string& path) { ASSERT_TRUE(writeImage(path, 4)); }, true, ""},
        {"no entry", [](const std::string&) {}, false, ""},
        {"a link that leads nowhere", [](const std::string& path) { fs::create_symlink("gone.png", path); }, false,
         ""},
        {"a link loop", [](const std::string& path) { fs::create_symlink(fs::path(path).filename(), path); }, false,
         " cannot be read: Too many levels of symbolic links"},
        {"a folder", [](const std::string& path) { fs::create_directory(path); }, false, notRegular},
        {"a named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, false,
         notRegular},
        {"a file in its folder's place",
         [](const std::string& path) {
             // The folder has to go before a file can take its name. The picture's path then runs
             // through something that is not a folder.
             fs::remove_all(fs::path(path).parent_path());
             zqtest::writeTextFile(fs::path(path).parent_path(), "a file");
         },
         false, " cannot be read: {folder} is not a folder"},
    };
    // The seven cases run twice and use ids 501 to 514. A fresh id per turn matters because both a
    // cached texture and the record of a picture already named would otherwise carry over.
    int id = 500;
    for (const bool effects : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(effects ? "the effects picture: " : "the plain picture: ") + c.name);
            auto model = sprite(++id);
            const std::string path = effects ? model->effectsFilePath() : model->filePath();
            // The last case leaves a plain file where the folder was. remove_all clears a file as
            // well as a folder, so the next turn can create the folder again.
            for (const char* folder : {"data/images", "data/effects"}) {
                fs::remove_all(folder);
                fs::create_directory(folder);
            }
            // The plain picture under an effects one shows whether the effects one gave way.
            if (effects) {
                ASSERT_TRUE(writeImage(model->filePath(), 2));
            }
            c.make(path);
            // Cleared after the files are in place, so that just the three asks below can add
            // lines.
            logLines.clear();
            // Asking three times would give three lines if the failure were not remembered.
            for (int ask = 0; ask < 3; ++ask) {
                cocos2d::Texture2D* texture = model->texture();
                // For the folder case, an effects picture gives 2, the side of the plain file
                // behind it, while a plain picture gives 0, which stands for a null texture.
                const int side = c.loads ? 4 : effects ? 2 : 0;
                EXPECT_EQ(texture ? texture->getPixelsWide() : 0, side);
            }
            std::string cause = c.cause;
            const std::string folderMark = "{folder}";
            // The folder differs between the two passes, so the table holds a mark that is filled
            // in here, for example with data/effects.
            if (cause.find(folderMark) != std::string::npos)
                cause.replace(cause.find(folderMark), folderMark.size(), fs::path(path).parent_path().string());
            // The line names the picture that failed. When the effects picture gives way, the
            // plain one loads without adding a line of its own.
            const std::vector<std::string> expected =
                cause.empty() ? std::vector<std::string>{}
                              : std::vector<std::string>{"[TextureCache] picture not loaded: " + path + cause};
            EXPECT_EQ(logLines, expected);
        }
    }
}

TEST_F(ZQResourceEngineTest, ACachedTextureIsReturnedAsItIs) {
    auto model = sprite(400);
    ASSERT_TRUE(writeImage(model->filePath(), 2));
    // Loading through the cache under the model's own path stands for a picture some other code
    // loaded first.
    cocos2d::Texture2D* cached = cocos2d::TextureCache::sharedTextureCache()->addImage(model->filePath());
    ASSERT_NE(cached, nullptr);
    // These values differ from what the model sets on textures it loads itself, so a second pass
    // over the parameters would show.
    cached->setTexParameters({0x2600, 0x2600, 0x812F, 0x812F});
    EXPECT_EQ(model->texture(), cached);
    EXPECT_EQ(cached->getTexParameters().wrapS, 0x812Fu);
}

TEST_F(ZQResourceEngineTest, ContainersRunTheirFramesAsATaggedAnimation) {
    addAtlas();
    // The delay per frame is a thirtieth of a second divided by speed times factor. Speed 2 with
    // factor 0.5 gives 1/30, and speed 2 with factor 1 gives 1/60.
    const struct {
        const char* what;
        std::vector<int> frames;
        float speed;
        float factor;
        bool loop;
        size_t animatedFrames;  // 0: a still sprite without action
        float delay;
    } rows[] = {
        {"one frame", {101}, 1, 1, true, 0, 0},
        {"three frames", {101, 102, 103}, 1, 1, true, 3, 1.0f / 30},
        {"double speed at a fifth", {101, 102, 103}, 2, 0.5f, true, 3, 1.0f / 30},
        {"double speed", {101, 102, 103}, 2, 1, true, 3, 1.0f / 60},
        {"played once", {101, 102}, 1, 1, false, 2, 1.0f / 30},
        {"a frame outside the atlas is left out", {101, 199, 103}, 1, 1, true, 2, 1.0f / 30},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto container = containerOf(row.frames);
        container->exactAttribute<ZQAttributeFloat>("Animation Speed")->setValue(row.speed);
        cocos2d::Sprite* engineSprite = container->getSprite(row.factor, row.loop);
        ASSERT_NE(engineSprite, nullptr);
        // The sprite shows the first frame from the start, which also holds for the still sprite
        // of a single frame.
        EXPECT_EQ(engineSprite->getSpriteFrame(), container->frames().front()->spriteFrame());
        cocos2d::Action* action = engineSprite->getActionByTag(ZQModelSpriteContainer::kFrameAnimationTag);
        // A single frame gets no action even though its row asks for a loop, so there is nothing
        // further to inspect.
        if (row.animatedFrames == 0) {
            EXPECT_EQ(engineSprite->getNumberOfRunningActions(), 0u);
            continue;
        }
        ASSERT_NE(action, nullptr);
        cocos2d::Animate* animate = nullptr;
        // The loop flag decides the type of the outer action; the Animate with the frames is
        // inside it in both cases.
        if (row.loop) {
            auto* forever = dynamic_cast<cocos2d::RepeatForever*>(action);
            ASSERT_NE(forever, nullptr);
            animate = dynamic_cast<cocos2d::Animate*>(forever->getInnerAction());
        } else {
            auto* once = dynamic_cast<cocos2d::Repeat*>(action);
            ASSERT_NE(once, nullptr);
            animate = dynamic_cast<cocos2d::Animate*>(once->getInnerAction());
            // The durations agree just for a single repetition; two would double the outer one.
            EXPECT_FLOAT_EQ(once->getDuration(), animate->getDuration()) << "one repetition";
        }
        ASSERT_NE(animate, nullptr);
        // For the frames 101, 199 and 103 this is 2, since 199 has no atlas frame and is dropped
        // without failing the whole animation.
        EXPECT_EQ(animate->getAnimation()->getFrames().size(), row.animatedFrames);
        EXPECT_FLOAT_EQ(animate->getAnimation()->getDelayPerUnit(), row.delay);
    }
}

TEST_F(ZQResourceEngineTest, FramesAndTexturesByIndex) {
    addAtlas();
    auto container = containerOf({101, 102, 103, 104});
    // With four frames, index 5 wraps to 5 % 4 = 1.
    EXPECT_EQ(container->getSpriteFrame(5), container->frames()[1]->spriteFrame()) << "wrapped";
    EXPECT_NE(container->getSpriteFrame(5), nullptr);
    // The picture is written for frame 1, the very frame that a wrapped index 5 would reach. A
    // null texture for index 5 therefore shows that getTexture does not wrap.
    ASSERT_TRUE(writeImage(container->frames()[1]->filePath(), 2));
    EXPECT_NE(container->getTexture(1), nullptr);
    EXPECT_EQ(container->getTexture(5), nullptr) << "not wrapped";
}

TEST_F(ZQResourceEngineTest, ContainersWithoutUsableFramesGiveNothingAndSaySo) {
    addAtlas();
    // The first frame decides whether there is a sprite at all: 199 followed by 101 gives null,
    // although 101 is in the atlas. A later frame without an atlas entry is merely left out, as
    // the animation table shows.
    const struct {
        const char* what;
        std::function<bool()> givesNothing;
        const char* logLine;
    } rows[] = {
        {"no frames: sprite", [&] { return containerOf({})->getSprite(1, true) == nullptr; },
         "ZQBaseModelSpriteContainer::getSprite - no sprites are contained"},
        {"first frame in no atlas", [&] { return containerOf({199, 101})->getSprite(1, true) == nullptr; },
         "ZQBaseModelSpriteContainer::getSprite - a sprite model does not contain a sprite"},
        {"no frames: sprite frame", [&] { return containerOf({})->getSpriteFrame(0) == nullptr; },
         "ZQBaseModelSpriteContainer::getSpriteFrame - no sprites are contained"},
    };
    for (const auto& row : rows) {
        logLines.clear();
        EXPECT_TRUE(row.givesNothing()) << row.what;
        // Comparing the whole list also fails on a repeated or additional line.
        EXPECT_EQ(logLines, std::vector<std::string>{row.logLine}) << row.what;
    }
}

}  // namespace
