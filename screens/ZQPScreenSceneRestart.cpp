// A run of the game field: the reset that builds it from its first (or destination)
// section, restart requests applied at the start of the next frame, checkpoints, the
// character's lives, game over and the end of a level.
#include <algorithm>
#include <cfloat>
#include <map>

#include "common/ZQLog.h"
#include "engine/2d/Sprite.h"
#include "game2d/ZQ2DUtilities.h"
#include "game2d/ZQPAnimationObject.h"
#include "game2d/ZQPGameFieldCamera.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQPObjectAsset.h"
#include "game2d/ZQPObjectAssetPowerup.h"
#include "game2d/ZQPObjectBackgroundLayer.h"
#include "game2d/ZQPObjectButtonPurchase.h"
#include "game2d/ZQSwitchStates.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQModelController.h"
#include "schema/ZQGameFieldSettings.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelComponentHealth.h"
#include "schema/ZQModelComponentScore.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelObjectAssetPowerup.h"
#include "schema/ZQModelObjectButtonPowerup.h"
#include "schema/ZQModelScreenScene.h"
#include "common/ZQTruncateToInt.h"
#include "screens/ZQPScreenNavigator.h"
#include "screens/ZQPScreenScene.h"
#include "screens/ZQPScreenUi.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQScoreStore.h"
#include "services/ZQServices.h"
#include "services/ZQSound.h"

namespace {

constexpr float kStartReach = 1400.0f;
constexpr float kCheckpointLookBack = 100.0f;
constexpr int kRunSounds = 1;
// The search for a checkpoint ahead gives up past these.
constexpr int kMaxSectionVisits = 10;
constexpr float kSearchStep = 100.0f;
constexpr float kSearchLimit = 1000000.0f;

template <class T>
void restoreFromSnapshot(ZQScoreRecord<T>& record) {
    record.current = record.snapshot ? record.snapshot->current : T();
}

void restoreEntry(ZQScoreEntry& entry) {
    restoreFromSnapshot(entry.distance);
    restoreFromSnapshot(entry.points);
    restoreFromSnapshot(entry.coins);
}

// Zeroes the snapshot together with the value: reset copies snapshots back through restoreEntry,
// so a snapshot left at 250 would bring the old 250 back.
template <class T>
void zeroWithSnapshot(ZQScoreRecord<T>& record) {
    record.current = T();
    record.snapshotRecord().current = T();
}

void zeroEntry(ZQScoreEntry& entry) {
    zeroWithSnapshot(entry.distance);
    zeroWithSnapshot(entry.points);
    zeroWithSnapshot(entry.coins);
}

}  // namespace

