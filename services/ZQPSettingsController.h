#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "services/ZQRefillTimer.h"
#include "services/ZQScriptSettingsText.h"

class ZQModel;

// The keeper of the player's progress and options between runs: refill timers and
// inventory counts of powerups, unlocked characters and the selected one, the remove-ads
// flag, the window mode, the two mute flags and the language. Saves them, with the score,
// checkpoint and lock texts of ZQScoreStore and the game scripts' settings text, in the
// engine's user-default store; drives the refill timers with a one-second tick.
//
// Characters are keyed by their position in the list of character models (from 0), as
// every caller passes them.
//
// Nothing is saved implicitly: the shell calls save() on entering the background and once
// the main loop has ended, before anything is torn down. A save that cannot be written is
// tried again at the next; the player is told of it in a message box, and so of a settings
// text of the scripts that the player's own bounds keep from being saved, and of a stored one
// that a start's scripts could not take back. Main thread only.
class ZQPSettingsController : public cocos2d::Ref {
public:
    // A powerup whose button asks for a full stock at start: the powerup model's id and the
    // button's "Max Refill", truncated.
    struct PowerupRefill {
        unsigned powerupId;
        int maxRefill;
    };

    // What the store needs from the rest of the player. Unset hooks answer as if the thing
    // were absent: data not loaded, no characters, no powerup buttons, no script host.
    struct Hooks {
        // The loading hand-over's process-wide dataLoaded flag: save refuses to write before it.
        std::function<bool()> isDataLoaded;
        // Per character model in registry order: whether its "Purchase Method" is "kFree".
        std::function<std::vector<bool>()> freeCharacters;
        // Powerup buttons that are direct children of a screen, with "Max Refill" above 0
        // and a "Powerup Selection" naming a powerup asset, in registry order.
        std::function<std::vector<PowerupRefill>()> powerupRefills;
        // The scripts' global functions. settingsToJson asks the room whether its text may
        // still be stored before it converts it; jsonToSettings answers what the scripts did
        // with the stored text (when they refused it, the store's file is kept aside before a
        // save writes another text over it); resetSettings runs only when the host already
        // exists. Until jsonToSettings is set (the load that sets the window up, before the
        // game's hooks are installed), a load asks nothing and no trouble of the store begins
        // or ends there.
        std::function<ZQScriptSettingsText(const ZQScriptSettingsRoom& room)> settingsToJson;
        std::function<ZQSettingsTakeBack(const std::string&)> jsonToSettings;
        std::function<void()> resetSettings;
        // Whether the game has start-up scripts at all; unset, it has. A game with none keeps
        // no settings text: a sound store is all its progress, which ends a trouble.
        std::function<bool()> hasScripts;
        // Wall-clock seconds since the epoch.
        std::function<int64_t()> clock;
    };

    // Process-wide, for the store now and any made later; set them before the first
    // getInstance, whose reset already uses them.
    static void setHooks(Hooks hooks);

    // The store, made on first call.
    static ZQPSettingsController* getInstance();
    static void destroyInstance();

    ~ZQPSettingsController() override;

    // Reads everything back from the store. Walks no model: after the game data is loaded,
    // the shell calls loadInventoryMap first.
    virtual void load();
    // Writes everything and flushes the store; refused (one log line) before dataLoaded.
    // "save complete" is logged once the store was flushed; a save without the scripts'
    // settings text (too large, or the scripts gave none) says so before it.
    virtual void save();
    // Back to a new player's state: default unlocks, first character, no timers, full
    // powerup stocks, the scripts' reset; with removeStoreFile also the store file goes.
    void reset(bool removeStoreFile);
    // Powerups with a "Max Refill" start with that many units. Walks the game's models:
    // only once the data is loaded.
    void loadInventoryMap();

    bool isUnlocked(unsigned key);
    void unlock(unsigned key) { m_unlocked[key] = true; }
    int getSelectedCharacter() const { return m_selectedCharacter; }
    void setSelectedCharacter(int key) { m_selectedCharacter = key; }

    // Units held of a powerup, keyed by the model's id (0 for no model).
    int inventoryCount(const std::shared_ptr<ZQModel>& powerup);
    void setInventoryCount(const std::shared_ptr<ZQModel>& powerup, int count);

