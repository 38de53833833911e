#include "tools/sample_game/ZQSampleGame.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQAttributeString.h"
#include "model/ZQModelController.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQModelAtlas.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelObjectLabel.h"
#include "schema/ZQModelObjectLoadingBar.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelScreen.h"
#include "schema/ZQModelScreenStart.h"
#include "schema/ZQModelSound.h"
#include "schema/ZQModelSprite.h"
#include "schema/ZQModelSpriteContainer.h"
#include "tests/support/ZQGameWriter.h"
#include "tools/sample_game/ZQSampleGameAssets.h"
#include "tools/sample_game/ZQSampleGameLayout.h"
#include "tools/sample_game/ZQSampleGameModels.h"
#include "tools/sample_game/ZQSampleGameScripts.h"
#include "tools/sample_game/ZQSampleGameWorld.h"

namespace zqsample {
namespace {

// Each picture is one solid colour: a small frame of the atlas, stretched by the object's scale.
constexpr float kFrameSide = 16.0f;

struct Pictures {
    std::shared_ptr<ZQModelAtlas> atlas = ZQModelAtlas::create("Sample Atlas");
    std::vector<AtlasSwatch> swatches;

    std::shared_ptr<ZQModelSpriteContainer> add(const std::string& name, Color color) {
        auto sprite = ZQModelSprite::create(name);
        static_cast<ZQAttributeSize*>(sprite->attribute("Size"))->mutableValue() = cocos2d::Size(kFrameSide, kFrameSide);
        static_cast<ZQAttributeSize*>(sprite->attribute("SourceSize"))->mutableValue() =
            cocos2d::Size(kFrameSide, kFrameSide);
        atlas->addChild(sprite, true);
        auto container = ZQModelSpriteContainer::create(name);
        container->addChild(sprite, true);
        swatches.push_back({sprite->frameName(), color});
        return container;
    }
};

// Pictures stay where the layout puts them, however large the window's visible area.
void place(ZQModelObjectImage& object, const Box& box, int zDepth) {
    object.setStickToEdge(false);
    object.setPosition(cocos2d::Vec2(box.x, box.y));
    object.setScale(cocos2d::Vec2(box.width / kFrameSide, box.height / kFrameSide));
    object.setZDepth(zDepth);
}

std::shared_ptr<ZQModelObjectImage> background(Pictures& pictures, const std::string& name, Color color) {
    auto image = ZQModelObjectImage::create(name);
    image->setImage(pictures.add(name, color));
    place(*image, Box{kDesignWidth / 2, kDesignHeight / 2, kDesignWidth, kDesignHeight}, 0);
    return image;
}

std::shared_ptr<ZQModelObjectLabel> label(const std::string& text, const ZQModelFont& font, float x, float y,
                                          float scale, int zDepth) {
    auto model = ZQModelObjectLabel::create(text);
    set<ZQAttributeString>(*model, "Action", std::string("kCustomVector"));
    set<ZQAttributeString>(*model, "Text", text);
    set<ZQAttributeString>(*model, "Font", std::to_string(font.id()));
    model->setPosition(cocos2d::Vec2(x, y));
    model->setScale(cocos2d::Vec2(scale, scale));
    model->setZDepth(zDepth);
    return model;
}

// A button of one colour with its text on top (none for an empty text), whose action key
// is `action` (empty: it follows its link).
std::shared_ptr<ZQModelObjectButton> button(ZQModelScreen& screen, Pictures& pictures, const ZQModelFont& font,
                                            const ZQModelSound& click, const std::string& name,
                                            const std::string& text, const std::string& action, const Box& box,
                                            Color color) {
    auto model = ZQModelObjectButton::create(name + " Button");
    model->setImage(pictures.add(name + " Button", color));
    set<ZQAttributeString>(*model, "Action", action);
    static_cast<ZQAttributeSound*>(model->attribute("Click Sound"))
        ->setValue(std::static_pointer_cast<ZQModelSound>(click.sharedFromThis()));
    place(*model, box, 10);
    screen.addChild(model, true);
    if (!text.empty()) screen.addChild(label(text, font, box.x, box.y, 1.0f, 20), true);
    return model;
}

std::shared_ptr<ZQModelScreen> screen(const std::string& name, const std::string& key) {
    auto model = ZQModelScreen::create(name);
    set<ZQAttributeString>(*model, "Key", key);
    return model;
}

}  // namespace
}  // namespace zqsample

