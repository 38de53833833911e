/*
 * Assembles a complete sample game as linked models and writes it, with its asset files, into a
 * folder. The work runs in a fixed order: settings and shared assets, then screens and worlds,
 * then the links between them, then registration with the writer, and the files last. Each builder
 * returns the models, buttons and file data that later steps need. The picture collection is
 * shared by nearly all of them and grows until the atlas is written.
 */
#include "tools/sample_game/ZQSampleGame.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQAttributeString.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelAsset.h"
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
#include "schema/ZQNodeScene.h"
#include "tests/support/ZQGameWriter.h"
#include "tools/sample_game/ZQSampleGameAssets.h"
#include "tools/sample_game/ZQSampleGameComponents3D.h"
#include "tools/sample_game/ZQSampleGameClip.h"
#include "tools/sample_game/ZQSampleGameEffects.h"
#include "tools/sample_game/ZQSampleGameLayout.h"
#include "tools/sample_game/ZQSampleGameLooksScripts.h"
#include "tools/sample_game/ZQSampleGameParts.h"
#include "tools/sample_game/ZQSampleGamePause.h"
#include "tools/sample_game/ZQSampleGameScripts.h"
#include "tools/sample_game/ZQSampleGamePhysics3D.h"
#include "tools/sample_game/ZQSampleGameAnim3D.h"
#include "tools/sample_game/ZQSampleGameObjModel.h"
#include "tools/sample_game/ZQSampleGameRunner.h"
#include "schema/ZQModelMesh.h"
#include "tools/sample_game/ZQSampleGameScene3D.h"
#include "tools/sample_game/ZQSampleGameFollow3D.h"
#include "tools/sample_game/ZQSampleGameWorldScript.h"
#include "tools/sample_game/ZQSampleGameShop.h"
#include "tools/sample_game/ZQSampleGameHud.h"
#include "tools/sample_game/ZQSampleGameLinks.h"
#include "tools/sample_game/ZQSampleGameMenuModel.h"

namespace {

// A missing attribute and one of another type both give a null pointer from the cast, so either
// ends in the same exception instead of a setting silently left at its default.
template <class A, class V>
void setValue(ZQModel& model, const std::string& name, const V& value) {
    auto* attribute = dynamic_cast<A*>(model.attribute(name));
    if (!attribute) throw std::runtime_error("the sample game's " + name + " is missing");
    attribute->setValue(value, true);
}

}  // namespace

