#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/ZQScoreEntry.h"

namespace cocos2d {
class Scene;
}
class ZQBaseAttribute;
class ZQModel;
class ZQNodeScene;
class ZQPScreen;
class ZQPScreenScene;

// Moves a 2D game through the world and UI nodes of the node graph. It remembers the
// current world, the history of UI screens shown since that world was entered (with a
// cursor on the one shown), the scene it last built, the level section the next game
// field starts from and what that field does with the scores first. Worlds and screens
// are named by the "Key" of the screen model their node holds. Following a port to a
// world makes it current; to a UI node adds a screen to the history; getScene then builds
// the scene for the new state, which the caller puts on screen. Main thread only.
class ZQPScreenNavigator {
public:
    // The key of the start screen: the history's first entry.
    static const char* const kStartScreenKey;
    static constexpr size_t kNoCursor = static_cast<size_t>(-1);

    static ZQPScreenNavigator& getInstance();

    // The named port of the current world's node, or of the node of the screen under the
    // cursor; null when there is none.
    ZQBaseAttribute* worldPort(const std::string& portName) const;
    ZQBaseAttribute* uiPort(const std::string& portName) const;

    // Follows a port to a world node: that world becomes current, with its "UI" screen as
    // the history. mode 1 keeps the run's scores as checkpoint values; 2 makes the next
    // game field clear the scores its model selects. False (nothing changes) when the
    // port leads nowhere or not to a world node.
    bool followConnection(const std::string& portName, bool fromUi, int mode);
    // Follows a port to a UI node: its screen joins the history after the cursor (from the
    // start screen the history starts afresh). False when it leads nowhere or not to a UI node.
    bool openScreen(const std::string& portName, bool fromWorld);
    void enterWorld(const std::string& worldKey);
    // Whether the model is a world node, or the game-world screen of one.
    bool canEnterWorld(const std::shared_ptr<ZQModel>& model) const;
    // Enters that world as following a connection to it does (the world's history, the
    // scores back at their checkpoint values, the world's sounds stopped). False for a
    // model canEnterWorld refuses.
    bool enterWorldOf(const std::shared_ptr<ZQModel>& model);
    bool rebuildHistory();
    // The previous screen of the history; false on the first.
    bool back();
    // Leaves the current world for a place outside the node graph's worlds (a 3D scene the
    // screen runner opens): no world is current, the history is back at the start screen
    // and the world's sounds stop.
    void leaveWorld();

    // The scene of the current state, built when the state changed since the last call;
    // null when nothing can be built. A world entered since the last call that cannot be
    // built (its data refused) is not entered after all: the navigator, the screen runner,
    // the scores entering changed and the game-field settings are back as they were, and
    // the screen (or game field) that asked stays.
    cocos2d::Scene* getScene();
    ZQPScreenScene* getGameField() const;
    ZQPScreen* getActiveScreen() const;

    int getDestinationId() const { return m_destinationId; }
    void setDestinationId(int id) { m_destinationId = id; }
    // The section of the same 3D scene after the given one, or 0.
    int nextLevelSectionId(int sectionId) const;

    const std::string& currentWorld() const { return m_currentWorld; }
    const std::vector<std::string>& history() const { return m_history; }
    // The history entry under the cursor, or empty when the cursor is at the end.
    std::string currentScreenKey() const;
    int mode() const { return m_mode; }

    // Back to the state of a fresh navigator (tests).
    void reset();

private:
    ZQPScreenNavigator();
    void stateChanged();
    void setHistoryFromWorldUi();
    std::shared_ptr<ZQNodeScene> worldNodeOf(const std::shared_ptr<ZQModel>& model) const;
    void enterWorldNode(const ZQNodeScene& node, int mode);
    void keepPlaceBeforeWorld();
    void settlePlaceBeforeWorld();
    void returnToPlaceBeforeWorld();

    // Where the game was when a world was entered, until the world's scene is built.
    struct Place {
        bool kept = false;
        std::string world;
        std::vector<std::string> history;
        size_t cursor = kNoCursor;
        int mode = 0;
        cocos2d::Scene* scene = nullptr;  // retained
        // The score entries entering changes, by name, as they were.
        std::map<std::string, ZQScoreEntry> scores;
    };

    std::string m_currentWorld;
    std::vector<std::string> m_history;
    size_t m_cursor = kNoCursor;
    cocos2d::Scene* m_scene = nullptr;  // retained
    int m_destinationId = 0;
    int m_mode = 0;
    Place m_placeBeforeWorld;
};
