#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ZQModel;

// What the screen, node and UI-object models ask of the application shell: the navigator,
// the screen runner, the settings store and the score store's lock flags. The shell is
// built on the model library, so the models reach it only through these hooks, which the
// shell sets once at start-up. A hook left empty means "no shell": actions do nothing and
// questions get the neutral answer given with each hook. Process-wide; main thread only.
struct ZQSchemaHooks {
    // Navigator: the id of the level section the next (or current) game field starts
    // from. No shell: 0.
    std::function<int()> destinationSectionId;
    // Navigator: the id of the section of the same 3D scene after the given one. No shell: 0.
    std::function<int(int sectionId)> nextLevelSectionId;
    // Screen runner: opens a screen, scene or node model; answers what it opened. No shell:
    // nothing opens, empty.
    std::function<std::shared_ptr<ZQModel>(const std::shared_ptr<ZQModel>& model)> openModel;
    // Settings store: whether the player removed the ads. No shell: false.
    std::function<bool()> isAdsRemoved;
    // Settings store: unlocks the character at that position of the character models, and
    // saves the player's progress. No shell: nothing.
    std::function<void(unsigned position)> unlockCharacter;
    std::function<void()> saveSettings;
    // Score store: the lock flag of a key (1 locked, 0 unlocked), added as locked when the
    // key is new; the reference stays valid while the store lives. No shell: a scratch flag.
    std::function<uint8_t&(const std::string& key)> lockFlag;

    // The hooks in force; set replaces all of them (an empty set back to "no shell").
    static const ZQSchemaHooks& get();
    static void set(ZQSchemaHooks hooks);

    // The calls, each with its neutral answer when its hook is empty.
    int callDestinationSectionId() const;
    int callNextLevelSectionId(int sectionId) const;
    std::shared_ptr<ZQModel> callOpenModel(const std::shared_ptr<ZQModel>& model) const;
    bool callIsAdsRemoved() const;
    void callUnlockCharacter(unsigned position) const;
    void callSaveSettings() const;
    uint8_t& callLockFlag(const std::string& key) const;
};