void zqWriteSampleGame(const std::string& folder) {
    using namespace zqsample;
    ZQModelController::getInstance()->clear();
    auto settings = ZQModelGeneralSettings::getInstance();
    set<ZQAttributeString>(*settings, "Application Name", std::string(kApplicationName));
    set<ZQModelGeneralSettings::ZQAttributeOrientation>(*settings, "Orientation",
                                                         ZQModelGeneralSettings::Orientation::kLandscape);
    set<ZQModelGeneralSettings::ZQAttributeScreenAdjustment>(*settings, "Screen Adjustment",
                                                              ZQModelGeneralSettings::ScreenAdjustment::kFixedWidth);
    static_cast<ZQAttributeSize*>(settings->attribute("Design Size"))->mutableValue() =
        cocos2d::Size(kDesignWidth, kDesignHeight);
    // The 3D world's level sections come in their order.
    set<ZQAttributeBool>(*settings, "Scenes Randomized", false);

    auto font = ZQModelFont::create("Sample Font");
    auto click = ZQModelSound::create("Click");
    auto music = ZQModelSound::create("Menu Music");
    Pictures pictures;

    auto start = ZQModelScreenStart::create("Start");
    set<ZQAttributeString>(*start, "Key", std::string("ZQPScreenStart"));
    auto bar = ZQModelObjectLoadingBar::create("Loading Bar");
    bar->setPosition(cocos2d::Vec2(kDesignWidth / 2, kLoadingBarY));
    start->addChild(bar, true);
    start->addChild(label("LOADING", *font, kDesignWidth / 2, kLoadingTextY, 1.0f, 5), true);

    auto menu = screen("Menu", "MainMenu");
    menu->setMusic(music);
    menu->addChild(background(pictures, "Menu Background", kMenuBackground), true);
    menu->addChild(label("ZQ SAMPLE GAME", *font, kDesignWidth / 2, kTitleY, 2.0f, 5), true);
    auto play = button(*menu, pictures, *font, *click, "Play", "PLAY", "", kPlayButton, kPlayColor);
    button(*menu, pictures, *font, *click, "Exit", "EXIT", "kExitButton", kExitButton, kExitColor);
    // One of the two window-mode buttons shows at a time, each in its own colour, under
    // one text.
    button(*menu, pictures, *font, *click, "Full Screen", "", "kFullscreen", kModeButton, kFullScreenColor);
    button(*menu, pictures, *font, *click, "Window", "", "kWindowed", kModeButton, kWindowColor);
    menu->addChild(label("MODE", *font, kModeButton.x, kModeButton.y, 1.0f, 20), true);
    button(*menu, pictures, *font, *click, "Sound", "SOUND", "kMuteAllSound", kSoundButton, kSoundColor);
    auto enterWorld = button(*menu, pictures, *font, *click, "World", "WORLD", "", kWorldButton, kWorldColor);

    auto second = screen("Second", "SecondScreen");
    second->addChild(background(pictures, "Second Background", kSecondBackground), true);
    second->addChild(label("SECOND SCREEN", *font, kDesignWidth / 2, kTitleY, 2.0f, 5), true);
    button(*second, pictures, *font, *click, "Back", "BACK", "kBackButton", kBackButton, kBackColor);

    Makers makers;
    makers.image = [&pictures](const std::string& name, Color color, const Box& box, int zDepth) {
        auto image = ZQModelObjectImage::create(name);
        image->setImage(pictures.add(name, color));
        place(*image, box, zDepth);
        return image;
    };
    makers.button = [&](ZQModelScreen& on, const std::string& name, const std::string& text, const std::string& action,
                        const Box& box, Color color) {
        return button(on, pictures, *font, *click, name, text, action, box, color);
    };
    SampleWorld world = makeSampleWorld(makers);

    // The flow: the start screen's "Load" leads to the script scene, which shows the menu
    // over itself; the play button leads to the second screen, the world button into the
    // 3D world, whose pause screen leads back to the script scene and its menu.
    auto scene = makeScriptScene();
    start->load()->connect(scene->load(), true);
    scene->uiPort()->connect(menu->load(), true);
    play->port()->connect(second->load(), true);
    enterWorld->port()->connect(world.scene->load(), true);
    world.menuButton->port()->connect(scene->load(), true);

    ZQGameWriter writer;
    for (const std::shared_ptr<ZQModel>& model : std::vector<std::shared_ptr<ZQModel>>{
             settings, font, click, music, pictures.atlas, start, scene, menu, second, world.scene, world.hud,
             world.paused})
        writer.addModel(model);
    const std::string data = folder + "/data";
    ZQGameWriter::writeLoose(writer.build(), data);

    // Resource paths are relative to the game's folder.
    writeAtlas(folder, *pictures.atlas, pictures.swatches, static_cast<int>(kFrameSide));
    writeFont(folder, *font);
    writeSound(folder + "/" + click->filePath(), SoundKind::kClick);
    writeSound(folder + "/" + music->filePath(), SoundKind::kMusic);
    writeStartupScripts(folder);
    writeSplash(folder + "/Default.png");
    writeIcon(folder + "/icon.ico");
}
