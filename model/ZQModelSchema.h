#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ZQModel;

using ZQModelCreator = std::function<std::shared_ptr<ZQModel>()>;

// What the model layer needs of the game-data classes built on it (schema/), which it
// cannot name: the table of every class that game data may name, and the general
// settings, the one class with a process-wide shared instance. The schema installs it
// (zqInstallSchemaClasses); whoever starts the player, a test program or a tool does so
// before the first model controller is made, which copies the table. Until then the table
// is empty and the general-settings calls give the neutral answer given with each.
// Process-wide; set once at start-up, only read afterwards.
struct ZQModelSchema {
    // Every model class that game data may name, in registration order: the class name
    // (also the text under "Class Name" in the data and the stem of the class's data file
    // names) and its creator (a class named without one makes nothing).
    std::vector<std::pair<std::string, ZQModelCreator>> classes;
    // The general settings' class id; 0, which no class has, when none is installed.
    unsigned generalSettingsClassId = 0;
    // Drops the shared general settings, so that the next use makes a fresh instance.
    std::function<void()> destroyGeneralSettings;
    // The general settings' "User ID", which the key table's descrambling needs.
    std::function<std::string()> userId;
    // The shared general settings, whose attribute names tell whether a key table can be
    // the data's own.
    std::function<const ZQModel*()> generalSettings;

    // The schema in force; set replaces it (an empty one back to "no classes").
    static const ZQModelSchema& get();
    static void set(ZQModelSchema schema);

    bool isGeneralSettings(const ZQModel& model) const;
    // Nothing when none is installed.
    void callDestroyGeneralSettings() const;
    // Empty when none is installed.
    std::string callUserId() const;
    // Null when none is installed.
    const ZQModel* callGeneralSettings() const;
};
