#include "services/ZQPSettingsController.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <utility>

#include "common/ZQControlCharacters.h"
#include "common/ZQLog.h"
#include "common/ZQSaturating.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/base/UserDefault.h"
#include "model/ZQModel.h"
#include "platform/ZQQuestion.h"
#include "schema/ZQModelGeneralSettings.h"
#include "services/ZQScoreStore.h"
#include "services/ZQStoreFields.h"

using cocos2d::UserDefault;

namespace {

constexpr const char* kScoresKey = "ZQP_Scores";
constexpr const char* kVersionKey = "KR_Version";
constexpr const char* kLockStatesKey = "ZQP_LockStates";
constexpr const char* kCheckpointsKey = "PZQ_Checkpoints";
constexpr const char* kRefillCountKey = "ZQP_RefillPowerup_count";
constexpr const char* kRefillPrefix = "ZQP_RefillPowerup_";
constexpr const char* kInventoryCountKey = "ZQP_Inventory_count";
constexpr const char* kInventoryPrefix = "ZQP_Inventory_";
constexpr const char* kCharacterCountKey = "ZQP_Characters_count";
constexpr const char* kCharacterPrefix = "ZQP_Character_";
constexpr const char* kSelectedCharacterKey = "ZQP_selectedCharacter";
constexpr const char* kRemoveAdsKey = "ZQP_removeAds";
constexpr const char* kFullscreenKey = "ZQP_fullscreen";
constexpr const char* kMuteEffectsKey = "ZQP_muteEffectsSound";
constexpr const char* kMuteMusicKey = "ZQP_muteBackgroundSound";
constexpr const char* kScriptSettingsKey = "SettingsJS";
// Set while the stored settings text is one the scripts could not take back, which no copy
// holds: the starts after keep the store's file aside before another text replaces it.
constexpr const char* kTextNotTakenBackKey = "SettingsJS-not-taken-back";
constexpr const char* kScreenPlayedPrefix = "ScreenPlayed-";
// Why the store's file is kept aside when the scripts could not take its settings text back.
constexpr const char* kUnreadSettingsWhy = "the scripts could not take back its settings text";
// The scheduler's key of the box that tells of such a text.
constexpr const char* kTellOfUnreadSettings = "tell of unread settings";

constexpr float kRefillTickSeconds = 1.0f;

ZQPSettingsController* s_instance = nullptr;

ZQPSettingsController::Hooks& hooks() {
    static ZQPSettingsController::Hooks installed;
    return installed;
}

UserDefault* store() { return UserDefault::getInstance(); }

std::string numberedKey(const char* prefix, int number) { return prefix + std::to_string(number); }

// Writes entries "<prefix>0", "<prefix>1", ... and their number. Entries beyond the number
// stay in the store from earlier saves; they are never read.
void writeNumbered(const char* prefix, const char* countKey, const std::vector<std::string>& texts) {
    for (size_t i = 0; i < texts.size(); ++i)
        store()->setStringForKey(numberedKey(prefix, static_cast<int>(i)).c_str(), texts[i]);
    store()->setIntegerForKey(countKey, static_cast<int>(texts.size()));
}

void skipEntry(const std::string& key, const std::string& text) {
    zqLog("[ZQPSettingsController] - stored entry cannot be read, skipped: %s = %s", key.c_str(), text.c_str());
}

// One character of a settings text as a log line shows it. The text is one byte a character,
// as the scripts read it back: each is shown as that character in UTF-8, and control
// characters as escapes (see ZQControlCharacters), so that a text of the scripts' stays one
// line of the log, and can pass neither for a line of the player's nor for an escape sequence
// of the terminal.
std::string shownCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    std::string utf8(1, c);
    if (byte >= 0x80) utf8 = {static_cast<char>(0xC0 | (byte >> 6)), static_cast<char>(0x80 | (byte & 0x3F))};
    return zqShowControlCharacters(utf8, ZQTextBytes::kUtf8);
}

