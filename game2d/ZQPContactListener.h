#pragma once

#include "game2d/physics/ZQBox2D.h"

// The game field world's contact listener. A begun contact, an ended one and each
// pre-solve are handed to both objects (those of the fixtures' user data): an object that
// passes through a one-way unit must hear the contact end to be held again. The
// screen-edge walls (fixtures that
// take only characters, on a body owned by the game-field camera) hold a character only
// while its box lies inside the camera's frame. A contact at a corner buried in other ground
// (the seam between two grounds laid edge to edge) holds nothing (ZQSeamContact). Runs
// inside the world step: objects only note what they want changed.
class ZQPContactListener : public b2ContactListener {
public:
    // The filter of the wall fixtures and of character fixtures.
    static constexpr uint16 kCharacterCategory = 0x0002;
    static constexpr uint16 kSolidCategory = 0x0001;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
};
