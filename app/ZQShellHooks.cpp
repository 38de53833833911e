/*
 * Connects the settings store, the models, the 3D scene, the scripts and the score store to the
 * running game through tables of callbacks. Each table is filled locally and then handed over
 * whole. The callbacks look up the navigator, the screen runner and the settings store when they
 * are called, not when they are installed, so they follow whatever screen is current at that
 * moment.
 */
#include "app/ZQShellHooks.h"

#include <ctime>
#include <optional>

#include "app/ZQPAppDelegate.h"
#include "components/ZQBehaviourHooksInstall.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "game2d/ZQPObjectButton.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelObjectButtonPowerup.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelScreen.h"
#include "schema/ZQSchemaHooks.h"
#include "common/ZQTruncateToInt.h"
#include "screens/ZQMenuJump.h"
#include "screens/ZQPScreenNavigator.h"
#include "screens/ZQPScreenRunner.h"
#include "screens/ZQPScreenUi.h"
#include "schema/ZQModelObjectButton.h"
#include "scene3d/ZQScene3DHooks.h"
#include "scene3d/ZQScreenScene3D.h"
#include "script/ZQJsScreenObjects.h"
#include "script/ZQScriptHooks.h"
#include "script/ZQScriptSettings.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQScoreStore.h"

namespace {

// One flag per character, in the order the controller lists the models. Characters that are not
// free get a false entry instead of being left out, so a flag's index stays the character's
// position.
std::vector<bool> freeCharacters() {
    std::vector<bool> free;
    for (const auto& character : ZQModelController::getInstance()->modelsOfType<ZQModelAssetCharacter>())
        free.push_back(character->purchaseMethod() == "kFree");
    return free;
}

// Collected from the powerup buttons, not from the powerups themselves: a powerup without a
// qualifying button has no entry, and one with two such buttons has two.
std::vector<ZQPSettingsController::PowerupRefill> powerupRefills() {
    std::vector<ZQPSettingsController::PowerupRefill> refills;
    ZQModelController* controller = ZQModelController::getInstance();
    for (const auto& button : controller->modelsOfType<ZQModelObjectButtonPowerup>()) {
        const int maxRefill = zqTruncateToInt(button->maxRefill());
        // The limit is tested after truncation, so 2.9 counts as 2 and 0.5 becomes 0 and is
        // skipped. A button that belongs to no screen is skipped too.
        if (maxRefill <= 0 || !ZQBaseModelScreen::screenContaining(button)) continue;
        auto powerup = controller->modelById<ZQModelAssetPowerup>(button->powerupSelectionIndex());
        // A button whose selected powerup cannot be found adds nothing.
        if (powerup) refills.push_back({static_cast<unsigned>(powerup->id()), maxRefill});
    }
    return refills;
}

// The current UI screen's first button of that name among those that do nothing else,
// else among its back buttons. A name no such button has presses nothing.
void pushNavigation(const std::string& name) {
    ZQPScreenUi* screen = ZQPScreenRunner::getInstance()->uiScreen();
    if (!screen) return;
    // The action is the outer loop, so a matching button without an action wins over a back button
    // of the same name, wherever the two stand on the screen.
    for (const char* action : {"kNoAction", "kBackButton"}) {
        for (ZQPObjectButton* button : screen->findButtonsByAction(action)) {
            if (button->buttonModel() && button->buttonModel()->name() == name) {
                button->activate();
                // Leaves at once after the press: one call presses at most one button, and the
                // screen's buttons are not looked at again once the press may have changed the
                // screen.
                return;
            }
        }
    }
}

}  // namespace

void zqInstallShellHooks() {
    ZQPSettingsController::Hooks settings;
    settings.isDataLoaded = zqIsDataLoaded;
    settings.freeCharacters = freeCharacters;
    settings.powerupRefills = powerupRefills;
    // Whole seconds of the system clock, widened to 64 bits whatever the size of time_t.
    settings.clock = [] { return static_cast<int64_t>(std::time(nullptr)); };
    settings.settingsToJson = zqScriptSettingsToJson;
    settings.jsonToSettings = zqScriptJsonToSettings;
    settings.hasScripts = zqScriptGameHasStartupScripts;
    settings.resetSettings = zqScriptResetSettings;
    ZQPSettingsController::setHooks(std::move(settings));

    ZQSchemaHooks schema;
    schema.destinationSectionId = [] { return ZQPScreenNavigator::getInstance().getDestinationId(); };
    schema.nextLevelSectionId = [](int id) { return ZQPScreenNavigator::getInstance().nextLevelSectionId(id); };
    schema.openModel = [](const std::shared_ptr<ZQModel>& model) {
        return ZQPScreenRunner::getInstance()->openModel(model);
    };
    schema.isAdsRemoved = [] { return ZQPSettingsController::getInstance()->isAdsRemoved(); };
    schema.unlockCharacter = [](unsigned position) { ZQPSettingsController::getInstance()->unlock(position); };
    schema.saveSettings = [] { ZQPSettingsController::getInstance()->save(); };
    // The explicit reference type matters: without it the lambda would return a copy, and a
    // caller's write would not reach the store's flag.
    schema.lockFlag = [](const std::string& key) -> uint8_t& { return ZQScoreStore::getInstance().lockFlag(key); };
    ZQSchemaHooks::set(std::move(schema));

    ZQScene3DHooks scene3D;
    scene3D.enterWorld = [](const std::string& name) { ZQPScreenNavigator::getInstance().enterWorld(name); };
    scene3D.setDestinationId = [](int id) { ZQPScreenNavigator::getInstance().setDestinationId(id); };
    scene3D.pushNavigation = pushNavigation;
    scene3D.menuJump = zqFollowMenuJump;
    scene3D.shownScene3D = [] { return ZQPScreenRunner::getInstance()->scene3D(); };
    ZQScene3DHooks::set(std::move(scene3D));

    ZQScriptHooks script;
    // Null while no 3D scene is running, so callers must be ready for having no object; the same
    // goes for the UI object below.
    script.runningSceneObject = []() -> JSObject* {
        ZQScreenScene3D* scene = ZQPScreenRunner::getInstance()->scene3D();
        return scene ? scene->getJsObject() : nullptr;
    };
    script.runningUiObject = []() -> JSObject* {
        ZQPScreenUi* screen = ZQPScreenRunner::getInstance()->uiScreen();
        return screen ? screen->scriptObject() : nullptr;
    };
    script.closeRequested = [] {
        cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView();
        // Having no view counts as no close requested.
        return view && view->isCloseRequested();
    };
    ZQScriptHooks::set(std::move(script));
    zqInstallScriptHolders();

    zqInstallBehaviourHooks();

    // Unlike the stores behind the callbacks above, this one is fetched during the installation
    // itself, since its sources are set on the instance.
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    // The return type is spelled out because the two returns differ in type, nullopt and a string.
    // No running scene, or a scene without a model, gives nullopt, which keeps it distinct from a
    // scene whose name is empty.
    scores.setSceneNameSource([]() -> std::optional<std::string> {
        ZQScreenScene3D* scene = ZQPScreenRunner::getInstance()->scene3D();
        if (!scene || !scene->sceneModel()) return std::nullopt;
        return scene->sceneModel()->name();
    });
    scores.setWorldNameSource([] { return ZQPScreenNavigator::getInstance().currentWorld(); });
}