// The log line of a settings text after `head`: whole when it fits the line, else as much of
// its head as leaves room for its length at the end. A game's settings may run to megabytes,
// and a character may take up to six bytes once shown: the text is cut once shown, never
// inside a character or an escape.
std::string settingsLine(const std::string& head, const std::string& json) {
    const std::string tail = "... (" + std::to_string(json.size()) + " bytes)";
    std::string line = head;
    // Where the line is cut should the whole text not fit: the last character after which
    // the tail still fits.
    size_t cut = head.size();
    for (const char c : json) {
        const std::string shown = shownCharacter(c);
        if (line.size() + shown.size() > kZQLogLineBytes) {
            line.resize(cut);
            return line + tail;
        }
        line += shown;
        if (line.size() + tail.size() <= kZQLogLineBytes) cut = line.size();
    }
    return line;
}

// "ScreenPlayed-" and the name with every space made '_'.
std::string screenPlayedKey(const std::string& screenName) {
    std::string key = kScreenPlayedPrefix + screenName;
    for (char& c : key)
        if (c == ' ') c = '_';
    return key;
}

}  // namespace

void ZQPSettingsController::setHooks(Hooks newHooks) { hooks() = std::move(newHooks); }

ZQPSettingsController* ZQPSettingsController::getInstance() {
    if (!s_instance) s_instance = new ZQPSettingsController();
    return s_instance;
}

void ZQPSettingsController::destroyInstance() {
    if (!s_instance) return;
    ZQPSettingsController* instance = s_instance;
    s_instance = nullptr;
    instance->release();
}

ZQPSettingsController::ZQPSettingsController() {
    cocos2d::Director::getInstance()->getScheduler()->schedule(
        CC_SCHEDULE_SELECTOR(ZQPSettingsController::refillTick), this, kRefillTickSeconds, cocos2d::CC_REPEAT_FOREVER,
        0.0f, false);
    zqLog("settings controller create");
    m_language = "EN";
    reset(false);
}

