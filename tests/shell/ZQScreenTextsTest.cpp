// Texts on a UI screen are drawn by the screen's own camera: a score text that grows from
// one digit to several shows every digit, because the glyphs made for the longer text take
// the screen's camera mask like the first ones. The font is written into a "data" folder
// under a fresh working folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "engine/2d/BMFontConfiguration.h"
#include "engine/2d/LabelBMFont.h"
#include "engine/2d/Sprite.h"
#include "game2d/ZQPObjectText.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelObjectLabel.h"
#include "screens/ZQPScreenUi.h"
#include "services/ZQScoreStore.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/support/AssetWriter.h"
#include "tests/shell/ZQScreenTestBase.h"

namespace {

class ZQScreenTextsTest : public zqtest::ZQScreenTestBase {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(m_savedFolder, sizeof m_savedFolder), nullptr);
        ASSERT_EQ(chdir(m_folder.path().c_str()), 0);
        for (const char* folder : {"data", "data/fonts"}) ::mkdir(folder, 0755);
        ZQScreenTestBase::SetUp();
        ZQScoreStore::getInstance().clearAll();
        font = ZQModelFont::create();
        ZQModelController::getInstance()->addModel(font);
        writeDigitsFont(font->filePath());
    }
    void TearDown() override {
        ZQScoreStore::getInstance().clearAll();
        ZQScreenTestBase::TearDown();
        cocos2d::BMFontConfiguration::purgeCache();
        EXPECT_EQ(chdir(m_savedFolder), 0);
    }

    // Digits 0 to 9, each 6 x 8 pixels, 7 apart.
    static void writeDigitsFont(const std::string& path) {
        ASSERT_TRUE(zqtest::writePng("data/fonts/digits.png", 64, 8,
                                     [](int, int) { return zqtest::Rgba{255, 255, 255, 255}; }));
        std::string text =
            "info face=\"Digits\" size=8\n"
            "common lineHeight=10 base=8 scaleW=64 scaleH=8 pages=1\n"
            "page id=0 file=\"digits.png\"\n"
            "chars count=10\n";
        for (int digit = 0; digit < 10; ++digit)
            text += "char id=" + std::to_string('0' + digit) + " x=" + std::to_string(digit * 6) +
                    " y=0 width=6 height=8 xoffset=0 yoffset=1 xadvance=7 page=0 chnl=15\n";
        zqtest::writeTextFile(path, text);
    }

    // A text of the screen showing the global coin total.
    std::shared_ptr<ZQModelObjectLabel> coinText(ZQModelScreen& screen) {
        auto label = ZQModelObjectLabel::create("Coins");
        auto option = [&](const char* name, const std::string& value) {
            label->exactAttribute<ZQAttributeStringList>(name)->setValue(value, true);
        };
        option("Font", std::to_string(font->id()));
        option("Action", "kScoreVector");
        option("World", "kGlobal");
        option("Score Type", "kScoreCoins");
        option("Amount", "kScoreTotal");
        screen.addChild(label, true);
        ZQModelController::getInstance()->addModel(label);
        return label;
    }

    std::shared_ptr<ZQModelFont> font;

private:
    zqtest::TempFolder m_folder;
    char m_savedFolder[PATH_MAX] = {};
};

TEST_F(ZQScreenTextsTest, AScoreTextThatGrowsIsDrawnWholeByTheScreensCamera) {
    auto hud = screenModel("Hud");
    auto model = coinText(*hud);
    ZQPScreenRunner::getInstance()->openModel(hud);
    runFrames(1);  // the new scene runs from the next frame
    ZQPScreenUi* screen = ZQPScreenRunner::getInstance()->uiScreen();
    ASSERT_NE(screen, nullptr);
    auto* text = dynamic_cast<ZQPObjectText*>(screen->objectsByModel().at(model));
    ASSERT_NE(text, nullptr);
    auto* label = dynamic_cast<cocos2d::LabelBMFont*>(text->getChildByTag(ZQPObjectText::kLabelTag));
    ASSERT_NE(label, nullptr);

    ZQScoreEntry& global = ZQScoreStore::getInstance().entry("");
    for (int coins : {7, 25, 1250, 3}) {
        SCOPED_TRACE(coins);
        global.coins.total = coins;
        runFrames(1);
        ASSERT_EQ(text->text(), std::to_string(coins));
        ASSERT_EQ(label->getGlyphSprites().size(), std::to_string(coins).size());
        for (cocos2d::Sprite* glyph : label->getGlyphSprites())
            EXPECT_NE(glyph->getCameraMask() & ZQPScreenUi::kUiCameraMask, 0) << "a digit the screen does not draw";
    }
}

}  // namespace