    void startRefillTimer(unsigned itemId, int minutes, int limit);
    // Seconds until the item's next unit; 0 without a timer, 0 or less until the next tick
    // takes a due timer away.
    int64_t refillSecondsLeft(unsigned itemId) const;
    // Every second: each due timer gives one unit and, below its limit, starts again from now.
    void refillTick(float dt);

    bool isAdsRemoved() const { return m_adsRemoved; }
    void setAdsRemoved(bool removed) { m_adsRemoved = removed; }
    bool isFullscreen() const { return m_fullscreen; }
    void setFullscreen(bool fullscreen) { m_fullscreen = fullscreen; }
    bool wasLoadingSlow() const { return m_loadingWasSlow; }
    void setLoadingWasSlow(bool slow) { m_loadingWasSlow = slow; }
    void setLanguage(const std::string& language) { m_language = language; }

    // Play counters of screens, read and written straight in the store (flushed at once).
    int getScreenPlayedCount(const std::string& screenName) const;
    void incrementScreenPlayedCount(const std::string& screenName);

    const std::map<unsigned, ZQRefillTimer>& refillTimers() const { return m_refillTimers; }
    const std::map<unsigned, int>& inventory() const { return m_inventory; }

    // Read and written directly by the sound controller, sounds and scripts.
    bool muteEffects = false;
    bool muteMusic = false;

private:
    ZQPSettingsController();
    int64_t now() const;
    bool dataLoaded() const;
    void loadRefillTimers();
    void loadInventory();
    void loadUnlocks();
    // Numbered entries "<prefix>0", "<prefix>1", ... up to the number under countKey, as
    // (key, text) pairs.
    static std::vector<std::pair<std::string, std::string>> readNumbered(const char* prefix, const char* countKey);
    void loadScriptSettings();
    // The stored text, which the scripts did not take back, is kept aside with the store's
    // file before a save writes another over it, unless a copy holds it already (logged,
    // with `whose` scripts could not take it back).
    void keepUnreadTextAside(const std::string& json, const char* whose);
    // What became of the scripts' settings text in a save. Unless it is saved, the one saved
    // before stays.
    enum class ScriptSettingsSave : uint8_t { kSaved, kTooLarge, kNotGiven, kOutOfMemory };
    ScriptSettingsSave saveScriptSettings();
    // Stores the scripts' text; false when the store refuses it. A stored text the scripts
    // could not take back is kept aside, with the store's file, before another replaces it.
    bool storeScriptSettingsText(const std::string& text);
    // Flushes the store; a failure is logged and told to the player once.
    bool flushStore();
    // Tells the player in a message box, unless `told` says it was done (then sets it) or the
    // player is ending; logs how the box ended, naming it by `what` it says.
    void tellPlayerOnce(bool& told, const char* what, const std::string& message);
    // Tells the player, once in the run, that the stored settings text could not be taken
    // back, in a box that opens at the next frame.
    void tellOfUnreadSettingsAfterTheHandOver(const std::string& json);

    std::map<unsigned, ZQRefillTimer> m_refillTimers;
    std::map<unsigned, int> m_inventory;
    std::map<unsigned, bool> m_unlocked;
    bool m_adsRemoved = false;
    bool m_loadingWasSlow = false;
    bool m_fullscreen = false;
    int m_selectedCharacter = 0;
    std::string m_language = "EN";
    bool m_saveFailureTold = false;
    // Whether the stored settings text is one that the scripts could not take back, and that
    // only the store's file holds: a save that writes another keeps the file aside first. The
    // store says so under its own key, for the starts after this one (whose scripts may not
    // be asked at all).
    bool m_keepStoredTextAside = false;
    // Whether a save of this run stored the scripts' settings text: the store then holds a
    // text of their own.
    bool m_storedTextIsTheScripts = false;
    // Whether the player was told that the player's own bounds (size, the scripts' memory)
    // kept a save from the scripts' settings text: once in the run.
    bool m_scriptSettingsNotSavedTold = false;
    // Whether the player was told that a start's scripts could not take the stored settings
    // text back: once in the run.
    bool m_unreadSettingsTold = false;
    // The text the scripts could not take back, until the box that tells of it opens.
    std::string m_unreadSettings;
};