// The folder is the root of the game: the model data goes into its data subfolder and the other
// files are placed relative to the root. The function works on shared singletons, so two calls
// must not overlap.
void zqWriteSampleGame(const std::string& folder, const ZQSampleGameOptions& options) {
    using namespace zqsample;
    // The controller is shared by the whole process, so it is cleared before the first model is
    // made; clearing it later would come after models of this game already exist.
    ZQModelController::getInstance()->clear();
    auto settings = ZQModelGeneralSettings::getInstance();
    setText(*settings, "Application Name", kApplicationName);
    setValue<ZQModelGeneralSettings::ZQAttributeOrientation>(*settings, "Orientation",
                                                             ZQModelGeneralSettings::Orientation::kLandscape);
    setValue<ZQModelGeneralSettings::ZQAttributeScreenAdjustment>(*settings, "Screen Adjustment",
                                                                  ZQModelGeneralSettings::ScreenAdjustment::kFixedWidth);
    // This cast is not checked at run time, unlike the ones in setValue, so "Design Size" has to
    // be a ZQAttributeSize. The value is assigned in place through the reference.
    static_cast<ZQAttributeSize*>(settings->attribute("Design Size"))->mutableValue() =
        cocos2d::Size(kDesignWidth, kDesignHeight);
    // The 3D world's level sections come in their order.
    setValue<ZQAttributeBool>(*settings, "Scenes Randomized", false);

    // These three are made first because the labels and buttons below take them by reference. The
    // same font and click sound serve all the screens and worlds.
    auto font = ZQModelFont::create("Sample Font");
    auto click = ZQModelSound::create("Click");
    auto music = ZQModelSound::create("Menu Music");
    // Gathers a swatch for each picture the builders ask for. It is passed by reference, so all of
    // them add to the one atlas.
    Pictures pictures;

    auto start = ZQModelScreenStart::create("Start");
    setText(*start, "Key", "ZQPScreenStart");
    auto bar = ZQModelObjectLoadingBar::create("Loading Bar");
    bar->setPosition(cocos2d::Vec2(kDesignWidth / 2, kLoadingBarY));
    start->addChild(bar, true);
    start->addChild(label("LOADING", *font, kDesignWidth / 2, kLoadingTextY, 1.0f, 5), true);

    auto menu = screen("Menu", "MainMenu");
    menu->setMusic(music);
    menu->addChild(background(pictures, "Menu Background", kMenuBackground), true);
    menu->addChild(label("ZQ SAMPLE GAME", *font, kDesignWidth / 2, kTitleY, 2.0f, 5), true);
    // A button with an empty action gets its effect from a link made further down, so its pointer
    // is kept. One with an action name, such as "kExitButton", needs no link and its result is
    // dropped.
    auto play = button(*menu, pictures, *font, *click, "Play", "PLAY", "", kPlayButton, kPlayColor);
    auto help = button(*menu, pictures, *font, *click, "Help", "HELP", "", kHelpButton, kHelpColor);
    button(*menu, pictures, *font, *click, "Exit", "EXIT", "kExitButton", kExitButton, kExitColor);
    // One of the two window-mode buttons shows at a time, each in its own colour, under
    // one text.
    button(*menu, pictures, *font, *click, "Full Screen", "", "kFullscreen", kModeButton, kFullScreenColor);
    // Both mode buttons use the same box and have no text of their own; the separate MODE label at
    // depth 20 serves whichever one shows.
    button(*menu, pictures, *font, *click, "Window", "", "kWindowed", kModeButton, kWindowColor);
    menu->addChild(label("MODE", *font, kModeButton.x, kModeButton.y, 1.0f, 20), true);
    button(*menu, pictures, *font, *click, "Sound", "SOUND", "kMuteAllSound", kSoundButton, kSoundColor);
    // The coins gathered in the runner world over every run.
    menu->addChild(label("COINS", *font, kMenuCoins.x - 110.0f, kMenuCoins.y, 1.0f, 20), true);
    auto total = label("0", *font, kMenuCoins.x, kMenuCoins.y, 1.0f, 20);
    setText(*total, "Action", "kScoreVector");
    setText(*total, "World", kWorldKey);
    setText(*total, "Score Type", "kScoreCoins");
    setText(*total, "Amount", "kScoreTotal");
    menu->addChild(total, true);
    // The worlds these four buttons open are not built yet, so the buttons are kept until their
    // targets exist.
    auto enterWorld = button(*menu, pictures, *font, *click, "World", "WORLD", "", kWorldButton, kWorldColor);
    auto enterEffects = button(*menu, pictures, *font, *click, "Effects", "FX", "", kEffectsButton, kEffectsColor);
    auto enterPhysics = button(*menu, pictures, *font, *click, "Physics", "PHYSICS", "", kPhysicsButton, kPhysicsColor);
    auto enterAnim = button(*menu, pictures, *font, *click, "Anim", "ANIM", "", kAnimButton, kAnimColor);

    auto second = screen("Second", "SecondScreen");
    second->addChild(background(pictures, "Second Background", kSecondBackground), true);
    second->addChild(label("SECOND SCREEN", *font, kDesignWidth / 2, kTitleY, 2.0f, 5), true);
    button(*second, pictures, *font, *click, "Back", "BACK", "kBackButton", kBackButton, kBackColor);
    addWebLinkButton(*second, pictures, *font, *click);

    RunnerWorld runner = makeRunnerWorld(pictures, *font, *click, options.endlessRunner);
    // The shop's characters come right after the runner, so that its selector shows them
    // first; the effects world's character comes after them.
    Shop shop = makeShop(*menu, pictures, *font, *click, runner.models);
    EffectsWorld effects = makeEffectsWorld(pictures, *font, *click);

    // These callbacks let the 3D builders create images, buttons and texts without knowing the
    // atlas, font or click sound. They capture locals of this function by reference, so makers
    // must not be kept after it returns.
    Makers makers;
    // The name serves twice, for the image model and for its swatch in the atlas.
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
    // Adds only a swatch and returns its picture, without placing an image object on a screen.
    makers.picture = [&pictures](const std::string& name, Color color) { return pictures.add(name, color); };
    makers.text = [&font](const std::string& text, float x, float y) { return label(text, *font, x, y, 1.0f, 20); };
    // The calls that follow extend this world or its scene, so they come after it is made and
    // before the writer collects the models.
    SampleWorld world = makeSampleWorld(makers);
    addMenuModel(*menu, world);
    addWorldScript(*world.scene);
    addWorldLooks(*world.scene);
    addFollowers(world);
    // The result is needed twice more: its models are registered with the writer, and its clip is
    // written as a file.
    SampleClip dancer = addDancer(*world.scene);
    PhysicsWorld physics = makePhysicsWorld(makers);
    addCrateKeeper(*physics.scene);
    addVisualComponents(*physics.scene, makers, *font);
    AnimWorld anim = makeAnimWorld();
    const ObjShowcase objShowcase = addObjShowcase(*anim.scene);
    // Their own things are white in places: their PAUSE buttons show a pause sign.
    const ScenePause physicsPause = addScenePause(*physics.scene, makers, "Physics HUD", "Physics Paused", "");
    const ScenePause animPause = addScenePause(*anim.scene, makers, "Anim HUD", "Anim Paused", "");

    // The flow: the start screen's "Load" leads to the script scene, which shows the menu
    // over itself; PLAY enters the runner world, HELP the second screen, WORLD the 3D
    // world. The MENU button of every world's pause screen (and of the runner's game-over
    // screen) leads back to the script scene and its menu.
    auto scene = makeScriptScene();
    addMenuExtras(*menu, *effects.node, *scene, pictures, *font, *click);
    // A link goes from the port that fires to the load of what it opens. Starting the game thus
    // passes from start to scene, and from the scene's uiPort to menu.
    start->load()->connect(scene->load(), true);
    scene->uiPort()->connect(menu->load(), true);
    play->port()->connect(runner.node->load(), true);
    help->port()->connect(second->load(), true);
    enterWorld->port()->connect(world.scene->load(), true);
    enterEffects->port()->connect(effects.node->load(), true);
    // Despite its name, this button opens the shop's own screen and does not lead back to the
    // script scene, so it is kept out of the loop below.
    shop.menuButton->port()->connect(shop.screen->load(), true);
    // The runner supplies two buttons, one for pause and one for game over. A new world with its
    // own pause screen needs its button in this list, or pressing it would have no link to follow.
    for (const auto& menuButton : {world.menuButton, runner.menuButton, runner.gameOverMenuButton, effects.menuButton,
                                   physicsPause.menuButton, animPause.menuButton})
        menuButton->port()->connect(scene->load(), true);
    enterPhysics->port()->connect(physics.scene->load(), true);
    enterAnim->port()->connect(anim.scene->load(), true);

    ZQGameWriter writer;
    // Top-level models are listed by hand, while children such as the loading bar are reached
    // through the screen that holds them. The element type is spelled out because the pointers
    // have different model types. A new screen or world must be added here or in one of the loops
    // below.
    for (const std::shared_ptr<ZQModel>& model : std::vector<std::shared_ptr<ZQModel>>{
             settings, font, click, music, pictures.atlas, start, scene, menu, second, world.scene, world.hud,
             world.paused, physics.scene, physics.spawned, anim.scene, physicsPause.hud, physicsPause.paused,
             animPause.hud, animPause.paused})
        writer.addModel(model);
    for (const std::shared_ptr<ZQModel>& model : runner.models) writer.addModel(model);
    for (const auto& mesh : world.meshes) writer.addModel(mesh);
    for (const auto& asset : world.unplaced) writer.addModel(asset);
    for (const auto& model : dancer.models) writer.addModel(model);
    for (const std::shared_ptr<ZQModel>& model : effects.models) writer.addModel(model);
    for (const std::shared_ptr<ZQModel>& model : shop.models) writer.addModel(model);
    const std::string data = folder + "/data";
    // build runs once all models and links are in place; a change made to a model after this point
    // would not reach the written data.
    ZQGameWriter::writeLoose(writer.build(), data);
    // These writers take the game's root folder, not the data folder, together with the same
    // structs whose models were registered above.
    writeSampleMeshes(world, folder);
    writeSampleClip(dancer, folder);
    writeAnimFiles(anim, folder);
    writeObjShowcaseFiles(objShowcase, folder);

    // Resource paths are relative to the game's folder.
    writeAtlas(folder, *pictures.atlas, pictures.swatches, static_cast<int>(kFrameSide));
    writeFont(folder, *font);
    // The path is taken from the sound model itself, so the file lands where the game data says it
    // is.
    writeSound(folder + "/" + click->filePath(), SoundKind::kClick);
    writeSound(folder + "/" + music->filePath(), SoundKind::kMusic);
    writeStartupScripts(folder);
    writeEffectsFiles(folder, effects);
    writeSplash(folder + "/Default.png");
    writeIcon(folder + "/icon.ico");
}
