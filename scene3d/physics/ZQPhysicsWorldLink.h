#pragma once

#include <functional>
#include <utility>

class ZQDiscreteDynamicsWorld;

// A hold on a physics world that lets go when the world goes. Whatever is released first,
// the world or its holder, the holder never reaches a world that is gone: the world calls
// the holder's farewell while it still stands (a static body takes its body out there),
// and the link reads null from then on. A link leaves the world's list when it is set
// elsewhere or destroyed. Not copyable; main thread only.
class ZQPhysicsWorldLink {
public:
    using Farewell = std::function<void(ZQDiscreteDynamicsWorld& world)>;

    ZQPhysicsWorldLink() = default;
    explicit ZQPhysicsWorldLink(Farewell farewell) : m_farewell(std::move(farewell)) {}
    ~ZQPhysicsWorldLink() { set(nullptr); }
    ZQPhysicsWorldLink(const ZQPhysicsWorldLink&) = delete;
    ZQPhysicsWorldLink& operator=(const ZQPhysicsWorldLink&) = delete;

    void set(ZQDiscreteDynamicsWorld* world);
    ZQDiscreteDynamicsWorld* get() const { return m_world; }

private:
    friend class ZQDiscreteDynamicsWorld;
    // The world is going: the farewell, then the link lets go.
    void worldGoing();

    ZQDiscreteDynamicsWorld* m_world = nullptr;
    Farewell m_farewell;
};
