/*
 * Builds a small game from real models and writes it to disk for tests to load. The shared model
 * controller is cleared before and after, so a test gets the game through its files and the two
 * returned ids. The atlas page and its property list are written separately from the model data,
 * at the paths the atlas model gives.
 */
#include "tests/app/ZQAppTestGame.h"

#include <filesystem>

#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeString.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelAtlas.h"
#include "schema/ZQModelComponentHealth.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelScreen.h"
#include "schema/ZQModelScreenStart.h"
#include "schema/ZQModelSprite.h"
#include "tests/engine/support/AssetWriter.h"
#include "tests/support/ZQGameWriter.h"

namespace zqtest {

AppTestGame writeAppTestGame(const std::string& folder, const std::string& applicationName) {
    ZQModelController::getInstance()->clear();
    auto settings = ZQModelGeneralSettings::getInstance();
    auto* name = static_cast<ZQAttributeString*>(settings->attribute("Application Name"));
    // Kept because the settings object is shared: the name is put back once the data has been
    // written with the new one.
    const std::string nameBefore = settings->applicationName();
    if (!applicationName.empty()) name->setValue(applicationName, true);
    auto start = ZQModelScreenStart::create();
    static_cast<ZQAttributeString*>(start->attribute("Key"))->setValue("ZQPScreenStart", true);
    auto menu = ZQModelScreen::create("Menu");
    static_cast<ZQAttributeString*>(menu->attribute("Key"))->setValue("Menu", true);
    start->load()->connect(menu->load(), true);
    auto button = ZQModelObjectButton::create("Once");
    static_cast<ZQAttributeFloat*>(button->attribute("Interval"))->setValue(1.0f, true);
    menu->addChild(button, true);
    auto atlas = ZQModelAtlas::create("Atlas");
    auto sprite = ZQModelSprite::create("Frame");
    atlas->addChild(sprite, true);
    auto health = ZQModelComponentHealth::create();
    static_cast<ZQAttributeFloat*>(health->attribute("Lives"))->setValue(3.0f, true);

    ZQGameWriter writer;
    // The button and the sprite are not listed, being children of the menu and the atlas.
    for (const std::shared_ptr<ZQModel>& model : std::vector<std::shared_ptr<ZQModel>>{settings, start, menu, atlas, health})
        writer.addModel(model);
    ZQGameWriter::writeLoose(writer.build(), folder + "/data");
    const std::string page = folder + "/" + atlas->filePath();
    std::filesystem::create_directories(std::filesystem::path(page).parent_path());
    // The page is 8 by 8 and its one frame starts at 0, 0 with the same size, so the frame covers
    // it whole.
    writePng(page, 8, 8, [](int, int) { return Rgba{200, 10, 10, 255}; });
    writeTextFile(folder + "/" + atlas->plistFilePath(),
                  atlasPlist(std::filesystem::path(page).filename().string(), 8, 8,
                             {{sprite->frameName(), 0, 0, 8, 8, false}}));
    // The ids are copied out before the controller is cleared.
    AppTestGame game{sprite->id(), health->id()};
    name->setValue(nameBefore, true);
    ZQModelController::getInstance()->clear();
    return game;
}

}  // namespace zqtest