// Empties the field, places the starting section, moves to a stored checkpoint, puts the scores
// back and then fills the field ahead. The order matters: restoreCheckpoint moves characters that
// the starting section has made. A score or checkpoint the caller wants dropped must be gone
// before this call, since both are read again here.
void ZQPScreenScene::reset() {
    m_inputController->reset();
    m_cameraNode->reset();
    m_cameraNode->setPosition(cocos2d::Vec2::ZERO);
    // A factor of 1 lasts for the build alone; the world model's smoothing replaces it once the
    // zero-time frames have run.
    m_cameraNode->setFollowFactor(1.0f);
    m_speedDecay = 0.0f;
    m_lastProgress = -FLT_MAX;
    m_gameOverDelay = selectedCharacterGameOverDelay();
    setFlash(0.0f);
    setShake(0.0f);

    // The loop runs over a copy because removeChild changes the list being walked. Background
    // layers stay and are restarted; every other child goes.
    for (cocos2d::Node* child : std::vector<cocos2d::Node*>(m_cameraNode->getChildren())) {
        auto* object = dynamic_cast<ZQPObject*>(child);
        if (object && object->objectKind() == kZQPObjectBackgroundLayer) {
            object->restart();
            continue;
        }
        child->retain();
        m_cameraNode->removeChild(child, true);
        if (object) object->setState(kZQPObjectStateRemoved);
        child->release();
    }
    // Sections still waiting drop what they made so far.
    for (SectionRecord& record : m_creationQueue)
        for (cocos2d::Node* node : record.createdObjects) node->release();
    // The references dropped above were taken in placeSectionObject. finishSectionRecord would
    // give them back, but these records will not get that far, so clearing the queue alone would
    // leak the nodes.
    m_creationQueue.clear();
    m_inputController->clearMotors();
    m_inputController->clearSpawners();
    tickSectionCooldowns();
    ZQSound::stopAll(kRunSounds, false);

    m_paused = m_gameOver = false;
    m_progressReach = kStartReach;
    m_nextSectionDistance = 0.0f;

    const int destination = ZQPScreenNavigator::getInstance().getDestinationId();
    bool placed = false;
    if (destination != 0) {
        for (const auto& section : m_levelSections) {
            if (section->id() != destination) continue;
            m_nextSectionDistance += addLevelSection(section, m_nextSectionDistance);
            // Worked off here because restoreCheckpoint, further down, calls placeCharacters, and
            // the characters come out of this section's objects.
            drainCreationQueue("[destinetion] updaing object creation queue");
            placed = true;
        }
    }
    if (!placed) startFirstSection();
    restoreCheckpoint(destination);

    ZQScoreStore& scores = ZQScoreStore::getInstance();
    restoreEntry(scores.currentEntry());
    restoreEntry(scores.entry(""));
    m_settings->setGameSpeed(m_settings->values().gameSpeedMin);
    m_magnetActive = false;
    refillPowerups();

    // Look ahead: frames of no time fill the field up to its reach.
    for (;;) {
        // With sections 500 wide, the start leaves the next distance at 500; one frame makes it
        // 1000, still short of 1400, and another makes it 1500, which ends the loop. A frame that
        // adds no length ends it too, so a field with no section to offer cannot spin here.
        const float before = m_nextSectionDistance;
        update(0.0f);
        if (!(m_progressReach > m_nextSectionDistance && m_nextSectionDistance != before)) break;
    }
    drainCreationQueue("updaing object creation queue");
    createInitSectionCharacters(destination);
    m_cameraNode->setFollowFactor(m_worldModel->cameraSmooth());
    ZQPSettingsController::getInstance()->save();
}

// pointA is where the character stood and pointB the position of the camera node. A pointA of zero
// length means that no checkpoint is stored, and the field stays as built.
void ZQPScreenScene::restoreCheckpoint(int) {
    ZQCheckpoint* checkpoint = ZQScoreStore::getInstance().currentCheckpoint();
    if (!checkpoint || checkpoint->pointA.length() == 0.0f) return;
    // Kept so that streaming goes on from the end of the starting section if the checkpoint's
    // section is not found or is an initial one.
    const float kept = m_nextSectionDistance;
    m_nextSectionDistance = checkpoint->distance;
    if (auto before = nextLevelSection(checkpoint->distance - kCheckpointLookBack); before && !before->initSection()) {
        // The lead-in section is placed to end where the checkpoint's section begins: for a
        // checkpoint at 3000 and a width of 800 it goes to 2200, and adding the width returns the
        // distance to 3000.
        m_nextSectionDistance -= before->width();
        m_nextSectionDistance += addLevelSection(before, m_nextSectionDistance);
    }
    drainCreationQueue("updaing object creation queue");
    auto own = ZQModelController::getInstance()->modelById<ZQModelLevelSection>(checkpoint->sectionId);
    if (own && !own->initSection()) m_nextSectionDistance += addLevelSection(own, m_nextSectionDistance);
    else m_nextSectionDistance = kept;
    drainCreationQueue("updaing object creation queue");
    m_inputController->placeCharacters(checkpoint->pointA);
    zqLog("Restore Camera Positon: %f %f", static_cast<double>(checkpoint->pointB.x), static_cast<double>(checkpoint->pointB.y));
    m_cameraNode->setPosition(checkpoint->pointB);
    // The reach has to travel with the camera: a pointB 800 long lifts it from 1400 to 2200, which
    // keeps the same stretch ahead to be filled.
    m_progressReach += checkpoint->pointB.length();
    // The layers hang on the camera node yet stay on screen: they move back as far as the
    // camera moved on.
    for (ZQPObjectBackgroundLayer* layer : m_backgroundLayers) layer->setPosition(layer->getPosition() - checkpoint->pointB);
    m_cameraNode->setFocusPoint(m_inputController->focusPoint());
    m_cameraNode->setCharactersRect(m_inputController->charactersBounds());
}

