/*
 * Builds a screen from its model and runs it from opening to exit. createObjects turns the model's
 * objects into nodes under one UI layer and records them in two tables, a map by model for phase
 * changes and lookups and a list for the updates; both hold plain pointers and must change
 * together. setPhase switches the animations and restarts the phase clock, which update compares
 * with the model's frame counts. runExitAnimation holds an action back while the closing phase
 * plays, and replaceScene hands over to the next scene or stays when there is none.
 */
#include "screens/ZQPScreen.h"

#include <algorithm>
#include <utility>

#include "engine/2d/Menu.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "game2d/ZQPObjectCharacterSelector.h"
#include "game2d/ZQObjectModelHolder.h"
#include "game2d/ZQPObject.h"
#include "game2d/ZQPObjectButton.h"
#include "game2d/ZQPObjectImage.h"
#include "game2d/ZQPObjectLoadingBar.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelObjectLoadingBar.h"
#include "schema/ZQModelScreen.h"
#include "screens/ZQPScreenObjectFactory.h"

namespace {

// Lengths in the screen model are frame counts at 30 per second, whatever the display's rate: 45
// frames last 1.5 s.
constexpr double kFrameSeconds = 1.0 / 30.0;
const char* const kExitActionKey = "ZQPScreen exit action";

}  // namespace

// Equal ids fall through to the address, so two models with the same id still get separate map
// entries. The compared pointers must not be null.
bool ZQPScreen::ModelOrder::operator()(const std::shared_ptr<ZQModel>& a, const std::shared_ptr<ZQModel>& b) const {
    if (a->id() != b->id()) return a->id() < b->id();
    return a.get() < b.get();
}

ZQPScreen* ZQPScreen::getRunningScreen() {
    cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    if (auto* screen = dynamic_cast<ZQPScreen*>(scene->getChildByTag(kScreenTag))) return screen;
    // Over a 3D scene the scene is the tag-0 child, and the UI screen laid over it is the
    // screen that takes input.
    return dynamic_cast<ZQPScreen*>(scene->getChildByTag(kOverlayTag));
}

ZQPScreen::ZQPScreen(std::shared_ptr<ZQModelScreen> model) : m_screenModel(std::move(model)) {
    m_uiLayer = cocos2d::Node::create();
    // Node::create returns an autoreleased node and the layer has no parent until createObjects,
    // so without this reference it would soon be freed. The destructor gives the reference back.
    m_uiLayer->retain();
    m_soundController = new ZQSoundController(this);
    ZQPInputController::setNavigationHook(&ZQPScreen::navigateRunningScreen);
    ZQPInputController::setBackKeyHook(&ZQPScreen::backKeyOfRunningScreen);
    ZQPInputController::setButtonKeyHook(&ZQPScreen::pressButtonOfKey);
}

ZQPScreen::~ZQPScreen() {
    unscheduleAllCallbacks();
    m_soundController->release();
    m_exitAction = nullptr;
    m_objects.clear();
    m_objectsByModel.clear();
    if (m_uiLayer) m_uiLayer->release();
}

double ZQPScreen::framesToSeconds(int frames) const { return frames * kFrameSeconds; }

std::shared_ptr<ZQModelScreen> ZQPScreen::findScreenModel(const std::string& key) {
    return ZQBaseModelScreen::findOrCreateScreenModel(key);
}

void ZQPScreen::placeObject(const std::shared_ptr<ZQModel>& model, cocos2d::Node* node, int zDepth) {
    m_uiLayer->addChild(node, zDepth);
    m_objectsByModel[model] = node;
    m_objects.push_back(node);
}

