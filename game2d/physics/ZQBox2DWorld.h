#pragma once

#include <box2d/box2d.h>

#include <unordered_set>

// Whatever keeps pointers to the bodies or joints of a world: told when the world goes.
class ZQBox2DWorldUser {
public:
    // The world is about to free its bodies and joints: forget every pointer into it and
    // free nothing of it.
    virtual void worldEnding(b2World* world) = 0;

protected:
    ~ZQBox2DWorldUser() = default;
};

// The Box2D world of a game field. The objects that own its bodies may be released after it
// (an object held by the autorelease pool, by a path that carries it, by a script): each
// registers as a user of the world it takes bodies from, and the world, when it goes, tells
// every user still registered before Box2D frees anything. So an owner released later finds
// no body to destroy, whatever the order of release.
class ZQBox2DWorld : public b2World {
public:
    explicit ZQBox2DWorld(const b2Vec2& gravity);
    ~ZQBox2DWorld();
    ZQBox2DWorld(const ZQBox2DWorld&) = delete;
    ZQBox2DWorld& operator=(const ZQBox2DWorld&) = delete;

    // The world itself when it is one of these, else null (a bare b2World tells nobody).
    static ZQBox2DWorld* of(b2World* world);

    // A user is told at most once; removing one that is not there does nothing.
    void addUser(ZQBox2DWorldUser* user) { m_users.insert(user); }
    void removeUser(ZQBox2DWorldUser* user) { m_users.erase(user); }

private:
    std::unordered_set<ZQBox2DWorldUser*> m_users;
};