// Tops up the stock of each powerup whose button asks for it and sits on a screen. It raises and
// never lowers: with a maximum of 3, a stock of 1 becomes 3 and a stock of 5 stays 5.
void ZQPScreenScene::refillPowerups() {
    ZQModelController* controller = ZQModelController::getInstance();
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    for (const auto& button : controller->modelsOfType<ZQModelObjectButtonPowerup>()) {
        if (!button->refillAtStart() || !ZQBaseModelScreen::screenContaining(button)) continue;
        auto powerup = controller->modelById<ZQModelAssetPowerup>(button->powerupSelectionIndex());
        const int maxRefill = zqTruncateToInt(button->maxRefill());
        if (powerup && settings->inventoryCount(powerup) < maxRefill) settings->setInventoryCount(powerup, maxRefill);
    }
}

// Starts a new game: the checkpoint and the current entry's snapshots are wiped before reset,
// which would otherwise move the character back to the checkpoint and restore the scores held
// there.
void ZQPScreenScene::restart(cocos2d::Ref*) {
    ZQPObjectButtonPurchase::resetPerGamePurchases();
    ZQSwitchStates::clear();
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    if (ZQCheckpoint* checkpoint = scores.currentCheckpoint()) *checkpoint = ZQCheckpoint();
    zeroEntry(scores.currentEntry());
    if (&scores.currentEntry() != &scores.entry("")) restoreEntry(scores.entry(""));
    reset();
}

void ZQPScreenScene::requestRestart(int bits) {
    // Requests made before one is applied add up: a rewind is never lost to a rebuild.
    if (m_overlayScreen) {
        // The callback uses this screen after the animation, so the screen holds a reference to
        // itself until then; the release in the callback must stay paired with it.
        retain();
        m_overlayScreen->runExitAnimation([this, bits] {
            m_pendingRestartRequest |= bits;
            release();
        });
    } else {
        m_pendingRestartRequest |= bits;
    }
}

// Takes the current world's share out of the total and starts that world at zero, with no
// checkpoint. The result is stored as the new snapshot because a following reset copies snapshots
// over the current values.
void ZQPScreenScene::rewindWorldScores() {
    ZQPObjectButtonPurchase::resetPerGamePurchases();
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    if (ZQCheckpoint* checkpoint = scores.currentCheckpoint()) *checkpoint = ZQCheckpoint();
    ZQScoreEntry& global = scores.entry("");
    ZQScoreEntry& world = scores.currentEntry();
    restoreEntry(global);
    if (&world == &global) {
        global.storeCheckpointValues();
        return;
    }
    restoreEntry(world);
    // Both sides are at their checkpoint values here: a total of 500 with 200 from this world
    // leaves 300. The floor at zero covers a world value larger than the total.
    global.distance.current = std::max(0.0f, global.distance.current - world.distance.current);
    global.points.current = std::max(0, global.points.current - world.points.current);
    global.coins.current = std::max(0, global.coins.current - world.coins.current);
    zeroEntry(world);
    global.storeCheckpointValues();
}

// Applies the collected bits. The rewind comes first, as reset reads the checkpoint and the
// snapshots that it changes.
void ZQPScreenScene::handleRestartRequest(int bits) {
    if (bits == 0) return;
    auto health = m_inputController->firstCharacterHealthModel();
    if ((bits & kRewindRequest) && m_worldModel) {
        rewindWorldScores();
        if (health) health->setRemainingLives(health->lives());
    }
    // Spent lives are refilled before the new run; a character with lives left keeps the reduced
    // number that setGameOver wrote.
    if (health && health->remainingLives() == 0) health->setRemainingLives(health->lives());
    if (getRunningScreen() == this) {
        ZQSwitchStates::clear();
        m_gameOver = false;
        reset();
        updateAdsVisibility();
        if ((bits & kRebuildRequest) && ZQPScreenNavigator::getInstance().rebuildHistory()) {
            m_playScreenNames.clear();
            if (m_paused) applyPauseChange(false);
            rebuildOverlayScreen();
        }
    }
    setUiVisible(true);
    ZQPSettingsController::getInstance()->save();
}

