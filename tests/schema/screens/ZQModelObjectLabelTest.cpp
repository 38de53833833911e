// The engine label a label model builds, in a headless engine, with a font written into a
// "data" folder under a fresh working folder.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "engine/2d/LabelBMFont.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/TempFolder.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelObjectLabel.h"
#include "schema/screens/ZQScreenModelTest.h"
#include "tests/engine/support/AssetWriter.h"

namespace {

// Builds engine labels from a label model and checks their font, anchor and text. SetUp moves the
// process into a temporary folder, starts a headless director, registers a font model and writes
// the font's files. The tests then change options on the one label model and call createLabelNode
// again for each case. TearDown takes down the engine and restores the working folder, both of
// which are shared by the whole process.
constexpr int kFontId = 12;

class ZQModelObjectLabelTest : public ZQScreenModelTest {
protected:
    void SetUp() override {
        ZQScreenModelTest::SetUp();
        // The old folder must be read before chdir, because TearDown returns to it.
        ASSERT_NE(getcwd(m_savedFolder, sizeof m_savedFolder), nullptr);
        ASSERT_EQ(chdir(m_folder.path().c_str()), 0);
        // mkdir creates one level at a time, so the parent comes first.
        for (const char* folder : {"data", "data/fonts"}) ::mkdir(folder, 0755);
        director = cocos2d::Director::getInstance();
        director->setOpenGLView(cocos2d::GLView::createHeadless("test", cocos2d::Rect(0, 0, 480, 320)));
        director->runWithScene(cocos2d::Scene::create());
        // runWithScene only queues the scene; one pass of the main loop makes it the running one.
        director->mainLoop(1.0f / 60);

        auto font = registered<ZQModelFont>("ZQModelFont");
        font->setId(kFontId);
        // Name and size must agree with the page line and with scaleW and scaleH in the
        // description below. The 6 by 8 glyph fits into the 8 by 8 image.
        ASSERT_TRUE(zqtest::writePng("data/fonts/digits.png", 8, 8,
                                     [](int, int) { return zqtest::Rgba{255, 255, 255, 255}; }));
        // Character 48 is the digit 0 and the only glyph described, which is why the texts in
        // these tests consist of zeros.
        zqtest::writeTextFile(font->filePath(),
                              "info face=\"Digits\" size=8\n"
                              "common lineHeight=10 base=8 scaleW=8 scaleH=8 pages=1\n"
                              "page id=0 file=\"digits.png\"\n"
                              "chars count=1\n"
                              "char id=48 x=0 y=0 width=6 height=8 xoffset=0 yoffset=1 xadvance=7 page=0 chnl=15\n");
        label = ZQModelObjectLabel::create();
        setOption("Font", std::to_string(kFontId));
    }
    void TearDown() override {
        director->purgeDirector();
        cocos2d::SpriteFrameCache::destroyInstance();
        // EXPECT instead of ASSERT lets the base TearDown run even if the return fails. m_folder
        // is a member and is destroyed after TearDown, when the process has already left that
        // folder.
        EXPECT_EQ(chdir(m_savedFolder), 0);
        ZQScreenModelTest::TearDown();
    }
    // Works on the shared label, so SetUp has to create the label before its first call.
    void setOption(const std::string& name, const std::string& value) {
        label->exactAttribute<ZQAttributeStringList>(name)->setValue(value, true);
    }

    cocos2d::Director* director = nullptr;
    std::shared_ptr<ZQModelObjectLabel> label;

private:
    zqtest::TempFolder m_folder;
    char m_savedFolder[PATH_MAX] = {};
};

TEST_F(ZQModelObjectLabelTest, TheFontIsTheModelWhoseIdStartsTheFontText) {
    struct Case {
        std::string font;
        bool made;
    };
    // The id is the number at the start of the text, with leading spaces and trailing letters
    // ignored: " 12px" still gives 12. "px" holds no number, and 13 is a number under which no
    // font is registered here.
    for (const Case& c : std::vector<Case>{{"12", true}, {" 12px", true}, {"px", false}, {"", false}, {"13", false}}) {
        setOption("Font", c.font);
        EXPECT_EQ(label->createLabelNode() != nullptr, c.made) << c.font;
    }
    // An id that names another kind of model gives no label either.
    auto section = registered<ZQModelLevelSection>("ZQModelLevelSection");
    // This id is well formed and registered, so the class of the model is what rules it out.
    setOption("Font", std::to_string(section->id()));
    EXPECT_EQ(label->createLabelNode(), nullptr);
}

TEST_F(ZQModelObjectLabelTest, TheAnchorFollowsTheAlignmentAndACustomTextIsCentred) {
    struct Case {
        std::string action, alignment;
        cocos2d::Vec2 anchor;
    };
    const std::vector<Case> cases = {
        {"kScoreVector", "kCCTextAlignmentLeft", {0, 0.5f}},
        {"kScoreVector", "kCCTextAlignmentRight", {1, 0.5f}},
        {"kScoreVector", "kCCTextAlignmentCenter", {0.5f, 0.5f}},
        {"kScoreVector", "", {0.5f, 0.5f}},
        {"kCustomVector", "kCCTextAlignmentLeft", {0.5f, 0.5f}},
    };
    // Two zeros differ from the single zero expected for the score, so the string check tells
    // which text was used.
    label->stringAttribute("Text")->setValue("00", true);
    for (const Case& c : cases) {
        setOption("Action", c.action);
        setOption("Alignment", c.alignment);
        cocos2d::LabelBMFont* node = label->createLabelNode();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getAnchorPoint(), c.anchor) << c.action << " " << c.alignment;
        EXPECT_EQ(node->getString(), c.action == "kCustomVector" ? "00" : "0");
    }
}

TEST_F(ZQModelObjectLabelTest, TheStartSceneNameIsTheNameOfTheNavigatorsSection) {
    setOption("Action", "kStartSceneName");
    auto section = registered<ZQModelLevelSection>("ZQModelLevelSection");
    // The name uses the one available glyph, yet differs from the fallback text "0".
    section->setName("00");
    // The id plus 100 matches no model registered here, and kFontId belongs to a font instead of a
    // section, so both fall back to "0".
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0"}, {section->id(), "00"}, {section->id() + 100, "0"}, {kFontId, "0"}};
    for (auto [id, text] : cases) {
        // The label model stays the same between cases; the new id takes effect because
        // createLabelNode looks the section up again.
        destinationSectionId = id;
        cocos2d::LabelBMFont* node = label->createLabelNode();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getString(), text) << id;
    }
}

}  // namespace
