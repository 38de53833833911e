/*
 * Moves through a graph of world and UI nodes and builds the scene for the place reached. A move
 * changes the current world, the history or its cursor, and drops the cached scene when the new
 * place needs another one; the next getScene call builds it. Entering a world through a node first
 * sets the old place aside, scene and scores included. getScene then either settles that, once the
 * new scene exists, or puts it all back when the world cannot be built.
 */
#include "screens/ZQPScreenNavigator.h"

#include "screens/ZQPScreenRunner.h"

#include "common/ZQLog.h"
#include "engine/2d/Scene.h"
#include "game2d/ZQSwitchStates.h"
#include "model/ZQModelController.h"
#include "schema/ZQGameFieldSettings.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelScreen.h"
#include "schema/ZQModelScreenScene.h"
#include "schema/ZQNodeScene.h"
#include "schema/ZQNodeUI.h"
#include "schema/ZQNodeUIStart.h"
#include "screens/ZQPScreenRunner.h"
#include "screens/ZQPScreenScene.h"
#include "screens/ZQPScreenUi.h"
#include "screens/ZQPortTarget.h"
#include "services/ZQScoreStore.h"
#include "services/ZQSound.h"

namespace {

constexpr int kModeCheckpoint = 1;
// This mode waits in m_mode until getScene has built the field, whereas kModeCheckpoint acts at
// once in enterWorldNode.
constexpr int kModeClearScores = 2;
// The sounds of game fields and 3D scenes, stopped (not deleted) when the flow moves on.
constexpr int kWorldSoundsOwner = 1;

void stopWorldSounds() { ZQSound::stopAll(kWorldSoundsOwner, false); }

// A node without a screen yields an empty key, which is why worldPort turns away an empty current
// world before it compares.
std::string screenKeyOf(const std::shared_ptr<ZQModelScreen>& screen) { return screen ? screen->key() : std::string(); }

template <class T>
void restoreFromSnapshot(ZQScoreRecord<T>& record) {
    // With a snapshot of 80 a current value of 120 goes back to 80; without a snapshot it goes to
    // the type's default, 0 for a number.
    record.current = record.snapshot ? record.snapshot->current : T();
}

void restoreEntryFromSnapshots(ZQScoreEntry& entry) {
    restoreFromSnapshot(entry.distance);
    restoreFromSnapshot(entry.points);
    restoreFromSnapshot(entry.coins);
}

}  // namespace

const char* const ZQPScreenNavigator::kStartScreenKey = "ZQPScreenStart";

ZQPScreenNavigator& ZQPScreenNavigator::getInstance() {
    static ZQPScreenNavigator navigator;
    return navigator;
}

ZQPScreenNavigator::ZQPScreenNavigator() { reset(); }

void ZQPScreenNavigator::reset() {
    // While the constructor runs no place is kept yet, so this returns before it touches the
    // screen runner.
    settlePlaceBeforeWorld();
    m_currentWorld.clear();
    m_history.assign(1, kStartScreenKey);
    m_cursor = 0;
    stateChanged();
    m_destinationId = 0;
    m_mode = 0;
}

std::string ZQPScreenNavigator::currentScreenKey() const {
    // kNoCursor is the largest size_t, so this one test covers it and an empty history.
    return m_cursor < m_history.size() ? m_history[m_cursor] : std::string();
}

ZQBaseAttribute* ZQPScreenNavigator::worldPort(const std::string& portName) const {
    if (m_currentWorld.empty()) return nullptr;
    for (const auto& node : ZQModelController::getInstance()->modelsOfType<ZQNodeScene>())
        if (screenKeyOf(node->screen()) == m_currentWorld) return node->attribute(portName);
    return nullptr;
}

ZQBaseAttribute* ZQPScreenNavigator::uiPort(const std::string& portName) const {
    if (m_cursor >= m_history.size()) return nullptr;
    const std::string& key = m_history[m_cursor];
    ZQModelController* controller = ZQModelController::getInstance();
    // Ordinary UI nodes come first: if one matches, its answer stands, even a null one, and no
    // start node is asked.
    for (const auto& node : controller->modelsOfType<ZQNodeUI>())
        if (screenKeyOf(node->childScreen()) == key) return node->attribute(portName);
    for (const auto& node : controller->modelsOfType<ZQNodeUIStart>())
        if (screenKeyOf(node->childScreen()) == key) return node->attribute(portName);
    return nullptr;
}

// The navigator keeps a reference to the scene it built, so that asking for its game field
// or active screen never reaches a scene the director has already released.
void ZQPScreenNavigator::stateChanged() {
    if (m_scene) m_scene->release();
    m_scene = nullptr;
}

void ZQPScreenNavigator::setHistoryFromWorldUi() {
    // The history is emptied before the port is read, so a world without a usable UI node ends up
    // with no screen and kNoCursor. rebuildHistory checks the port first to avoid this.
    m_history.clear();
    m_cursor = kNoCursor;
    auto target = zqPortTarget(worldPort("UI"));
    if (!target || !target->isKindOf(ZQBaseNode::staticClassId())) return;
    m_history.push_back(screenKeyOf(std::static_pointer_cast<ZQBaseNode>(target)->childScreen()));
    m_cursor = 0;
}