// Takes a life first and declares the game over when none is left. With 3 remaining, a call makes
// it 2, asks for a restart and returns without setting m_gameOver; with 1 remaining it falls
// through to the real end. Without a health model the end comes at once. Passing false starts the
// field anew.
void ZQPScreenScene::setGameOver(bool over) {
    if (m_gameOver && over) return;
    if (over) {
        if (auto health = m_inputController->firstCharacterHealthModel()) {
            if (health->remainingLives() > 0) {
                health->setRemainingLives(health->remainingLives() - 1);
                if (health->remainingLives() > 0) {
                    requestRestart(kRebuildRequest);
                    return;
                }
            } else {
                health->setRemainingLives(0);
            }
        }
    }
    m_gameOver = over;
    if (over) {
        zqLog("[ZQPScreenScene] game over");
        pauseAnimationObjects(m_cameraNode, true);
        if (ZQServices::getInstance()->isGameServicesSignedIn()) ZQServices::getInstance()->submitLeaderboardScore();
        endPowerups(m_cameraNode);
        ZQPSettingsController::getInstance()->save();
        ZQSwitchStates::clear();
        if (m_overlayScreen) setOverlayInput(false);
    } else {
        reset();
        updateAdsVisibility();
    }
}

// Walks a copy of the children, since a powerup told to die may change the list, and goes down to
// powerups nested in other nodes.
void ZQPScreenScene::endPowerups(cocos2d::Node* node) {
    for (cocos2d::Node* child : std::vector<cocos2d::Node*>(node->getChildren())) {
        if (auto* powerup = dynamic_cast<ZQPObjectAssetPowerup*>(child)) powerup->setState(kZQPObjectStateDying);
        if (child->getChildrenCount() > 0) endPowerups(child);
    }
}

void ZQPScreenScene::pauseAnimationObjects(cocos2d::Node* node, bool pause) {
    for (cocos2d::Node* child : node->getChildren()) pauseAnimationObjects(child, pause);
    if (auto* animation = dynamic_cast<ZQPAnimationObject*>(node)) {
        if (pause) animation->pause();
        else animation->resume();
    }
}

void ZQPScreenScene::clearPlayScores() {
    auto score = m_worldModel ? m_worldModel->firstChildOfType<ZQModelComponentScore>() : nullptr;
    if (!score) return;
    auto flag = [&score](const char* name) {
        const auto* attribute = score->exactAttribute<ZQAttributeBool>(name);
        return attribute && attribute->value();
    };
    ZQScoreStore::getInstance().clear(flag("Reset Distance"), flag("Reset Points"), flag("Reset Coins"), false);
}

// Stores what restoreCheckpoint and isTakenCheckpoint need, then snapshots both score entries so
// that reset returns to the values of this moment.
void ZQPScreenScene::saveCheckpoint(const cocos2d::Vec2& position, int sectionId, int modelId) {
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    ZQCheckpoint* checkpoint = scores.currentCheckpoint();
    if (!checkpoint) return;
    if (auto section = ZQModelController::getInstance()->modelById<ZQModelLevelSection>(sectionId))
        checkpoint->distance = section->placementDistance();
    checkpoint->pointA = position;
    checkpoint->sectionId = sectionId;
    checkpoint->modelId = modelId;
    const cocos2d::Vec2 direction = m_settings->gameplayDirection();
    const cocos2d::Vec2 start = ZQPInputController::initialCharactersPosition();
    const cocos2d::Vec2 relative = position - start;
    // The camera node moves against the characters and along the gameplay direction, so sideways
    // movement is dropped. With direction (1, 0), a start at (100, 200) and a position of (900,
    // 350), the offset (800, 150) projects to (800, 0) and pointB becomes (-800, 0).
    checkpoint->pointB = -projectPointOnLine(0.0f, 0.0f, direction.x * 100000000.0f, direction.y * 100000000.0f,
                                             relative.x, relative.y);
    scores.currentEntry().storeCheckpointValues();
    scores.entry("").storeCheckpointValues();
    ZQPSettingsController::getInstance()->save();
}