// The phase, camera masks and press state come last because they reach the objects through the map
// and menus filled before. The result is true even when no model was found.
bool ZQPScreen::createObjects(const std::string& key, bool create) {
    if (!m_screenModel) m_screenModel = findScreenModel(key);
    if (!m_uiLayer->getParent()) addChild(m_uiLayer, kUiLayerZOrder);
    if (create && m_screenModel) {
        std::vector<std::shared_ptr<ZQModelObjectButton>> buttonModels;
        for (const auto& object : m_screenModel->allObjects()) {
            if (object->isHidden()) continue;
            if (object->isKindOf(ZQModelObjectButton::staticClassId())) {
                buttonModels.push_back(std::static_pointer_cast<ZQModelObjectButton>(object));
                continue;
            }
            if (cocos2d::Node* node = zqCreateScreenObject(object)) {
                placeObject(object, node, object->zDepth());
                if (auto* text = dynamic_cast<ZQPObject*>(node)) text->update(0.0f);
            }
        }
        createButtons(std::move(buttonModels));
        // Sets the update order, not the drawing order. A button counts as 0 here, because its own
        // z order inside its menu is 0 and the model's depth is on the menu: an image at 5, one at
        // -1 and a button of depth 7 end up as -1, button, 5.
        std::stable_sort(m_objects.begin(), m_objects.end(), [](const cocos2d::Node* a, const cocos2d::Node* b) {
            return a->getLocalZOrder() < b->getLocalZOrder();
        });
    }
    setPhase(kPhaseOpening);
    for (const auto& entry : m_objectsByModel) {
        entry.second->setCameraMask(getCameraMask(), true);
        if (auto* entity = dynamic_cast<ZQEntityAssetCc*>(entry.second)) {
            entity->activate();
            entity->startComponents();
        }
    }
    m_uiLayer->setCameraMask(getCameraMask(), true);
    applyPressState();
    return true;
}

void ZQPScreen::createButtons(std::vector<std::shared_ptr<ZQModelObjectButton>> models) {
    // Menus are added in depth order, so buttons() meets them that way even before the layer's
    // children are sorted; equal depths keep the model's order.
    std::stable_sort(models.begin(), models.end(),
                     [](const auto& a, const auto& b) { return a->zDepth() < b->zDepth(); });
    for (const auto& model : models) {
        ZQPObjectButton* button = ZQPObjectButton::create(model, this);
        if (!button) continue;
        cocos2d::Menu* menu = cocos2d::Menu::create(model->blockTouch());
        // With the menu at the origin, a button's position reads the same in the menu as in the UI
        // layer.
        menu->setAnchorPoint(cocos2d::Vec2::ZERO);
        menu->setPosition(cocos2d::Vec2::ZERO);
        menu->setTag(kMenuTag);
        // Fills the tables without placeObject, because the button's parent is its menu and not
        // the UI layer.
        m_objectsByModel[model] = button;
        m_objects.push_back(button);
        menu->addChild(button, 0);
        m_uiLayer->addChild(menu, model->zDepth());
    }
}

// Bindings reach only the buttons that exist when they are made, so createObjects has to run
// first. The two named actions come after the general routes, since a button keeps only the
// callback set last.
bool ZQPScreen::init() {
    if (!Layer::init()) return false;
    bindButtonRoutes();
    bindButtonAction("kRestorePurchasesButton", [this](ZQPObjectButton* sender) { onRestorePurchases(sender); });
    bindButtonAction("kGameServices", [this](ZQPObjectButton* sender) { showGameServices(sender); });
    m_soundController->setupButtons();
    return true;
}

std::vector<cocos2d::MenuItemSprite*> ZQPScreen::buttonsWithAction(const std::string& action) {
    std::vector<ZQPObjectButton*> found = findButtonsByAction(action);
    return std::vector<cocos2d::MenuItemSprite*>(found.begin(), found.end());
}

std::vector<ZQPObjectButton*> ZQPScreen::buttons() const {
    std::vector<ZQPObjectButton*> result;
    for (cocos2d::Node* menu : m_uiLayer->getChildren()) {
        if (menu->getTag() != kMenuTag) continue;
        for (cocos2d::Node* item : menu->getChildren())
            if (auto* button = dynamic_cast<ZQPObjectButton*>(item)) result.push_back(button);
    }
    return result;
}