bool ZQPScreenNavigator::followConnection(const std::string& portName, bool fromUi, int mode) {
    auto target = zqPortTarget(fromUi ? uiPort(portName) : worldPort(portName));
    if (!target || target->classId() != ZQNodeScene::staticClassId()) return false;
    enterWorldNode(static_cast<const ZQNodeScene&>(*target), mode);
    return true;
}

std::shared_ptr<ZQNodeScene> ZQPScreenNavigator::worldNodeOf(const std::shared_ptr<ZQModel>& model) const {
    if (!model) return nullptr;
    if (model->classId() == ZQNodeScene::staticClassId()) return std::static_pointer_cast<ZQNodeScene>(model);
    if (model->classId() != ZQModelScreenScene::staticClassId()) return nullptr;
    for (const auto& parent : model->parents())
        if (parent->classId() == ZQNodeScene::staticClassId()) return std::static_pointer_cast<ZQNodeScene>(parent);
    return nullptr;
}

bool ZQPScreenNavigator::canEnterWorld(const std::shared_ptr<ZQModel>& model) const { return worldNodeOf(model) != nullptr; }

bool ZQPScreenNavigator::enterWorldOf(const std::shared_ptr<ZQModel>& model) {
    auto node = worldNodeOf(model);
    if (!node) return false;
    enterWorldNode(*node, 0);
    return true;
}

void ZQPScreenNavigator::enterWorldNode(const ZQNodeScene& node, int mode) {
    // Must come first, as it copies the history, mode and scores that the steps below overwrite.
    keepPlaceBeforeWorld();
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    if (mode == kModeCheckpoint) {
        scores.currentEntry().storeCheckpointValues();
        scores.entry("").storeCheckpointValues();
    } else {
        // Just the unnamed entry goes back here; the current entry follows in getScene, after the
        // field is built.
        restoreEntryFromSnapshots(scores.entry(""));
    }
    // Set before setHistoryFromWorldUi, which reaches the UI port through the current world.
    m_currentWorld = screenKeyOf(node.screen());
    ZQPScreenRunner::getInstance()->leaveForWorld();
    setHistoryFromWorldUi();
    stopWorldSounds();
    m_mode = mode;
    stateChanged();
}

void ZQPScreenNavigator::keepPlaceBeforeWorld() {
    // Two worlds entered before either was built: the place the player saw is the first's.
    if (m_placeBeforeWorld.kept) return;
    m_placeBeforeWorld.kept = true;
    m_placeBeforeWorld.world = m_currentWorld;
    m_placeBeforeWorld.history = m_history;
    m_placeBeforeWorld.cursor = m_cursor;
    m_placeBeforeWorld.mode = m_mode;
    m_placeBeforeWorld.scene = m_scene;
    // The scene's reference moves to the kept place. Were m_scene left set, stateChanged would
    // release a scene that may have to come back.
    m_scene = nullptr;
    // Entering resets or keeps as checkpoint the running scores of these two (one and the
    // same outside a world): a world that is not entered after all must not cost them.
    const ZQScoreStore& scores = ZQScoreStore::getInstance();
    for (const std::string& name : {std::string(), scores.currentEntryName()})
        if (auto kept = scores.scores().find(name); kept != scores.scores().end()) m_placeBeforeWorld.scores.insert(*kept);
}

void ZQPScreenNavigator::settlePlaceBeforeWorld() {
    if (!m_placeBeforeWorld.kept) return;
    if (m_placeBeforeWorld.scene) m_placeBeforeWorld.scene->release();
    m_placeBeforeWorld = Place();
    ZQPScreenRunner::getInstance()->finishLeavingForWorld();
}

void ZQPScreenNavigator::returnToPlaceBeforeWorld() {
    if (!m_placeBeforeWorld.kept) return;
    zqLog("[ZQPScreenNavigator] world %s not entered: back to where the game was", m_currentWorld.c_str());
    m_currentWorld = m_placeBeforeWorld.world;
    m_history = m_placeBeforeWorld.history;
    m_cursor = m_placeBeforeWorld.cursor;
    m_mode = m_placeBeforeWorld.mode;
    // The reference passes back without a retain; m_scene is null at this point, since getScene
    // comes here only after a failed build.
    m_scene = m_placeBeforeWorld.scene;
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    for (const auto& [name, entry] : m_placeBeforeWorld.scores) scores.entry(name) = entry;
    m_placeBeforeWorld = Place();
    ZQPScreenRunner::getInstance()->returnFromRefusedWorld();
}