// Prefers the nearest unused checkpoint powerup on the field and otherwise makes one from a
// section still to come, without placing that section.
void ZQPScreenScene::activateNextCheckpoint() {
    // A checkpoint powerup already on the field and ahead of the characters.
    ZQPObjectAssetPowerup* nearest = nullptr;
    float nearestDistance = FLT_MAX;
    // A stack fed in reverse visits children in their own order, so of two powerups equally far
    // ahead the earlier one wins. Nodes that are not a ZQPObject are skipped along with what hangs
    // below them.
    std::vector<cocos2d::Node*> pending(m_cameraNode->getChildren().rbegin(), m_cameraNode->getChildren().rend());
    while (!pending.empty()) {
        cocos2d::Node* node = pending.back();
        pending.pop_back();
        auto* object = dynamic_cast<ZQPObject*>(node);
        if (!object) continue;
        pending.insert(pending.end(), node->getChildren().rbegin(), node->getChildren().rend());
        auto* powerup = dynamic_cast<ZQPObjectAssetPowerup*>(object);
        if (!powerup || powerup->objectKind() != kZQPObjectPowerup || powerup->isEffectActive() ||
            powerup->powerupTypeName() != "kPowerupCheckpoint")
            continue;
        const float ahead = powerup->distanceAheadOfCharacters();
        if (ahead >= 0.0f && ahead < nearestDistance) {
            nearest = powerup;
            nearestDistance = ahead;
        }
    }
    if (nearest) {
        nearest->setState(kZQPObjectStateActive);
        zqLog("Checkpoint powerup activated for object that already created with distance: %f", static_cast<double>(nearestDistance));
        return;
    }
    // Else the sections ahead.
    float d = m_nextSectionDistance;
    std::map<int, int> visits;
    while (d <= kSearchLimit) {
        auto section = nextLevelSection(d);
        if (!section || section->objects().empty()) {
            d += kSearchStep;
            continue;
        }
        // The section's first checkpoint powerup, made here.
        for (const auto& object : section->objects()) {
            auto powerup = std::dynamic_pointer_cast<ZQModelObjectAssetPowerup>(object);
            if (!powerup || powerup->powerupType() != "kPowerupCheckpoint") continue;
            ZQPObjectAsset* made = createObjectFromModel(object, section->id(), m_settings->gameplayDirection() * d, true);
            if (made) {
                // saveCheckpoint reads the distance from the section, and this section has not
                // gone through addLevelSection for d.
                section->setPlacementDistance(d);
                made->setState(kZQPObjectStateActive);
                zqLog("Checkpoint powerup activated for object that was not creatied at distance %f", static_cast<double>(d));
                return;
            }
            break;
        }
        d += section->width();
        auto [entry, first] = visits.try_emplace(section->id(), 0);
        // The first visit stores 0 and later ones count from 1, so the limit of 10 is passed on a
        // section's twelfth visit.
        if (!first && ++entry->second > kMaxSectionVisits) {
            zqLog("Warning: checkpoint powerup NOT found");
            return;
        }
    }
}

// The score is submitted whether or not the level leads anywhere; the scene is replaced when the
// navigator finds an End connection to follow.
void ZQPScreenScene::finishLevel() {
    if (ZQServices::getInstance()->isGameServicesSignedIn()) ZQServices::getInstance()->submitLeaderboardScore();
    ZQPScreenNavigator& navigator = ZQPScreenNavigator::getInstance();
    if (navigator.followConnection("End", true, 0)) replaceScene(navigator.getScene());
}
