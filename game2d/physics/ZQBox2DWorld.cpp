#include "game2d/physics/ZQBox2DWorld.h"

#include <algorithm>
#include <vector>

namespace {

// The worlds alive now: a game field has one, tests a few. Main thread only.
std::vector<ZQBox2DWorld*>& liveWorlds() {
    static std::vector<ZQBox2DWorld*> worlds;
    return worlds;
}

}  // namespace

ZQBox2DWorld::ZQBox2DWorld(const b2Vec2& gravity) : b2World(gravity) { liveWorlds().push_back(this); }

ZQBox2DWorld::~ZQBox2DWorld() {
    auto& worlds = liveWorlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
    // A user may unregister others while it forgets (a character and its anchor's owner):
    // each is taken out of the set before it is told.
    while (!m_users.empty()) {
        ZQBox2DWorldUser* user = *m_users.begin();
        m_users.erase(m_users.begin());
        user->worldEnding(this);
    }
}

ZQBox2DWorld* ZQBox2DWorld::of(b2World* world) {
    const auto& worlds = liveWorlds();
    auto found = std::find(worlds.begin(), worlds.end(), world);
    return found == worlds.end() ? nullptr : *found;
}