bool ZQPScreenNavigator::openScreen(const std::string& portName, bool fromWorld) {
    auto target = zqPortTarget(fromWorld ? worldPort(portName) : uiPort(portName));
    if (!target || target->classId() != ZQNodeUI::staticClassId()) return false;
    // From A, B, C with the cursor on A, opening D leaves A, D. From the start screen it leaves D
    // alone, so back has nowhere to go. With kNoCursor the history is already empty and needs no
    // trimming.
    if (m_cursor < m_history.size()) {
        if (m_history[m_cursor] == kStartScreenKey) {
            m_history.clear();
        } else {
            m_history.resize(m_cursor + 1);
        }
    }
    m_history.push_back(screenKeyOf(std::static_pointer_cast<ZQNodeUI>(target)->childScreen()));
    m_cursor = m_history.size() - 1;
    // Inside a world the game field shows the new screen over itself and its scene stays.
    if (m_currentWorld.empty()) {
        stopWorldSounds();
        stateChanged();
    }
    return true;
}

// Takes the key unchecked and, unlike enterWorldNode, sets no earlier place aside and leaves the
// scores, mode and screen runner alone.
void ZQPScreenNavigator::enterWorld(const std::string& worldKey) {
    m_currentWorld = worldKey;
    setHistoryFromWorldUi();
    stopWorldSounds();
    stateChanged();
}

bool ZQPScreenNavigator::rebuildHistory() {
    auto target = zqPortTarget(worldPort("UI"));
    if (!target || !target->isKindOf(ZQBaseNode::staticClassId())) return false;
    setHistoryFromWorldUi();
    return true;
}

bool ZQPScreenNavigator::back() {
    // The second test also catches kNoCursor. Entries past the cursor stay in the history until
    // openScreen cuts them off.
    if (m_cursor == 0 || m_cursor >= m_history.size()) return false;
    --m_cursor;
    if (m_currentWorld.empty()) {
        stopWorldSounds();
        stateChanged();
    }
    return true;
}

void ZQPScreenNavigator::leaveWorld() {
    m_currentWorld.clear();
    m_history.assign(1, kStartScreenKey);
    m_cursor = 0;
    m_mode = 0;
    stopWorldSounds();
    stateChanged();
}

cocos2d::Scene* ZQPScreenNavigator::getScene() {
    if (m_scene) return m_scene;
    // Switches start afresh in every new scene.
    ZQSwitchStates::clear();
    if (!m_currentWorld.empty()) {
        // A new field starts from the world's settings, whatever a powerup of the last one
        // changed. One that cannot start leaves the settings to the game that stays.
        ZQGameFieldSettings* settings = ZQGameFieldSettings::getInstance();
        const ZQGameFieldSettings::Snapshot settingsBefore = settings->snapshot();
        settings->resetSaveDepth();
        m_scene = ZQPScreenScene::createScene();
        if (!m_scene) {
            settings->putBack(settingsBefore);
            returnToPlaceBeforeWorld();
            return nullptr;
        }
        if (ZQPScreenScene* field = getGameField(); field && m_mode == kModeClearScores) field->clearPlayScores();
        // The mode counts for one build, so a later rebuild of the same world does not clear the
        // scores again.
        m_mode = 0;
        ZQScoreStore& scores = ZQScoreStore::getInstance();
        ZQScoreEntry& current = scores.currentEntry();
        current.coins.current = 0;
        // Coins are zeroed in the snapshot too, so the restore below leaves them at 0 while
        // distance and points return to their checkpoint values.
        current.coins.snapshotRecord().current = 0;
        restoreEntryFromSnapshots(current);
        restoreEntryFromSnapshots(scores.entry(""));
    } else if (m_cursor < m_history.size()) {
        m_scene = ZQPScreenUi::createScene(m_history[m_cursor] == kStartScreenKey);
    }
    if (m_scene) {
        m_scene->retain();
        // Comes after the new scene is built and retained, as it gives up the old scene, the only
        // way back.
        settlePlaceBeforeWorld();
        if (ZQPScreen* active = getActiveScreen()) active->update(0.0f);
    }
    return m_scene;
}

ZQPScreenScene* ZQPScreenNavigator::getGameField() const {
    // Outside a world the same tag holds a UI screen, so this answers null without a look at the
    // child.
    if (!m_scene || m_currentWorld.empty()) return nullptr;
    return dynamic_cast<ZQPScreenScene*>(m_scene->getChildByTag(ZQPScreen::kScreenTag));
}

ZQPScreen* ZQPScreenNavigator::getActiveScreen() const {
    if (!m_scene) return nullptr;
    if (!m_currentWorld.empty()) {
        ZQPScreenScene* field = getGameField();
        return field ? field->overlayScreen() : nullptr;
    }
    if (m_cursor >= m_history.size()) return nullptr;
    return dynamic_cast<ZQPScreen*>(m_scene->getChildByTag(ZQPScreen::kScreenTag));
}

// Relies on the order of modelsOfType. With sections 4 and 9 in scene A and 7 in scene B, listed
// as 4, 7, 9, the answer for 4 is 9 and for 9 it is 0.
int ZQPScreenNavigator::nextLevelSectionId(int sectionId) const {
    if (sectionId == 0) return 0;
    std::shared_ptr<ZQModelScene> scene;
    for (const auto& section : ZQModelController::getInstance()->modelsOfType<ZQModelLevelSection>()) {
        if (section->id() == sectionId) {
            scene = section->parentScene();
            continue;
        }
        if (scene && section->hasParent(scene.get())) return section->id() > 0 ? section->id() : 0;
    }
    return 0;
}