ZQPSettingsController::~ZQPSettingsController() {
    cocos2d::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

int64_t ZQPSettingsController::now() const {
    return hooks().clock ? hooks().clock() : static_cast<int64_t>(std::time(nullptr));
}

bool ZQPSettingsController::dataLoaded() const { return hooks().isDataLoaded && hooks().isDataLoaded(); }

void ZQPSettingsController::load() {
    zqLog("[ZQPSettingsController] - load");
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    scores.loadScores(store()->getStringForKey(kVersionKey), store()->getStringForKey(kScoresKey), false);
    scores.parseLockStates(store()->getStringForKey(kLockStatesKey));
    scores.parseCheckpoints(store()->getStringForKey(kCheckpointsKey));

    loadRefillTimers();
    loadInventory();
    loadUnlocks();

    m_selectedCharacter = store()->getIntegerForKey(kSelectedCharacterKey);
    m_adsRemoved = store()->getBoolForKey(kRemoveAdsKey);
    m_fullscreen = store()->getBoolForKey(kFullscreenKey);
    muteEffects = store()->getBoolForKey(kMuteEffectsKey);
    muteMusic = store()->getBoolForKey(kMuteMusicKey);

    loadScriptSettings();
    zqLog("[ZQPSettingsController] - load complete");
}

std::vector<std::pair<std::string, std::string>> ZQPSettingsController::readNumbered(const char* prefix,
                                                                                   const char* countKey) {
    std::vector<std::pair<std::string, std::string>> entries;
    // The count is only a number in a file: the entries it names can be no more than the
    // store holds.
    const int stored = store()->getIntegerForKey(countKey);
    const size_t count = std::min(static_cast<size_t>(std::max(stored, 0)), store()->entryCount());
    if (static_cast<size_t>(std::max(stored, 0)) > count)
        zqLog("[ZQPSettingsController] - stored count %d of %s is more than the store holds; %zu entries read", stored,
              countKey, count);
    for (int i = 0; i < static_cast<int>(count); ++i) {
        std::string key = numberedKey(prefix, i);
        std::string text = store()->getStringForKey(key.c_str());
        entries.emplace_back(std::move(key), std::move(text));
    }
    return entries;
}

void ZQPSettingsController::loadRefillTimers() {
    int number = 0;
    for (const auto& [key, text] : readNumbered(kRefillPrefix, kRefillCountKey)) {
        zqLog("REFILL value: %s", text.c_str());
        std::optional<ZQRefillTimer> timer = ZQRefillTimer::fromText(text);
        if (timer) {
            m_refillTimers[timer->itemId] = *timer;
            zqLog("REFILL %d: %u:%d:%d:%lld", number, timer->itemId, timer->limit, timer->interval,
                  static_cast<long long>(timer->startTime));
        } else {
            skipEntry(key, text);
        }
        ++number;
    }
}

void ZQPSettingsController::loadInventory() {
    zqLog("invenotory count: %d", store()->getIntegerForKey(kInventoryCountKey));
    for (const auto& [key, text] : readNumbered(kInventoryPrefix, kInventoryCountKey)) {
        zqLog("load invenotory: %s = %s", key.c_str(), text.c_str());
        unsigned itemId = 0;
        int units = 0;
        if (readColonFields(text, itemId, units))
            m_inventory[itemId] = units;
        else
            skipEntry(key, text);
    }
}

void ZQPSettingsController::loadUnlocks() {
    zqLog("characters count: %d", store()->getIntegerForKey(kCharacterCountKey));
    for (const auto& [key, text] : readNumbered(kCharacterPrefix, kCharacterCountKey)) {
        zqLog("load character: %s = %s", key.c_str(), text.c_str());
        unsigned character = 0;
        int value = 0;
        if (readColonFields(text, character, value))
            m_unlocked[character] = value == 1;  // any other value is locked
        else
            skipEntry(key, text);
    }
}

// The text is the player's own file, handed to the scripts as data (one string argument).
// Scripts that fail to take back a text of an earlier run start from settings of their own,
// which a save would write over it. Such a start, like one that finds the store damaged,
// begins a trouble (see UserDefault) unless one goes on: the text stays on disk, in the store
// or in a copy of it, until a later start reads a sound store whose text the game's own
// JSONToSettings takes back. Nothing else ends a trouble: not the load that sets the window up
// before the game's scripts are installed, not a start whose scripts are asked nothing (they
// failed to load, or lack the function), not a store without a text; only in a game with no
// scripts at all does a sound store end it, the player having read all it holds itself.
//
// Before a save writes another text, the store's file, which holds the text, is kept aside;
// not when a copy kept before holds it already, which is then the trouble's first (a copy
// brought back over the store by hand, or a damaged store kept aside with the same text); a
// damaged file holding it is kept aside anyway. The player is told, once in the run. A text
// this run's own scripts gave (loaded again on the return from the background) is theirs
// already: it neither begins nor ends a trouble, and is not told. A text an earlier start
// could not take back and that the store alone holds (its own key says so) is kept aside alike
// at a start that asks the scripts nothing.
void ZQPSettingsController::loadScriptSettings() {
    std::string json = store()->getStringForKey(kScriptSettingsKey);
    if (json.empty())
        zqLog("error Loading JS");
    else
        zqLog("%s", settingsLine("loading JS Settings: ", json).c_str());
    if (!hooks().jsonToSettings) return;
    const ZQSettingsTakeBack outcome = json.empty() ? ZQSettingsTakeBack::kNotAsked : hooks().jsonToSettings(json);
    if (m_storedTextIsTheScripts) return;
    const bool sound = store()->fileReadSound();
    switch (outcome) {
        case ZQSettingsTakeBack::kTakenBack:
            m_keepStoredTextAside = false;
            if (sound) store()->endTrouble();
            return;
        case ZQSettingsTakeBack::kNotAsked:
            if (sound && hooks().hasScripts && !hooks().hasScripts()) store()->endTrouble();
            if (!json.empty() && store()->getBoolForKey(kTextNotTakenBackKey))
                keepUnreadTextAside(json, "an earlier start's scripts");
            return;
        case ZQSettingsTakeBack::kRefused:
            tellOfUnreadSettingsAfterTheHandOver(json);
            keepUnreadTextAside(json, "the scripts");
            return;
    }
}

void ZQPSettingsController::keepUnreadTextAside(const std::string& json, const char* whose) {
    if (m_keepStoredTextAside) return;
    // A damaged file holding it is kept aside at the next save anyway.
    if (store()->keepsFileAsideAtNextFlush()) return;
    const std::string copy = store()->keptAsideCopyHolding(kScriptSettingsKey, json);
    if (!copy.empty()) {
        zqLog("[ZQPSettingsController] - %s could not take back the stored settings text, which a copy of the store "
              "kept aside before holds: it is not kept again: %s",
              whose, copy.c_str());
        store()->takeAsFirstCopy(copy);
        return;
    }
    m_keepStoredTextAside = true;
    zqLog("[ZQPSettingsController] - %s could not take back the stored settings text: the store's file is kept aside "
          "before a save writes another",
          whose);
}

// The load runs inside the loading hand-over, which the end may still cut short, and a box
// waits for the player: the box opens at the next frame, once the hand-over is done and the
// first screen is up. It says where the text is when it opens: in a copy kept aside, by its
// name, or in the store's file itself, which a save of the same text leaves as it is.
void ZQPSettingsController::tellOfUnreadSettingsAfterTheHandOver(const std::string& json) {
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    if (m_unreadSettingsTold || scheduler->isScheduled(kTellOfUnreadSettings, this)) return;
    m_unreadSettings = json;
    scheduler->schedule(
        [this](float) {
            const std::string copy = store()->keptAsideCopyHolding(kScriptSettingsKey, m_unreadSettings);
            m_unreadSettings = std::string();
            const std::string file = UserDefault::getXMLFilePath();
            tellPlayerOnce(m_unreadSettingsTold, "the saved progress could not be read",
                           "Your saved progress in this game could not be read by the game. " +
                               (copy.empty() ? "It is kept in the file " + file +
                                                   ". Should the game save other settings over it, that file is first "
                                                   "kept beside it as a copy named "
                                                   "UserDefault.xml.damaged-<date>-<time>."
                                             : "It is kept in a copy of the file " + file + " beside it: " + copy +
                                                   "."));
        },
        this, 0.0f, 0, 0.0f, false, kTellOfUnreadSettings);
}

void ZQPSettingsController::save() {
    if (!dataLoaded()) {
        zqLog("[ZQPSettingsController] - save while not loaded  = reset - issue prevented");
        return;
    }
    zqLog("[ZQPSettingsController] - save");
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    // Scores that could not be read stay stored as they are, with the version that chose
    // their form, until a score text loads or the scores are reset.
    if (scores.canSaveScores()) {
        store()->setStringForKey(kVersionKey, ZQModelGeneralSettings::getInstance()->krVersion());
        store()->setStringForKey(kScoresKey, scores.scoresToText());
    } else {
        zqLog("[ZQPSettingsController] - the stored scores could not be read and are kept as they are");
    }
    store()->setStringForKey(kLockStatesKey, scores.lockStatesToText());
    store()->setStringForKey(kCheckpointsKey, scores.checkpointsToText());

    std::vector<std::string> texts;
    for (const auto& [itemId, timer] : m_refillTimers) texts.push_back(timer.toText());
    writeNumbered(kRefillPrefix, kRefillCountKey, texts);
    texts.clear();
    for (const auto& [itemId, units] : m_inventory) texts.push_back(std::to_string(itemId) + ':' + std::to_string(units));
    writeNumbered(kInventoryPrefix, kInventoryCountKey, texts);
    texts.clear();
    for (const auto& [character, unlocked] : m_unlocked)
        texts.push_back(std::to_string(character) + (unlocked ? ":1" : ":0"));
    writeNumbered(kCharacterPrefix, kCharacterCountKey, texts);

    store()->setIntegerForKey(kSelectedCharacterKey, m_selectedCharacter);
    store()->setBoolForKey(kRemoveAdsKey, m_adsRemoved);
    store()->setBoolForKey(kFullscreenKey, m_fullscreen);
    store()->setBoolForKey(kMuteEffectsKey, muteEffects);
    store()->setBoolForKey(kMuteMusicKey, muteMusic);

    const ScriptSettingsSave scriptSettings = saveScriptSettings();
    if (m_keepStoredTextAside)
        store()->setBoolForKey(kTextNotTakenBackKey, true);
    else
        store()->deleteValueForKey(kTextNotTakenBackKey);
    if (!flushStore()) return;
    // Once the rest of the save is on disk (the box waits for the player): a text the
    // player's own bounds kept from being saved is told, once in the run.
    if (scriptSettings == ScriptSettingsSave::kTooLarge || scriptSettings == ScriptSettingsSave::kOutOfMemory)
        tellPlayerOnce(m_scriptSettingsNotSavedTold, "the latest progress cannot be saved",
                       std::string("Your latest progress in this game cannot be saved: ") +
                           (scriptSettings == ScriptSettingsSave::kTooLarge
                                ? "the game's settings are larger than the player can keep"
                                : "the game's scripts run out of memory making its settings") +
                           ". The progress saved before is kept.");
    // The store is written all the same: a save without the scripts' text says so first.
    switch (scriptSettings) {
    case ScriptSettingsSave::kSaved:
        break;
    case ScriptSettingsSave::kTooLarge:
        zqLog("[ZQPSettingsController] - saved without the scripts' settings text, which is too large for the "
              "store; the one saved before is kept");
        break;
    case ScriptSettingsSave::kNotGiven:
    case ScriptSettingsSave::kOutOfMemory:
        zqLog("[ZQPSettingsController] - saved without the scripts' settings text, which SettingsToJSON did not "
              "give; the one saved before is kept");
        break;
    }
    zqLog("[ZQPSettingsController] - save complete");
}

// A failed save is tried again at the next one, as saves come anyway. The player is told
// once, and again only after a save went through.
bool ZQPSettingsController::flushStore() {
    if (store()->flush()) {
        m_saveFailureTold = false;
        return true;
    }
    const UserDefault::SaveFailure& failure = store()->lastSaveFailure();
    const std::string cause = "the file " + failure.path + " cannot be written (" + failure.why + ")";
    // The end's save has no next one, and no box holds up a player that is closing.
    if (cocos2d::Director::getInstance()->isEnded()) {
        zqLog("[ZQPSettingsController] - save failed as the player ends: the progress could not be saved: %s",
              cause.c_str());
        return false;
    }
    zqLog("[ZQPSettingsController] - save failed; it is tried again at the next save: %s", cause.c_str());
    tellPlayerOnce(m_saveFailureTold, "the progress cannot be saved",
                   "Your progress cannot be saved: " + cause + ". The game tries again at its next save.");
    return false;
}

// While the game runs: a box at exit would hold the closing process. The log says how the
// box ended, so that it tells whether the player was told (by what the box says: its text,
// with a path, would not fit in a log line).
void ZQPSettingsController::tellPlayerOnce(bool& told, const char* what, const std::string& message) {
    if (told) return;
    told = true;
    if (cocos2d::Director::getInstance()->isEnded()) {
        zqLog("[ZQPSettingsController] - message not shown, as the player ends: %s", what);
        return;
    }
    const ZQBoxEnd end = zqTellPlayer(ZQModelGeneralSettings::getInstance()->applicationName(), message);
    zqLogBoxEnd(end, ZQBoxKind::kMessage, "[ZQPSettingsController] - message", std::string(": ") + what, true);
}

// Without a script host there is nothing to ask: the stored text stays as it is. A text too
// large is refused (and logged) by the scripts, past what a start hands back, or by the
// store, by the bytes it would take before the scripts convert it when those tell already;
// the stored one stays. The player's own bounds (the size, the scripts' memory) stop such a
// text at every save until the game keeps less: the player is told, once in the run.
ZQPSettingsController::ScriptSettingsSave ZQPSettingsController::saveScriptSettings() {
    if (!hooks().settingsToJson) return ScriptSettingsSave::kSaved;
    const ZQScriptSettingsRoom room = [](size_t bytes) {
        return store()->mayHoldValueOf(kScriptSettingsKey, bytes);
    };
    const ZQScriptSettingsText json = hooks().settingsToJson(room);
    switch (json.outcome) {
    case ZQScriptSettingsText::Outcome::kNoText:
        zqLog("save JS error");
        return ScriptSettingsSave::kNotGiven;
    case ZQScriptSettingsText::Outcome::kOutOfMemory:
        zqLog("save JS error");
        zqLog("[ZQPSettingsController] - the scripts ran out of memory making their settings text");
        return ScriptSettingsSave::kOutOfMemory;
    case ZQScriptSettingsText::Outcome::kTooLong:
        return ScriptSettingsSave::kTooLarge;
    case ZQScriptSettingsText::Outcome::kText:
        break;
    }
    zqLog("%s", settingsLine("save: ", json.text).c_str());
    return storeScriptSettingsText(json.text) ? ScriptSettingsSave::kSaved : ScriptSettingsSave::kTooLarge;
}

// The same text saved again leaves the store as it was: the file still holds the text, which
// is kept aside when a later save writes another.
bool ZQPSettingsController::storeScriptSettingsText(const std::string& text) {
    const bool writesOverKeptText = m_keepStoredTextAside && store()->getStringForKey(kScriptSettingsKey) != text;
    if (!store()->setStringForKey(kScriptSettingsKey, text)) return false;
    if (writesOverKeptText) {
        store()->keepFileAsideAtNextFlush(kUnreadSettingsWhy);
        m_keepStoredTextAside = false;
    }
    m_storedTextIsTheScripts = true;
    return true;
}

void ZQPSettingsController::reset(bool removeStoreFile) {
    std::vector<bool> free = hooks().freeCharacters ? hooks().freeCharacters() : std::vector<bool>();
    for (size_t i = 0; i < free.size(); ++i) m_unlocked[static_cast<unsigned>(i)] = free[i];
    // The first character is the one selected below: it is always playable.
    m_unlocked[0] = true;
    m_selectedCharacter = 0;
    m_refillTimers.clear();
    m_inventory.clear();
    loadInventoryMap();
    if (hooks().resetSettings) hooks().resetSettings();
    if (removeStoreFile) {
        std::remove(UserDefault::getXMLFilePath().c_str());
        UserDefault::destroyInstance();
        m_keepStoredTextAside = false;
        m_storedTextIsTheScripts = false;
    }
}

void ZQPSettingsController::loadInventoryMap() {
    zqLog("[ZQPSettingsController] - loadInventoryMap");
    if (!hooks().powerupRefills) return;
    for (const PowerupRefill& refill : hooks().powerupRefills()) {
        m_inventory[refill.powerupId] = refill.maxRefill;
        zqLog("[ZQPSettingsController] - refill - %d", refill.maxRefill);
    }
}

bool ZQPSettingsController::isUnlocked(unsigned key) {
    auto it = m_unlocked.find(key);
    if (it != m_unlocked.end()) return it->second;
    std::vector<bool> free = hooks().freeCharacters ? hooks().freeCharacters() : std::vector<bool>();
    bool unlocked = key < free.size() && free[key];
    m_unlocked[key] = unlocked;
    return unlocked;
}

int ZQPSettingsController::inventoryCount(const std::shared_ptr<ZQModel>& powerup) {
    return powerup ? m_inventory[static_cast<unsigned>(powerup->id())] : 0;
}

void ZQPSettingsController::setInventoryCount(const std::shared_ptr<ZQModel>& powerup, int count) {
    if (powerup) m_inventory[static_cast<unsigned>(powerup->id())] = count;
}

void ZQPSettingsController::startRefillTimer(unsigned itemId, int minutes, int limit) {
    if (m_refillTimers.count(itemId)) return;
    if (m_inventory[itemId] >= limit) return;
    m_refillTimers[itemId] = ZQRefillTimer{now(), zq::saturatingMul(minutes, 60), itemId, limit};
}

int64_t ZQPSettingsController::refillSecondsLeft(unsigned itemId) const {
    auto it = m_refillTimers.find(itemId);
    return it == m_refillTimers.end() ? 0 : it->second.secondsLeft(now());
}

// A due timer gives one unit however long ago it fell due (time spent with the game closed
// yields at most one unit), then starts again from now.
void ZQPSettingsController::refillTick(float) {
    const int64_t tickTime = now();
    std::vector<unsigned> due;
    for (const auto& [itemId, timer] : m_refillTimers) {
        if (!timer.isDue(tickTime)) continue;
        int& units = m_inventory[itemId];
        units = zq::saturatingAdd(units, 1);
        due.push_back(itemId);
    }
    for (unsigned itemId : due) {
        ZQRefillTimer old = m_refillTimers[itemId];
        m_refillTimers.erase(itemId);
        if (m_inventory[itemId] < old.limit)
            m_refillTimers[itemId] = ZQRefillTimer{now(), old.interval / 60 * 60, itemId, old.limit};
    }
}

int ZQPSettingsController::getScreenPlayedCount(const std::string& screenName) const {
    return store()->getIntegerForKey(screenPlayedKey(screenName).c_str());
}

void ZQPSettingsController::incrementScreenPlayedCount(const std::string& screenName) {
    std::string key = screenPlayedKey(screenName);
    store()->setIntegerForKey(key.c_str(), zq::saturatingAdd(store()->getIntegerForKey(key.c_str()), 1));
    flushStore();
}