std::vector<ZQPObjectButton*> ZQPScreen::findButtonsByAction(const std::string& action) const {
    std::vector<ZQPObjectButton*> result;
    for (ZQPObjectButton* button : buttons()) {
        auto* holder = dynamic_cast<ZQObjectModelHolder*>(button->getUserObject());
        if (!holder || !holder->model() || !holder->model()->isKindOf(ZQModelObjectButton::staticClassId())) continue;
        if (std::static_pointer_cast<ZQModelObjectButton>(holder->model())->action() == action)
            result.push_back(button);
    }
    return result;
}

ZQPObjectButton* ZQPScreen::findButtonByAction(const std::string& action) const {
    std::vector<ZQPObjectButton*> found = findButtonsByAction(action);
    return found.empty() ? nullptr : found.front();
}

void ZQPScreen::bindButtonAction(const std::string& action, const std::function<void(ZQPObjectButton*)>& callback) {
    for (ZQPObjectButton* button : findButtonsByAction(action))
        button->setCallback([this, callback](cocos2d::Ref* sender) {
            // Tested at the press, not at binding: the callback stays set on the button while the
            // screen leaves.
            if (!m_leaving) callback(static_cast<ZQPObjectButton*>(sender));
        });
}

void ZQPScreen::bindInputControllerAction(const std::string& action, ButtonCallback press, ButtonCallback release) {
    for (ZQPObjectButton* button : findButtonsByAction(action)) button->setInputControllerCallbacks(press, release);
}

// Objects without a node are passed over. Calling it with the current phase starts that phase
// anew, which is how the idle loop repeats.
void ZQPScreen::setPhase(int phase) {
    m_phase = phase;
    if (m_screenModel) {
        for (const auto& object : m_screenModel->allObjects()) {
            auto found = m_objectsByModel.find(object);
            if (found == m_objectsByModel.end()) continue;
            cocos2d::Node* node = found->second;
            if (auto* image = dynamic_cast<ZQPObjectImage*>(node)) {
                image->setAnimationId(phase);
            } else if (auto* button = dynamic_cast<ZQPObjectButton*>(node)) {
                button->setAnimationId(phase);
                button->update(0.0f);
            } else if (auto* bar = dynamic_cast<ZQPObjectLoadingBar*>(node)) {
                bar->setAnimationId(phase);
            } else if (auto* entity = dynamic_cast<ZQEntityAssetCc*>(node)) {
                entity->setObjectAnimation(static_cast<unsigned>(phase));
            } else if (auto* object = dynamic_cast<ZQPObject*>(node)) {
                object->setAnimationId(phase);
                object->update(0.0f);
            }
        }
    }
    restartObjectAnimations();
}

// Sets the phase clock to zero. m_phaseTime is private, so an override has to call this version;
// otherwise update would find the phase already over on the next frame.
void ZQPScreen::restartObjectAnimations() {
    m_phaseTime = 0.0f;
    for (const auto& entry : m_objectsByModel) {
        cocos2d::Node* node = entry.second;
        if (auto* image = dynamic_cast<ZQPObjectImage*>(node)) {
            image->play();
            image->update(0.0f);
        } else if (auto* button = dynamic_cast<ZQPObjectButton*>(node)) {
            button->resetTime();
        } else if (auto* object = dynamic_cast<ZQPObject*>(node)) {
            object->resetAnimationTimer();
        }
    }
}

ZQPObjectCharacterSelector* ZQPScreen::characterSelector() const {
    for (cocos2d::Node* object : m_objects)
        if (auto* selector = dynamic_cast<ZQPObjectCharacterSelector*>(object)) return selector;
    return nullptr;
}

std::vector<cocos2d::Node*> ZQPScreen::findObjects(const std::string& name) const {
    std::vector<cocos2d::Node*> found;
    for (const auto& entry : m_objectsByModel)
        if (entry.first && entry.first->name() == name) found.push_back(entry.second);
    return found;
}

