#pragma once

#include "game2d/physics/ZQBox2D.h"

// Box2D meets the corners of every polygon on its own. A body sliding along two grounds laid
// edge to edge (the ground of one level section and the ground of the next) can strike the
// corner where the second one begins as if it stood out of the floor, and stop dead there:
// a "ghost" contact, met at a few seams in a hundred, as the steps happen to fall.
//
// Such a corner is buried: right beside it, on the side the contact pushes towards, lies
// another solid static fixture, so nothing can really be there to touch it. A contact whose
// every point touches a static polygon at a buried place near one of its corners is a ghost,
// and is switched off for the step. Everything else is left as authored: a wall, or a step
// that rises more than kStepTolerance above the ground before it, still holds a body.
namespace ZQSeamContact {

// Metres: how far past a corner the covering fixture is looked for, and so the highest step
// between two grounds that a body passes over.
constexpr float kStepTolerance = 2.0f * b2_linearSlop;

// Whether a fixture is solid ground that can bury a corner: the field asks its own objects.
using SolidTest = bool (*)(const b2Fixture*);

bool isGhost(b2Contact& contact, SolidTest isSolid);

}  // namespace ZQSeamContact