// Only opening and shown end here; the timer of runExitAnimation ends the closing phase. With 15
// opening frames the shown phase starts on the first update at or after 0.5 s, and the time beyond
// that is dropped, since setPhase restarts the clock.
void ZQPScreen::update(float dt) {
    m_phaseTime += dt;
    if (m_screenModel) {
        if (m_phase == kPhaseOpening && m_phaseTime >= framesToSeconds(m_screenModel->openAnimationFrames())) {
            setPhase(kPhaseShown);
        } else if (m_phase == kPhaseShown && m_screenModel->idleAnimationLoop() &&
                   m_phaseTime >= framesToSeconds(m_screenModel->idleAnimationFrames())) {
            setPhase(kPhaseShown);
        }
        // Copied: an object's update may remove objects of the screen.
        std::vector<cocos2d::Node*> objects = m_objects;
        for (cocos2d::Node* object : objects) object->update(dt);
    }
}

// Below one frame the action runs at once, without a closing phase. Otherwise it waits: 12 frames
// hold it for 0.4 s. There is room for one action only, so a second call in the meantime replaces
// the first.
void ZQPScreen::runExitAnimation(Action action) {
    const int closeFrames = m_screenModel ? m_screenModel->closeAnimationFrames() : 0;
    if (closeFrames < 1) {
        action();
        return;
    }
    m_exitAction = std::move(action);
    scheduleOnce([this](float) { runPendingExitAction(); }, static_cast<float>(framesToSeconds(closeFrames)),
                 kExitActionKey);
    setPhase(kPhaseClosing);
}

void ZQPScreen::runPendingExitAction() {
    // Moved out before the call, because the action may delete this screen or set a new exit
    // action, and either would destroy the function while it runs if it were still the member.
    Action action = std::move(m_exitAction);
    m_exitAction = nullptr;
    if (action) action();
}

void ZQPScreen::setUiVisible(bool visible) { m_uiLayer->setVisible(visible); }

// Hides the children one by one, so setUiVisible(true), which touches only the layer, does not
// bring them back.
void ZQPScreen::hideUiChildren() {
    for (cocos2d::Node* child : m_uiLayer->getChildren()) child->setVisible(false);
}

void ZQPScreen::removeFromParent() {
    startLeaving();
    hideUiChildren();
    Layer::removeFromParent();
}

void ZQPScreen::replaceScene(cocos2d::Scene* scene) {
    // Checked before anything changes: a screen that stays must keep its scheduled callbacks, its
    // visible children and its answering buttons.
    if (!scene) {
        stayAfterRefusedScene();
        return;
    }
    startLeaving();
    unscheduleAllCallbacks();
    hideUiChildren();
    // Asking the next screen counts one banner request on its model.
    auto* next = dynamic_cast<ZQPScreen*>(scene->getChildByTag(kScreenTag));
    // A scene without a ZQPScreen under that tag leaves the banner as it is.
    if (next && !next->shouldShowBanner()) hideBannerWithLog();
    cocos2d::Director::getInstance()->replaceScene(scene);
}

void ZQPScreen::stayAfterRefusedScene() {
    // The screen (or the one laid over it whose button asked) closed towards a place that
    // could not be built: it shows again, and its buttons answer as before.
    if (m_phase == kPhaseClosing) setPhase(kPhaseShown);
    // Overlays may be children of the screen or of its UI layer, so both are walked; each overlay
    // then does the same for its own.
    for (cocos2d::Node* parent : {static_cast<cocos2d::Node*>(this), m_uiLayer})
        for (cocos2d::Node* child : parent->getChildren())
            if (auto* overlay = dynamic_cast<ZQPScreen*>(child)) overlay->stayAfterRefusedScene();
}

// Unknown models are ignored. Both tables forget the node before it leaves its parent, because
// they hold no reference to it and the removal may free it. A button leaves its empty menu behind.
void ZQPScreen::removeObjectOfModel(const std::shared_ptr<ZQModel>& model) {
    auto found = m_objectsByModel.find(model);
    if (found == m_objectsByModel.end()) return;
    cocos2d::Node* node = found->second;
    auto listed = std::find(m_objects.begin(), m_objects.end(), node);
    if (listed != m_objects.end()) m_objects.erase(listed);
    m_objectsByModel.erase(found);
    node->removeFromParent();
}
